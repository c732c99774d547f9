#include "data/InjectedFailure.h"

#include <map>
#include <string>

#include "data/KeptRows.h"

namespace host {

namespace {

// NH_FALHA by service name, compared byte for byte as the column's default collation does.
using Failures = std::map<std::string, std::string, std::less<>>;

}  // namespace

void RaiseInjectedFailure(Database& db, std::string_view service) {
  const Failures& failures = KeptRows<Failures>(db, {"NH_FALHA"}, [](Database& d) {
    Failures rows;
    for (const auto row : d.Select("select SERVICO, MENSAGEM from NH_FALHA", rtl::Null, StatementKind::Service).Rows) {
      rows.emplace(row[0].AsString(), row[1].AsString());
    }
    return rows;
  });
  if (const auto it = failures.find(service); it != failures.end()) throw rtl::Exception(it->second);
}

}  // namespace host

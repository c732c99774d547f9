/*
 * Reads NH_FALHA into a map from service name to message, kept with the connection and read again
 * when the table may have changed. It throws a service's message when that service has a row.
 */
#include "data/InjectedFailure.h"

#include <map>
#include <string>

#include "data/KeptRows.h"

namespace host {

struct InjectedFailureRows {
  // NH_FALHA by service name, compared byte for byte as the column's default collation does.
  using Failures = std::map<std::string, std::string, std::less<>>;
  KeptRowsSlot<Failures> failures;
};

InjectedFailureRows& KeptInjectedFailures(Database& db) { return db.Kept<InjectedFailureRows>(); }

// Finds the connection's kept rows on each call.
void RaiseInjectedFailure(Database& db, std::string_view service) {
  RaiseInjectedFailure(db, KeptInjectedFailures(db), service);
}

void RaiseInjectedFailure(Database& db, InjectedFailureRows& rows, std::string_view service) {
  using Failures = InjectedFailureRows::Failures;
  // For a service named in two rows, emplace keeps the first one read.
  const Failures& failures = KeptRows(db, rows.failures, {"NH_FALHA"}, [](Database& d) {
    Failures read;
    for (const auto row : d.Select("select SERVICO, MENSAGEM from NH_FALHA", rtl::Null, StatementKind::Service).Rows) {
      read.emplace(row[0].AsString(), row[1].AsString());
    }
    return read;
  });
  if (const auto it = failures.find(service); it != failures.end()) throw rtl::Exception(it->second);
}

}  // namespace host

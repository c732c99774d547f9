#include "data/InjectedFailure.h"

namespace host {

void RaiseInjectedFailure(Database& db, std::string_view service) {
  const auto failure = db.Select("select MENSAGEM from NH_FALHA where SERVICO = :pServico", rtl::Variant(service),
                                 StatementKind::Service, 1);
  if (!failure.Rows.empty()) throw rtl::Exception(failure.Rows.front().front().AsString());
}

}  // namespace host

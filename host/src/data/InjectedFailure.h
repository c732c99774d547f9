// Failure injection for tests and trials: while a row of NH_FALHA names a host service, that service raises the
// row's message instead of working. The services that look: the calculator's result calls ("ValorMulta",
// "ValorJuro", "ValorCorrecao", "ValorJuroAnual") and its "GravarPrevisao", the posting process ("PostingProcess")
// and the social-security origin ("TnOrigemGPSCtr.Gerar"). The rows are read once per connection, and again after
// any change to the table.
#pragma once

#include <string_view>

#include "host/Database.h"

namespace host {

void RaiseInjectedFailure(Database& db, std::string_view service);

// The failure rows kept with a connection, for a service called often enough to keep a reference to them rather
// than look them up on every call.
struct InjectedFailureRows;
InjectedFailureRows& KeptInjectedFailures(Database& db);
void RaiseInjectedFailure(Database& db, InjectedFailureRows& rows, std::string_view service);

}  // namespace host

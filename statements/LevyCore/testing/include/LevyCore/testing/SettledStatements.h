// For the tests of the statements of taxes paid: the period checks every statement makes, a payment line and a total
// line as a test reads them, and what a statement printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "LevyCore/testing/StatementTest.h"
#include "host/testing/Harness.h"

namespace levycore::testing {

// Parameters every statement rejects, with the message it raises (the date filter is checked first).
struct Rejeicao {
  Params params;
  const char* message;
};
inline const std::vector<Rejeicao> kRejeicoes = {
    {With(kMarco, {{"pTipoData", "0"}}), "Selecione um filtro para a data."},
    {{{"pDataInicial", "31/03/2024"}, {"pDataFinal", "01/03/2024"}}, "A data final não pode ser menor que a inicial."},
    {{{"pDataInicial", "01/03/2024"}, {"pDataFinal", ""}}, "A data final não pode ser menor que a inicial."},
    {{{"pTipoData", "0"}, {"pDataInicial", "31/03/2024"}, {"pDataFinal", "01/03/2024"}},
     "Selecione um filtro para a data."},
};

// "P " + RChave | RImposto | RDataVcto | RDataPgto | RValorCredito | RPercMulta | RValorMulta | RPercJuros |
// RValorJuros.
inline std::string PaymentLine(const host::testing::ReportRun& run, const host::Json& section) {
  const auto v = [&](std::string_view name) { return run.Var(section, name); };
  return "P " + v("RChave") + " | " + v("RImposto") + " | " + v("RDataVcto") + " | " + v("RDataPgto") + " | " +
         v("RValorCredito") + " | " + v("RPercMulta") + " | " + v("RValorMulta") + " | " + v("RPercJuros") + " | " +
         v("RValorJuros");
}

// "S " + RTexto | RValorCredito | RValorMulta | RValorJuros.
inline std::string TotalLine(const host::testing::ReportRun& run, const host::Json& section) {
  const auto v = [&](std::string_view name) { return run.Var(section, name); };
  return "S " + v("RTexto") + " | " + v("RValorCredito") + " | " + v("RValorMulta") + " | " + v("RValorJuros");
}

// What the statement printed, one line per section: T text, P payment, S total, on the sections given.
inline std::vector<std::string> Transcript(const host::testing::ReportRun& run, int texto, int pagamento, int total) {
  std::vector<std::string> out;
  for (const auto& s : run.Events("section")) {
    const int section = s.value("section", 0);
    if (section == texto) out.push_back("T " + run.Var(s, "RTexto"));
    if (section == pagamento) out.push_back(PaymentLine(run, s));
    if (section == total) out.push_back(TotalLine(run, s));
  }
  return out;
}

// The keys of the payments printed on their section, with their payment dates.
inline std::vector<std::string> Payments(const host::testing::ReportRun& run, int pagamento) {
  std::vector<std::string> out;
  for (const auto& s : run.Sections(pagamento)) out.push_back(run.Var(s, "RChave") + " " + run.Var(s, "RDataPgto"));
  return out;
}

}  // namespace levycore::testing

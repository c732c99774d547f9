// For the tests of the statements of taxes paid: report parameters, the period checks every statement makes, and a
// payment line and a total line as a test reads them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/testing/Harness.h"

namespace levycore::testing {

using Params = std::vector<std::pair<std::string, std::string>>;

inline Params With(Params params, const Params& more) {
  params.insert(params.end(), more.begin(), more.end());
  return params;
}

// March 2024.
inline const Params kMarco = {{"pDataInicial", "01/03/2024"}, {"pDataFinal", "31/03/2024"}};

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

}  // namespace levycore::testing

// For the tests of the statements of taxes paid: a payment line and a total line as a test reads them.
#pragma once

#include <string>
#include <string_view>

#include "host/testing/Harness.h"

namespace levycore::testing {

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

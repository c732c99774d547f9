// WagePaymentsList over a generated database: the run with its text form, its JSON record and without output, against
// the bare time of its main dataset's statement stepped directly on SQLite.
//
//   WagePaymentsList_bench [--establishments 1000] [--debits-per-kind 1170000] [--db FILE] [--repeat 3]
//       [--quebra 3] [--ordenar 5]
//
// The host's scale data fills every debit table with `debits-per-kind` rows and pays most payroll debits (about
// 0.86 payments per debit), so the default gives about a million payroll payments.
#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("The payroll payments list against its bare SQL", 1170000);
  std::string quebra = "3";
  std::string ordenar = "5";
  cli.app.add_option("--quebra", quebra, "pQuebra of the run")->capture_default_str();
  cli.app.add_option("--ordenar", ordenar, "pOrdenar of the run")->capture_default_str();
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("WagePaymentsList", [&] {
    bench::Bench b(cli.options, "WagePaymentsList",
                   {{"pQuebra", quebra}, {"pOrdenar", ordenar}, {"pDebitoAcumulado", "1"}});
    // The main dataset's statement, from a run over a day without payments.
    const auto texts = b.RecordedTexts({{"pDataInicial", "01/01/1901"}, {"pDataFinal", "01/01/1901"}},
                                       [](const host::Json& e) { return e.value("kind", "") == "open"; });
    if (texts.empty()) throw std::runtime_error("no main statement recorded");
    // Every payment: the period left open.
    b.request.parameters.emplace_back("pDataInicial", "");
    b.request.parameters.emplace_back("pDataFinal", "");
    bench::Statement main(b.Handle(), texts.front());
    std::uint64_t payments = 0;
    // Its one statement is already the fewest that give its rows: the floor is that statement.
    const auto bare = [&] {
      for (int i = 1; i <= main.Markers(); ++i) main.Bind(i, "");
      payments = main.Run();
    };
    b.Measure(bare, bare);
    fmt::print("payments      {} payroll payments listed (pQuebra {}, pOrdenar {})\n", payments, quebra, ordenar);
    return 0;
  });
}

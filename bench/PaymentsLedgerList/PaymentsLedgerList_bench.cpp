// PaymentsLedgerList over a generated database: the run with its text form, its JSON record and without output,
// against the bare time of its kind statements stepped directly on SQLite for every establishment, and their floor
// (each kind's statement once over the whole payment table, for every establishment).
//
//   PaymentsLedgerList_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
//
// The host's scale data: `debits-per-kind` debits in each of the seven debit tables, partly or wholly paid, so the
// default makes about a million debits and their payments.
#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Harness.h"
#include "support/SqlFragments.h"

namespace {

// The kind statements, as a run over one establishment and a day without rows issues them.
std::vector<std::string> KindStatements(const bench::Bench& b) {
  return b.RecordedTexts(
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/1901"}, {"pDataFinal", "01/01/1901"}},
      [](const host::Json& e) {
        return e.value("kind", "") == "open" && e.value("sql", "").find("from CREDITO") != std::string::npos;
      });
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The ledger of registered payments against its bare SQL", 143000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("PaymentsLedgerList", [&] {
    // Every payment of the generated years, payroll included, by payment date.
    const bench::Bench b(cli.options, "PaymentsLedgerList",
                         {{"pTipoData", "2"},
                          {"pDataInicial", "01/01/2000"},
                          {"pDataFinal", "31/12/2099"},
                          {"pListarFolhaPagamentoHolerit", "1"},
                          {"pCodigoEstab", "0"}});
    std::vector<std::unique_ptr<bench::Statement>> kinds;
    std::vector<std::unique_ptr<bench::Statement>> floors;
    for (const auto& sql : KindStatements(b)) {
      kinds.push_back(std::make_unique<bench::Statement>(b.Handle(), sql));
      floors.push_back(std::make_unique<bench::Statement>(
          b.Handle(), bench::ForEveryEstablishment(bench::EveryPayment(sql),
                                                   std::string(" and C.CODIGOEMPRESA = :pCodigoEmpresa  and ") +
                                                       support::kSqlPagamentoDoEstab)));
    }
    bench::Statement main(b.Handle(),
                          "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.APELIDOESTAB from ESTAB E order by 1, 2");
    std::uint64_t payments = 0;
    std::uint64_t floorPayments = 0;
    b.Measure(
        [&] {
          payments = 0;
          for (const auto& [empresa, estab] : bench::Establishments(main)) {
            for (const auto& k : kinds) {
              payments += k->BindNamed(":pData", "2000-01-01")
                              .BindNamed(":pDataFinal", "2099-12-31")
                              .BindNamed(":pCodigoEmpresa", empresa)
                              .BindNamed(":pCodigoEstab", estab)
                              .Run();
            }
          }
        },
        [&] {
          floorPayments = 0;
          for (const auto& f : floors) {
            floorPayments += f->BindNamed(":pData", "2000-01-01").BindNamed(":pDataFinal", "2099-12-31").Run();
          }
        });
    if (floorPayments != payments) throw std::runtime_error("the floor statements do not return the run's rows");
    fmt::print("payments      {} listed; {} statements per establishment\n", payments, kinds.size());
    return 0;
  });
}

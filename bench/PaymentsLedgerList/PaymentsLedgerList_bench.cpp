// PaymentsLedgerList over a generated database: the run with its text form, its JSON record and without output,
// against the bare time of the same SQL statements stepped directly on SQLite (the establishments, the company
// header's lookups and the ten kind statements of each establishment), and their floor: the establishments with
// their header, and each kind's statement once, with the payments of every establishment.
//
//   PaymentsLedgerList_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
//                            [--tipo-data 2]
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

using bench::Statement;

// The kind statements, as a run over one establishment and a day without rows issues them.
std::vector<std::string> KindStatements(const bench::Bench& b) {
  return b.RecordedTexts(
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/1901"}, {"pDataFinal", "01/01/1901"}},
      [](const host::Json& e) {
        return e.value("kind", "") == "open" && e.value("sql", "").find("from CREDITO") != std::string::npos;
      });
}

// A kind statement made into one over the payments of every establishment: its first part without the condition on
// the payments naming none and without the company condition, the payments joined to their debits as the planner
// chooses, and ordered by company and the payment's establishment (its own, or its debit's when it names none)
// before the report's order.
std::string EveryEstablishment(const std::string& sql) {
  const std::string estab = support::kSqlEstabPagamento;
  constexpr std::string_view kOrdem = "order by ";
  std::string part = sql.substr(0, sql.find(" union all "));
  const auto ordem = sql.rfind(kOrdem);
  const auto replace = [&](std::string_view from, std::string_view to) {
    const auto at = part.find(from);
    if (at == std::string::npos || ordem == std::string::npos)
      throw std::runtime_error("a kind statement without " + std::string(from) + ": " + sql);
    part.replace(at, from.size(), to);
  };
  replace(" C cross join ", " C join ");
  replace(support::kSqlPagamentoSemEstab, "");
  replace(" and C.CODIGOEMPRESA = :pCodigoEmpresa ", " ");
  return part + "order by C.CODIGOEMPRESA, " + estab + ", " + sql.substr(ordem + kOrdem.size());
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The ledger of registered payments against its bare SQL", 143000);
  std::string tipoData = "2";
  cli.app.add_option("--tipo-data", tipoData, "pTipoData: 1 by the debit's period, 2 by the payment date");
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("PaymentsLedgerList", [&] {
    // Every payment of the generated years, payroll included.
    const bench::Bench b(cli.options, "PaymentsLedgerList",
                         {{"pTipoData", tipoData},
                          {"pDataInicial", "01/01/2000"},
                          {"pDataFinal", "31/12/2099"},
                          {"pListarFolhaPagamentoHolerit", "1"},
                          {"pCodigoEstab", "0"}});
    std::vector<std::unique_ptr<Statement>> kinds;
    std::vector<std::unique_ptr<Statement>> floors;
    for (const auto& sql : KindStatements(b)) {
      kinds.push_back(std::make_unique<Statement>(b.Handle(), sql));
      floors.push_back(std::make_unique<Statement>(b.Handle(), EveryEstablishment(sql)));
    }
    bench::EstablishmentWalk estabs(b.Handle());
    Statement estabsCabecalho(b.Handle(), bench::kSqlEstabelecimentosCabecalho);
    bench::StatementCounter::Counts counts;
    std::uint64_t payments = 0;
    std::uint64_t floorPayments = 0;
    b.Measure(
        [&] {
          payments = 0;
          counts = {};
          const bench::ReadTransaction transaction(b.Handle());
          estabs.Run(counts, [&](const bench::Establishment& e) {
            for (const auto& k : kinds) {
              payments += k->BindNamed(":pData", "2000-01-01")
                              .BindNamed(":pDataFinal", "2099-12-31")
                              .BindNamed(":pCodigoEmpresa", e.empresa)
                              .BindNamed(":pCodigoEstab", e.estab)
                              .Run();
              ++counts.queries;
            }
          });
        },
        [&] {
          floorPayments = 0;
          const bench::ReadTransaction transaction(b.Handle());
          estabsCabecalho.Run();
          for (const auto& f : floors) {
            floorPayments += f->BindNamed(":pData", "2000-01-01").BindNamed(":pDataFinal", "2099-12-31").Run();
          }
        });
    if (floorPayments != payments) throw std::runtime_error("the floor statements do not return the run's rows");
    fmt::print("statements    {} queries, {} lookups; {} payments listed\n", counts.queries, counts.lookups, payments);
    return 0;
  });
}

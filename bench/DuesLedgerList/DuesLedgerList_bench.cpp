// DuesLedgerList over a generated database: the run with its text form, its JSON record and without output, against
// the bare time of the same statements stepped directly on SQLite for every establishment, and their floor (each
// kind's statement once for every establishment).
//
//   DuesLedgerList_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
//
// The host's scale data: `debits-per-kind` rows in each of the seven debit tables (the ten kinds), spread over the
// establishments, so the default makes about a million debits.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/Harness.h"

namespace {

// The kind statements, as a run over one establishment and a day without rows issues them.
std::vector<std::string> KindStatements(const bench::Bench& b) {
  return b.RecordedTexts(
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/1901"}, {"pDataFinal", "01/01/1901"}},
      [](const host::Json& e) {
        return e.value("kind", "") == "open" && e.value("sql", "").find("from DEBITO") != std::string::npos;
      });
}

using Statements = std::vector<std::unique_ptr<bench::Statement>>;

Statements Prepare(sqlite3* db, const std::vector<std::string>& texts) {
  Statements out;
  for (const auto& sql : texts) out.push_back(std::make_unique<bench::Statement>(db, sql));
  return out;
}

bench::Statement& BindPeriod(bench::Statement& s) {
  return s.BindNamed(":pDataInicial", "2000-01-01").BindNamed(":pDataFinal", "2099-12-31");
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The ledger of registered debits against its bare SQL", 143000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("DuesLedgerList", [&] {
    const bench::Bench b(
        cli.options, "DuesLedgerList",
        {{"pTipoData", "2"}, {"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2099"}, {"pCodigoEstab", "0"}});
    const auto texts = KindStatements(b);
    std::vector<std::string> floorTexts;
    for (const auto& sql : texts) {
      floorTexts.push_back(bench::ForEveryEstablishment(
          sql, " and D.CODIGOEMPRESA = :pCodigoEmpresa and D.CODIGOESTAB = :pCodigoEstab"));
    }
    bench::Statement main(b.Handle(),
                          "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.APELIDOESTAB from ESTAB E order by 1, 2");
    const Statements kinds = Prepare(b.Handle(), texts);
    const Statements floors = Prepare(b.Handle(), floorTexts);
    std::uint64_t bareRows = 0;
    std::uint64_t floorRows = 0;
    b.Measure(
        [&] {
          bareRows = 0;
          for (const auto& [empresa, estab] : bench::Establishments(main)) {
            for (const auto& k : kinds) {
              bareRows += BindPeriod(*k).BindNamed(":pCodigoEmpresa", empresa).BindNamed(":pCodigoEstab", estab).Run();
            }
          }
        },
        [&] {
          floorRows = 0;
          for (const auto& f : floors) floorRows += BindPeriod(*f).Run();
        });
    if (floorRows != bareRows) throw std::runtime_error("the floor statements do not return the run's rows");
    fmt::print("debits        {} listed; {} statements per establishment\n", bareRows, texts.size());
    return 0;
  });
}

// Times the statement of taxes paid by establishment over a generated database, with its text form, its JSON record
// and without output, beside the bare time of the same SQL statements run directly on SQLite (prepared once,
// re-bound, every row stepped and its columns read): the establishments, the company header and the nine kind
// statements of each establishment; and their SQL floor, the fewest statements giving the same payments: each kind's
// statement once for every establishment, its payments ordered by company and establishment first.
//
//   SettledLeviesList_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3] [--verify]
//
// Without --db the data is generated into a temporary file that is removed at the end; with --db an existing file
// is used as it stands, or generated into when it does not exist. --verify also runs the report once with a
// counting sink and checks that the bare run issues the same number of statements of each kind.
#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SettledLeviesList/KindStatements.h"
#include "bench/Harness.h"
#include "support/SqlFragments.h"

namespace {

using bench::Statement;
using plugins::SettledLeviesList::kTiposCredito;

// The report's kind statements (in its walk order) as its run completes them: the period on the debit's period end,
// no tax-group filter.
std::string KindStatement(const support::KindStatement& k) {
  using namespace plugins::SettledLeviesList;
  return ComporCreditos(k.sql, k.selection, kSqlPorDataFinal, kSqlOrdem);
}

// The same payments of every establishment in one statement (each payment's establishment, its own or its debit's,
// one of the establishments), ordered by company and establishment first; the payments joined to their debits as
// the planner chooses, and the payment number, which only orders them, not read.
std::string EveryEstablishment(const support::KindStatement& k) {
  using namespace plugins::SettledLeviesList;
  const std::string estab = support::kSqlEstabPagamento;
  std::string sql(k.sql);
  const auto replace = [&sql](std::string_view from, std::string_view to) {
    const auto at = sql.find(from);
    if (at == std::string::npos) throw std::runtime_error("a kind statement without " + std::string(from));
    sql.replace(at, from.size(), to);
  };
  replace(" ,C.SEQ SEQ from ", " from ");
  replace(" C cross join ", " C join ");
  replace("where C.CODIGOEMPRESA = :pCodigoEmpresa ",
          "where (C.CODIGOEMPRESA, " + estab + ") in (select CODIGOEMPRESA, CODIGOESTAB from ESTAB) ");
  return sql + std::string(k.selection) + std::string(kSqlPorDataFinal) + " order by C.CODIGOEMPRESA, " + estab +
         ", CODIGOGRUPOIMPOSTO, CHAVEDEBITO, C.SEQ";
}

using Counts = bench::StatementCounter::Counts;

// What SQLite does for the run, without the host: the establishments; per establishment the company header's two
// lookups and the nine kind statements.
class BareRun {
public:
  explicit BareRun(sqlite3* db) : db_(db), estabs_(db) {
    for (const auto& k : kTiposCredito) kinds_.push_back(std::make_unique<Statement>(db, KindStatement(k)));
  }

  // Returns the statements run; `payments` the rows of the kind statements.
  Counts Run(std::uint64_t& payments) {
    Counts counts;
    const bench::ReadTransaction transaction(db_);
    estabs_.Run(counts, [&](const bench::Establishment& e) {
      for (auto& kind : kinds_) {
        payments +=
            kind->Bind(1, e.empresa).Bind(2, e.estab).Bind(3, bench::kIsoInicial).Bind(4, bench::kIsoFinal).Run();
        ++counts.queries;
      }
    });
    return counts;
  }

private:
  sqlite3* db_;
  bench::EstablishmentWalk estabs_;
  std::vector<std::unique_ptr<Statement>> kinds_;
};

// The floor: the establishments with their header, and each kind's statement once, with every establishment's
// payments (the payment's own establishment, or its debit's, as the report walks them: one of the establishments).
class FloorRun {
public:
  explicit FloorRun(sqlite3* db) : db_(db), estabs_(db, bench::kSqlEstabelecimentosCabecalho) {
    for (const auto& k : kTiposCredito) kinds_.push_back(std::make_unique<Statement>(db, EveryEstablishment(k)));
  }

  // Returns the payments.
  std::uint64_t Run() {
    const bench::ReadTransaction transaction(db_);
    estabs_.Run();
    std::uint64_t payments = 0;
    for (auto& kind : kinds_) {
      payments += kind->BindNamed(":DataInicial", bench::kIsoInicial).BindNamed(":DataFinal", bench::kIsoFinal).Run();
    }
    return payments;
  }

private:
  sqlite3* db_;
  Statement estabs_;
  std::vector<std::unique_ptr<Statement>> kinds_;
};

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The taxes paid by establishment against their bare SQL");
  bool verify = false;
  cli.app.add_flag("--verify", verify, "check that the bare run issues the report's statements");
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("SettledLeviesList", [&] {
    const bench::Bench b(
        cli.options, "SettledLeviesList",
        {{"pDataInicial", bench::kDataInicial}, {"pDataFinal", bench::kDataFinal}, {"pTipoData", "1"}});
    BareRun bare(b.Handle());
    FloorRun floor(b.Handle());
    Counts counts;
    std::uint64_t payments = 0;
    std::uint64_t floorPayments = 0;
    b.Measure(
        [&] {
          payments = 0;
          counts = bare.Run(payments);
        },
        [&] { floorPayments = floor.Run(); });
    if (floorPayments != payments) throw std::runtime_error("the floor statements do not return the run's rows");
    fmt::print("statements    {} queries, {} lookups; {} payments\n", counts.queries, counts.lookups, payments);
    if (!verify) return 0;
    bench::StatementCounter counter;
    bench::Check(host::RunReport(b.Plugin(), b.request, counter));
    const bool same = counter.counts == counts;
    fmt::print("report        {} queries, {} lookups: {}\n", counter.counts.queries, counter.counts.lookups,
               same ? "the same" : "DIFFERENT");
    return same ? 0 : 1;
  });
}

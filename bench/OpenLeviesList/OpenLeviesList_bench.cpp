// Times the statement of taxes payable by establishment, with fine and interest, over a generated database, beside
// the bare time of the same SQL statements run directly on SQLite (prepared once, re-bound, every row stepped and
// its columns read): the statements of the report itself (establishments, company header, kind queries, paid
// amounts, first-quota due dates, declared employees) and those the host calculator runs for it.
//
//   OpenLeviesList_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3] [--verify]
//
// Without --db the data is generated into a temporary file that is removed at the end; with --db an existing file
// is used as it stands, or generated into when it does not exist. --verify also runs the report once with a
// recording sink and checks that the bare run issues the same number of statements of each kind.
#include <fmt/format.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "LevyCore/Walk.h"
#include "OpenLeviesList/KindStatements.h"
#include "bench/Harness.h"
#include "host/PrintFrameLib.h"
#include "support/LedgerKind.h"

namespace {

using bench::kIsoFinal;
using bench::kIsoInicial;

constexpr const char* kDataBase = "31/03/2026";

// ---------------------------------------------------------------------------------------------------------------
// Dates of the database's ISO texts, through the host runtime.

using host::rtl::TDateTime;

// "YYYY-MM-DD..." (the zero date for a null or unreadable text).
TDateTime ParseIso(const unsigned char* text) {
  TDateTime date;
  if (text == nullptr || !host::rtl::TryIsoToDate(reinterpret_cast<const char*>(text), date)) return TDateTime{};
  return date;
}

// ---------------------------------------------------------------------------------------------------------------
using bench::Statement;

// ---------------------------------------------------------------------------------------------------------------
// The report's statements, as its run issues them, straight on SQLite.

using plugins::OpenLeviesList::kTiposDebito;

// The report's kind statements (in its walk order) as its run completes them: the period on the debit's period end, no
// tax-group filter.
std::string KindStatement(const support::KindStatement& k) {
  using namespace plugins::OpenLeviesList;
  return std::string(k.sql) + std::string(kSqlPorDataFinal) + std::string(kSqlOrdem) + std::string(k.order);
}

using Counts = bench::StatementCounter::Counts;

class BareRun {
public:
  explicit BareRun(sqlite3* db)
      : db_(db),
        estabs_(db),
        quota_(db,
               "select VENCIMENTOQUOTA1 from IMPOSTOVENCIMENTO where CODIGOIMPOSTO = ?1 and VARIACAOIMPOSTO = ?2 "
               "and PERIODOAPURACAOINICIAL = ?3"),
        funcionarios_(db, std::string(levycore::kSqlFuncionariosPorFuncionario)),
        falhas_(db, "select SERVICO, MENSAGEM from NH_FALHA"),
        regras_(db,
                "select CODIGOIMPOSTO, VARIACAOIMPOSTO, upper(trim(TIPOCALCULO)), PERCMULTADIA, PERCMULTAMAX, "
                "PERCJUROMES, PERCCORRECAOMES, PERCJUROANUAL, ERRO from NH_MULTAJURO order by (CODIGOIMPOSTO is not "
                "null) * 4 + (VARIACAOIMPOSTO is not null) * 2 + (TIPOCALCULO is not null) desc, CHAVEREGRA"),
        selic_(db, "select cast(DATA as text), TAXA from NH_SELIC order by DATA") {
    for (const auto& k : kTiposDebito) {
      const support::KindInfo& info = support::Info(k.kind);
      kinds_.push_back(std::make_unique<Statement>(db, KindStatement(k)));
      paid_.push_back(std::make_unique<Statement>(
          db, fmt::format("select SUM(VALORCREDITO) from {} where CODIGOEMPRESA = ?1 and {} = ?2 and {} <= ?3",
                          info.creditTable, info.keyColumn,
                          support::SocialSecurity(k.kind) ? "DATALCTOCTR" : "DATAPAGAMENTO")));
    }
  }

  Counts Run(bool fineAndInterest) {
    quotas_.clear();
    rulesRead_ = false;
    Counts counts;
    const bench::ReadTransaction transaction(db_);
    estabs_.Run(counts, [&](const bench::Establishment& e) {
      for (std::size_t i = 0; i < std::size(kTiposDebito); ++i) {
        struct Row {
          std::int64_t key, imposto, variacao, quota;
          double valor;
          TDateTime vencimento;
          std::string lcto;
        };
        std::vector<Row> rows;
        kinds_[i]
            ->Bind(1, e.empresa)
            .Bind(2, e.estab)
            .Bind(3, kIsoInicial)
            .Bind(4, kIsoFinal)
            .Rows([&](sqlite3_stmt* s) {
              const auto* lcto = sqlite3_column_text(s, 4);
              rows.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                              kTiposDebito[i].kind == support::Kind::Federal ? sqlite3_column_int64(s, 9) : 0,
                              sqlite3_column_double(s, 6), ParseIso(sqlite3_column_text(s, 3)),
                              lcto == nullptr ? std::string() : reinterpret_cast<const char*>(lcto)});
            });
        ++counts.queries;
        for (const auto& r : rows) {
          bool nothingPaid = true;
          double paid = 0;
          paid_[i]->Bind(1, e.empresa).Bind(2, r.key).Bind(3, kIsoFinal).Rows([&](sqlite3_stmt* s) {
            nothingPaid = sqlite3_column_type(s, 0) == SQLITE_NULL;
            paid = sqlite3_column_double(s, 0);
          });
          ++counts.lookups;
          if (!nothingPaid && std::round((r.valor - paid) * 100) == 0) continue;
          if (!fineAndInterest) continue;
          // The first quota's due date, looked up once per tax, variation and period.
          if (r.quota != 0) {
            const auto key = std::make_tuple(r.imposto, r.variacao, r.lcto);
            if (quotas_.find(key) == quotas_.end()) {
              TDateTime found;
              quota_.Bind(1, r.imposto).Bind(2, r.variacao).Bind(3, r.lcto).Rows([&](sqlite3_stmt* s) {
                found = ParseIso(sqlite3_column_text(s, 0));
              });
              ++counts.lookups;
              quotas_.emplace(key, found);
            }
          }
          Calculator(counts);
        }
        if (kTiposDebito[i].kind == support::Kind::FGTS && !rows.empty()) {
          funcionarios_.Bind(1, e.empresa).Bind(2, e.estab).Bind(3, kIsoInicial).Bind(4, kIsoFinal).Run();
          ++counts.queries;
        }
      }
    });
    return counts;
  }

private:
  // The statements of the host calculator: its failure, rule and Selic rows, read whole at its first call (the
  // host keeps them with the connection while their tables do not change; every bare run reads them again).
  void Calculator(Counts& counts) {
    if (rulesRead_) return;
    for (Statement* table : {&falhas_, &regras_, &selic_}) table->Run();
    counts.service += 3;
    rulesRead_ = true;
  }

  sqlite3* db_;
  bench::EstablishmentWalk estabs_;
  Statement quota_, funcionarios_, falhas_, regras_, selic_;
  bool rulesRead_ = false;
  std::vector<std::unique_ptr<Statement>> kinds_;
  std::vector<std::unique_ptr<Statement>> paid_;
  std::map<std::tuple<std::int64_t, std::int64_t, std::string>, TDateTime> quotas_;
};

// ---------------------------------------------------------------------------------------------------------------
// The SQL floor: the fewest statements that return the same rows. Each kind's debits once for all establishments,
// establishment after establishment, each with the sum paid on it (the kinds that share a debit table share its
// credits and the date they are counted by), the employees' FGTS once, and the calculator's rules, failures, rates and
// the quota due dates read whole. A debit's payments are summed beside it, as its sibling by company's floor does: the
// list holds one establishment at a time, so it cannot hold the sums of every debit of the database read apart.
class FloorRun {
public:
  explicit FloorRun(sqlite3* db) : db_(db) {
    for (const auto& k : kTiposDebito) {
      const support::KindInfo& info = support::Info(k.kind);
      std::string sql = bench::ForEveryEstablishment(
          KindStatement(k), "D.CODIGOEMPRESA = :CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and ");
      const std::string paid = fmt::format(
          ", (select SUM(C.VALORCREDITO) from {} C where C.CODIGOEMPRESA = D.CODIGOEMPRESA and C.{} = D.{} and "
          "C.{} <= :DataFinal) VALORPAGO",
          info.creditTable, info.keyColumn, info.keyColumn,
          support::SocialSecurity(k.kind) ? "DATALCTOCTR" : "DATAPAGAMENTO");
      sql.insert(sql.find(" from "), paid);
      statements_.push_back(std::make_unique<Statement>(db, sql));
    }
    for (const char* sql :
         {bench::kSqlEstabelecimentosCabecalho,
          "select DF.CODIGOEMPRESA, DF.CODIGOESTAB, DF.DATALCTOCTR, DF.VALORDEVIDO, DF.VALORADICDEVIDO, "
          "F.CodigoFuncContr, F.NOMEFUNC from DEBITOFGTSFUNC DF join FUNCIONARIO F on F.CODIGOEMPRESA = "
          "DF.CODIGOEMPRESA and F.CodigoFuncContr = DF.CodigoFuncContr where DF.CHAVEDEBITOFGTS is null and "
          "DF.DATALCTOCTR between :DataInicial and :DataFinal order by DF.CODIGOEMPRESA, DF.CODIGOESTAB, "
          "DF.DATALCTOCTR, F.CodigoFuncContr",
          "select CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, VENCIMENTOQUOTA1 from IMPOSTOVENCIMENTO",
          "select * from NH_FALHA", "select * from NH_MULTAJURO", "select DATA, TAXA from NH_SELIC"}) {
      statements_.push_back(std::make_unique<Statement>(db, sql));
    }
  }

  void Run() {
    const bench::ReadTransaction transaction(db_);
    for (auto& statement : statements_) {
      statement->BindNamed(":DataInicial", kIsoInicial).BindNamed(":DataFinal", kIsoFinal).Run();
    }
  }

private:
  sqlite3* db_;
  std::vector<std::unique_ptr<Statement>> statements_;
};

// ---------------------------------------------------------------------------------------------------------------

bench::Parameters Parameters(bool fineAndInterest) {
  return {{"pDataInicial", bench::kDataInicial},
          {"pDataFinal", bench::kDataFinal},
          {"pTipoData", "1"},
          {"pTipoFGTSFunc", "1"},
          {"pCalcularJurosMulta", fineAndInterest ? "1" : "0"},
          {"pDataBase", kDataBase}};
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The taxes payable by establishment against their bare SQL");
  bool verify = false;
  bool withoutFine = false;
  cli.app.add_flag("--verify", verify, "check that the bare run issues the report's statements");
  cli.app.add_flag("--without-fine", withoutFine, "run without fine and interest");
  CLI11_PARSE(cli.app, argc, argv);
  const bool fine = !withoutFine;
  return bench::Main("OpenLeviesList", [&] {
    const bench::Bench b(cli.options, "OpenLeviesList", Parameters(fine));
    BareRun bare(b.Handle());
    FloorRun floor(b.Handle());
    Counts counts;
    b.Measure([&] { counts = bare.Run(fine); }, [&] { floor.Run(); });
    fmt::print("statements    {} queries, {} lookups, {} calculator\n", counts.queries, counts.lookups, counts.service);
    if (!verify) return 0;
    bench::StatementCounter counter;
    bench::Check(host::RunReport(b.Plugin(), b.request, counter));
    const auto& c = counter.counts;
    // The calculator's tables were read by an earlier run on this connection: the report reads them at most once.
    const bool same = c.queries == counts.queries && c.lookups == counts.lookups && c.service <= counts.service;
    fmt::print("report        {} queries, {} lookups, {} calculator: {}\n", c.queries, c.lookups, c.service,
               same ? "the same" : "DIFFERENT");
    return same ? 0 : 1;
  });
}

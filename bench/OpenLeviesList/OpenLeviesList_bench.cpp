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
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../Outputs.h"
#include "LevyCore/Walk.h"
#include "OpenLeviesList/KindStatements.h"
#include "bench/LevyBench.h"
#include "host/Database.h"
#include "host/Generate.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"
#include "support/LedgerKind.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDataInicial = "01/01/2023";
constexpr const char* kDataFinal = "31/12/2025";
constexpr const char* kDataBase = "31/03/2026";
constexpr const char* kIsoInicial = "2023-01-01";
constexpr const char* kIsoFinal = "2025-12-31";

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

struct Counts {
  std::uint64_t queries = 0;  // opened or re-run datasets
  std::uint64_t lookups = 0;  // single values of the report
  std::uint64_t service = 0;  // the calculator's statements
};

class BareRun {
public:
  explicit BareRun(sqlite3* db)
      : db_(db),
        main_(db,
              "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB from ESTAB E where 1 = 1 and "
              "(coalesce(nullif(:pCodigoEstab, ''), 0) = 0 or E.CODIGOESTAB = :pCodigoEstab) order by "
              "E.CODIGOEMPRESA, E.CODIGOESTAB"),
        empresa_(db, "select NOMEEMPRESA from EMPRESA where CODIGOEMPRESA = ?1"),
        matriz_(db, "select TIPOINSCR, INSCRFEDERAL from ESTAB where CODIGOEMPRESA = ?1 and CODIGOESTAB = ?2"),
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
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    struct Estab {
      std::int64_t empresa, estab;
    };
    std::vector<Estab> estabs;
    main_.Bind(1, std::int64_t{0}).Rows([&](sqlite3_stmt* s) {
      estabs.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)});
    });
    ++counts.queries;
    for (const auto& e : estabs) {
      empresa_.Bind(1, e.empresa).Run();
      matriz_.Bind(1, e.empresa).Bind(2, std::int64_t{1}).Run();
      counts.lookups += 2;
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
            .Bind(3, std::string(kIsoInicial))
            .Bind(4, std::string(kIsoFinal))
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
          paid_[i]->Bind(1, e.empresa).Bind(2, r.key).Bind(3, std::string(kIsoFinal)).Rows([&](sqlite3_stmt* s) {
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
          funcionarios_.Bind(1, e.empresa)
              .Bind(2, e.estab)
              .Bind(3, std::string(kIsoInicial))
              .Bind(4, std::string(kIsoFinal))
              .Run();
          ++counts.queries;
        }
      }
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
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
  Statement main_, empresa_, matriz_, quota_, funcionarios_, falhas_, regras_, selic_;
  bool rulesRead_ = false;
  std::vector<std::unique_ptr<Statement>> kinds_;
  std::vector<std::unique_ptr<Statement>> paid_;
  std::map<std::tuple<std::int64_t, std::int64_t, std::string>, TDateTime> quotas_;
};

// ---------------------------------------------------------------------------------------------------------------
// The SQL floor: the fewest statements that return the same rows. Each kind's debits once for all establishments,
// their payments summed in one grouped statement per credit table, the employees' FGTS once, and the calculator's
// rules, failures, rates and the quota due dates read whole.
class FloorRun {
public:
  explicit FloorRun(sqlite3* db) : db_(db) {
    for (const auto& k : kTiposDebito) {
      statements_.push_back(std::make_unique<Statement>(
          db, bench::ForEveryEstablishment(KindStatement(k),
                                           "D.CODIGOEMPRESA = :CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and ")));
      const support::KindInfo& info = support::Info(k.kind);
      statements_.push_back(std::make_unique<Statement>(
          db, fmt::format("select CODIGOEMPRESA, {0}, SUM(VALORCREDITO) from {1} where {2} <= :DataFinal group by "
                          "CODIGOEMPRESA, {0}",
                          info.keyColumn, info.creditTable,
                          support::SocialSecurity(k.kind) ? "DATALCTOCTR" : "DATAPAGAMENTO")));
    }
    for (const char* sql :
         {"select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB, M.NOMEEMPRESA, H.TIPOINSCR, "
          "H.INSCRFEDERAL from ESTAB E join EMPRESA M on M.CODIGOEMPRESA = E.CODIGOEMPRESA join ESTAB H on "
          "H.CODIGOEMPRESA = E.CODIGOEMPRESA and H.CODIGOESTAB = 1 order by E.CODIGOEMPRESA, E.CODIGOESTAB",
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
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (auto& statement : statements_) {
      statement->BindNamed(":DataInicial", kIsoInicial).BindNamed(":DataFinal", kIsoFinal).Run();
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

private:
  sqlite3* db_;
  std::vector<std::unique_ptr<Statement>> statements_;
};

// ---------------------------------------------------------------------------------------------------------------

// Counts the statements a run records, by what they were run for.
class CountingSink final : public host::RunSink {
public:
  void Begin(const host::Json&) override {}
  void Event(const host::Json& e) override {
    if (e.value("type", "") != "statement") return;
    const std::string kind = e.value("kind", "");
    if (kind == "open" || kind == "refresh") ++counts.queries;
    if (kind == "lookup") ++counts.lookups;
    if (kind == "service") ++counts.service;
  }
  void End(const host::Json&) override {}
  Counts counts;
};

host::RunRequest Request(bool fineAndInterest) {
  host::RunRequest request;
  request.deliverable = "OpenLeviesList";
  request.definition = host::ReportDefinition::ForDeliverable("OpenLeviesList");
  request.parameters = {{"pDataInicial", kDataInicial},
                        {"pDataFinal", kDataFinal},
                        {"pTipoData", "1"},
                        {"pTipoFGTSFunc", "1"},
                        {"pCalcularJurosMulta", fineAndInterest ? "1" : "0"},
                        {"pDataBase", kDataBase}};
  return request;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) std::filesystem::remove(path);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Benchmark of OpenLeviesList against its bare SQL");
  int establishments = 1000;
  int debitsPerKind = 150000;
  int repeat = 3;
  std::string dbPath;
  bool verify = false;
  bool withoutFine = false;
  app.add_option("--establishments", establishments, "establishments of the generated data");
  app.add_option("--debits-per-kind", debitsPerKind, "debits of each debit table");
  app.add_option("--db", dbPath, "database file to use (generated when it does not exist)");
  app.add_option("--repeat", repeat, "timed runs of each side (the best one counts)");
  app.add_flag("--verify", verify, "check that the bare run issues the report's statements");
  app.add_flag("--without-fine", withoutFine, "run without fine and interest");
  CLI11_PARSE(app, argc, argv);
  const bool fine = !withoutFine;

  try {
    TempFile temporary;
    if (dbPath.empty()) {
      temporary.path =
          (std::filesystem::temp_directory_path() / fmt::format("openlevies-{}.sqlite", getpid())).string();
      dbPath = temporary.path;
    }
    const bool generate = !std::filesystem::exists(dbPath);
    host::Database db(dbPath);
    const host::ScopedCurrentDatabase current(db);
    if (generate) {
      const auto start = Clock::now();
      db.LoadSchema();
      host::GenerateScaleData(db, {.establishments = establishments, .debitsPerKind = debitsPerKind, .seed = 1});
      fmt::print("generated {} establishments, {} debits per table in {:.1f} s\n", establishments, debitsPerKind,
                 Seconds(Clock::now() - start));
    }
    const host::Plugin plugin(host::Plugin::Resolve("OpenLeviesList"));
    const auto request = Request(fine);

    BareRun bare(db.Handle());
    FloorRun floor(db.Handle());
    Counts bareCounts;
    double bestBare = 1e300, bestRun = 1e300, bestFloor = 1e300;
    for (int i = 0; i < std::max(1, repeat); ++i) {
      auto start = Clock::now();
      bareCounts = bare.Run(fine);
      bestBare = std::min(bestBare, Seconds(Clock::now() - start));

      start = Clock::now();
      floor.Run();
      bestFloor = std::min(bestFloor, Seconds(Clock::now() - start));

      host::NullSink sink;
      start = Clock::now();
      const auto outcome = host::RunReport(plugin, request, sink);
      bestRun = std::min(bestRun, Seconds(Clock::now() - start));
      if (outcome.raised) throw std::runtime_error("the report raised: " + outcome.exceptionMessage);
    }
    const auto outputs = bench::TimeOutputs(plugin, request, repeat);
    fmt::print("statements: {} queries, {} lookups, {} calculator\n", bareCounts.queries, bareCounts.lookups,
               bareCounts.service);
    fmt::print("run           {:.3f} s  (output discarded)\n", bestRun);
    bench::PrintRatios(outputs, bestBare, bestFloor);

    if (verify) {
      CountingSink counting;
      const auto outcome = host::RunReport(plugin, request, counting);
      if (outcome.raised) throw std::runtime_error("the report raised: " + outcome.exceptionMessage);
      const auto& c = counting.counts;
      // The calculator's tables were read by an earlier run on this connection: the report reads them at most once.
      const bool same =
          c.queries == bareCounts.queries && c.lookups == bareCounts.lookups && c.service <= bareCounts.service;
      fmt::print("report statements: {} queries, {} lookups, {} calculator: {}\n", c.queries, c.lookups, c.service,
                 same ? "the same" : "DIFFERENT");
      if (!same) return 1;
    }
  } catch (const std::exception& e) {
    fmt::print(stderr, "{}\n", e.what());
    return 1;
  }
  return 0;
}

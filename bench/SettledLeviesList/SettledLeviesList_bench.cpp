// Times the statement of taxes paid by establishment over a generated database, with its paged text form written to
// a file and without output, beside the bare time of the same SQL statements run directly on SQLite (prepared once,
// re-bound, every row stepped and its columns read): the establishments, the company header and the nine kind
// statements of each establishment.
//
//   SettledLeviesList_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3] [--verify]
//
// Without --db the data is generated into a temporary file that is removed at the end; with --db an existing file
// is used as it stands, or generated into when it does not exist. --verify also runs the report once with a
// counting sink and checks that the bare run issues the same number of statements of each kind.
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SettledLeviesList/KindStatements.h"
#include "host/Database.h"
#include "host/Generate.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDataInicial = "01/01/2023";
constexpr const char* kDataFinal = "31/12/2025";
constexpr const char* kIsoInicial = "2023-01-01";
constexpr const char* kIsoFinal = "2025-12-31";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A prepared statement, re-bound for every run.
class Statement {
public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(fmt::format("{}: {}", sqlite3_errmsg(db), sql));
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  Statement& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, const char* v) {
    sqlite3_bind_text(stmt_, i, v, -1, SQLITE_STATIC);
    return *this;
  }
  // Steps every row, reading each column as the host does (text, numbers, nulls); the callback sees each row.
  template <class F>
  std::uint64_t Rows(F&& row) {
    std::uint64_t rows = 0;
    while (sqlite3_step(stmt_) == SQLITE_ROW) {
      ++rows;
      const int columns = sqlite3_column_count(stmt_);
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt_, c)) {
          case SQLITE_INTEGER:
            sink_ += static_cast<double>(sqlite3_column_int64(stmt_, c));
            break;
          case SQLITE_FLOAT:
            sink_ += sqlite3_column_double(stmt_, c);
            break;
          case SQLITE_TEXT:
            sink_ += sqlite3_column_bytes(stmt_, c);
            break;
          default:
            break;
        }
      }
      row(stmt_);
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rows;
  }
  std::uint64_t Run() {
    return Rows([](sqlite3_stmt*) {});
  }

private:
  sqlite3_stmt* stmt_ = nullptr;
  double sink_ = 0;
};

using plugins::SettledLeviesList::kTiposCredito;

// The report's kind statements (in its walk order) as its run completes them: the period on the debit's period end,
// no tax-group filter.
std::string KindStatement(const support::KindStatement& k) {
  using namespace plugins::SettledLeviesList;
  return std::string(k.sql) + std::string(kSqlPorDataFinal) + std::string(kSqlOrdem) + std::string(k.order);
}

struct Counts {
  std::uint64_t queries = 0;   // opened or re-run datasets
  std::uint64_t lookups = 0;   // single values
  std::uint64_t payments = 0;  // rows of the kind statements
};

// What SQLite does for the run, without the host: the establishments; per establishment the company header's two
// lookups and the nine kind statements.
class BareRun {
public:
  explicit BareRun(sqlite3* db)
      : db_(db),
        main_(db,
              "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB from ESTAB E where 1 = 1 and "
              "(typeof(?1) <> 'integer' or ?1 = 0 or E.CODIGOESTAB = ?1) order by E.CODIGOEMPRESA, E.CODIGOESTAB"),
        empresa_(db, "select NOMEEMPRESA from EMPRESA where CODIGOEMPRESA = ?1"),
        matriz_(db, "select TIPOINSCR, INSCRFEDERAL from ESTAB where CODIGOEMPRESA = ?1 and CODIGOESTAB = ?2") {
    for (const auto& k : kTiposCredito) kinds_.push_back(std::make_unique<Statement>(db, KindStatement(k)));
  }

  Counts Run() {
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
      for (auto& kind : kinds_) {
        counts.payments += kind->Bind(1, e.empresa).Bind(2, e.estab).Bind(3, kIsoInicial).Bind(4, kIsoFinal).Run();
        ++counts.queries;
      }
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return counts;
  }

private:
  sqlite3* db_;
  Statement main_, empresa_, matriz_;
  std::vector<std::unique_ptr<Statement>> kinds_;
};

// Counts the statements a run records, by what they were run for.
class CountingSink final : public host::RunSink {
public:
  void Begin(const host::Json&) override {}
  void Event(const host::Json& e) override {
    if (e.value("type", "") != "statement") return;
    const std::string kind = e.value("kind", "");
    if (kind == "open" || kind == "refresh") ++counts.queries;
    if (kind == "lookup") ++counts.lookups;
  }
  void End(const host::Json&) override {}
  Counts counts;
};

host::RunRequest Request() {
  host::RunRequest request;
  request.deliverable = "SettledLeviesList";
  request.definition = host::ReportDefinition::ForDeliverable("SettledLeviesList");
  request.parameters = {{"pDataInicial", kDataInicial}, {"pDataFinal", kDataFinal}, {"pTipoData", "1"}};
  return request;
}

struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) fs::remove(path);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Benchmark of SettledLeviesList against its bare SQL");
  int establishments = 1000;
  int debitsPerKind = 150000;
  int repeat = 3;
  std::string dbPath;
  bool verify = false;
  app.add_option("--establishments", establishments, "establishments of the generated data");
  app.add_option("--debits-per-kind", debitsPerKind, "debits of each debit table");
  app.add_option("--db", dbPath, "database file to use (generated when it does not exist)");
  app.add_option("--repeat", repeat, "timed runs of each side (the best one counts)");
  app.add_flag("--verify", verify, "check that the bare run issues the report's statements");
  CLI11_PARSE(app, argc, argv);

  try {
    TempFile temporary;
    if (dbPath.empty()) {
      temporary.path = (fs::temp_directory_path() / fmt::format("settledlevies-{}.sqlite", getpid())).string();
      dbPath = temporary.path;
    }
    const bool generate = !fs::exists(dbPath);
    host::Database db(dbPath);
    const host::ScopedCurrentDatabase current(db);
    if (generate) {
      const auto start = Clock::now();
      db.LoadSchema();
      host::GenerateScaleData(db, {.establishments = establishments, .debitsPerKind = debitsPerKind, .seed = 1});
      fmt::print("generated {} establishments, {} debits per table in {:.1f} s\n", establishments, debitsPerKind,
                 Seconds(Clock::now() - start));
    }
    const host::Plugin plugin(host::Plugin::Resolve("SettledLeviesList"));
    const auto request = Request();
    const fs::path textPath = fs::path(dbPath).replace_extension(".settled.txt");

    BareRun bare(db.Handle());
    Counts bareCounts = bare.Run();  // warms the page cache
    double bestBare = 1e300, bestText = 1e300, bestNull = 1e300;
    std::uintmax_t textBytes = 0;
    for (int i = 0; i < std::max(1, repeat); ++i) {
      {
        std::ofstream text(textPath);
        const auto sink = host::MakeTextSink(text, request.definition);
        const auto start = Clock::now();
        const auto outcome = host::RunReport(plugin, request, *sink);
        text.flush();
        bestText = std::min(bestText, Seconds(Clock::now() - start));
        if (outcome.raised) throw std::runtime_error("the report raised: " + outcome.exceptionMessage);
        if (outcome.leakedObjects != 0) throw std::runtime_error("the run left objects alive");
      }
      textBytes = fs::file_size(textPath);
      {
        host::NullSink sink;
        const auto start = Clock::now();
        const auto outcome = host::RunReport(plugin, request, sink);
        bestNull = std::min(bestNull, Seconds(Clock::now() - start));
        if (outcome.raised) throw std::runtime_error("the report raised: " + outcome.exceptionMessage);
      }
      const auto start = Clock::now();
      bareCounts = bare.Run();
      bestBare = std::min(bestBare, Seconds(Clock::now() - start));
    }
    fs::remove(textPath);

    fmt::print("statements: {} queries, {} lookups; {} payments\n", bareCounts.queries, bareCounts.lookups,
               bareCounts.payments);
    fmt::print("run           {:.3f} s  (best of {}; text form, {:.1f} MB)\n", bestText, repeat,
               static_cast<double>(textBytes) / 1e6);
    fmt::print("no output     {:.3f} s  (the same run without the text form)\n", bestNull);
    fmt::print("bare SQL      {:.3f} s  (the same statements, every column read)\n", bestBare);
    fmt::print("ratio         {:.2f}  (target <= 1.5; without output {:.2f})\n", bestText / bestBare,
               bestNull / bestBare);

    if (verify) {
      CountingSink counting;
      const auto outcome = host::RunReport(plugin, request, counting);
      if (outcome.raised) throw std::runtime_error("the report raised: " + outcome.exceptionMessage);
      const auto& c = counting.counts;
      const bool same = c.queries == bareCounts.queries && c.lookups == bareCounts.lookups;
      fmt::print("report statements: {} queries, {} lookups: {}\n", c.queries, c.lookups,
                 same ? "the same" : "DIFFERENT");
      if (!same) return 1;
    }
  } catch (const std::exception& e) {
    fmt::print(stderr, "{}\n", e.what());
    return 1;
  }
  return 0;
}

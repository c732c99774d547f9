// Times the federal voucher run over a generated database beside the bare time of its SQL: every statement the run
// issues (recorded once with a recording sink) run again directly on SQLite, each distinct text prepared once, its
// values bound, every row stepped and its columns read.
//
//   NationalTaxVoucher_bench [--companies 1000] [--debits 100000] [--groups "1.01;1.02;1.06;1.07"] [--db FILE]
//                            [--repeat 3]
//
// Without --db the data is generated into a temporary file removed at the end; with --db an existing file is used
// as it stands, or generated into when it does not exist. A program to run by hand on a Release build.
#include <fmt/format.h>
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../Outputs.h"
#include "host/Database.h"
#include "host/Generate.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace {

using Clock = std::chrono::steady_clock;
using host::Json;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A recorded statement: its text with ?N markers and the values it was run with.
struct Recorded {
  std::string sql;
  Json values;
};

class Bare {
public:
  explicit Bare(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot open " + path);
    }
  }
  Bare(const Bare&) = delete;
  Bare& operator=(const Bare&) = delete;
  ~Bare() {
    for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  // Runs every statement as the host does: bound values, every row stepped, every column read.
  void Run(const std::vector<Recorded>& statements) {
    for (const auto& r : statements) {
      sqlite3_stmt* stmt = Prepare(r.sql);
      int i = 0;
      for (const auto& v : r.values) {
        ++i;
        if (v.is_null()) {
          sqlite3_bind_null(stmt, i);
        } else if (v.is_number_integer()) {
          sqlite3_bind_int64(stmt, i, v.get<std::int64_t>());
        } else if (v.is_number()) {
          sqlite3_bind_double(stmt, i, v.get<double>());
        } else if (v.is_boolean()) {
          sqlite3_bind_int(stmt, i, v.get<bool>() ? 1 : 0);
        } else {
          const std::string text = v.get<std::string>();
          sqlite3_bind_text(stmt, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
      }
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
          switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
              sink_ += static_cast<double>(sqlite3_column_int64(stmt, c));
              break;
            case SQLITE_FLOAT:
              sink_ += sqlite3_column_double(stmt, c);
              break;
            case SQLITE_TEXT:
              sink_ += sqlite3_column_bytes(stmt, c);
              break;
            default:
              break;
          }
        }
      }
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  }

private:
  sqlite3_stmt* Prepare(const std::string& sql) {
    auto& stmt = prepared_[sql];
    if (stmt == nullptr &&
        sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(fmt::format("{}: {}", sqlite3_errmsg(db_), sql));
    }
    return stmt;
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> prepared_;
  double sink_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Federal voucher run over a generated database, beside the bare time of its SQL"};
  int companies = 1000;
  int debits = 100000;
  int repeat = 3;
  std::string groups = "1.01;1.02;1.06;1.07";
  std::string dbFile;
  app.add_option("--companies", companies, "companies generated (ten establishments each)");
  app.add_option("--debits", debits, "debits generated per debit table");
  app.add_option("--groups", groups, "tax groups of the run (pImposto)");
  app.add_option("--db", dbFile, "database file to use (generated when absent)");
  app.add_option("--repeat", repeat, "timed runs of each kind (the best is reported)");
  CLI11_PARSE(app, argc, argv);

  namespace fs = std::filesystem;
  const bool temporary = dbFile.empty();
  const fs::path path =
      temporary ? fs::temp_directory_path() / fmt::format("ntv-bench-{}.sqlite", ::getpid()) : fs::path(dbFile);
  struct Remove {
    fs::path path;
    bool on;
    ~Remove() {
      if (on) fs::remove(path);
    }
  } remove{path, temporary};

  try {
    const bool generate = !fs::exists(path);
    host::Database db(path.string());
    host::ScopedCurrentDatabase current(db);
    if (generate) {
      const auto start = Clock::now();
      db.LoadSchema();
      host::GenerateScaleData(db, {.establishments = companies * 10, .debitsPerKind = debits, .seed = 1});
      fmt::print("generated {} companies, {} debits per table in {:.1f} s\n", companies, debits,
                 Seconds(Clock::now() - start));
    }
    host::printframe::RegisterStandardModules();
    const host::Plugin plugin(host::Plugin::Resolve("NationalTaxVoucher"));
    host::RunRequest request;
    request.deliverable = "NationalTaxVoucher";
    request.definition = host::ReportDefinition::ForDeliverable("NationalTaxVoucher");
    request.parameters = {{"pDataInicial", "01/01/2023"},
                          {"pDataFinal", "31/12/2025"},
                          {"pImposto", groups},
                          {"pSituacao", "1;2"},
                          {"pImpInferior", "0"}};
    request.commitAtEnd = false;

    // The statements of the run, recorded once.
    std::vector<Recorded> statements;
    std::size_t vouchers = 0;
    std::size_t layouts = 0;
    {
      host::MemorySink sink;
      const auto outcome = host::RunReport(plugin, request, sink);
      if (outcome.raised) throw std::runtime_error(outcome.exceptionMessage);
      for (const auto& e : sink.Record()["events"]) {
        const std::string type = e.value("type", "");
        if (type == "statement") {
          statements.push_back({host::RewriteMarkers(e.value("sql", "")).Sql, e["values"]});
        } else if (type == "layout") {
          ++layouts;
          vouchers += e["vouchers"].size();
        }
      }
    }

    double run = 1e300;
    for (int i = 0; i < repeat; ++i) {
      host::NullSink quiet;
      const auto start = Clock::now();
      const auto outcome = host::RunReport(plugin, request, quiet);
      run = std::min(run, Seconds(Clock::now() - start));
      if (outcome.raised) throw std::runtime_error(outcome.exceptionMessage);
    }
    // The floor: each distinct statement with its values once (the run repeats the company's statements per
    // establishment and tax group, with the same rows).
    std::vector<Recorded> distinct;
    {
      std::set<std::string> seen;
      for (const auto& r : statements) {
        if (seen.insert(r.sql + '\x1f' + r.values.dump()).second) distinct.push_back(r);
      }
    }
    double bare = 1e300;
    double floor = 1e300;
    {
      Bare direct(path.string());
      for (int i = 0; i < repeat; ++i) {
        auto start = Clock::now();
        direct.Run(statements);
        bare = std::min(bare, Seconds(Clock::now() - start));
        start = Clock::now();
        direct.Run(distinct);
        floor = std::min(floor, Seconds(Clock::now() - start));
      }
    }
    const auto outputs = bench::TimeOutputs(plugin, request, repeat);
    fmt::print("groups {}: {} layout prints, {} vouchers, {} statements ({} distinct)\n", groups, layouts, vouchers,
               statements.size(), distinct.size());
    fmt::print("run           {:.3f} s  (output discarded)\n", run);
    bench::PrintRatios(outputs, bare, floor);
  } catch (const std::exception& e) {
    fmt::print(stderr, "error: {}\n", e.what());
    return 1;
  }
  return 0;
}

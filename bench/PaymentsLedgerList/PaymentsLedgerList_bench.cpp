// PaymentsLedgerList over a generated database: the run's time through the host writing the paged text form, and
// without output, against the bare time of its kind statements stepped directly on SQLite for every establishment;
// and the run's peak memory.
//
//   PaymentsLedgerList_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
//
// The host's scale data: `debits-per-kind` debits in each of the seven debit tables, partly or wholly paid, so the
// default makes about a million debits and their payments. An existing --db file is used as it is; one generated
// under a temporary name is removed at the end. The generation runs in a child process so that the peak memory
// measured is the run's.
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/Database.h"
#include "host/Generate.h"
#include "host/Session.h"
#include "support/ScopeExit.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int establishments = 1000;
  int debitsPerKind = 143000;
  std::string db;
  int repeat = 3;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
    const std::string v = argv[++i];
    if (a == "--establishments") {
      o.establishments = std::stoi(v);
    } else if (a == "--debits-per-kind") {
      o.debitsPerKind = std::stoi(v);
    } else if (a == "--db") {
      o.db = v;
    } else if (a == "--repeat") {
      o.repeat = std::max(1, std::stoi(v));
    } else {
      throw std::runtime_error("unknown option " + a);
    }
  }
  return o;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void GenerateInChild(const Options& o, const std::string& path) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int rc = 0;
    try {
      host::Database db(path);
      db.LoadSchema();
      host::GenerateScaleData(db, {o.establishments, o.debitsPerKind, 1});
    } catch (const std::exception& e) {
      std::cerr << "generation failed: " << e.what() << "\n";
      rc = 1;
    }
    std::_Exit(rc);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("generation failed");
}

// Every payment of the generated years, payroll included, by payment date.
const std::vector<std::pair<std::string, std::string>> kParams = {{"pTipoData", "2"},
                                                                  {"pDataInicial", "01/01/2000"},
                                                                  {"pDataFinal", "31/12/2099"},
                                                                  {"pListarFolhaPagamentoHolerit", "1"},
                                                                  {"pCodigoEstab", "0"}};

// The kind statements as the plug-in builds them, read from a recorded run over one establishment and a day without
// payments (the dates are bound values, so the texts are those of the real run).
std::vector<std::string> KindStatements(const host::Plugin& plugin, const host::RunRequest& base) {
  host::RunRequest request = base;
  request.parameters.emplace_back("pCodigoEmpresa", "1");
  request.parameters.emplace_back("pCodigoEstab", "1");
  request.parameters.emplace_back("pDataInicial", "01/01/1901");
  request.parameters.emplace_back("pDataFinal", "01/01/1901");
  host::MemorySink sink;
  const auto outcome = host::RunReport(plugin, request, sink);
  if (outcome.raised) throw std::runtime_error(outcome.exceptionMessage);
  std::vector<std::string> out;
  for (const auto& e : sink.Record()["events"]) {
    if (e.value("type", "") == "statement" && e.value("kind", "") == "open" &&
        e.value("sql", "").find("from CREDITO") != std::string::npos) {
      out.push_back(e["sql"]);
    }
  }
  return out;
}

using StmtPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

StmtPtr Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
  }
  return {s, &sqlite3_finalize};
}

// Every kind statement for every establishment row, stepped to the end with every column read: what SQLite does
// for the run, without the host. Returns the payments read.
std::uint64_t BareRun(sqlite3* db, const std::vector<std::string>& statements, std::uint64_t& checksum) {
  const StmtPtr main = Prepare(db, "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.APELIDOESTAB from ESTAB E order by 1, 2");
  std::vector<StmtPtr> kinds;
  for (const auto& sql : statements) kinds.push_back(Prepare(db, sql));
  std::uint64_t rows = 0;
  while (sqlite3_step(main.get()) == SQLITE_ROW) {
    const auto empresa = sqlite3_column_int64(main.get(), 0);
    const auto estab = sqlite3_column_int64(main.get(), 1);
    for (const auto& k : kinds) {
      sqlite3_stmt* s = k.get();
      sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, ":pData"), "2000-01-01", -1, SQLITE_STATIC);
      sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, ":pDataFinal"), "2099-12-31", -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":pCodigoEmpresa"), empresa);
      sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":pCodigoEstab"), estab);
      const int columns = sqlite3_column_count(s);
      while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
          if (sqlite3_column_type(s, c) == SQLITE_TEXT) {
            checksum += static_cast<std::uint64_t>(sqlite3_column_bytes(s, c));
          } else {
            checksum += static_cast<std::uint64_t>(sqlite3_column_int64(s, c));
          }
        }
      }
      sqlite3_reset(s);
    }
  }
  return rows;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = Parse(argc, argv);
    const std::string path =
        o.db.empty() ? (fs::temp_directory_path() / fmt::format("bench-payments-ledger-{}.sqlite", getpid())).string()
                     : o.db;
    const bool generated = !fs::exists(path);
    if (generated) {
      const auto t0 = std::chrono::steady_clock::now();
      GenerateInChild(o, path);
      std::cout << fmt::format("generated {} in {:.1f} s\n", path, Seconds(std::chrono::steady_clock::now() - t0));
    }
    const support::ScopeExit removal([&] {
      if (generated && o.db.empty()) fs::remove(path);
    });

    host::Database db(path);
    host::ScopedCurrentDatabase current(db);
    const host::Plugin plugin(host::Plugin::Resolve("PaymentsLedgerList"));
    host::RunRequest request;
    request.deliverable = "PaymentsLedgerList";
    request.definition = host::ReportDefinition::ForDeliverable("PaymentsLedgerList");
    request.parameters = kParams;
    const auto statements = KindStatements(plugin, request);

    // Warm the page cache once; then `repeat` times the run with its text form, the run without output and the
    // bare statements, the best time of each counting. The peak memory is the process's after the first run.
    std::uint64_t checksum = 0;
    std::uint64_t payments = BareRun(db.Handle(), statements, checksum);
    const fs::path textPath = fs::path(path).replace_extension(".txt");
    double run = 1e300;
    double runNoOutput = 1e300;
    double bare = 1e300;
    long peak = 0;
    std::uintmax_t textBytes = 0;
    for (int r = 0; r < o.repeat; ++r) {
      {
        std::ofstream text(textPath);
        const auto sink = host::MakeTextSink(text, request.definition);
        const auto t0 = std::chrono::steady_clock::now();
        const auto outcome = host::RunReport(plugin, request, *sink);
        text.flush();
        run = std::min(run, Seconds(std::chrono::steady_clock::now() - t0));
        if (outcome.raised) throw std::runtime_error("the run raised: " + outcome.exceptionMessage);
        if (outcome.leakedObjects != 0) throw std::runtime_error("the run left objects alive");
        if (r == 0) peak = PeakRssKb();
      }
      textBytes = fs::file_size(textPath);
      {
        host::NullSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        host::RunReport(plugin, request, sink);
        runNoOutput = std::min(runNoOutput, Seconds(std::chrono::steady_clock::now() - t0));
      }
      const auto t1 = std::chrono::steady_clock::now();
      payments = BareRun(db.Handle(), statements, checksum);
      bare = std::min(bare, Seconds(std::chrono::steady_clock::now() - t1));
    }
    fs::remove(textPath);

    std::cout << fmt::format("database      {} ({:.0f} MB), {} payments listed\n", path,
                             static_cast<double>(fs::file_size(path)) / 1e6, payments);
    std::cout << fmt::format("run           {:.2f} s  (best of {}; text form, {:.0f} MB)\n", run, o.repeat,
                             static_cast<double>(textBytes) / 1e6);
    std::cout << fmt::format("no output     {:.2f} s  (best of {}; the text form adds {:.2f} s)\n", runNoOutput,
                             o.repeat, run - runNoOutput);
    std::cout << fmt::format("bare SQL      {:.2f} s  (best of {}; the same {} statements per establishment)\n", bare,
                             o.repeat, statements.size());
    std::cout << fmt::format("ratio         {:.2f} with the text form, {:.2f} without output  (target <= 1.5)\n",
                             run / bare, runNoOutput / bare);
    std::cout << fmt::format("peak memory   {} MB (the process, after the first run)\n", peak / 1024);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "PaymentsLedgerList_bench: " << e.what() << "\n";
    return 1;
  }
}

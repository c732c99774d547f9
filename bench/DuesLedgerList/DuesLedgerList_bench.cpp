// DuesLedgerList over a generated database: the run's time through the host against the bare time of the same
// statements stepped directly on SQLite, and the run's peak memory.
//
//   DuesLedgerList_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--keep]
//
// The host's scale data: `debits-per-kind` rows in each of the seven debit tables (the ten kinds), spread over the
// establishments, so the default makes about a million debits. An existing --db file is used as it is. The
// generation runs in a child process so that the peak memory measured is the run's.
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "../Outputs.h"
#include "host/Database.h"
#include "host/Generate.h"
#include "host/Session.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int establishments = 1000;
  int debitsPerKind = 143000;
  std::string db;
  bool keep = false;
  int repeat = 3;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
      return argv[++i];
    };
    if (a == "--establishments") {
      o.establishments = std::stoi(next());
    } else if (a == "--debits-per-kind") {
      o.debitsPerKind = std::stoi(next());
    } else if (a == "--db") {
      o.db = next();
    } else if (a == "--repeat") {
      o.repeat = std::max(1, std::stoi(next()));
    } else if (a == "--keep") {
      o.keep = true;
    } else {
      throw std::runtime_error("unknown option " + a);
    }
  }
  return o;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The resident set now, and a fresh start for the peak (so that ru_maxrss afterwards is the peak of what follows).
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}
bool ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Generate(const Options& o, const std::string& path) {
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

// ---------------------------------------------------------------------------------------------------------------

const std::vector<std::pair<std::string, std::string>> kParams = {
    {"pTipoData", "2"}, {"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2099"}, {"pCodigoEstab", "0"}};

// The statements of the run as the plug-in builds them: read from a recorded run over one establishment and a
// day without debits (the dates are bound values, so the texts are those of the real run).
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
        e.value("sql", "").find("from DEBITO") != std::string::npos) {
      out.push_back(e["sql"]);
    }
  }
  return out;
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
    }
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

// Steps a statement to its end, every column of every row read. Returns the rows read.
std::uint64_t ReadRows(sqlite3_stmt* s, std::uint64_t& checksum) {
  std::uint64_t rows = 0;
  const int columns = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
          checksum += static_cast<std::uint64_t>(sqlite3_column_int64(s, c));
          break;
        case SQLITE_FLOAT:
          checksum += static_cast<std::uint64_t>(sqlite3_column_double(s, c));
          break;
        case SQLITE_TEXT:
          checksum += reinterpret_cast<const char*>(sqlite3_column_text(s, c))[0];
          checksum += static_cast<std::uint64_t>(sqlite3_column_bytes(s, c));
          break;
        default:
          break;
      }
    }
  }
  sqlite3_reset(s);
  return rows;
}

void BindPeriod(sqlite3_stmt* s) {
  sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, ":pDataInicial"), "2000-01-01", -1, SQLITE_STATIC);
  sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, ":pDataFinal"), "2099-12-31", -1, SQLITE_STATIC);
}

// Every statement for every establishment row, stepped to the end with every column read: what SQLite does for
// the run, without the host. Returns the rows read.
std::uint64_t BareRun(sqlite3* db, const std::vector<std::string>& statements, std::uint64_t& checksum) {
  Stmt main(db, "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.APELIDOESTAB from ESTAB E order by 1, 2");
  std::vector<std::unique_ptr<Stmt>> kinds;
  for (const auto& sql : statements) kinds.push_back(std::make_unique<Stmt>(db, sql));
  std::uint64_t rows = 0;
  while (sqlite3_step(main.s) == SQLITE_ROW) {
    const auto empresa = sqlite3_column_int64(main.s, 0);
    const auto estab = sqlite3_column_int64(main.s, 1);
    for (auto& k : kinds) {
      sqlite3_stmt* s = k->s;
      BindPeriod(s);
      sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":pCodigoEmpresa"), empresa);
      sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":pCodigoEstab"), estab);
      rows += ReadRows(s, checksum);
    }
  }
  return rows;
}

// The fewest statements that return the same rows: each kind's statement once for every establishment, in the
// establishments' order.
std::vector<std::string> FloorStatements(const std::vector<std::string>& statements) {
  std::vector<std::string> out;
  for (const auto& sql : statements) {
    out.push_back(
        bench::ForEveryEstablishment(sql, " and D.CODIGOEMPRESA = :pCodigoEmpresa and D.CODIGOESTAB = :pCodigoEstab"));
  }
  return out;
}

std::uint64_t FloorRun(sqlite3* db, const std::vector<std::string>& statements, std::uint64_t& checksum) {
  std::uint64_t rows = 0;
  for (const auto& sql : statements) {
    Stmt s(db, sql);
    BindPeriod(s.s);
    rows += ReadRows(s.s, checksum);
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = Parse(argc, argv);
    const std::string path =
        o.db.empty()
            ? (fs::temp_directory_path() / ("bench-dues-ledger-" + std::to_string(getpid()) + ".sqlite")).string()
            : o.db;
    const bool generated = !fs::exists(path);
    if (generated) {
      const auto t0 = std::chrono::steady_clock::now();
      Generate(o, path);
      std::cout << fmt::format("generated {} in {:.1f} s\n", path, Seconds(std::chrono::steady_clock::now() - t0));
    }
    struct Remove {
      std::string path;
      bool on;
      ~Remove() {
        if (on) fs::remove(path);
      }
    } remove{path, generated && !o.keep && o.db.empty()};

    host::Database db(path);
    host::ScopedCurrentDatabase current(db);
    const host::Plugin plugin(host::Plugin::Resolve("DuesLedgerList"));
    host::RunRequest request;
    request.deliverable = "DuesLedgerList";
    request.definition = host::ReportDefinition::ForDeliverable("DuesLedgerList");
    request.parameters = kParams;

    sqlite3* raw = db.Handle();
    const auto statements = KindStatements(plugin, request);
    sqlite3_stmt* count = nullptr;
    std::uint64_t largest = 0;
    sqlite3_prepare_v2(raw,
                       "select max(n) from (select count(*) n from DEBITOFEDERAL group by CODIGOEMPRESA, CODIGOESTAB)",
                       -1, &count, nullptr);
    if (sqlite3_step(count) == SQLITE_ROW) largest = static_cast<std::uint64_t>(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);

    // Warm the page cache once; then, `repeat` times, the run through the host (output discarded), the bare
    // statements and the floor (the best time of each counts). The peak memory is that of the first run, from the
    // resident set it started with.
    std::uint64_t checksum = 0;
    const auto floorStatements = FloorStatements(statements);
    std::uint64_t bareRows = BareRun(raw, statements, checksum);
    const long residentBefore = ResidentKb();
    const bool peakReset = ResetPeakRss();
    long peakRun = 0;
    double run = 1e300;
    double bare = 1e300;
    double floor = 1e300;
    std::uint64_t events = 0;
    std::uint64_t floorRows = 0;
    for (int r = 0; r < o.repeat; ++r) {
      host::NullSink sink;
      const auto t0 = std::chrono::steady_clock::now();
      const auto outcome = host::RunReport(plugin, request, sink);
      run = std::min(run, Seconds(std::chrono::steady_clock::now() - t0));
      if (r == 0) peakRun = PeakRssKb();
      if (outcome.raised) throw std::runtime_error("the run raised: " + outcome.exceptionMessage);
      if (outcome.leakedObjects != 0) throw std::runtime_error("the run left objects alive");
      events = sink.events;
      const auto t1 = std::chrono::steady_clock::now();
      bareRows = BareRun(raw, statements, checksum);
      bare = std::min(bare, Seconds(std::chrono::steady_clock::now() - t1));
      const auto t2 = std::chrono::steady_clock::now();
      floorRows = FloorRun(raw, floorStatements, checksum);
      floor = std::min(floor, Seconds(std::chrono::steady_clock::now() - t2));
    }
    if (floorRows != bareRows) throw std::runtime_error("the floor statements do not return the run's rows");
    const auto outputs = bench::TimeOutputs(plugin, request, o.repeat);

    std::cout << fmt::format("database      {} ({:.0f} MB), {} debits listed, largest establishment {} per kind\n",
                             path, static_cast<double>(fs::file_size(path)) / 1e6, bareRows, largest);
    std::cout << fmt::format("run           {:.2f} s  (output discarded; best of {}; {} events)\n", run, o.repeat,
                             events);
    std::cout << fmt::format(
        "bare SQL: the same {} statements per establishment, every column read; floor: each "
        "once for all establishments\n",
        statements.size());
    std::cout << std::flush;
    bench::PrintRatios(outputs, bare, floor);
    std::cout << fmt::format("peak memory   {} MB during the run: {} MB resident before it, +{} MB{}\n", peakRun / 1024,
                             residentBefore / 1024, (peakRun - residentBefore) / 1024,
                             peakReset ? "" : " (peak not reset: the process's peak)");
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "DuesLedgerList_bench: " << e.what() << "\n";
    return 1;
  }
}

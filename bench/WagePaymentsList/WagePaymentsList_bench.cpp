// WagePaymentsList over a generated database: the run's time through the host, its paged text form written out,
// against the bare time of its main dataset's statement stepped directly on SQLite; and the run's peak memory.
//
//   WagePaymentsList_bench [--establishments 1000] [--debits-per-kind 1170000] [--db FILE] [--keep] [--repeat 3]
//       [--quebra 3] [--ordenar 5]
//
// The host's scale data fills every debit table with `debits-per-kind` rows and pays most payroll debits (about
// 0.86 payments per debit), so the default gives about a million payroll payments. An existing --db file is used as
// it is. The generation runs in a child process so that the peak memory measured is the run's.
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/Database.h"
#include "host/Generate.h"
#include "host/Session.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int establishments = 1000;
  int debitsPerKind = 1170000;
  std::string db;
  bool keep = false;
  int repeat = 3;
  std::string quebra = "3";
  std::string ordenar = "5";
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
    } else if (a == "--quebra") {
      o.quebra = next();
    } else if (a == "--ordenar") {
      o.ordenar = next();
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

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A fresh start for the peak, so that ru_maxrss afterwards is the peak of what follows.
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

// The main dataset's statement as the host runs it (read from a run over a day without payments: the dates are
// bound values, so the text is that of the real run).
std::string MainStatement(const host::Plugin& plugin, const host::RunRequest& base) {
  host::RunRequest request = base;
  request.parameters.emplace_back("pDataInicial", "01/01/1901");
  request.parameters.emplace_back("pDataFinal", "01/01/1901");
  host::MemorySink sink;
  const auto outcome = host::RunReport(plugin, request, sink);
  if (outcome.raised) throw std::runtime_error(outcome.exceptionMessage);
  for (const auto& e : sink.Record()["events"]) {
    if (e.value("type", "") == "statement" && e.value("kind", "") == "open") return e["sql"];
  }
  throw std::runtime_error("no main statement recorded");
}

// The statement with an open period, stepped to the end with every column read: what SQLite does for the run,
// without the host. Returns the rows read.
std::uint64_t BareRun(sqlite3* db, const std::string& sql, std::uint64_t& checksum) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
  }
  for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) sqlite3_bind_text(s, i, "", -1, SQLITE_STATIC);
  const int columns = sqlite3_column_count(s);
  std::uint64_t rows = 0;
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
          checksum += static_cast<std::uint64_t>(sqlite3_column_bytes(s, c));
          break;
        default:
          break;
      }
    }
  }
  sqlite3_finalize(s);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = Parse(argc, argv);
    const std::string path =
        o.db.empty()
            ? (fs::temp_directory_path() / ("bench-wage-payments-" + std::to_string(getpid()) + ".sqlite")).string()
            : o.db;
    const bool generated = !fs::exists(path);
    if (generated) {
      const auto t0 = std::chrono::steady_clock::now();
      Generate(o, path);
      std::cout << fmt::format("generated {} in {:.1f} s\n", path, Seconds(std::chrono::steady_clock::now() - t0));
    }
    const bool remove = generated && !o.keep && o.db.empty();

    host::Database db(path);
    host::ScopedCurrentDatabase current(db);
    const host::Plugin plugin(host::Plugin::Resolve("WagePaymentsList"));
    host::RunRequest request;
    request.deliverable = "WagePaymentsList";
    request.definition = host::ReportDefinition::ForDeliverable("WagePaymentsList");
    request.parameters = {{"pQuebra", o.quebra}, {"pOrdenar", o.ordenar}, {"pDebitoAcumulado", "1"}};

    sqlite3* raw = db.Handle();
    const std::string statement = MainStatement(plugin, request);
    request.parameters.emplace_back("pDataInicial", "");
    request.parameters.emplace_back("pDataFinal", "");
    const fs::path textPath = fs::path(path).replace_extension(".txt");

    // Warm the page cache once; then, `repeat` times, the run through the host with its text form and the bare
    // statement (the best time of each counts). The peak memory is that of the first run.
    std::uint64_t checksum = 0;
    std::uint64_t bareRows = BareRun(raw, statement, checksum);
    const long residentBefore = ResidentKb();
    const bool peakReset = ResetPeakRss();
    long peakRun = 0;
    double run = 1e300;
    double bare = 1e300;
    for (int r = 0; r < o.repeat; ++r) {
      {
        std::ofstream text(textPath);
        const auto sink = host::MakeTextSink(text, request.definition);
        const auto t0 = std::chrono::steady_clock::now();
        const auto outcome = host::RunReport(plugin, request, *sink);
        run = std::min(run, Seconds(std::chrono::steady_clock::now() - t0));
        if (r == 0) peakRun = PeakRssKb();
        if (outcome.raised) throw std::runtime_error("the run raised: " + outcome.exceptionMessage);
        if (outcome.leakedObjects != 0) throw std::runtime_error("the run left objects alive");
      }
      const auto t1 = std::chrono::steady_clock::now();
      bareRows = BareRun(raw, statement, checksum);
      bare = std::min(bare, Seconds(std::chrono::steady_clock::now() - t1));
    }

    std::cout << fmt::format("database      {} ({:.0f} MB), {} payroll payments listed\n", path,
                             static_cast<double>(fs::file_size(path)) / 1e6, bareRows);
    std::cout << fmt::format("run           {:.2f} s  (best of {}; pQuebra {}, pOrdenar {}; text form {:.0f} MB)\n",
                             run, o.repeat, o.quebra, o.ordenar, static_cast<double>(fs::file_size(textPath)) / 1e6);
    std::cout << fmt::format("bare SQL      {:.2f} s  (best of {}; the main statement, every column read)\n", bare,
                             o.repeat);
    std::cout << fmt::format("ratio         {:.2f}  (target <= 1.5)\n", run / bare);
    std::cout << fmt::format("peak memory   {} MB during the run: {} MB resident before it, +{} MB{}\n", peakRun / 1024,
                             residentBefore / 1024, (peakRun - residentBefore) / 1024,
                             peakReset ? "" : " (peak not reset: the process's peak)");
    fs::remove(textPath);
    if (remove) fs::remove(path);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "WagePaymentsList_bench: " << e.what() << "\n";
    return 1;
  }
}

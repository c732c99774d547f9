/*
 * Sets up and runs a report's benchmark. The command line fills `Options`. `Bench` generates the
 * database in a forked child when the file is missing, opens it, resolves the deliverable's plugin
 * and builds the request. `Measure` runs the caller's bare callback once to warm the cache, then
 * times the report without output, the bare and floor callbacks, and the text and JSON outputs,
 * keeping the best of `repeat` runs, and prints the ratios. `MeasureRecorded` records one run's
 * statement events, derives a floor from them with a `Floor` (`Reading`, `OncePerGroupedText`),
 * and replays both as the bare and floor sides.
 */
#include "bench/Harness.h"

#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "host/Generate.h"
#include "host/PrintFrameLib.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The best of `repeat` timings of `f`.
double Best(int repeat, const std::function<void()>& f) {
  // 1e300 stands for "no timing yet", so the first run's time always wins the first `min`; a
  // `repeat` below 1 still gives one run through `max`.
  double best = 1e300;
  for (int i = 0; i < std::max(1, repeat); ++i) {
    const auto start = Clock::now();
    f();
    best = std::min(best, Since(start));
  }
  return best;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux `ru_maxrss` is in kilobytes: the process's peak resident size since start, or since
  // `ResetPeakRss`.
  return usage.ru_maxrss;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // `substr(6)` drops "VmRSS:" and `stol` skips the spaces and stops at " kB", so "VmRSS:
    // 20480 kB" gives 20480; an unreadable file or no such line gives 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A fresh start for the peak, so that ru_maxrss afterwards is the peak of what follows.
void ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  // On Linux, writing 5 to clear_refs resets the peak resident size that `ru_maxrss` reports.
  clear << "5";
}

// In a child process, so that the generator's memory is not the run's.
void Generate(const Options& o, const std::string& path) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int rc = 0;
    try {
      host::Database db(path);
      db.LoadSchema();
      host::GenerateScaleData(db, {.establishments = o.establishments, .debitsPerKind = o.debitsPerKind, .seed = 1});
    } catch (const std::exception& e) {
      std::cerr << "generation failed: " << e.what() << "\n";
      rc = 1;
    }
    // `_Exit` ends the child without running atexit handlers or static destructors copied from the
    // parent, and without flushing its stdio.
    std::_Exit(rc);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal, or one exiting nonzero, makes the generation fail here.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("generation failed");
}

double Megabytes(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

}  // namespace

CommandLine::CommandLine(const std::string& description, int debitsPerKind, int establishments) : app(description) {
  options.establishments = establishments;
  options.debitsPerKind = debitsPerKind;
  app.add_option("--establishments", options.establishments, "establishments of the generated data")
      ->capture_default_str();
  app.add_option("--debits-per-kind", options.debitsPerKind, "debits of each debit table")->capture_default_str();
  app.add_option("--db", options.db, "database file to use (generated when it does not exist, and kept)");
  // `--repeat` must be positive; the defaults shown in help are the constructor's arguments.
  app.add_option("--repeat", options.repeat, "timed runs of each side (the best one counts)")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
}

Bench::Removal::~Removal() {
  // `on` is set only for a file generated at a temporary path, so a `--db` file, generated or not,
  // is kept.
  if (on) fs::remove(path);
}

Bench::Bench(const Options& options, std::string_view deliverable, Parameters parameters) : options_(options) {
  const bool temporary = options_.db.empty();
  // Without `--db` the path is the temp directory plus the deliverable and process id, e.g.
  // bench-SettledLeviesList-4242.sqlite.
  const std::string path =
      temporary ? (fs::temp_directory_path() / fmt::format("bench-{}-{}.sqlite", deliverable, getpid())).string()
                : options_.db;
  if (!fs::exists(path)) {
    // `removal_` is set only when the file is generated here, so an existing file is never
    // removed.
    removal_ = {path, temporary};
    const auto start = Clock::now();
    Generate(options_, path);
    fmt::print("generated     {} ({} establishments, {} debits per table) in {:.1f} s\n", path, options_.establishments,
               options_.debitsPerKind, Since(start));
  }
  db_ = std::make_unique<host::Database>(path);
  // The database is made current before the plugin is resolved and before any run.
  current_ = std::make_unique<host::ScopedCurrentDatabase>(*db_);
  host::printframe::RegisterStandardModules();  // the voucher layouts and the posting process, as the host starts
  plugin_ = std::make_unique<host::Plugin>(host::Plugin::Resolve(deliverable));
  request.deliverable = std::string(deliverable);
  request.definition = host::ReportDefinition::ForDeliverable(request.deliverable);
  request.parameters = std::move(parameters);
  fmt::print("database      {} ({:.0f} MB)\n", path, Megabytes(fs::file_size(path)));
}

Bench::~Bench() = default;

sqlite3* Bench::Handle() const { return db_->Handle(); }

host::Json Bench::Record(const host::RunRequest& run) const {
  host::MemorySink sink;
  Check(host::RunReport(*plugin_, run, sink));
  // Runs the report into memory and returns only its "events" array; `Check` throws first when the
  // run raised or left objects alive.
  return std::move(sink.Record()["events"]);
}

std::vector<std::string> Bench::RecordedTexts(const Parameters& extra,
                                              const std::function<bool(const host::Json&)>& keep) const {
  host::RunRequest run = request;
  // The extra parameters go after the request's own ones; texts come back in event order,
  // duplicates kept.
  run.parameters.insert(run.parameters.end(), extra.begin(), extra.end());
  std::vector<std::string> out;
  for (const auto& e : Record(run)) {
    if (e.value("type", "") == "statement" && keep(e)) out.push_back(e.value("sql", ""));
  }
  return out;
}

std::vector<Establishment> Establishments(Statement& main) {
  std::vector<Establishment> out;
  // Column 0 is read as the company and column 1 as the establishment; the name columns are not
  // read.
  main.Rows([&](sqlite3_stmt* s) { out.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)}); });
  return out;
}

EstablishmentWalk::EstablishmentWalk(sqlite3* db)
    : main_(db,
            "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB from ESTAB E where 1 = 1 and "
            "(typeof(?1) <> 'integer' or ?1 = 0 or E.CODIGOESTAB = ?1) order by E.CODIGOEMPRESA, E.CODIGOESTAB"),
      empresa_(db, "select NOMEEMPRESA from EMPRESA where CODIGOEMPRESA = ?1"),
      matriz_(db, "select TIPOINSCR, INSCRFEDERAL from ESTAB where CODIGOEMPRESA = ?1 and CODIGOESTAB = ?2") {}

void EstablishmentWalk::Run(StatementCounter::Counts& counts, const std::function<void(const Establishment&)>& each) {
  // Every establishment is read before any lookup runs; the list counts as one query.
  const std::vector<Establishment> estabs = Establishments(main_.Bind(1, std::int64_t{0}));
  ++counts.queries;
  for (const Establishment& e : estabs) {
    empresa_.Bind(1, e.empresa).Run();
    // The second lookup always binds establishment 1 of the company.
    matriz_.Bind(1, e.empresa).Bind(2, std::int64_t{1}).Run();
    // With 1000 establishments this makes 1 query and 2000 lookups, matching what
    // `StatementCounter` counts for the report.
    counts.lookups += 2;
    each(e);
  }
}

Times Bench::Measure(const std::function<void()>& bare, const std::function<void()>& floor) const {
  Times t;
  bare();  // warms the page cache
  t.residentKb = ResidentKb();
  // The resident size is read before the reset, and `peakKb` is taken after the first report run
  // only, so it is the peak of one run.
  ResetPeakRss();
  for (int i = 0; i < std::max(1, options_.repeat); ++i) {
    host::NullSink sink;
    const auto start = Clock::now();
    const auto outcome = host::RunReport(*plugin_, request, sink);
    t.noOutput = std::min(t.noOutput, Since(start));
    if (i == 0) t.peakKb = PeakRssKb();
    // The timing is kept before `Check`, so a failing run still throws and ends the measurement.
    Check(outcome);
  }
  t.bare = Best(options_.repeat, bare);
  // An empty `floor` is skipped: `t.floor` keeps its default and the floor lines are not printed.
  if (floor) t.floor = Best(options_.repeat, floor);
  t.outputs = TimeOutputs(*plugin_, request, options_.repeat);

  fmt::print("text output   {:.3f} s  ({:.1f} MB)\n", t.outputs.text, Megabytes(t.outputs.textBytes));
  fmt::print("JSON output   {:.3f} s  ({:.1f} MB record)\n", t.outputs.json, Megabytes(t.outputs.jsonBytes));
  fmt::print("no output     {:.3f} s  (peak memory {} MB, {} MB resident before the run)\n", t.noOutput,
             t.peakKb / 1024, t.residentKb / 1024);
  fmt::print("bare SQL      {:.3f} s  (the same statements, every column read)\n", t.bare);
  if (floor) fmt::print("SQL floor     {:.3f} s  (the fewest statements giving the same rows)\n", t.floor);
  fmt::print("ratios        text/bare {:.2f}   JSON/bare {:.2f}   no-output/bare {:.2f}", t.outputs.text / t.bare,
             t.outputs.json / t.bare, t.noOutput / t.bare);
  if (floor) fmt::print("   text/floor {:.2f}", t.outputs.text / t.floor);
  fmt::print("   (best of {}; target <= 1.5)\n", options_.repeat);
  return t;
}

std::uint64_t Bench::MeasureRecorded(const Floor& floor) const {
  const auto statements = RecordedStatements(Record(request));
  // The record is gone: its memory goes back to the system, so that the peak measured next is the run's.
  malloc_trim(0);
  // The floor is derived from the recorded statements, with their values, so both sides bind what
  // the run bound.
  const std::vector<Recorded> floorStatements = floor ? floor(statements) : std::vector<Recorded>{};
  Replay replay(Handle());
  std::uint64_t rows = 0;
  std::uint64_t floorRows = 0;
  if (floor) {
    Measure([&] { rows = replay.Run(statements); }, [&] { floorRows = replay.Run(floorStatements); });
  } else {
    Measure([&] { rows = replay.Run(statements); });
  }
  fmt::print("statements    {} recorded, {} rows read", statements.size(), rows);
  if (floor) fmt::print("; floor {} statements, {} rows", floorStatements.size(), floorRows);
  fmt::print("\n");
  return rows;
}

Floor Reading(std::vector<std::string> tables) {
  // Matching is on an upper-cased "FROM <table>" substring, so {"CREDITO"} keeps any statement
  // containing "from credito", in any case, including one naming a longer table that starts so;
  // order and duplicates are kept.
  for (auto& t : tables) t = host::rtl::UpperCase("from " + t);
  return [tables = std::move(tables)](const std::vector<Recorded>& statements) {
    std::vector<Recorded> kept;
    std::copy_if(statements.begin(), statements.end(), std::back_inserter(kept), [&](const Recorded& r) {
      const std::string sql = host::rtl::UpperCase(r.sql);
      return std::any_of(tables.begin(), tables.end(),
                         [&](const std::string& t) { return sql.find(t) != std::string::npos; });
    });
    return kept;
  };
}

Floor OncePerGroupedText(std::string count, std::vector<std::string> conditions, std::string groupOrder) {
  return [count = std::move(count), conditions = std::move(conditions),
          groupOrder = std::move(groupOrder)](const std::vector<Recorded>& statements) {
    std::vector<Recorded> kept;
    std::set<std::string, std::less<>> seen;
    bool grouped = false;
    for (const Recorded& r : statements) {
      // Statements containing `count` and repeated texts are dropped, so each distinct text runs
      // once.
      if (r.sql.find(count) != std::string::npos || !seen.insert(r.sql).second) continue;
      std::string sql = r.sql;
      bool ungrouped = false;
      for (const auto& condition : conditions) {
        // The search resumes at the erase point, so back-to-back occurrences of a condition are
        // all removed.
        for (auto at = sql.find(condition); at != std::string::npos; at = sql.find(condition, at)) {
          sql.erase(at, condition.size());
          ungrouped = true;
        }
      }
      // Rows of every group come group after group, as the report reads them, unless the statement orders them.
      if (ungrouped && host::rtl::UpperCase(sql).find("ORDER BY") == std::string::npos) sql += groupOrder;
      grouped = grouped || ungrouped;
      // The markers left are the first ones, ?1 to ?N.
      std::size_t markers = 0;
      while (sql.find(fmt::format("?{}", markers + 1)) != std::string::npos) ++markers;
      host::Json values = host::Json::array();
      // Counting stops at the first missing number, so with ?1, ?2 and ?4 left only two values are
      // kept, and never more than were recorded.
      for (std::size_t i = 0; i < markers && i < r.values.size(); ++i) values.push_back(r.values[i]);
      kept.push_back({sql, values});
    }
    // A run where no statement contained any condition has no group to widen, so it throws.
    if (!grouped) throw std::runtime_error("no group's condition in the recorded run");
    return kept;
  };
}

void Check(const host::RunOutcome& outcome) {
  if (outcome.raised) throw std::runtime_error("the run raised: " + outcome.exceptionMessage);
  // A run that left objects alive fails even when it did not raise.
  if (outcome.leakedObjects != 0) throw std::runtime_error("the run left objects alive");
}

std::string ForEveryGroup(std::string sql, std::string_view filter, std::string_view replacement,
                          std::string_view keys) {
  constexpr std::string_view kOrder = "order by ";
  const auto at = sql.find(filter);
  const auto order = sql.rfind(kOrder);
  if (at == std::string::npos || order == std::string::npos || order < at) {
    throw std::runtime_error("a statement without its group filter: " + sql);
  }
  // The keys are inserted before the filter is replaced: the filter lies before "order by", so the
  // insertion does not move `at`; the reverse order would shift `order` by the length change.
  sql.insert(order + kOrder.size(), keys);
  sql.replace(at, filter.size(), replacement);
  return sql;
}

std::string WithColumn(std::string_view sql, std::string_view value, std::string_view name) {
  // Wraps the statement as a subquery and appends one computed column, e.g. `select R.*, (1) X
  // from (...) R`.
  return fmt::format("select R.*, ({}) {} from ({}) R", value, name, sql);
}

std::string ForEveryEstablishment(std::string sql, std::string_view filter) {
  return ForEveryGroup(std::move(sql), filter, "", "D.CODIGOEMPRESA, D.CODIGOESTAB, ");
}

void StatementCounter::Event(const host::Json& e) {
  if (e.value("type", "") != "statement") return;
  const std::string kind = e.value("kind", "");
  // Both "open" and "refresh" count as queries; statements of other kinds, and events of other
  // types, are ignored.
  if (kind == "open" || kind == "refresh") ++counts.queries;
  if (kind == "lookup") ++counts.lookups;
  if (kind == "service") ++counts.service;
}

int Main(std::string_view name, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    // Any `std::exception` from the body is printed with the name as prefix, e.g.
    // "WageDuesList_bench: ...", and the exit code becomes 1.
    fmt::print(stderr, "{}_bench: {}\n", name, e.what());
    return 1;
  }
}

}  // namespace bench

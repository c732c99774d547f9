// What every benchmark shares: its command line, the generated database (made in a child process, so that its
// memory is not the run's, and reused from --db), the report's plug-in and request, and the timing of the report
// with its text form, with its JSON record and without output beside its bare statements (and their floor), printed
// as the same ratios by every benchmark.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/Outputs.h"
#include "bench/Statement.h"
#include "host/Database.h"
#include "host/Session.h"

namespace bench {

// The period most benchmarks list: three years of the generated data.
inline constexpr const char* kDataInicial = "01/01/2023";
inline constexpr const char* kDataFinal = "31/12/2025";
inline constexpr const char* kIsoInicial = "2023-01-01";
inline constexpr const char* kIsoFinal = "2025-12-31";

struct Options {
  int establishments = 1000;
  int debitsPerKind = 150000;
  std::string db;  // generated when it does not exist, kept afterwards; a temporary file without it
  int repeat = 3;
};

// The options every benchmark takes; a benchmark adds its own to `app` before parsing.
class CommandLine {
public:
  CommandLine(const std::string& description, int debitsPerKind = 150000, int establishments = 1000);
  CLI::App app;
  Options options;
};

using Parameters = std::vector<std::pair<std::string, std::string>>;

struct Times {
  OutputTimes outputs;      // text form and JSON record
  double noOutput = 1e300;  // seconds, the best run
  double bare = 1e300;
  double floor = 0;  // 0 when not measured
  long peakKb = 0;   // the first run without output
  long residentKb = 0;
};

// The statements a benchmark times as its floor, made of those a recorded run issued.
using Floor = std::function<std::vector<Recorded>(const std::vector<Recorded>&)>;

// One report over the generated database.
class Bench {
public:
  Bench(const Options& options, std::string_view deliverable, Parameters parameters);
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;
  ~Bench();

  sqlite3* Handle() const;
  const host::Plugin& Plugin() const { return *plugin_; }
  const Options& Opts() const { return options_; }

  // The events of one run of `request` (recorded in memory).
  host::Json Record(const host::RunRequest& request) const;
  // The texts of the statement events `keep` accepts of one run with `extra` after the request's parameters (a run
  // over one establishment and a day without rows: the values are bound, so the texts are those of the real run).
  std::vector<std::string> RecordedTexts(const Parameters& extra,
                                         const std::function<bool(const host::Json&)>& keep) const;

  // Warms the page cache with `bare`, then times, the best of the repeats each, the run without output, `bare`
  // and `floor` (when given), then the run with its text form and with its JSON record; prints it all.
  Times Measure(const std::function<void()>& bare, const std::function<void()>& floor = {}) const;

  // Measure with, as the bare run, every statement of a recorded run of the request replayed, and as the floor
  // (when `floor` is given) the statements it makes of the recorded ones, replayed alone. Returns the rows the replay
  // read.
  std::uint64_t MeasureRecorded(const Floor& floor = {}) const;

  host::RunRequest request;

private:
  struct Removal {
    std::string path;
    bool on = false;
    ~Removal();
  };
  Options options_;
  Removal removal_;
  std::unique_ptr<host::Database> db_;
  std::unique_ptr<host::ScopedCurrentDatabase> current_;
  std::unique_ptr<host::Plugin> plugin_;
};

// Every establishment, as company and establishment codes in their order, read as the report's main dataset does.
struct Establishment {
  std::int64_t empresa;
  std::int64_t estab;
};
std::vector<Establishment> Establishments(Statement& main);

// Keeps the statements that read one of `tables` (as "from TABLE"), without regard to case: for a report whose run
// already issues the fewest statements for its rows, its floor is those that bring the rows listed, without its
// headers' lookups and the host's services.
Floor Reading(std::vector<std::string> tables);

// For a run that counts its groups (a statement holding `count`) and then reads each group's rows and header: every
// other statement text the run issued, once, a group's condition (one of `conditions`, as the recorded text writes
// it, its markers ?N the last ones) taken out, so that it reads the rows of every group at once; each keeps the
// values of the markers left. The count is left out: its rows are no rows the report prints. A statement without an
// order of its own gets `groupOrder` (" order by ..." of the group's columns): the report takes the rows group by
// group, holding one group at a time, and so must the floor.
Floor OncePerGroupedText(std::string count, std::vector<std::string> conditions, std::string groupOrder);

// Throws when a run raised or left objects alive.
void Check(const host::RunOutcome& outcome);

// A statement of one group's rows (an establishment's, a tax group's, a party's) made into one for every group: its
// group filter (`filter`, as the statement writes it) replaced by `replacement`, ordered by `keys` (a list ending in
// ", ") first.
std::string ForEveryGroup(std::string sql, std::string_view filter, std::string_view replacement,
                          std::string_view keys);

// A statement's rows, each with one more column: `select R.*, (<value>) <name> from (<sql>) R`, `value` naming the
// row's columns as R.COLUMN (a lookup the report runs for every row, made part of the statement).
std::string WithColumn(std::string_view sql, std::string_view value, std::string_view name);

// A statement of one establishment's rows made into one for every establishment: without its establishment filter
// (`filter`, as the statement writes it), ordered by company and establishment first.
std::string ForEveryEstablishment(std::string sql, std::string_view filter);

// Counts the statements a run records, by what they were run for.
class StatementCounter final : public host::RunSink {
public:
  struct Counts {
    std::uint64_t queries = 0;  // opened or re-run datasets
    std::uint64_t lookups = 0;  // single values
    std::uint64_t service = 0;  // the host services' statements
    bool operator==(const Counts&) const = default;
  };
  void Begin(const host::Json&) override {}
  void Event(const host::Json& e) override;
  void End(const host::Json&) override {}
  Counts counts;
};

// What the establishment walk reads, in a floor: every establishment with its company's name and head office, in the
// walk's order.
inline constexpr const char* kSqlEstabelecimentosCabecalho =
    "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB, M.NOMEEMPRESA, H.TIPOINSCR, H.INSCRFEDERAL "
    "from ESTAB E join EMPRESA M on M.CODIGOEMPRESA = E.CODIGOEMPRESA join ESTAB H on H.CODIGOEMPRESA = "
    "E.CODIGOEMPRESA and H.CODIGOESTAB = 1 order by E.CODIGOEMPRESA, E.CODIGOESTAB";

// The bare establishment walk of the statements by establishment: their main dataset with every establishment
// (pCodigoEstab 0 bound, no company filter), then for each establishment the company header's two lookups before
// the report's own statements.
class EstablishmentWalk {
public:
  explicit EstablishmentWalk(sqlite3* db);

  // Counts the main dataset as a query and the header's statements as lookups; `each` runs the report's own.
  void Run(StatementCounter::Counts& counts, const std::function<void(const Establishment&)>& each);

private:
  Statement main_, empresa_, matriz_;
};

// Runs one benchmark's body, reporting what it threw. Returns the exit code.
int Main(std::string_view name, const std::function<int()>& body);

}  // namespace bench

// What the benchmarks of the levy statements share: a prepared SQLite statement stepped the way the host reads rows,
// the generated database (made in a child process, so its memory is not the run's) and the timing of a report run
// with its text form, without output, beside its bare statements.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Database.h"
#include "host/Generate.h"
#include "host/Session.h"

namespace bench {

// A prepared statement, re-bound for every run; each row's columns are read as the host reads them.
class Statement {
public:
  // A length of -1 makes SQLite read up to the NUL. A failure throws with SQLite's message
  // followed by the text.
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(fmt::format("{}: {}", sqlite3_errmsg(db), sql));
  }
  // Copying is removed because two copies would finalize the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  Statement& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // A named marker, when the statement has it.
  Statement& BindNamed(const char* name, const char* v) {
    // An index of 0 means the statement has no such marker, so the bind is skipped.
    if (const int i = sqlite3_bind_parameter_index(stmt_, name); i > 0) {
      sqlite3_bind_text(stmt_, i, v, -1, SQLITE_TRANSIENT);
    }
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    sqlite3_bind_text(stmt_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // Steps until SQLite returns anything other than a row. Each column is read by its type, then
  // `row` receives the statement still positioned on that row, so it can read columns itself.
  // Afterwards the statement is reset and its bindings cleared, ready to be bound and run again.
  template <class F>
  void Rows(F&& row) {
    // Counts executions, not rows.
    ++count;
    while (sqlite3_step(stmt_) == SQLITE_ROW) {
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
  }
  void Run() {
    Rows([](sqlite3_stmt*) {});
  }

  std::uint64_t count = 0;

private:
  sqlite3_stmt* stmt_ = nullptr;
  // Accumulated only so that the column reads take effect.
  double sink_ = 0;
};

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Options {
  int establishments = 1000;
  int debitsPerKind = 150000;
  std::string db;
  int repeat = 3;
};

// Each option takes its value from the next argument, and an option with nothing after it throws.
// std::stoi throws on text that is not a number. --repeat is raised to at least 1, so "--repeat 0"
// gives 1.
inline Options Parse(int argc, char** argv) {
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

// Times a report (text form to a file, then without output) and its bare statements over the generated database,
// the best of `repeat` runs each, and prints the ratios. `bare` returns the rows it listed.
inline int Measure(int argc, char** argv, const std::string& deliverable,
                   const std::vector<std::pair<std::string, std::string>>& params,
                   const std::function<std::uint64_t(sqlite3*)>& bare) {
  namespace fs = std::filesystem;
  try {
    const Options o = Parse(argc, argv);
    const std::string path =
        o.db.empty() ? (fs::temp_directory_path() / fmt::format("{}-{}.sqlite", deliverable, getpid())).string() : o.db;
    // An existing file is reused as it stands, without generating.
    const bool generated = !fs::exists(path);
    if (generated) {
      const auto t0 = std::chrono::steady_clock::now();
      // The child builds the database, so the generation's memory never belongs to the timed
      // process. std::_Exit ends the child without running destructors or exit handlers copied
      // from the parent. The parent accepts only a normal exit with status 0.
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
      std::cout << fmt::format("generated {} in {:.1f} s\n", path, Seconds(std::chrono::steady_clock::now() - t0));
    }
    // Deletes only a file this process generated at a temporary path; a file named by --db is
    // kept. It is declared before `db`, so it is destroyed after it: the database is closed before
    // its file is removed.
    struct Removal {
      bool remove;
      std::string path;
      ~Removal() {
        if (remove) fs::remove(path);
      }
    } removal{generated && o.db.empty(), path};

    host::Database db(path);
    host::ScopedCurrentDatabase current(db);
    const host::Plugin plugin(host::Plugin::Resolve(deliverable));
    host::RunRequest request;
    request.deliverable = deliverable;
    request.definition = host::ReportDefinition::ForDeliverable(deliverable);
    request.parameters = params;

    // This first bare run is not timed; each repeat overwrites `rows`.
    std::uint64_t rows = bare(db.Handle());  // warms the page cache
    const fs::path textPath = fs::path(path).replace_extension(".txt");
    // Start at 1e300, so the first repeat always sets them.
    double run = 1e300, runQuiet = 1e300, bareTime = 1e300;
    std::uintmax_t textBytes = 0;
    for (int r = 0; r < o.repeat; ++r) {
      {
        // The stream is closed at the end of this scope, so file_size below sees the complete
        // file.
        std::ofstream text(textPath);
        const auto sink = host::MakeTextSink(text, request.definition);
        const auto t0 = std::chrono::steady_clock::now();
        const auto outcome = host::RunReport(plugin, request, *sink);
        text.flush();
        run = std::min(run, Seconds(std::chrono::steady_clock::now() - t0));
        // The outcome is checked after the clock stops.
        if (outcome.raised) throw std::runtime_error("the run raised: " + outcome.exceptionMessage);
        if (outcome.leakedObjects != 0) throw std::runtime_error("the run left objects alive");
      }
      textBytes = fs::file_size(textPath);
      {
        host::NullSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        host::RunReport(plugin, request, sink);
        runQuiet = std::min(runQuiet, Seconds(std::chrono::steady_clock::now() - t0));
      }
      const auto t1 = std::chrono::steady_clock::now();
      rows = bare(db.Handle());
      bareTime = std::min(bareTime, Seconds(std::chrono::steady_clock::now() - t1));
    }
    // The text form is removed only after the last repeat. Each repeat overwrote it.
    fs::remove(textPath);
    std::cout << fmt::format("database      {} ({:.0f} MB), {} debits listed\n", path,
                             static_cast<double>(fs::file_size(path)) / 1e6, rows);
    std::cout << fmt::format("run           {:.2f} s  (best of {}; text form, {:.1f} MB)\n", run, o.repeat,
                             static_cast<double>(textBytes) / 1e6);
    std::cout << fmt::format("no output     {:.2f} s  (the same run without the text form)\n", runQuiet);
    std::cout << fmt::format("bare SQL      {:.2f} s  (the same statements, every column read)\n", bareTime);
    // Each ratio is divided by the bare time; for example, a run of 3.0 s over a bare 2.0 s prints
    // 1.50, the target.
    std::cout << fmt::format("ratio         {:.2f}  (target <= 1.5); without output {:.2f}\n", run / bareTime,
                             runQuiet / bareTime);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << deliverable << "_bench: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace bench

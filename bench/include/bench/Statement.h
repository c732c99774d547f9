// A prepared SQLite statement stepped the way the host reads rows: prepared once, re-bound for every run, every row
// stepped and each column read by its type; and the statements a recorded run issued, replayed the same way.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Session.h"

namespace bench {

class Statement {
public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& Bind(int i, std::int64_t v);
  Statement& Bind(int i, std::string_view v);
  // By name, when the statement has the marker.
  Statement& BindNamed(const char* name, std::int64_t v);
  Statement& BindNamed(const char* name, std::string_view v);
  bool ReadOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }
  int Markers() const { return sqlite3_bind_parameter_count(stmt_); }
  // The values of a recorded statement, in marker order.
  Statement& BindValues(const host::Json& values);

  // Steps every row, reading each column as the host does; `row` sees each row. Returns the rows; the bindings are
  // cleared afterwards.
  template <class F>
  std::uint64_t Rows(F&& row) {
    std::uint64_t rows = 0;
    while (sqlite3_step(stmt_) == SQLITE_ROW) {
      ++rows;
      ReadColumns();
      row(stmt_);
    }
    Reset();
    return rows;
  }
  std::uint64_t Run() {
    return Rows([](sqlite3_stmt*) {});
  }

private:
  void ReadColumns();
  void Reset();

  sqlite3_stmt* stmt_ = nullptr;
  double sink_ = 0;
};

// BEGIN ... COMMIT around a bare run, as the host runs a report in one read transaction.
class ReadTransaction {
public:
  explicit ReadTransaction(sqlite3* db);
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  ~ReadTransaction();

private:
  sqlite3* db_;
};

// A statement of a recorded run: its text with ?N markers and the values it was run with.
struct Recorded {
  std::string sql;
  host::Json values;
};

// The statement events of a recorded run, as replayable statements.
std::vector<Recorded> RecordedStatements(const host::Json& events);

// Replays recorded statements (those that only read), each distinct text prepared once.
class Replay {
public:
  explicit Replay(sqlite3* db) : db_(db) {}
  // Returns the rows read.
  std::uint64_t Run(const std::vector<Recorded>& statements);

private:
  sqlite3* db_;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> prepared_;
};

}  // namespace bench

/*
 * Wraps a prepared SQLite statement for the benchmarks. It binds by position, by name, or from a
 * JSON array of recorded values, and reads each row's columns as the host does. ReadTransaction
 * keeps a BEGIN/COMMIT around its scope. RecordedStatements turns a run's statement events into
 * records. Replay prepares each distinct text once, caches it by text and runs the read-only
 * statements, summing their rows.
 */
#include "bench/Statement.h"

#include <fmt/format.h>

#include <stdexcept>

#include "host/Database.h"

namespace bench {

Statement::Statement(sqlite3* db, std::string_view sql) {
  // The length is passed, so `sql` need not be NUL-terminated.
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error(fmt::format("{}: {}", sqlite3_errmsg(db), sql));
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int i, std::int64_t v) {
  sqlite3_bind_int64(stmt_, i, v);
  return *this;
}

Statement& Statement::Bind(int i, std::string_view v) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so `v` may go away after the call.
  sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindNamed(const char* name, std::int64_t v) {
  // An absent name gives index 0 and nothing is bound, so one set of values can serve statements
  // that lack some markers.
  if (const int i = sqlite3_bind_parameter_index(stmt_, name); i > 0) Bind(i, v);
  return *this;
}

Statement& Statement::BindNamed(const char* name, std::string_view v) {
  if (const int i = sqlite3_bind_parameter_index(stmt_, name); i > 0) Bind(i, v);
  return *this;
}

Statement& Statement::BindValues(const host::Json& values) {
  // Markers are numbered from 1, so element k of the array binds marker k+1.
  int i = 0;
  for (const auto& v : values) {
    ++i;
    if (v.is_null()) {
      sqlite3_bind_null(stmt_, i);
    } else if (v.is_boolean()) {
      sqlite3_bind_int(stmt_, i, v.get<bool>() ? 1 : 0);
    } else if (v.is_number_integer()) {
      sqlite3_bind_int64(stmt_, i, v.get<std::int64_t>());
    } else if (v.is_number()) {
      sqlite3_bind_double(stmt_, i, v.get<double>());
    } else {
      Bind(i, v.get_ref<const std::string&>());
    }
  }
  return *this;
}

void Statement::ReadColumns() {
  const int columns = sqlite3_column_count(stmt_);
  for (int c = 0; c < columns; ++c) {
    switch (sqlite3_column_type(stmt_, c)) {
      case SQLITE_INTEGER:
        // The sum exists so that each column is actually fetched. For text, asking for the byte
        // count forces the text form.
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
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  // Clearing the bindings means the next run starts with no leftover values.
  sqlite3_clear_bindings(stmt_);
}

ReadTransaction::ReadTransaction(sqlite3* db) : db_(db) { sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr); }
ReadTransaction::~ReadTransaction() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

std::vector<Recorded> RecordedStatements(const host::Json& events) {
  std::vector<Recorded> out;
  for (const auto& e : events) {
    if (e.value("type", "") == "statement") out.push_back({host::RewriteMarkers(e.value("sql", "")).Sql, e["values"]});
  }
  return out;
}

std::uint64_t Replay::Run(const std::vector<Recorded>& statements) {
  std::uint64_t rows = 0;
  for (const auto& r : statements) {
    auto it = prepared_.find(r.sql);
    // The cache is keyed by the SQL text, so a text repeated across the records is prepared only
    // once.
    if (it == prepared_.end()) it = prepared_.emplace(r.sql, std::make_unique<Statement>(db_, r.sql)).first;
    if (it->second->ReadOnly()) rows += it->second->BindValues(r.values).Run();
  }
  return rows;
}

}  // namespace bench

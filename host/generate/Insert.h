// A prepared INSERT whose values are bound in column order, then run: how every generated row is written.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Calendar.h"
#include "Random.h"
#include "host/Rtl.h"

namespace host::generate {

// Each row is bound value by value in the order of the constructor's columns, then written by Run.
// The same object is reused for every row of its table.
class Insert {
public:
  Insert(sqlite3* db, std::string table, std::initializer_list<const char*> columns)
      : db_(db), table_(std::move(table)), columns_(static_cast<int>(columns.size())) {
    std::string names;
    std::string marks;
    for (const char* column : columns) {
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
      }
      names += column;
      marks += '?';
    }
    const std::string sql = fmt::format("insert into {} ({}) values ({})", table_, names, marks);
    sqlite3_stmt* stmt = nullptr;
    // The statement is prepared with SQLITE_PREPARE_PERSISTENT because it lives for the whole load
    // and is stepped once per row. A failure throws with the table's name and SQLite's message.
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      throw rtl::EDatabaseError(fmt::format("{}: {}", table_, sqlite3_errmsg(db_)));
    }
    stmt_.reset(stmt);
  }

  Insert& Int(std::int64_t v) {
    // Placeholders are 1-based, so the pre-increment gives the first value index 1.
    sqlite3_bind_int64(stmt_.get(), ++bound_, v);
    return *this;
  }
  Insert& Real(double v) {
    sqlite3_bind_double(stmt_.get(), ++bound_, v);
    return *this;
  }
  // Cents become a real with two decimals: 12345 binds as 123.45.
  Insert& Money(Cents v) { return Real(static_cast<double>(v) / 100.0); }
  Insert& Text(std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, since the view may point into a temporary, as
    // with Date's IsoDate result.
    sqlite3_bind_text(stmt_.get(), ++bound_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& Date(int days) { return Text(IsoDate(days)); }
  // A date with a time of day (seconds after midnight, not 0).
  Insert& DateTime(int days, int seconds) {
    // The seconds split into hours, minutes and seconds: 3723 becomes 01:02:03.
    return Text(fmt::format("{} {:02}:{:02}:{:02}", IsoDate(days), seconds / 3600, seconds / 60 % 60, seconds % 60));
  }
  Insert& Null() {
    sqlite3_bind_null(stmt_.get(), ++bound_);
    return *this;
  }
  // An empty optional binds NULL while still taking its column, so the count Run checks stays
  // right.
  Insert& Int(std::optional<std::int64_t> v) { return v ? Int(*v) : Null(); }
  Insert& Money(std::optional<Cents> v) { return v ? Money(*v) : Null(); }
  // A null pointer binds NULL rather than text.
  Insert& Text(const char* v) { return v != nullptr ? Text(std::string_view(v)) : Null(); }
  Insert& Real(std::optional<double> v) { return v ? Real(*v) : Null(); }

  // Run throws unless exactly as many values as columns were bound, which catches a missed or
  // extra bind in a caller's chain.
  void Run() {
    if (bound_ != columns_) {
      throw rtl::EDatabaseError(fmt::format("{}: {} valores para {} colunas", table_, bound_, columns_));
    }
    // The count resets before stepping and sqlite3_reset always follows the step, so the Insert is
    // ready for its next row even when this one fails.
    bound_ = 0;
    const int rc = sqlite3_step(stmt_.get());
    sqlite3_reset(stmt_.get());
    if (rc != SQLITE_DONE) throw rtl::EDatabaseError(fmt::format("{}: {}", table_, sqlite3_errmsg(db_)));
  }

private:
  // Finalizes the statement when the Insert is destroyed, including when the constructor's caller
  // unwinds.
  struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
  };
  sqlite3* db_;
  std::string table_;
  int columns_;
  int bound_ = 0;
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

}  // namespace host::generate

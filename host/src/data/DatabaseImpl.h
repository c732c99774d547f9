// The inside of the host's SQLite connection, shared by the files that implement Database: the connection
// (Database.cpp), its statement cache and binding (DatabaseStatements.cpp), the typed rows it reads
// (DatabaseRows.cpp), the single-value lookups (DatabaseLookup.cpp) and its transactions (DatabaseTransactions.cpp).
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/RepeatedResults.h"
#include "data/SqlText.h"
#include "host/Database.h"
#include "host/Session.h"

namespace host {

// Prepared statements kept at most; the least recently used one is dropped beyond this.
inline constexpr std::size_t kCacheCapacity = 256;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a statement ready for its next run, whatever happened in this one.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// A prepared statement kept in the connection's cache.
struct CachedStatement {
  std::string key;  // the statement text as the caller wrote it
  StatementPtr stmt;
  int parameters = 0;  // distinct markers (or lifted literals)
  // Rows its last run returned: a statement run once per establishment or period returns about as many each
  // time, so the next result is sized for them at once instead of growing row by row.
  std::size_t lastRows = 0;
  // The columns of a result it gave that its reader has given back: the next run fills them again, in the memory
  // they hold, instead of allocating its own.
  std::vector<uicore::dataset::Column> spare;
};
using StatementCache = std::list<CachedStatement>;  // most recently used first

// Where a statement was last found in the cache: it is still there while the cache has dropped nothing since.
struct CachePosition {
  StatementCache::iterator at;
  std::uint64_t removals = 0;  // Impl::cacheRemovals when it was found
  bool found = false;
};

// The head of a lookup, "select <columns> from <table>", for the table and column texts as the caller wrote them,
// once both are checked, with its number of columns.
struct LookupHead {
  std::string table;
  std::string columns;
  std::string select;
  std::size_t count = 0;
  LiteralShape condition;  // the last condition, lifted
  std::string statement;   // the select with that condition
  CachePosition prepared;  // where the lookup's last statement is in the cache
};

struct Database::Impl {
  using Cached = CachedStatement;

  sqlite3* db = nullptr;
  std::string path;
  LogCallback log;
  RecordCallback recorder;
  int userCode = 1;
  bool queriesReadForward = false;
  int connectionKind = 2;
  int busyTimeoutMs = 0;
  bool readOnlyTransaction = false;
  bool queryOnly = false;  // PRAGMA query_only as last set
  // Transaction steps held inside one outer transaction (RolledBackRun): a step is a savepoint, open or not.
  bool held = false;
  bool stepOpen = false;
  StatementCache cache;
  // Preparations of statements: texts not found in the cache, and those SQLite made again of statements no longer
  // cached (after a change of schema or setting, SQLite prepares a statement again before its next run).
  std::uint64_t prepared = 0;
  std::unordered_map<std::string_view, StatementCache::iterator> index;
  // Statements dropped from the cache or taken out of it so far.
  std::uint64_t cacheRemovals = 0;
  // What a reader holding a statement taken out of the cache reaches the cache through, for as long as the
  // connection lives (the connection clears it first when it closes).
  std::shared_ptr<Impl*> self = std::make_shared<Impl*>(this);
  std::unique_ptr<datacore::TnDMConexao> conexao;
  std::unique_ptr<datacore::TnDMSQLDataSet> sqlDataSet;
  std::unordered_map<std::type_index, std::shared_ptr<void>> kept;
  RepeatedResults repeated{kCacheCapacity};

  // What TablesMark watches. Every event that may change what is read takes the next number of `events`: a
  // watched table keeps the number of its last written row, `lastChange` that of the last script run or commit
  // of another connection seen; a mark is the largest number that concerns its tables.
  struct Watched {
    std::string table;
    std::uint64_t lastWrite = 0;
  };
  std::vector<Watched> watched;
  std::uint64_t events = 0;
  std::uint64_t lastChange = 0;
  // The last event that may have changed any table: a row written, a statement executed, a transaction step.
  std::uint64_t lastAnyChange = 0;
  // Rows changed as the update hook saw them and as SQLite counts them: a DELETE without WHERE empties a table
  // without calling the hook, so rows counted and not seen make every mark change.
  std::int64_t hookedRows = 0;
  std::int64_t hookedSeen = 0;
  std::int64_t changesSeen = 0;
  // PRAGMA data_version: it moves when another connection commits. Inside a transaction nothing of theirs becomes
  // visible, so it is read there only once after each transaction step.
  StatementPtr dataVersionStmt;
  std::int64_t dataVersion = -1;
  bool transactionStepped = true;

  // The checked head of a lookup; the last few are kept, as lookups come in loops over a few tables.
  static constexpr std::size_t kLookupHeads = 16;
  std::vector<LookupHead> lookupHeads;  // most recently checked last

  // Changes and marks (Database.cpp).
  static void OnRowChange(void* self, int, const char*, const char* table, sqlite3_int64);
  std::int64_t DataVersion();
  std::uint64_t TablesMark(std::initializer_list<std::string_view> tables);
  // A mark of everything this connection reads: it changes with every event that may change any table.
  std::uint64_t DataMark() { return std::max(TablesMark({}), lastAnyChange); }
  void Changed() noexcept { lastAnyChange = ++events; }
  // A statement or transaction step: it may change what any statement reads, and end a transaction, after which
  // another connection's commits become visible.
  void Stepped() noexcept {
    transactionStepped = true;
    Changed();
  }

  // Failures (Database.cpp).
  [[noreturn]] void Fail(std::string_view sql) const;
  // A failed step: its message is taken before the transaction state is synchronised (the pragma that may run then
  // would replace it).
  [[noreturn]] void FailStep(std::string_view sql);
  void Run(const char* sql);
  // The one value a pragma answers, as text.
  std::string PragmaText(const char* sql);

  // Transactions (DatabaseTransactions.cpp).
  // Whether a transaction of the connection's users is open: the savepoint of a step while held, else SQLite's.
  bool TransactionOpen() const noexcept;
  // After a failure SQLite may have ended the transaction by itself: query_only must not outlive it.
  void SyncTransactionState() noexcept;
  // PRAGMA query_only: raises when it cannot be set; quietly, it stays as it was.
  void SetQueryOnly(bool on);
  void SetQueryOnlyQuietly(bool on) noexcept;

  // The statement cache (DatabaseStatements.cpp).
  // The cached statement for `key`, most recently used from now on; null when it is not cached.
  Cached* Find(std::string_view key);
  // The cached statement for `key`, prepared from `sql` with `parameters` values when it is not cached yet.
  Cached& Prepare(std::string_view key, std::string_view sql, int parameters);
  // A prepared statement into the cache, as the most recently used (the least recently used dropped beyond the
  // capacity); its key is not cached yet.
  Cached& Keep(Cached statement);
  // The same as Prepare(sql, sql, parameters), found first where `position` says it was last (a loop that runs one
  // statement at a time finds it there without looking its text up); `position` then says where it is.
  Cached& PrepareAt(CachePosition& position, std::string_view sql, int parameters);
  // A statement with named markers, cached by its text as written.
  Cached& PrepareMarked(std::string_view sql);
  // The same statement taken out of the cache, for a reader that keeps it under way between its own steps.
  Cached Take(std::string_view sql);
  // Where such a reader gives its statement back when it is done with it: into the cache again, ready for its next
  // run, unless the connection has closed or has prepared the same text meanwhile.
  std::function<void(Cached)> Home();
  // The rows a query gives with these values (of its markers), counted by a statement of their own.
  std::size_t CountRows(std::string_view sql, std::span<const rtl::Variant> values);
  // The same count taken later, when asked (the text and values are kept for it).
  std::function<std::size_t()> LaterCount(std::string_view sql, std::span<const rtl::Variant> values) {
    return [this, text = std::string(sql), kept = std::vector<rtl::Variant>(values.begin(), values.end())] {
      return CountRows(text, kept);
    };
  }
  void Bind(const Cached& entry, std::span<const rtl::Variant> values);

  // Rows (DatabaseRows.cpp).
  // Runs a query. `fixed` gives the field types of a dataset being refreshed; otherwise they come from the
  // declared column types, then from the first non-null value.
  QueryResult Query(Cached& entry, std::span<const rtl::Variant> values, std::size_t maxRows,
                    const std::vector<uicore::TFieldType>* fixed);
  // The first row of a query, its values typed as Query types them (by the declared type, else by the value),
  // without building a result: the first value, or with `wholeRow` an array of the row's values; Null when there is
  // no row. `rows` tells how many rows were read (0 or 1).
  rtl::Variant FirstRow(Cached& entry, std::span<const rtl::Variant> values, bool wholeRow, std::size_t& rows);
  // Runs a query, or serves the result it gave last time when it runs again with the same values and nothing may
  // have changed since. Only statements that return rows and write nothing are served again.
  QueryResult Fetch(Cached& entry, std::span<const rtl::Variant> values, ReadShape shape);
  int Write(const Cached& entry, std::span<const rtl::Variant> values);

  // Lookups (DatabaseLookup.cpp).
  LookupHead& HeadOf(std::string_view table, std::string_view columns);

  // The record (Database.cpp).
  bool Logging() const noexcept { return recorder || log; }
  void Record(RecordEvent& event) const;
  void LogTransaction(const char* op, bool done, const std::string* error = nullptr) const;
  void LogStatement(StatementKind kind, std::string_view sql, std::span<const rtl::Variant> values, std::size_t rows,
                    const Json& args, const std::string* error = nullptr) const;
  void LogWrite(StatementKind kind, std::string_view sql, std::span<const rtl::Variant> values, int changes,
                const std::string* error = nullptr) const;
};

}  // namespace host

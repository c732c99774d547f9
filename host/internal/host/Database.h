// Host side of the data layer: the SQLite connection, its cache of prepared statements, the named markers,
// transactions and the record of every statement, transaction step and write. Plug-ins never include this header;
// they reach the same connection through DataCoreLib.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/Rtl.h"
#include "host/Table.h"
#include "host/UiCoreLib.h"

struct sqlite3;

namespace host {

class RecordEvent;  // host/Session.h

namespace datacore {
class TnDMConexao;
class TnDMSQLDataSet;
}  // namespace datacore

// ---------------------------------------------------------------------------------------------------------------
// SQL text helpers. The scanner skips '...' literals (with ''), "..." `...` [...] identifiers, -- and /* */
// comments; everything else is code.

// Named markers: each :name (a letter or _, then letters, digits, _) becomes ?N, N being the 1-based index of the
// name's first appearance; names are compared without regard to case, so a repeated marker reuses its value.
// "::" and a ":" not followed by a letter or _ stay as they are.
struct MarkerRewrite {
  std::string Sql;                 // the text with ?N in place of the markers
  std::vector<std::string> Names;  // distinct names, spelled as first written, in order of first appearance
};
HOST_API MarkerRewrite RewriteMarkers(std::string_view sql);

// Literals of a host-built condition lifted into bound values ('text' -> ?N with the text, 12 -> ?N with 12,
// 1.5 -> ?N with 1.5), so conditions that differ only in their literals share one prepared statement. The text is
// returned unchanged, with no values, when it holds parameters of its own (? : @ $), an ORDER BY / GROUP BY (whose
// numbers are positions) or a CAST (whose type may carry numbers), or an unterminated literal.
struct LiftedLiterals {
  std::string Sql;
  std::vector<rtl::Variant> Values;
};
HOST_API LiftedLiterals LiftLiterals(std::string_view sql);

// A statement counting the rows of a query: "select count(*) from (<query>)", the query's own last ORDER BY left
// out (it changes no count and would make the count sort), unless a LIMIT follows it.
HOST_API std::string CountStatement(std::string_view sql);

// A table or column name: a letter or _, then letters, digits or _; with `qualified`, also "ALIAS.NAME".
HOST_API bool IsSqlIdentifier(std::string_view name, bool qualified = false);

// ---------------------------------------------------------------------------------------------------------------
// What a statement is run for, as the record names it.
enum class StatementKind { Open, Refresh, Direct, Lookup, Service };

// Rows of a query: field definitions (name as SQLite reports it, type from the declared column type, else from the
// first non-null value) and the rows by column, dates already parsed.
struct QueryResult {
  std::vector<uicore::TFieldDef> Fields;
  uicore::dataset::Table Rows;
};

// One SQLite connection with the host's rules:
// - values bind as int64, double, UTF-8 text, dates as ISO text ('YYYY-MM-DD', with ' HH:MM:SS' for a time of day;
//   the zero date is '1899-12-30', never NULL), booleans as 0/1, Null as NULL;
// - `sum` and `total` add in exact decimal (amounts are REAL; 0.1 + 0.2 gives 0.3), integer sums stay integers,
//   a `sum` over no row is NULL;
// - statements are prepared once and kept, keyed by their text;
// - a query (Select, OpenDataSet, Refresh) run again with the values of its last run, while nothing may have changed
//   the data since (no write, statement executed, script or transaction step on this connection, no commit of
//   another connection seen), is answered with the rows it gave then and recorded as run;
// - connection 1's transactions: a read-only one (BEGIN with PRAGMA query_only on while it is open) and a
//   read-write one (BEGIN IMMEDIATE); host services write through a savepoint that the read-only one allows;
//   under a RolledBackRun both are savepoints of its outer transaction, and nothing is committed.
// Every statement, transaction step and write goes to the log callback, one JSON object per event:
//   {"type":"statement","kind":"open"|"refresh"|"direct"|"lookup"|"service","sql":...,"values":[...],"rows":n}
//   {"type":"write","kind":"direct"|"service","sql":...,"values":[...],"changes":n}
//   {"type":"transaction","op":"StartTransactionRO"|"StartTransaction"|"Commit"|"CommitAll"|"RollBack",
//    "done":bool}   (done false: nothing was open to commit or roll back)
//   {"type":"release","sql":...}   (a dataset of the data layer freed through DestruirSQL)
// A failing statement or step is logged with "error": message before the exception leaves.
class HOST_API Database {
public:
  using Json = nlohmann::ordered_json;
  using LogCallback = std::function<void(const Json&)>;
  using RecordCallback = std::function<void(RecordEvent&)>;

  // How the file is opened: created when absent, an existing one for reading and writing, or one only read.
  enum class Access { Create, ReadWrite, ReadOnly };
  // How long a statement waits for a lock another connection holds before it fails ("database is locked").
  static constexpr int kDefaultBusyTimeoutMs = 5000;

  explicit Database(const std::string& path, Access access = Access::Create);  // a file or ":memory:"
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  static std::unique_ptr<Database> Open(const std::string& path) { return std::make_unique<Database>(path); }

  // An existing accounting database, checked before anything runs on it: a regular file that starts with the
  // SQLite header and is as long as the header says, then readable within the busy timeout and holding every
  // table and column of the host's schema. Whatever fails raises rtl::Exception with one line naming the file
  // ("Banco de dados inválido: <path> está vazio.", "Banco de dados bloqueado por outro programa: <path> ...").
  static std::unique_ptr<Database> OpenAccounting(const std::string& path, Access access,
                                                  int busyTimeoutMs = kDefaultBusyTimeoutMs);

  sqlite3* Handle() const noexcept;
  const std::string& Path() const noexcept;

  void SetBusyTimeout(int milliseconds);  // 0: a lock fails at once
  int BusyTimeout() const noexcept;

  // A consistent copy of the whole database (as one reader sees it, within the busy timeout) written into the
  // database file at `path`, which must be new or empty.
  void CopyTo(const std::string& path) const;

  // The journal kept in a write-ahead log, as in every database the host creates (it stays with the file): a run
  // that writes does not stop other programs reading, and a commit appends to the log instead of going through a
  // rollback journal. Raises EDatabaseError when SQLite cannot switch (a transaction open, a read-only file).
  void UseWriteAheadLog();
  // Commits synced to disk only at checkpoints (synchronous=NORMAL) when the file keeps a write-ahead log: a crash
  // may lose the last commits, never corrupt the file. A file with a rollback journal keeps every commit synced.
  // The runner's connections work so.
  void SyncAtCheckpoints();

  // Scripts of several statements, no values, not logged (schema, fixtures, demo data).
  void Exec(std::string_view script);
  void ExecFile(const std::string& path);
  // The accounting schema, then the stand-in's own tables, from the source tree.
  void LoadSchema();

  // What the connection did goes to a callback: as JSON objects (SetLog), or as the run's light records
  // (SetRecorder, which takes precedence).
  void SetLog(LogCallback log);
  void SetRecorder(RecordCallback recorder);
  void Log(const Json& event) const;  // hands an event to the callback, if any
  void Log(RecordEvent& event) const;
  bool Logging() const noexcept;

  // Session settings.
  int UserCode() const noexcept;
  void SetUserCode(int code);
  int ConnectionKind() const noexcept;  // what PegarTipoCon answers
  void SetConnectionKind(int kind);
  // Whether the run's plug-in walks every query it opens forward only (its report definition says so): ExecutarSQL
  // then reads each one in packets, whatever packet size it is asked for.
  bool QueriesReadForward() const noexcept;
  void SetQueriesReadForward(bool forward);

  // Queries with named markers. Values: a Variant array (one value per distinct marker), Null (no values) or a
  // single non-array value (one value). A count that does not match raises EDatabaseError naming the statement.
  QueryResult Select(std::string_view sql, const rtl::Variant& values, StatementKind kind = StatementKind::Service,
                     std::size_t maxRows = std::numeric_limits<std::size_t>::max(), const Json& args = {});
  // A new client dataset with the rows; its statement text is `sql` as given.
  std::unique_ptr<uicore::TnClientDataSet> OpenDataSet(std::string_view sql, const rtl::Variant& values,
                                                       const Json& args = {});
  // A client dataset that holds one page of the rows at a time, a page being the rows of one value of
  // `pageColumn`, by which the statement must order its rows first (see TnClientDataSet::PageSource); `countSql`
  // (with its own values) counts the statement's rows beforehand, for RecordCount and the record, and a count that
  // differs from the rows read raises at the end. Recorded as OpenDataSet records its statement.
  std::unique_ptr<uicore::TnClientDataSet> OpenPagedDataSet(std::string_view sql, const rtl::Variant& values,
                                                            std::string_view pageColumn, std::string_view countSql,
                                                            const rtl::Variant& countValues, const Json& args = {});
  // A client dataset read in packets: it holds a few thousand rows at a time (as OpenPagedDataSet, cut by the number
  // of rows), the statement's rows counted beforehand by the statement itself without its ORDER BY. A refresh of
  // it reads in packets again.
  std::unique_ptr<uicore::TnClientDataSet> OpenPacketDataSet(std::string_view sql, const rtl::Variant& values,
                                                             const Json& args = {});
  // Re-runs the dataset's statement with new values into the same dataset (fields, index and filter kept).
  void Refresh(uicore::TnClientDataSet& dataset, const rtl::Variant& values);
  // The first row of "select <columns> from <table> [where <condition>]": one column gives its value, several an
  // array, no row Null. The table must be an identifier; the columns identifiers or aggregates of one
  // (SUM(VALORCREDITO), Count(*)). The condition is host-built: its literals come from ValorParaSQL; it may hold
  // no ";" and no comment.
  rtl::Variant Lookup(std::string_view table, std::string_view columns, std::string_view condition);
  // A changing statement inside whatever transaction is open; the number of rows changed.
  int Execute(std::string_view sql, const rtl::Variant& values = rtl::Null, StatementKind kind = StatementKind::Direct);
  // A host service's write: through a savepoint, with query_only lifted while it runs, so it is allowed under the
  // read-only transaction; restored afterwards, also on failure (the savepoint is then rolled back).
  int ServiceWrite(std::string_view sql, const rtl::Variant& values);

  // Transactions. Starting one while one is open raises EDatabaseError; Commit/CommitAll/RollBack with none open
  // do nothing.
  void StartTransactionRO();
  void StartTransaction();
  void Commit();
  void CommitAll();
  void RollBack();
  bool InTransaction() const noexcept;
  bool InReadOnlyTransaction() const noexcept;

  // The plug-ins' views of this connection.
  datacore::TnDMConexao& Conexao();
  datacore::TnDMSQLDataSet& SQLDataSet();

  // Statements kept prepared, and preparations so far, SQLite's own of a statement it found out of date included
  // (for tests and diagnostics).
  std::size_t CachedStatements() const noexcept;
  std::uint64_t StatementsPrepared() const noexcept;
  // Queries answered from the result their statement gave last time, so far (for tests and diagnostics).
  std::uint64_t ServedAgain() const noexcept;

  // A mark of what this connection reads from `tables`: it changes when a row of one of them is written on this
  // connection, when a script runs (Exec) and when a commit of another connection becomes visible (looked for
  // outside a transaction and once after each transaction step). While the mark stays, the tables read as they did
  // when it was taken, so a host service may answer from rows it read then.
  std::uint64_t TablesMark(std::initializer_list<std::string_view> tables);

  // Memory a host service keeps with this connection: made on first use, dropped with the connection.
  template <class T>
  T& Kept() {
    return *KeptShared<T>();
  }
  // The same, shared with a holder that reaches it again without looking it up: a weak reference to it expires
  // when the connection is gone.
  template <class T>
  std::shared_ptr<T> KeptShared() {
    std::shared_ptr<void>& slot = KeptSlot(typeid(T));
    if (!slot) slot = std::make_shared<T>();
    return std::static_pointer_cast<T>(slot);
  }

private:
  friend class RolledBackRun;
  std::shared_ptr<void>& KeptSlot(const std::type_info& type);
  void EndTransaction(const char* op, bool commit);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Everything written on a connection during the object's life is rolled back when it ends, the commits of the
// transaction steps included: an outer transaction (BEGIN IMMEDIATE: the write lock is held from the start, other
// programs still read) holds them, StartTransactionRO and StartTransaction begin a savepoint, Commit and CommitAll
// release it and RollBack rolls back to it; any commit that would reach the file meanwhile fails instead. Raises
// EDatabaseError when a transaction is open or the lock is not had within the busy timeout.
class HOST_API RolledBackRun {
public:
  explicit RolledBackRun(Database& db);
  ~RolledBackRun();
  RolledBackRun(const RolledBackRun&) = delete;
  RolledBackRun& operator=(const RolledBackRun&) = delete;

private:
  Database& db_;
};

// The process's current database (what the plug-ins' data layer uses).
HOST_API Database& CurrentDatabase();  // raises rtl::Exception "Nenhum banco de dados aberto." when none
HOST_API Database* FindCurrentDatabase() noexcept;

// Makes a database current for a scope; the previous one is current again afterwards.
class HOST_API ScopedCurrentDatabase {
public:
  explicit ScopedCurrentDatabase(Database& db);
  ~ScopedCurrentDatabase();
  ScopedCurrentDatabase(const ScopedCurrentDatabase&) = delete;
  ScopedCurrentDatabase& operator=(const ScopedCurrentDatabase&) = delete;

private:
  Database* previous_;
};

}  // namespace host

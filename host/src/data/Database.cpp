// The host's SQLite connection: opening it, its settings, scripts, the marks of what may have changed and the log
// of what ran. Statements, rows, lookups and transactions live in the Database*.cpp files beside it.
#include "host/Database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "data/DatabaseImpl.h"
#include "data/ExactSum.h"
#include "host/DataCoreLib.h"
#include "host/Events.h"

namespace host {

namespace {

using rtl::EDatabaseError;
using rtl::Variant;

// The connection that CurrentDatabase returns. ScopedCurrentDatabase sets it, and the destructor
// clears it when this connection is the one being destroyed.
Database* g_current = nullptr;

const char* KindName(StatementKind kind) {
  switch (kind) {
    case StatementKind::Open:
      return "open";
    case StatementKind::Refresh:
      return "refresh";
    case StatementKind::Direct:
      return "direct";
    case StatementKind::Lookup:
      return "lookup";
    case StatementKind::Service:
      return "service";
  }
  // Reached only for a value outside the listed kinds; such a value is logged as a service
  // statement.
  return "service";
}

}  // namespace

// This is the update hook, called once for each row SQLite inserts, updates or deletes. Every row
// bumps lastAnyChange. A row of a watched table, matched without regard to case, also gets a newer
// event number for that table. A row of an unwatched table only moves the marks through
// lastAnyChange.
void Database::Impl::OnRowChange(void* self, int, const char*, const char* table, sqlite3_int64) {
  auto& impl = *static_cast<Impl*>(self);
  ++impl.hookedRows;
  impl.lastAnyChange = ++impl.events;
  for (auto& w : impl.watched) {
    if (sqlite3_stricmp(w.table.c_str(), table) == 0) w.lastWrite = ++impl.events;
  }
}

std::int64_t Database::Impl::DataVersion() {
  if (!dataVersionStmt) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
      Fail("PRAGMA data_version");
    dataVersionStmt.reset(raw);
  }
  sqlite3_stmt* stmt = dataVersionStmt.get();
  ResetOnExit reset{stmt};
  if (sqlite3_step(stmt) != SQLITE_ROW) FailStep("PRAGMA data_version");
  return sqlite3_column_int64(stmt, 0);
}

std::uint64_t Database::Impl::TablesMark(std::initializer_list<std::string_view> tables) {
  // Rows SQLite counted beyond those the hook saw mean a change the hook missed. For example, if
  // the total rose from 10 to 13 while the hook saw 2 rows, every mark moves.
  const std::int64_t changes = sqlite3_total_changes64(db);
  if (changes - changesSeen > hookedRows - hookedSeen) lastChange = ++events;
  changesSeen = changes;
  hookedSeen = hookedRows;
  // data_version is read only outside a transaction or after a transaction step, since another
  // connection's commit cannot become visible in between.
  if (transactionStepped || sqlite3_get_autocommit(db) != 0) {
    const std::int64_t version = DataVersion();
    if (version != dataVersion) lastChange = ++events;
    dataVersion = version;
    transactionStepped = false;
  }
  // Every mark starts from the last change that concerns all tables, and is raised by the last
  // write to each table asked for.
  std::uint64_t mark = lastChange;
  for (const std::string_view table : tables) {
    auto it = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) {
      return w.table.size() == table.size() &&
             sqlite3_strnicmp(w.table.data(), table.data(), static_cast<int>(table.size())) == 0;
    });
    // A table watched from now on: what was read of it before is not known to be current.
    if (it == watched.end()) it = watched.insert(watched.end(), Watched{std::string(table), ++events});
    // With no tables asked for, the mark is just lastChange, which is how DataMark uses it.
    mark = std::max(mark, it->lastWrite);
  }
  return mark;
}

void Database::Impl::Fail(std::string_view sql) const {
  // The statement text goes on a second line after SQLite's message, so callers can keep only the
  // first line.
  throw EDatabaseError(fmt::format("{}\nInstrução: {}", sqlite3_errmsg(db), sql));
}

void Database::Impl::FailStep(std::string_view sql) {
  const std::string message = sqlite3_errmsg(db);
  SyncTransactionState();
  throw EDatabaseError(fmt::format("{}\nInstrução: {}", message, sql));
}

std::string Database::Impl::PragmaText(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  // Prepared for this call alone; StatementPtr finalizes it on return and when FailStep throws.
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) Fail(sql);
  const StatementPtr stmt(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) FailStep(sql);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  // A NULL answer comes back as an empty string.
  return text == nullptr ? std::string() : std::string(text);
}

void Database::Impl::Run(const char* sql) {
  char* error = nullptr;
  // sqlite3_exec may leave no message of its own. In that case the connection's message is used,
  // and the buffer is freed either way.
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw EDatabaseError(fmt::format("{}\nInstrução: {}", message, sql));
  }
}

void Database::Impl::Record(RecordEvent& event) const {
  // A recorder takes precedence over the JSON log. With neither set, the event is dropped.
  if (recorder) {
    recorder(event);
  } else if (log) {
    log(event.ToJson());
  }
}

void Database::Impl::LogTransaction(const char* op, bool done, const std::string* error) const {
  // Skipping here avoids building an event that nothing would receive.
  if (!Logging()) return;
  RecordEvent event(events::kTransaction);
  event.Add(fields::kOp, op).Add(fields::kDone, done);
  if (error != nullptr) event.Add(fields::kError, *error);
  Record(event);
}

void Database::Impl::LogStatement(StatementKind kind, std::string_view sql, std::span<const Variant> values,
                                  std::size_t rows, const Json& args, const std::string* error) const {
  if (!Logging()) return;
  RecordEvent event(events::kStatement);
  event.Add(fields::kKind, KindName(kind)).Add(fields::kSql, sql).Add(fields::kValues, values);
  // A failed statement logs its error in place of a row count. args are added only when the caller
  // gave some.
  if (error != nullptr) {
    event.Add(fields::kError, *error);
  } else {
    event.Add(fields::kRows, rows);
  }
  if (!args.is_null()) event.Add(fields::kArgs, args);
  Record(event);
}

void Database::Impl::LogWrite(StatementKind kind, std::string_view sql, std::span<const Variant> values, int changes,
                              const std::string* error) const {
  if (!Logging()) return;
  RecordEvent event(events::kWrite);
  event.Add(fields::kKind, KindName(kind)).Add(fields::kSql, sql).Add(fields::kValues, values);
  // As with statements, a failure logs its error instead of the number of rows changed.
  if (error != nullptr) {
    event.Add(fields::kError, *error);
  } else {
    event.Add(fields::kChanges, changes);
  }
  Record(event);
}

// ---------------------------------------------------------------------------------------------------------------

Database::Database(const std::string& path, Access access) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  // Any other access value opens the file read-write and creates it when missing.
  const int flags = access == Access::ReadOnly    ? SQLITE_OPEN_READONLY
                    : access == Access::ReadWrite ? SQLITE_OPEN_READWRITE
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // A connection serves one thread at a time: SQLite need not lock it on every call.
  const int rc = sqlite3_open_v2(path.c_str(), &impl_->db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  // A constructor that throws never reaches the destructor, so the handle SQLite may have returned
  // is closed here. When there is no handle, the message comes from the result code alone.
  if (rc != SQLITE_OK) {
    const std::string message = impl_->db != nullptr ? sqlite3_errmsg(impl_->db) : sqlite3_errstr(rc);
    sqlite3_close_v2(impl_->db);
    throw EDatabaseError(fmt::format("Não foi possível abrir o banco de dados {}: {}", path, message));
  }
  // Errors keep their extended codes, so a caller must mask with 0xFF to get the primary code.
  sqlite3_extended_result_codes(impl_->db, 1);
  SetBusyTimeout(kDefaultBusyTimeoutMs);
  // Registered before any statement runs. A failure closes the connection for the same reason as a
  // failed open.
  if (exactsum::Register(impl_->db) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(impl_->db);
    sqlite3_close_v2(impl_->db);
    throw EDatabaseError("Não foi possível registrar a soma exata: " + message);
  }
  // The hook receives the Impl, which lives on the heap for as long as the connection stays open.
  sqlite3_update_hook(impl_->db, &Impl::OnRowChange, impl_.get());
  impl_->conexao = std::make_unique<datacore::TnDMConexao>(*this);
  impl_->sqlDataSet = std::make_unique<datacore::TnDMSQLDataSet>(*this);
}

Database::~Database() {
  if (g_current == this) g_current = nullptr;
  impl_->self.reset();  // a reader that outlives the connection finalizes its statement itself
  // Objects built on this connection go first, then every prepared statement. sqlite3_close_v2
  // only completes once no statement is left.
  impl_->conexao.reset();
  impl_->index.clear();
  impl_->cache.clear();  // statements are finalized before the connection closes
  impl_->dataVersionStmt.reset();
  impl_->kept.clear();
  sqlite3_close_v2(impl_->db);
}

sqlite3* Database::Handle() const noexcept { return impl_->db; }
const std::string& Database::Path() const noexcept { return impl_->path; }

void Database::SetBusyTimeout(int milliseconds) {
  // A negative value becomes 0, which turns waiting on locks off. For example, -5 is stored and
  // applied as 0.
  impl_->busyTimeoutMs = std::max(milliseconds, 0);
  sqlite3_busy_timeout(impl_->db, impl_->busyTimeoutMs);
}
int Database::BusyTimeout() const noexcept { return impl_->busyTimeoutMs; }

// Copies the whole database in one backup step into an existing file, which is opened without the
// create flag. fail closes the target before throwing.
void Database::CopyTo(const std::string& path) const {
  sqlite3* target = nullptr;
  const auto closeTarget = [&target] { sqlite3_close_v2(target); };
  const auto fail = [&](std::string_view message) {
    const std::string text =
        fmt::format("Não foi possível copiar o banco de dados {} para {}: {}", impl_->path, path, message);
    closeTarget();
    throw EDatabaseError(text);
  };
  if (sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    fail(target != nullptr ? sqlite3_errmsg(target) : "sem memória");
  }
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", impl_->db, "main");
  if (backup == nullptr) fail(sqlite3_errmsg(target));
  // -1 copies every page at once. finish always runs to release the backup, and the step's failure
  // is reported before finish's.
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) fail(sqlite3_errstr(stepped));
  if (finished != SQLITE_OK) fail(sqlite3_errmsg(target));
  closeTarget();
}

void Database::UseWriteAheadLog() {
  // SQLite answers the mode the file has afterwards: the old one when it could not switch.
  const std::string mode = impl_->PragmaText("PRAGMA journal_mode=WAL");
  if (!rtl::SameText(mode, "wal")) {
    throw EDatabaseError(fmt::format("Não foi possível passar o banco de dados {} ao registro antecipado (modo {}).",
                                     impl_->path, mode));
  }
}

void Database::SyncAtCheckpoints() {
  // NORMAL is set only when the file is in WAL mode. In any other journal mode the setting is left
  // unchanged.
  if (rtl::SameText(impl_->PragmaText("PRAGMA journal_mode"), "wal")) impl_->Run("PRAGMA synchronous=NORMAL");
}

void Database::Exec(std::string_view script) {
  // A script may create, drop or refill any table, and begin or end transactions.
  impl_->lastChange = ++impl_->events;
  // This makes the next TablesMark read data_version again, since the script may have ended a
  // transaction.
  impl_->transactionStepped = true;
  const std::string text(script);
  char* error = nullptr;
  if (sqlite3_exec(impl_->db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(impl_->db);
    sqlite3_free(error);
    // After a failure SQLite may have ended the transaction by itself, so the state is
    // synchronised before throwing.
    impl_->SyncTransactionState();
    throw EDatabaseError(message);
  }
}

void Database::ExecFile(const std::string& path) {
  // The whole file is read as bytes and run as one script. A database error is rethrown with the
  // file's path in front.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EDatabaseError("Arquivo não encontrado: " + path);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    Exec(text.str());
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(fmt::format("{}: {}", path, e.Message()));
  }
}

void Database::LoadSchema() {
  // The two scripts run in this order through Exec. A failure in the first throws before the
  // second runs.
  ExecFile(NRW_SOURCE_DIR "/host/schema/accounting.sql");
  ExecFile(NRW_SOURCE_DIR "/host/schema/standin.sql");
}

void Database::SetLog(LogCallback log) { impl_->log = std::move(log); }
void Database::SetRecorder(RecordCallback recorder) { impl_->recorder = std::move(recorder); }
void Database::Log(const Json& event) const {
  // The same precedence as Record: the recorder receives the event wrapped as a RecordEvent, and
  // the log receives the JSON as is.
  if (impl_->recorder) {
    RecordEvent record(event);
    impl_->recorder(record);
  } else if (impl_->log) {
    impl_->log(event);
  }
}
void Database::Log(RecordEvent& event) const { impl_->Record(event); }
bool Database::Logging() const noexcept { return impl_->Logging(); }

int Database::UserCode() const noexcept { return impl_->userCode; }
void Database::SetUserCode(int code) { impl_->userCode = code; }
bool Database::QueriesReadForward() const noexcept { return impl_->queriesReadForward; }
void Database::SetQueriesReadForward(bool forward) { impl_->queriesReadForward = forward; }
int Database::ConnectionKind() const noexcept { return impl_->connectionKind; }
void Database::SetConnectionKind(int kind) { impl_->connectionKind = kind; }

datacore::TnDMConexao& Database::Conexao() { return *impl_->conexao; }
datacore::TnDMSQLDataSet& Database::SQLDataSet() { return *impl_->sqlDataSet; }
std::uint64_t Database::ServedAgain() const noexcept { return impl_->repeated.Served(); }
std::uint64_t Database::TablesMark(std::initializer_list<std::string_view> tables) { return impl_->TablesMark(tables); }
// One slot per type, created empty the first time it is asked for. The destructor clears all slots
// before the connection closes.
std::shared_ptr<void>& Database::KeptSlot(const std::type_info& type) { return impl_->kept[std::type_index(type)]; }

// ---------------------------------------------------------------------------------------------------------------

Database& CurrentDatabase() {
  // Throws when no ScopedCurrentDatabase is active and the last current database has been
  // destroyed.
  if (g_current == nullptr) throw rtl::Exception("Nenhum banco de dados aberto.");
  return *g_current;
}

// The non-throwing form: null when no database is current.
Database* FindCurrentDatabase() noexcept { return g_current; }

// The previous connection is saved and restored by the destructor, so nested scopes unwind back to
// the enclosing one.
ScopedCurrentDatabase::ScopedCurrentDatabase(Database& db) : previous_(g_current) { g_current = &db; }
ScopedCurrentDatabase::~ScopedCurrentDatabase() { g_current = previous_; }

}  // namespace host

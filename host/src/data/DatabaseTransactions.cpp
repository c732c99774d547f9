// The connection's transactions: the read-only one, the read-write one, the host services' savepoint, and the
// outer transaction of a run whose writes are all rolled back (RolledBackRun).
#include <fmt/format.h>
#include <sqlite3.h>

#include "data/DatabaseImpl.h"

namespace host {

using rtl::EDatabaseError;
using rtl::Variant;

namespace {

// A transaction step while the run's outer transaction is held: a savepoint begun, released, or rolled back to and
// released.
constexpr const char* kStepBegin = "SAVEPOINT nh_transacao";
constexpr const char* kStepCommit = "RELEASE nh_transacao";
constexpr const char* kStepRollBack = "ROLLBACK TO nh_transacao; RELEASE nh_transacao";

// While a run's writes are held for rolling back, no commit reaches the file: SQLite turns it into a roll back.
int RefuseCommit(void*) noexcept { return 1; }

}  // namespace

// The pragma runs only when the setting changes: SQLite prepares every statement again after any such pragma.
void Database::Impl::SetQueryOnly(bool on) {
  if (queryOnly == on) return;
  Run(on ? "PRAGMA query_only=1" : "PRAGMA query_only=0");
  queryOnly = on;
}

void Database::Impl::SetQueryOnlyQuietly(bool on) noexcept {
  if (queryOnly == on) return;
  if (sqlite3_exec(db, on ? "PRAGMA query_only=1" : "PRAGMA query_only=0", nullptr, nullptr, nullptr) == SQLITE_OK) {
    queryOnly = on;
  }
}

bool Database::Impl::TransactionOpen() const noexcept { return sqlite3_get_autocommit(db) == 0 && (!held || stepOpen); }

void Database::Impl::SyncTransactionState() noexcept {
  if (held && sqlite3_get_autocommit(db) != 0) stepOpen = false;
  if (readOnlyTransaction && !TransactionOpen()) {
    SetQueryOnlyQuietly(false);
    readOnlyTransaction = false;
  }
}

int Database::ServiceWrite(std::string_view sql, const Variant& values) {
  // query_only is lifted only for the savepoint's life, then put back as it was.
  struct QueryOnlyLift {
    Impl& impl;
    bool lifted;
    ~QueryOnlyLift() {
      if (!lifted) return;
      if (impl.TransactionOpen()) {
        impl.SetQueryOnlyQuietly(true);
      } else {
        impl.SyncTransactionState();  // the failure ended the read-only transaction: query_only stays off
      }
    }
  } lift{*impl_, InReadOnlyTransaction()};
  if (lift.lifted) impl_->SetQueryOnly(false);
  impl_->Run("SAVEPOINT nh_servico");
  try {
    const int changes = Execute(sql, values, StatementKind::Service);
    impl_->Run("RELEASE nh_servico");
    return changes;
  } catch (...) {
    impl_->Changed();
    if (sqlite3_get_autocommit(impl_->db) == 0) {
      sqlite3_exec(impl_->db, "ROLLBACK TO nh_servico", nullptr, nullptr, nullptr);
      sqlite3_exec(impl_->db, "RELEASE nh_servico", nullptr, nullptr, nullptr);
    }
    throw;
  }
}

void Database::StartTransactionRO() {
  impl_->Stepped();
  try {
    if (InTransaction()) throw EDatabaseError("Já existe uma transação aberta.");
    impl_->Run(impl_->held ? kStepBegin : "BEGIN");
    impl_->stepOpen = impl_->held;
    impl_->SetQueryOnly(true);
    impl_->readOnlyTransaction = true;
  } catch (const EDatabaseError& e) {
    impl_->LogTransaction("StartTransactionRO", false, &e.Message());
    throw;
  }
  impl_->LogTransaction("StartTransactionRO", true);
}

void Database::StartTransaction() {
  impl_->Stepped();
  try {
    if (InTransaction()) throw EDatabaseError("Já existe uma transação aberta.");
    impl_->SetQueryOnly(false);
    impl_->readOnlyTransaction = false;
    impl_->Run(impl_->held ? kStepBegin : "BEGIN IMMEDIATE");
    impl_->stepOpen = impl_->held;
  } catch (const EDatabaseError& e) {
    impl_->LogTransaction("StartTransaction", false, &e.Message());
    throw;
  }
  impl_->LogTransaction("StartTransaction", true);
}

void Database::Commit() { EndTransaction("Commit", true); }
void Database::CommitAll() { EndTransaction("CommitAll", true); }
void Database::RollBack() { EndTransaction("RollBack", false); }

// While the run's outer transaction is held, a commit releases the step's savepoint (what it wrote stays pending in
// the outer transaction) and a roll back undoes the savepoint's writes and releases it.
void Database::EndTransaction(const char* op, bool commit) {
  impl_->Stepped();  // a roll back undoes what was read since the writes it drops
  const bool open = InTransaction();
  if (open) {
    const char* statement = impl_->held ? (commit ? kStepCommit : kStepRollBack) : (commit ? "COMMIT" : "ROLLBACK");
    char* error = nullptr;
    if (sqlite3_exec(impl_->db, statement, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error != nullptr ? error : sqlite3_errmsg(impl_->db);
      sqlite3_free(error);
      impl_->SyncTransactionState();
      impl_->LogTransaction(op, false, &message);
      throw EDatabaseError(message);
    }
    impl_->stepOpen = false;
  }
  impl_->SyncTransactionState();
  impl_->LogTransaction(op, open);
}

bool Database::InTransaction() const noexcept { return impl_->TransactionOpen(); }

// ---------------------------------------------------------------------------------------------------------------

RolledBackRun::RolledBackRun(Database& db) : db_(db) {
  Database::Impl& impl = *db_.impl_;
  if (sqlite3_get_autocommit(impl.db) == 0) throw EDatabaseError("Já existe uma transação aberta.");
  impl.Stepped();
  impl.Run("BEGIN IMMEDIATE");
  impl.held = true;
  sqlite3_commit_hook(impl.db, &RefuseCommit, nullptr);
}

RolledBackRun::~RolledBackRun() {
  Database::Impl& impl = *db_.impl_;
  impl.Stepped();
  if (sqlite3_get_autocommit(impl.db) == 0) sqlite3_exec(impl.db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_commit_hook(impl.db, nullptr, nullptr);
  impl.held = false;
  impl.stepOpen = false;
  impl.SyncTransactionState();
}
bool Database::InReadOnlyTransaction() const noexcept { return impl_->readOnlyTransaction && InTransaction(); }

}  // namespace host

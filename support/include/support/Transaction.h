// A write of a plug-in in its own read-write transaction on the host connection (connection 1), which otherwise
// stands in a read-only transaction for the whole run. The transaction is rolled back when the scope ends without
// Commit, on every path; the policy says how the transaction open before it ends and whether the run goes on
// reading in a new read-only one.
#pragma once

namespace support {

struct TransactionPolicy {
  // How the transaction open before the write ends.
  enum class Before {
    Commit,             // Commit(1): a read-only transaction is always open
    CommitAllWhenOpen,  // CommitAll(1), only when the connection reports an open transaction
  };
  Before before = Before::Commit;
  bool readOnlyAfterCommit = true;   // StartTransactionRO(1) after the commit
  bool readOnlyAfterFailure = true;  // StartTransactionRO(1) after a failed start or a rollback
};

namespace transactions {
// The fine and interest forecast stored on a federal debit: the run reads on whatever happens.
inline constexpr TransactionPolicy kForecast{
    .before = TransactionPolicy::Before::Commit, .readOnlyAfterCommit = true, .readOnlyAfterFailure = true};
// The social-security voucher's gathering: read-only again after the commit only; a failure ends the run.
inline constexpr TransactionPolicy kReadOnlyAfterCommit{
    .before = TransactionPolicy::Before::Commit, .readOnlyAfterCommit = true, .readOnlyAfterFailure = false};
// The municipal voucher's write: commits what is open, and never reopens a read-only transaction.
inline constexpr TransactionPolicy kCommitOnly{.before = TransactionPolicy::Before::CommitAllWhenOpen,
                                               .readOnlyAfterCommit = false,
                                               .readOnlyAfterFailure = false};
}  // namespace transactions

class WriteTransaction {
public:
  // Ends the open transaction as the policy says and starts the read-write one (StartTransaction(1, true, false)).
  // A failed start raises (after the read-only transaction is restarted when the policy says so).
  explicit WriteTransaction(TransactionPolicy policy);
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  // Without Commit: RollBack(1), then the read-only transaction when the policy says so. It never raises: the
  // exception that ends the scope is the one the caller sees.
  ~WriteTransaction();

  // Commit(1), then the read-only transaction when the policy says so.
  void Commit();

private:
  TransactionPolicy policy_;
  bool done_ = false;
};

}  // namespace support

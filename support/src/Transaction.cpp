/*
 * Runs a write in a read-write transaction on connection 1, as a scope object. The constructor
 * ends the open transaction and starts the write, Commit ends it, and the destructor rolls back
 * whatever was not committed. After each outcome the policy decides whether a read-only
 * transaction is started again.
 */
#include "support/Transaction.h"

#include "host/DataCoreLib.h"

namespace support {

namespace datacore = host::datacore;

namespace {
constexpr int kConexao = 1;
}

WriteTransaction::WriteTransaction(TransactionPolicy policy) : policy_(policy) {
  auto& conexao = datacore::nDMConexao();
  if (policy_.before == TransactionPolicy::Before::Commit) {
    conexao.Commit(kConexao);
  } else if (conexao.GetInTransaction()) {
    conexao.CommitAll(kConexao);
  }
  try {
    conexao.StartTransaction(kConexao, true, false);
  } catch (...) {
    // The start failure is raised again after the connection returns to read-only, when the policy
    // asks for that.
    if (policy_.readOnlyAfterFailure) conexao.StartTransactionRO(kConexao);
    throw;
  }
}

WriteTransaction::~WriteTransaction() {
  if (done_) return;
  auto& conexao = datacore::nDMConexao();
  try {
    // Errors are swallowed because the destructor may run while another exception unwinds.
    conexao.RollBack(kConexao);
  } catch (...) {  // the failure that ended the scope is the one reported
  }
  if (!policy_.readOnlyAfterFailure) return;
  try {
    conexao.StartTransactionRO(kConexao);
  } catch (...) {
  }
}

void WriteTransaction::Commit() {
  auto& conexao = datacore::nDMConexao();
  conexao.Commit(kConexao);
  // Marked done before the read-only restart, so a failing restart does not send the destructor
  // into a rollback.
  done_ = true;
  if (policy_.readOnlyAfterCommit) conexao.StartTransactionRO(kConexao);
}

}  // namespace support

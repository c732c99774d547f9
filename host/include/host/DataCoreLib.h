// Data layer as the report plug-ins use it: queries into client datasets, direct statements, single-value lookups,
// the connection's transactions and the processing groups of companies. Everything runs on the host's current
// database.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace host {
class Database;
}

namespace host::datacore {

// ---------------------------------------------------------------------------------------------------------------
// Queries.

using DataSetPtr = std::unique_ptr<uicore::TnClientDataSet>;
class TParams;  // parameter lists are never passed (always nil)
class TnDMConexao;

// Runs a SELECT and returns an open, editable dataset the caller owns. Named markers (:pCodigoEmpresa) take one
// value per distinct name, in the order of first appearance (names compared without regard to case), so a marker
// that stands several times takes the same value each time. `values` is a Variant array, Null (no values) or one
// non-array value. Markers inside literals, quoted identifiers and comments are not markers. A count of values
// that does not match the markers raises EDatabaseError naming the statement. The flags, the text and the
// connection are recorded only. The dataset's statement text is `sql` as given.
HOST_API DataSetPtr ExecutarSQL(std::string_view sql, const rtl::Variant& values, bool a, bool b, int c,
                                std::string_view d, TnDMConexao* connection, bool e);
HOST_API DataSetPtr ExecutarSQL(std::string_view sql, const TParams* params, bool a, bool b, int c, std::string_view d,
                                TnDMConexao* connection, bool e);
// Re-runs the dataset's statement (kept prepared) with new values into the same dataset object: its fields, index
// and filter stay, and it stands on its first row.
HOST_API void RefreshSQL(uicore::TnClientDataSet& dataset, const rtl::Variant& values, bool f);
// Frees the dataset and clears the variable; an empty variable is accepted.
HOST_API void DestruirSQL(DataSetPtr& dataset);
// Runs a changing statement in the open transaction (it fails inside the read-only one).
HOST_API void ExecutarSQLDireto(std::string_view sql);
// The distinct marker names of a statement, in order of first appearance (what ExecutarSQL expects values for).
HOST_API std::vector<std::string> MarkerNames(std::string_view sql);

// ---------------------------------------------------------------------------------------------------------------
// Connection 1 and its transactions. Any other connection number raises EDatabaseError.
class HOST_API TnDMConexao : public rtl::TObject {
public:
  explicit TnDMConexao(Database& db);
  ~TnDMConexao() override;

  void StartTransactionRO(int connection);                // read-only: a write inside it fails
  void StartTransaction(int connection, bool a, bool b);  // read-write
  void Commit(int connection);
  void CommitAll(int connection);
  void RollBack(int connection);
  bool GetInTransaction() const;
  int CodigoUsuario() const;  // the signed-in user's code

private:
  Database& db_;
};

HOST_API TnDMConexao& nDMConexao();
HOST_API int PegarTipoCon();  // the kind of connection (2 unless the host session sets another)

// Single values.
class HOST_API TnDMSQLDataSet {
public:
  explicit TnDMSQLDataSet(Database& db) : db_(db) {}
  // The first row of "select <columns> from <table> where <condition>" (no where for an empty condition): one
  // column gives its value, several an array, no row Null (a SUM over no row is Null too). `table` must be an
  // identifier and `columns` a list of identifiers or aggregates of one (SUM(VALORCREDITO), Count(*)); anything
  // else raises EDatabaseError. The condition is pasted as SQL: callers build it only from column names, operators
  // and literals written by ValorParaSQL, never from raw parameter text. It may hold no ";" and no comment.
  rtl::Variant PegarValorCampo(std::string_view table, std::string_view columns, std::string_view condition);

private:
  Database& db_;
};

HOST_API TnDMSQLDataSet& nDMSQLDataSet();

// Companies of a processing group as an inclusion text "1;4;7" (ascending): group <= 0 gives ""; when
// `companies` (an inclusion text) is not empty, only the group's companies it includes are kept. The flag is
// recorded only.
HOST_API std::string EmpresasGrupoCalculo(int group, std::string_view companies, bool flag);

// ---------------------------------------------------------------------------------------------------------------
// Host data modules by registered name (voucher layouts, the posting process) and prepared modules.

// A new module of that registered name, owned by the caller; nil when the host has none.
HOST_API std::unique_ptr<printframe::TDataModule> CriarDMNovo(std::string_view name, rtl::TObject* owner);
// The module as the class the caller expects: nil stays nil; a module of another class raises EInvalidCast.
template <class T>
T* As(printframe::TDataModule* module) {
  if (module == nullptr) return nullptr;
  auto* typed = dynamic_cast<T*>(module);
  if (typed == nullptr) throw rtl::EInvalidCast("Invalid class typecast");
  return typed;
}
// The client dataset of a component (the main dataset is one already).
inline uicore::TnClientDataSet& CDS(uicore::TnClientDataSet& component) { return component; }

// Deletes a value the host stored for a run (section: the run's action, key: the parameter); recorded in the run.
HOST_API void ExcluirIdent(std::string_view section, std::string_view key);

// ---------------------------------------------------------------------------------------------------------------
// Automatic settlement: a report run that issues vouchers tells its parameter module which debits the vouchers
// pay, so the host can settle them when the payment comes back from the bank (TnDMPowerParam::
// AddFiltroBaixaAutomatica takes the filter over).
class HOST_API TFiltroBaixaAutomatica : public rtl::TObject {
public:
  // The debit a voucher of the run `relatorio` pays: company, establishment, tax, variation, due date and the
  // period (competence) it belongs to.
  static std::unique_ptr<TFiltroBaixaAutomatica> CreateRelatorio(std::string_view relatorio, int codigoEmpresa,
                                                                 int codigoEstab, int codigoImposto,
                                                                 int variacaoImposto, rtl::TDateTime dataVencimento,
                                                                 rtl::TDateTime dataInicial, rtl::TDateTime dataFinal);
  TFiltroBaixaAutomatica();
  ~TFiltroBaixaAutomatica() override;

  std::string Relatorio;
  int CodigoEmpresa = 0;
  int CodigoEstab = 0;
  int CodigoImposto = 0;
  int VariacaoImposto = 0;
  rtl::TDateTime DataVencimento;
  rtl::TDateTime DataInicial;
  rtl::TDateTime DataFinal;
};

}  // namespace host::datacore

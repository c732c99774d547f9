// Data layer as the report plug-ins use it: queries into client datasets, direct statements, single-value lookups,
// the connection's transactions and the processing groups of companies. Everything runs on the host's current
// database.
#pragma once

#include <functional>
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
// that does not match the markers raises EDatabaseError naming the statement. The dataset's statement text is
// `sql` as given. `packetRows` is the number of rows the caller asks for per packet, -1 for all: a dataset asked
// for in packets holds a few thousand rows at a time, read on as it moves forward (moving back past them, or
// ordering or searching it once it moved on, raises; First reads it again from the start), and its RecordCount
// comes from counting the statement's rows beforehand. The meaning of `flag1`, `flag2`, `flag3` and `text` is
// unknown here. They are recorded as the run's flags [flag1, flag2, packetRows, text, flag3]; the connection is
// taken and not used.
HOST_API DataSetPtr ExecutarSQL(std::string_view sql, const rtl::Variant& values, bool flag1, bool flag2,
                                int packetRows, std::string_view text, TnDMConexao* connection, bool flag3);
HOST_API DataSetPtr ExecutarSQL(std::string_view sql, const TParams* params, bool flag1, bool flag2, int packetRows,
                                std::string_view text, TnDMConexao* connection, bool flag3);
// Re-runs the dataset's statement (kept prepared) with new values into the same dataset object: its fields, index
// and filter stay, and it stands on its first row. The meaning of `flag` is unknown here; it is taken and not
// recorded.
HOST_API void RefreshSQL(uicore::TnClientDataSet& dataset, const rtl::Variant& values, bool flag);
// Frees the dataset and clears the variable; an empty variable is accepted.
HOST_API void DestruirSQL(DataSetPtr& dataset);
// Runs a changing statement in the open transaction (it fails inside the read-only one).
HOST_API void ExecutarSQLDireto(std::string_view sql);
// The same with named markers bound to `values`, as ExecutarSQL binds them: what a plug-in writes goes as values,
// never spliced into the text.
HOST_API void ExecutarSQLDireto(std::string_view sql, const rtl::Variant& values);
// The distinct marker names of a statement, in order of first appearance (what ExecutarSQL expects values for).
HOST_API std::vector<std::string> MarkerNames(std::string_view sql);

// ---------------------------------------------------------------------------------------------------------------
// Connection 1 and its transactions. Any other connection number raises EDatabaseError.
class HOST_API TnDMConexao : public rtl::TObject {
public:
  explicit TnDMConexao(Database& db);
  ~TnDMConexao() override;

  void StartTransactionRO(int connection);  // read-only: a write inside it fails
  // Read-write. The meaning of `flag1` and `flag2` is unknown here; they are taken and not recorded.
  void StartTransaction(int connection, bool flag1, bool flag2);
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
// The host's prepared module of that registered name: made on first use and kept by the host (the caller never
// frees it), the same instance on every call; nil when the host has no module of that name. The meaning of the
// texts and flags is unknown here; they are taken and change nothing.
HOST_API printframe::TDataModule* PrepararDM(std::string_view name, std::string_view text1, bool flag1, bool flag2,
                                             std::string_view text2);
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
// Group breaks of a list over its main dataset, sorted by the caller on the levels' keys (outer first).
//
// Levels are added outer to inner. A group of a level is a run of consecutive rows whose key is equal at that level
// and at every outer one (the stored values compared: same type and value, null equal to null). Per row the caller
// calls IniciarBloco before printing the row and FinalizarBloco after it, and nothing after the last row:
// - IniciarBloco opens, outer to inner, every level that has no group open (all of them on the first row, the
//   level that changed and the inner ones afterwards): it calls the level's caption function on the current row -
//   always, also when its caption is blank - and fires OnCabecalhoQuebra with that caption.
// - FinalizarBloco adds the row's totalisers (read now, so an edit of the row before it counts; null counts 0) and
//   1 to the count of every open group. Then it peeks at the next row without moving the cursor, and closes,
//   inner to outer, every group that ends at this row (every one at the last row), firing OnTotalQuebra with the
//   group's caption, page-break flag, totals in the order the totalisers were added and row count; a closed group
//   starts again from zero. The caption of a total is the one the level's function gave when the group opened, or
//   the level's name when that was blank (so a level without a heading totals as "Empresa").
// - Page breaks: the page-break field counts only when it is the key of a level. At a boundary where that level or
//   an outer one closes, the flag is true on the last total fired there, so the page ends after the totals of that
//   level, of every inner one and of every outer one closing with it, never between them. A field that is no
//   level's key (one deeper than the deepest level) never breaks, nor does the end of the data.
// Every field handed over must belong to one dataset (EDatabaseError otherwise); the engine keeps no rows.
class HOST_API TnQuebra : public rtl::TObject {
public:
  enum class TnAcaoQuebra { Nenhuma };
  using TTituloQuebra = std::function<std::string()>;

  TnQuebra();
  ~TnQuebra() override;

  // Header of a group that opens: its caption (blank for a level without a heading).
  rtl::Event<void(const std::string& caption)> OnCabecalhoQuebra;
  // Totals of a group that closes: caption, whether the page ends after it, the sums and the number of rows.
  rtl::Event<void(const std::string& caption, bool quebraPagina, const uicore::TnDoubleArray& totais, int quantidade)>
      OnTotalQuebra;

  // A numeric column summed per group, in exact decimal as the database's `total`.
  void AddTotalizador(uicore::TField* campo);
  // A level below those added before. The action, the number and the flag are accepted and change nothing.
  void AddQuebra(std::string_view nome, uicore::TField* campo, TTituloQuebra titulo,
                 TnAcaoQuebra acao = TnAcaoQuebra::Nenhuma, int nivel = 0, bool flag = false);
  // The field whose change ends the page (nil: none).
  void SetFieldQuebraPagina(uicore::TField* campo);

  void IniciarBloco();
  void FinalizarBloco();

private:
  struct Nivel;
  void Vincular(const uicore::TField* campo);
  uicore::TnClientDataSet* dataSet_ = nullptr;
  std::vector<Nivel> niveis_;
  std::vector<uicore::TField*> totalizadores_;
  uicore::TField* quebraPagina_ = nullptr;
};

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

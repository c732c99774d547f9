// The plug-ins' data layer over the host's current database.
#include <fmt/format.h>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Events.h"

namespace host::datacore {

namespace {

// The record's flags array of an opened query, in the order the host keeps them.
Database::Json Flags(bool flag1, bool flag2, int packetRows, std::string_view text, bool flag3) {
  // The text is copied into an owned string, so the array outlives the caller's view; the order of
  // the five values is the order the record expects.
  return Database::Json::array({flag1, flag2, packetRows, std::string(text), flag3});
}

// Only connection 1 exists: any other number raises EDatabaseError naming it, and each TnDMConexao
// method below checks first so that a wrong number changes no database state.
void CheckConnection(int connection) {
  if (connection != 1)
    throw rtl::EDatabaseError(fmt::format("Conexão {} não existe; só a conexão 1 está aberta.", connection));
}

}  // namespace

// The TnDMConexao pointer is not used; every query goes to the current database.
DataSetPtr ExecutarSQL(std::string_view sql, const rtl::Variant& values, bool flag1, bool flag2, int packetRows,
                       std::string_view text, TnDMConexao*, bool flag3) {
  auto& db = CurrentDatabase();
  // The flags array is built only while the database logs; otherwise an empty Json goes along, so
  // an unlogged run builds no JSON per query.
  const Database::Json args = db.Logging() ? Flags(flag1, flag2, packetRows, text, flag3) : Database::Json();
  // A caller that asks for packets reads forward, as every query of a run whose report walks them forward only: the
  // dataset holds a packet of rows at a time. The record keeps the packet size asked for.
  if (packetRows > 0 || db.QueriesReadForward()) return db.OpenPacketDataSet(sql, values, args);
  // A packetRows of 0 or below, on a report not marked forward-only, opens the whole dataset at
  // once.
  return db.OpenDataSet(sql, values, args);
}

DataSetPtr ExecutarSQL(std::string_view sql, const TParams*, bool flag1, bool flag2, int packetRows,
                       std::string_view text, TnDMConexao* connection, bool flag3) {
  // The TParams are not read: the query binds no values (rtl::Null) and takes the same path as the
  // Variant overload.
  return ExecutarSQL(sql, rtl::Null, flag1, flag2, packetRows, text, connection, flag3);
}

void RefreshSQL(uicore::TnClientDataSet& dataset, const rtl::Variant& values, bool) {
  // The trailing flag is ignored; the dataset is refreshed with the new values.
  CurrentDatabase().Refresh(dataset, values);
}

void DestruirSQL(DataSetPtr& dataset) {
  if (!dataset) return;
  // The release is logged only when a current database exists and logs; without one the dataset is
  // still released.
  if (const Database* db = FindCurrentDatabase(); db != nullptr && db->Logging()) {
    db->Log({{fields::kType, events::kRelease}, {fields::kSql, dataset->CommandText()}});
  }
  // Reset after logging, because the log reads the dataset's CommandText.
  dataset.reset();
}

// Both overloads record the statement as Direct; this one binds no values.
void ExecutarSQLDireto(std::string_view sql) { CurrentDatabase().Execute(sql, rtl::Null, StatementKind::Direct); }

void ExecutarSQLDireto(std::string_view sql, const rtl::Variant& values) {
  CurrentDatabase().Execute(sql, values, StatementKind::Direct);
}

// Of the rewritten markers, only their names are returned.
std::vector<std::string> MarkerNames(std::string_view sql) { return RewriteMarkers(sql).Names; }

// ---------------------------------------------------------------------------------------------------------------

TnDMConexao::TnDMConexao(Database& db) : db_(db) {}
TnDMConexao::~TnDMConexao() = default;

void TnDMConexao::StartTransactionRO(int connection) {
  CheckConnection(connection);
  db_.StartTransactionRO();
}

// Both flags are ignored.
void TnDMConexao::StartTransaction(int connection, bool, bool) {
  CheckConnection(connection);
  db_.StartTransaction();
}

void TnDMConexao::Commit(int connection) {
  CheckConnection(connection);
  db_.Commit();
}

void TnDMConexao::CommitAll(int connection) {
  CheckConnection(connection);
  db_.CommitAll();
}

void TnDMConexao::RollBack(int connection) {
  CheckConnection(connection);
  db_.RollBack();
}

bool TnDMConexao::GetInTransaction() const { return db_.InTransaction(); }
int TnDMConexao::CodigoUsuario() const { return db_.UserCode(); }

TnDMConexao& nDMConexao() { return CurrentDatabase().Conexao(); }
int PegarTipoCon() { return CurrentDatabase().ConnectionKind(); }

rtl::Variant TnDMSQLDataSet::PegarValorCampo(std::string_view table, std::string_view columns,
                                             std::string_view condition) {
  return db_.Lookup(table, columns, condition);
}

TnDMSQLDataSet& nDMSQLDataSet() { return CurrentDatabase().SQLDataSet(); }

// ---------------------------------------------------------------------------------------------------------------

std::string EmpresasGrupoCalculo(int group, std::string_view companies, bool flag) {
  // A group of 0 or below gives an empty text without a query.
  if (group <= 0) return {};
  auto& db = CurrentDatabase();
  // No row limit is set (the largest size_t); when logging, the record keeps the call's three
  // inputs.
  const auto result = db.Select(
      "select CODIGOEMPRESAPROC from GRUPOEMPRESA where CODIGOGRUPOPROC = :pCodigoGrupo order by CODIGOEMPRESAPROC",
      rtl::Variant(group), StatementKind::Service, std::numeric_limits<std::size_t>::max(),
      db.Logging() ? Database::Json::array({group, std::string(companies), flag}) : Database::Json());
  // An empty or blank companies text keeps every code of the group.
  const std::string inclusion = rtl::Trim(companies);
  std::string out;
  for (const auto& row : result.Rows) {
    // A null company code is skipped.
    if (row.front().IsNull()) continue;
    if (!inclusion.empty() && !uicore::CheckInInclusion(row.front(), inclusion, 1)) continue;
    // Codes are joined by ';' in the statement's order: rows 3, 5 and 8, all kept, give "3;5;8".
    if (!out.empty()) out += ';';
    out += row.front().AsString();
  }
  return out;
}

}  // namespace host::datacore

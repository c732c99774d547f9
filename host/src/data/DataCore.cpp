// The plug-ins' data layer over the host's current database.
#include <fmt/format.h>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Events.h"

namespace host::datacore {

namespace {

Database::Json Flags(bool a, bool b, int c, std::string_view d, bool e) {
  return Database::Json::array({a, b, c, std::string(d), e});
}

void CheckConnection(int connection) {
  if (connection != 1)
    throw rtl::EDatabaseError(fmt::format("Conexão {} não existe; só a conexão 1 está aberta.", connection));
}

}  // namespace

DataSetPtr ExecutarSQL(std::string_view sql, const rtl::Variant& values, bool a, bool b, int c, std::string_view d,
                       TnDMConexao*, bool e) {
  auto& db = CurrentDatabase();
  return db.OpenDataSet(sql, values, db.Logging() ? Flags(a, b, c, d, e) : Database::Json());
}

DataSetPtr ExecutarSQL(std::string_view sql, const TParams*, bool a, bool b, int c, std::string_view d,
                       TnDMConexao* connection, bool e) {
  return ExecutarSQL(sql, rtl::Null, a, b, c, d, connection, e);
}

void RefreshSQL(uicore::TnClientDataSet& dataset, const rtl::Variant& values, bool) {
  CurrentDatabase().Refresh(dataset, values);
}

void DestruirSQL(DataSetPtr& dataset) {
  if (!dataset) return;
  if (const Database* db = FindCurrentDatabase(); db != nullptr && db->Logging()) {
    db->Log({{fields::kType, events::kRelease}, {fields::kSql, dataset->CommandText()}});
  }
  dataset.reset();
}

void ExecutarSQLDireto(std::string_view sql) { CurrentDatabase().Execute(sql, rtl::Null, StatementKind::Direct); }

void ExecutarSQLDireto(std::string_view sql, const rtl::Variant& values) {
  CurrentDatabase().Execute(sql, values, StatementKind::Direct);
}

std::vector<std::string> MarkerNames(std::string_view sql) { return RewriteMarkers(sql).Names; }

// ---------------------------------------------------------------------------------------------------------------

TnDMConexao::TnDMConexao(Database& db) : db_(db) {}
TnDMConexao::~TnDMConexao() = default;

void TnDMConexao::StartTransactionRO(int connection) {
  CheckConnection(connection);
  db_.StartTransactionRO();
}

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
  if (group <= 0) return {};
  auto& db = CurrentDatabase();
  const auto result = db.Select(
      "select CODIGOEMPRESAPROC from GRUPOEMPRESA where CODIGOGRUPOPROC = :pCodigoGrupo order by CODIGOEMPRESAPROC",
      rtl::Variant(group), StatementKind::Service, std::numeric_limits<std::size_t>::max(),
      db.Logging() ? Database::Json::array({group, std::string(companies), flag}) : Database::Json());
  const std::string inclusion = rtl::Trim(companies);
  std::string out;
  for (const auto& row : result.Rows) {
    if (row.front().IsNull()) continue;
    if (!inclusion.empty() && !uicore::CheckInInclusion(row.front(), inclusion, 1)) continue;
    if (!out.empty()) out += ';';
    out += row.front().AsString();
  }
  return out;
}

}  // namespace host::datacore

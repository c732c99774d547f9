// Small business services of the tax-control layer: the simplified-regime options of a company, the tax-code
// picker of the parameter screen (headless: it records what it is told) and the per-company warning list.
//
// Simplified regime (TnUtilSSimplesFederal, NH_SIMPLESNACIONAL (CODIGOEMPRESA, DATAOPCAO, DATAEXCLUSAO)):
// ProcurarDataOpcao(date, found): found when an option of the company set starts on or before the final date set
// and is not excluded before `date` (DATAEXCLUSAO NULL, or on or after `date`); dates without their time. It gives
// the start of the latest such option (the zero date when none). A final date not set finds nothing.
// ControleSSIMPLESFederal() returns one shared instance, made on first use and host-owned.
//
// Tax-code picker (TnControleImposto): keeps the field names, the groups and whether it was built, and the list of
// calls; each call is also logged as {"type":"controleImposto","op":...,"value":...} when a database is current.
//
// Warnings (TnAviso): Listar adds one kind-1 entry per warning, "Empresa " + company "0000" + ": " + text, in the
// order added, and logs {"type":"aviso","op":"Listar","exibir":Exibir,"count":n}; the public Boolean Exibir is
// recorded there and changes nothing else.
#include <mutex>

#include "host/Database.h"
#include "host/Events.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace host::ledgercore {

namespace {

using rtl::TDateTime;

constexpr const char* kSqlDataOpcao =
    "select DATAOPCAO from NH_SIMPLESNACIONAL where CODIGOEMPRESA = :pCodigoEmpresa and DATAOPCAO <= :pDataFinal "
    "and (DATAEXCLUSAO is null or DATAEXCLUSAO >= :pData) order by DATAOPCAO desc";

struct SimplesCompartilhado {
  std::mutex mutex;
  std::unique_ptr<TnUtilSSimplesFederal> instancia;
};

// Built on first use, after the object registry, so it goes before the registry at exit.
SimplesCompartilhado& Simples() {
  static SimplesCompartilhado compartilhado;
  return compartilhado;
}

std::string CampoDoControle(printframe::TnFraControle* controle) {
  if (controle == nullptr) return {};
  if (!controle->FieldName().empty()) return controle->FieldName();
  return controle->Item().Name();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
TnUtilSSimplesFederal::TnUtilSSimplesFederal() = default;
TnUtilSSimplesFederal::~TnUtilSSimplesFederal() = default;

void TnUtilSSimplesFederal::SetCodigoEmpresa(int codigo) { codigoEmpresa_ = codigo; }
void TnUtilSSimplesFederal::SetDataFinal(TDateTime data) { dataFinal_ = data; }

TDateTime TnUtilSSimplesFederal::ProcurarDataOpcao(TDateTime data, bool& encontrado) {
  const auto result = CurrentDatabase().Select(
      kSqlDataOpcao, rtl::VarArrayOf({codigoEmpresa_, rtl::DateOf(dataFinal_), rtl::DateOf(data)}),
      StatementKind::Service, 1);
  encontrado = !result.Rows.empty();
  return encontrado ? result.Rows.front().front().AsDateTime() : TDateTime{};
}

TnUtilSSimplesFederal& ControleSSIMPLESFederal() {
  auto& c = Simples();
  const std::lock_guard lock(c.mutex);
  if (!c.instancia) {
    c.instancia = std::make_unique<TnUtilSSimplesFederal>();
    MarkHostOwned(*c.instancia);
  }
  return *c.instancia;
}

// ---------------------------------------------------------------------------------------------------------------
TnControleImposto::TnControleImposto() = default;
TnControleImposto::~TnControleImposto() = default;

void TnControleImposto::Registrar(std::string_view op, std::string_view valor) {
  chamadas_.push_back(std::string(op) + "(" + std::string(valor) + ")");
  if (auto* db = FindCurrentDatabase())
    db->Log({{fields::kType, events::kControleImposto}, {fields::kOp, op}, {fields::kValue, valor}});
}

void TnControleImposto::SetCodigoImposto(std::string_view campo) {
  campoCodigoImposto_ = std::string(campo);
  Registrar("SetCodigoImposto", campo);
}

void TnControleImposto::SetCodigoImposto(printframe::TnFraControle* controle) {
  SetCodigoImposto(CampoDoControle(controle));
}

void TnControleImposto::SetVariacaoImposto(std::string_view campo) {
  campoVariacaoImposto_ = std::string(campo);
  Registrar("SetVariacaoImposto", campo);
}

void TnControleImposto::SetVariacaoImposto(printframe::TnFraControle* controle) {
  SetVariacaoImposto(CampoDoControle(controle));
}

void TnControleImposto::LimparImpostoGrupo() {
  grupos_.clear();
  Registrar("LimparImpostoGrupo", "");
}

void TnControleImposto::CriarControleImposto() {
  criado_ = true;
  Registrar("CriarControleImposto", "");
}

void TnControleImposto::AddImpostoGrupo(std::string_view grupo) {
  grupos_.emplace_back(grupo);
  Registrar("AddImpostoGrupo", grupo);
}

// ---------------------------------------------------------------------------------------------------------------
TnAviso::TnAviso() = default;
TnAviso::~TnAviso() = default;

void TnAviso::AddAviso(std::string_view texto, int codigoEmpresa) {
  itens_.push_back({std::string(texto), codigoEmpresa});
}

void TnAviso::Listar(printframe::TnFraListaMensagem& lista) {
  for (const auto& item : itens_) {
    lista.Add(1, "Empresa " + rtl::FormatFloat("0000", item.CodigoEmpresa) + ": " + item.Texto);
  }
  if (auto* db = FindCurrentDatabase()) {
    db->Log({{fields::kType, events::kAviso},
             {fields::kOp, "Listar"},
             {fields::kExibir, Exibir},
             {fields::kCount, Count()}});
  }
}

}  // namespace host::ledgercore

// The posting process of the stand-in and the two host-owned modules it fills. The rule it follows (which postings
// a run selects, in what order, and what it records) is stated with the classes in LedgerCoreLib.h.
#include "ledgercore/Contabilizacao.h"

#include <optional>

#include "data/InjectedFailure.h"
#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Events.h"
#include "host/HostAccess.h"
#include "host/LedgerCoreLib.h"
#include "host/Session.h"

namespace host::ledgercore {

namespace {

using rtl::Variant;
using rtl::VariantArray;
using uicore::TFieldDef;
using uicore::TFieldType;

// The names under which RegisterPostingModules registers the three modules and under which
// Preparado fetches them. kProcesso also names the logged event and becomes the process's
// NomeAcao.
constexpr const char* kProcesso = "TnCtrDPContabilizacao";
constexpr const char* kLctoCtb = "TnCtrDMLctoCtrCtb";
constexpr const char* kLctoGer = "TnCtrDMLctoCtrGer";

// The postings of one company and establishment in a period, by option; markers in this order (the managerial
// statement repeats them through the join).
constexpr const char* kFiltroLcto =
    "C.CODIGOEMPRESA = :pCodigoEmpresa and C.CODIGOESTAB = :pCodigoEstab "
    "and C.DATALCTOCTB >= :pDataInicial and C.DATALCTOCTB < date(:pDataFinal, '+1 day') "
    "and (C.ORIGEM = 0 or (C.ORIGEM = 1 and :pCreditoFederal = 1) or (C.ORIGEM = 2 and :pCreditoEstadual = 1) "
    "or (C.ORIGEM = 3 and :pCreditoMunicipal = 1) or (C.ORIGEM = 4 and :pCreditoFolha = 1))";

// The filter's upper bound adds one day to pDataFinal and compares with <, so a posting at any
// time of the final day is included. Origin 0 is always selected; origins 1 to 4 are each selected
// only when their option is 1.
const std::string kSqlLctoCtb = std::string(
                                    "select C.CODIGOEMPRESA, C.CODIGOESTAB, C.CHAVEORIGEM, C.SEQ, C.DATALCTOCTB, "
                                    "C.CONTACTBDEB, C.CONTACTBCRED, C.VALORLCTOCTB, C.CODIGOHISTCTB, C.COMPLHIST, "
                                    "C.INFORMAR from NH_LCTOCTB_SIM C where ") +
                                kFiltroLcto + " order by C.ORIGEM, C.CHAVEORIGEM, C.SEQ";

// The join applies the posting filter to each managerial row through its posting. Ordering by the
// posting's ORIGEM keeps the managerial rows in the same sequence as the postings, with SEQGER
// last.
const std::string kSqlLctoGer =
    std::string(
        "select G.CODIGOEMPRESA, G.CHAVEORIGEM, G.SEQ, G.SEQGER, G.CODIGOCENTROCUSTO, G.NATURLCTOCTB, G.VALORLCTOGER "
        "from NH_LCTOGER_SIM G join NH_LCTOCTB_SIM C on C.CODIGOEMPRESA = G.CODIGOEMPRESA "
        "and C.CHAVEORIGEM = G.CHAVEORIGEM and C.SEQ = G.SEQ where ") +
    kFiltroLcto + " order by C.ORIGEM, G.CHAVEORIGEM, G.SEQ, G.SEQGER";

// The eleven fields match the select list of kSqlLctoCtb one for one and in the same order, so the
// two must be kept in step. String fields carry their widths; the others carry 0.
const std::vector<TFieldDef>& CamposLctoCtb() {
  static const std::vector<TFieldDef> campos = {
      {"CODIGOEMPRESA", TFieldType::ftInteger, 0}, {"CODIGOESTAB", TFieldType::ftInteger, 0},
      {"CHAVEORIGEM", TFieldType::ftString, 17},   {"SEQ", TFieldType::ftInteger, 0},
      {"DATALCTOCTB", TFieldType::ftDate, 0},      {"CONTACTBDEB", TFieldType::ftString, 20},
      {"CONTACTBCRED", TFieldType::ftString, 20},  {"VALORLCTOCTB", TFieldType::ftFloat, 0},
      {"CODIGOHISTCTB", TFieldType::ftInteger, 0}, {"COMPLHIST", TFieldType::ftString, 255},
      {"INFORMAR", TFieldType::ftInteger, 0}};
  return campos;
}

// The seven fields match the select list of kSqlLctoGer one for one and in the same order.
const std::vector<TFieldDef>& CamposLctoGer() {
  static const std::vector<TFieldDef> campos = {{"CODIGOEMPRESA", TFieldType::ftInteger, 0},
                                                {"CHAVEORIGEM", TFieldType::ftString, 17},
                                                {"SEQ", TFieldType::ftInteger, 0},
                                                {"SEQGER", TFieldType::ftInteger, 0},
                                                {"CODIGOCENTROCUSTO", TFieldType::ftString, 20},
                                                {"NATURLCTOCTB", TFieldType::ftInteger, 0},
                                                {"VALORLCTOGER", TFieldType::ftFloat, 0}};
  return campos;
}

// The field list is set before CreateDataSet, so each module's dataset exists, empty and with its
// fields, from construction on, before any run loads it.
void Abrir(uicore::TnClientDataSet& ds, const std::vector<TFieldDef>& campos) {
  ds.FieldDefs() = campos;
  ds.CreateDataSet();
}

// The values of the connection's last run of the process while its managerial postings are not yet selected.
struct SelecaoGerencialPendente {
  // This state is kept with the connection, so a run on one connection never hands its values to
  // another; it stays empty while no selection is waiting.
  std::optional<VariantArray> valores;
};

// Fetches a module by name through PrepararDM and raises an error naming it when the result cannot
// be had as a T.
template <class T>
T& Preparado(const char* nome) {
  auto* modulo = datacore::As<T>(datacore::PrepararDM(nome, "", false, true, ""));
  if (modulo == nullptr) throw rtl::Exception(std::string("Módulo do host não disponível: ") + nome + ".");
  return *modulo;
}

}  // namespace

TnCtrDMLctoCtrCtb::TnCtrDMLctoCtrCtb() { Abrir(cdsLctoCtb, CamposLctoCtb()); }
TnCtrDMLctoCtrCtb::~TnCtrDMLctoCtrCtb() = default;

TnCtrDMLctoCtrGer::TnCtrDMLctoCtrGer() { Abrir(cdsLctoGer, CamposLctoGer()); }
TnCtrDMLctoCtrGer::~TnCtrDMLctoCtrGer() = default;

void TnCtrDMLctoCtrGer::AoPreparar() {
  Database* db = FindCurrentDatabase();
  // With no current database nothing can be waiting, and the dataset keeps what it holds.
  if (db == nullptr) return;
  auto& pendente = db->Kept<SelecaoGerencialPendente>();
  // Without a pending run, preparing the module again leaves the dataset as it is.
  if (!pendente.valores) return;
  // The same eight values that Executar bound for the postings select the managerial rows, so both
  // datasets cover one selection.
  auto ger = db->Select(kSqlLctoGer, *pendente.valores, StatementKind::Service);
  cdsLctoGer.Load("", CamposLctoGer(), std::move(ger.Rows));
  // The values are cleared after loading, so each run's managerial rows are loaded only once.
  pendente.valores.reset();
}

TnCtrDPContabilizacao::TnCtrDPContabilizacao() { NomeAcao = kProcesso; }
TnCtrDPContabilizacao::~TnCtrDPContabilizacao() = default;

// The order of steps matters. The log and the injected failure come before the pGravarLctoCtb
// check, and the postings go into the ctb module at once. Only the values for the managerial rows
// are left with the connection, for TnCtrDMLctoCtrGer::AoPreparar.
void TnCtrDPContabilizacao::Executar() {
  auto& db = CurrentDatabase();
  auto& params = Params();
  // The parameters are logged as text, and only while the connection logs.
  if (db.Logging()) {
    Json valores = Json::object();
    for (const auto* item : HostAccess::Items(params)) valores[item->Name()] = item->GetAsString();
    db.Log({{fields::kType, events::kProcess}, {fields::kName, kProcesso}, {fields::kParams, std::move(valores)}});
  }

  RaiseInjectedFailure(db, "PostingProcess");
  // After trimming, only "0" passes: " 0 " runs, while "1" or a blank value raises.
  if (rtl::Trim(params.GetValues("pGravarLctoCtb")) != "0") {
    throw rtl::Exception("O processo de contabilização do host não grava lançamentos (pGravarLctoCtb deve ser 0).");
  }

  const auto opcao = [&params](const char* nome) { return Variant(params.Param(nome).GetAsInteger()); };
  // The values are in the order of the markers in kFiltroLcto. The four options are integers, and
  // 1 selects their origin.
  const VariantArray valores = {params.Param("pCodigoEmpresa").GetAsInteger(),
                                params.Param("pCodigoEstab").GetAsInteger(),
                                params.Param("pDataInicial").GetAsDate(),
                                params.Param("pDataFinal").GetAsDate(),
                                opcao("pCreditoFederal"),
                                opcao("pCreditoEstadual"),
                                opcao("pCreditoMunicipal"),
                                opcao("pCreditoFolha")};
  // The select runs as a service statement, and its rows are moved into the dataset of the module
  // prepared under kLctoCtb.
  auto ctb = db.Select(kSqlLctoCtb, valores, StatementKind::Service);
  Preparado<TnCtrDMLctoCtrCtb>(kLctoCtb).cdsLctoCtb.Load("", CamposLctoCtb(), std::move(ctb.Rows));
  // The managerial postings wait for the module to be prepared.
  db.Kept<SelecaoGerencialPendente>().valores = valores;
}

// Each factory makes a fresh instance, and its constructor opens that module's empty dataset.
void RegisterPostingModules() {
  printframe::RegisterModule(kProcesso, [] { return std::make_unique<TnCtrDPContabilizacao>(); });
  printframe::RegisterModule(kLctoCtb, [] { return std::make_unique<TnCtrDMLctoCtrCtb>(); });
  printframe::RegisterModule(kLctoGer, [] { return std::make_unique<TnCtrDMLctoCtrGer>(); });
}

}  // namespace host::ledgercore

/*
 * Prints federal payment vouchers for each selected company and each tax group listed in pImposto.
 * ImprimirInterno builds a TExecucao and splits pImposto on ";" into groups. It then runs Executar
 * under a ScopeExit whose Limpar restores pImposto and frees the run's objects on every way out.
 * Executar opens the companies and loops companies by groups, letting the origin generate rows and
 * printing one layout for each group that produced vouchers. FFezQuebra is shared state:
 * onBeforeExecute clears it, the separator event sets it when it splits the run by company, and
 * AbrirEmpresas then skips the group expansion.
 */
#include "NationalTaxVoucher.h"

#include <set>

#include "Textos.h"
#include "host/DataCoreLib.h"
#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/LayoutGuia.h"
#include "support/Query.h"
#include "support/ScopeExit.h"
#include "support/TransporteMensagens.h"

namespace plugins::NationalTaxVoucher {

namespace rtl = host::rtl;
namespace campos = federal::campos;
namespace uicore = host::uicore;
namespace datacore = host::datacore;
namespace ledgercore = host::ledgercore;
namespace printframe = host::printframe;

namespace {

// The kind of connection; the parameter screen's instance may be made before any database is open (the host's
// version query), and then there is no connection to ask.
int TipoConexao() {
  // Any rtl::Exception gives 0, which is not 1, so the separator hook below is installed.
  try {
    return datacore::PegarTipoCon();
  } catch (const rtl::Exception&) {
    return 0;
  }
}

}  // namespace

// What one print run owns; freed by the clean-up on every way out.
struct TNationalTaxVoucher::TExecucao {
  std::unique_ptr<TnOrigemDebitoFederal> origem;
  std::unique_ptr<support::TLayoutGuia> layout;
  support::TTransporteMensagens mensagens;  // collected across the layout prints
  datacore::DataSetPtr empresas;
  std::vector<std::string> grupos;
  std::string impostoSalvo;  // pImposto as the run found it
};

TNationalTaxVoucher::TNationalTaxVoucher(printframe::TnrwReport& report) : TnrwBaseDll(report) {
  // The separator hook is installed only when the connection kind is not 1.
  if (TipoConexao() != 1) {
    Report().GetParams().OnSQLSeparador.Set(
        this, [this](printframe::TnpqPowerParam& params, const std::string& consultFields, const std::string& tabela,
                     const std::string& filtro, int recNo,
                     std::string& sql) { DoSQLSeparadorEvent(params, consultFields, tabela, filtro, recNo, sql); });
  }
  FControleImposto = std::make_unique<ledgercore::TnControleImposto>();
  // Clearing FFezQuebra before each execution lets the separator event decide afresh whether the
  // run is split by company.
  GetDMPower().OnBeforeExecute.Set(this, [this] { return onBeforeExecute(); });
}

TNationalTaxVoucher::~TNationalTaxVoucher() {
  FControleImposto.reset();
  // The debit-key filter the host run stored is forgotten with the instance.
  datacore::ExcluirIdent(kAcaoExecucao, "pChaveDebitoFed");
  auto& separador = Report().GetParams().OnSQLSeparador;
  // Each handler is cleared only if this instance still owns it, so handlers set by another
  // instance survive.
  if (separador.Owner() == this) separador.Clear();
  auto& antesExecutar = GetDMPower().OnBeforeExecute;
  if (antesExecutar.Owner() == this) antesExecutar.Clear();
}

std::string TNationalTaxVoucher::Versao() { return std::string(kVersao); }

void TNationalTaxVoucher::DoParamEnter(rtl::TObject*, printframe::TnpqParamItem&) {}
void TNationalTaxVoucher::DoParamExit(rtl::TObject*, printframe::TnpqParamItem&) {}

// The tax-code picker offers only federal codes; debits below the limit are listed accumulated by default.
void TNationalTaxVoucher::DepoisConfigurar(printframe::TWinControl* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  auto& params = Report().GetParams();
  FControleImposto->SetCodigoImposto(params.EdFindFieldControl("pCodigoImposto"));
  FControleImposto->SetVariacaoImposto(params.EdFindFieldControl("pVariacaoImposto"));
  FControleImposto->LimparImpostoGrupo();
  FControleImposto->CriarControleImposto();
  FControleImposto->AddImpostoGrupo("1");
  if (auto* control = params.EdFindFieldControl("pImpInferior")) control->SetAsInteger(1);
}

std::string TNationalTaxVoucher::LimpaCodigoEmpresa(const std::string& texto) const {
  // A company interval written with ".." becomes a ";"-separated list; for example, "1..5" becomes
  // "1;5".
  return rtl::StringReplace(texto, "..", ";", rtl::ReplaceFlags::All);
}

void TNationalTaxVoucher::ProgressoConfigurar() {}

bool TNationalTaxVoucher::onBeforeExecute() {
  FFezQuebra = false;
  return true;
}

std::string TNationalTaxVoucher::MontaSqlCodigoEmpresa(printframe::TnpqPowerParam& params) const {
  // A blank or non-numeric group becomes 0.
  const int grupo = rtl::StrToIntDef(rtl::Trim(params.GetValues("pCodigoGrupoProc")), 0);
  return std::string(kSqlCodigoEmpresaGrupo) + uicore::ValorParaSQL(rtl::Variant(grupo));
}

// The statement that lists the companies of the last separator, when it splits the run by pCodigoEmpresa.
void TNationalTaxVoucher::DoSQLSeparadorEvent(printframe::TnpqPowerParam& params, const std::string& consultFields,
                                              const std::string& tabela, const std::string&, int recNoSeparador,
                                              std::string& sqlOriginal) {
  // Only the last separator is handled, and only when it splits by pCodigoEmpresa.
  if (params.GetSeparadoresCount() - 1 != recNoSeparador) return;
  if (!rtl::SameText(params.GetSeparadores(recNoSeparador).ParamName, "pCodigoEmpresa")) return;
  const auto* control = params.EdFindFieldControl("pCodigoEmpresa");
  // When the company field is missing or unchecked, the original statement is kept and FFezQuebra
  // stays unset.
  if (control == nullptr || !control->Checked) return;
  // Setting this makes AbrirEmpresas skip the processing-group lookup for the run.
  FFezQuebra = true;
  const std::string& f = consultFields;
  const std::string empresas = rtl::Trim(params.GetValues("pCodigoEmpresa"));
  // With no processing group and a company filter, the companies are listed straight from the
  // table through that filter.
  if (rtl::Trim(params.GetValues("pCodigoGrupoProc")).empty() && !empresas.empty()) {
    const std::string w = uicore::FilterInterval("CODIGOEMPRESA", empresas, 1, false, 0);
    sqlOriginal =
        "select distinct T_T." + f + " from " + tabela + " T_T " + uicore::TemDados(" where ", w, "") + " order by 1";
    return;
  }
  // A processing group wins: the typed companies are cleared and the companies come from the group
  // query. When both the group and the companies are empty, the query runs with group 0.
  if (!rtl::Trim(params.GetValues("pCodigoGrupoProc")).empty()) params.Param("pCodigoEmpresa").SetText("");
  sqlOriginal = "select distinct T_T." + f + " from  ( " + MontaSqlCodigoEmpresa(params) + ") T_T  order by T_T." + f;
}

// ---------------------------------------------------------------------------------------------------------------
void TNationalTaxVoucher::ImprimirInterno() {
  Report().MsgConfigurar({"Mensagem"}, 0);
  TExecucao execucao;
  execucao.origem = std::make_unique<TnOrigemDebitoFederal>(unidade_);
  execucao.origem->FExibeMensagemDarf = false;
  execucao.origem->FExibeMensagemPis = false;
  auto& params = Report().GetParams();
  unidade_.ModeloGuia = support::ModeloLayout(params.GetValues("pModelo"));
  // A blank or non-numeric observation flag defaults to 1.
  unidade_.ImpObservacoes = rtl::StrToIntDef(params.GetValues("pImpObservacoes"), 1);
  execucao.impostoSalvo = RepParam("pImposto");
  for (const auto& grupo : uicore::StrToStrArray(rtl::Trim(execucao.impostoSalvo), ";")) {
    // Blank items are dropped after trimming; for example, "1.01; ;1.91" gives the groups 1.01 and
    // 1.91.
    if (std::string g = rtl::Trim(grupo); !g.empty()) execucao.grupos.push_back(std::move(g));
  }
  // Declared after execucao, so Limpar runs, even on an exception, while execucao still exists.
  const support::ScopeExit limpar([&] { Limpar(execucao); });
  Executar(execucao);
}

void TNationalTaxVoucher::Executar(TExecucao& x) {
  auto& params = Report().GetParams();
  // No layout for the model: nothing printed, nothing raised.
  x.layout = support::CriarLayout(support::kLayoutsFederal, unidade_.ModeloGuia);
  // The owned origin and the other members of execucao are still freed by Limpar on this return.
  if (!x.layout) return;
  auto& layout = *x.layout;
  layout.CopiarConfiguracao(Report(), true);
  // Model 2 receives these parameters blank; the other models copy them from the screen.
  if (unidade_.ModeloGuia == 2) {
    layout.DefinirParametro("pQtdPaginas", "");
    layout.DefinirParametro("pLinhaDivisoria", "");
  } else {
    layout.CopiarParametro(params, "pQtdPaginas");
    layout.CopiarParametro(params, "pLinhaDivisoria");
  }
  layout.CopiarParametro(params, "pImpValorTotal");
  layout.CopiarParametro(params, "pModelo");

  auto& origem = *x.origem;
  origem.SetReport(&Report());
  origem.SetnpqPowerParam(&params);
  origem.SetDMPowerParam(&GetDMPower());
  // Companies are opened after the origin is wired, and their filter depends on FFezQuebra as left
  // by the separator event.
  AbrirEmpresas(x);

  // A company comes back later in the list when its establishments are not adjacent (order by name or
  // inscription): it is processed once, at its first appearance, so no voucher prints twice.
  std::set<int> processadas;
  // This is reset before the loop, so the first company never matches a value left over from an
  // earlier run.
  unidade_.CodigoEmpresaAnterior = 0;
  auto& empresas = *x.empresas;
  auto& vouchers = origem.VoucherDataSet();
  for (empresas.First(); !empresas.Eof(); empresas.Next()) {
    unidade_.CodigoEmpresaAtual = empresas.Fields(0).AsInteger();
    // Set before the skip check, so a skipped repeat still updates this parameter.
    layout.DefinirParametro("pControleCustoEmpresa", rtl::IntToStr(unidade_.CodigoEmpresaAtual));
    // A company is skipped when it repeats the previous one or has already been processed;
    // set::insert returns false for a code seen before.
    if (unidade_.CodigoEmpresaAtual == unidade_.CodigoEmpresaAnterior ||
        !processadas.insert(unidade_.CodigoEmpresaAtual).second) {
      continue;
    }
    for (const auto& grupo : x.grupos) {
      // pImposto is set to each group in turn for the origin to read; Limpar restores the original
      // value.
      params.Param("pImposto").SetValue(grupo);
      if (grupo == kGrupoSimples) {
        auto& simples = ledgercore::ControleSSIMPLESFederal();
        simples.SetCodigoEmpresa(unidade_.CodigoEmpresaAtual);
        // An unreadable date falls back to a default-constructed TDateTime.
        simples.SetDataFinal(rtl::StrToDateDef(params.GetValues("pDataFinal"), rtl::TDateTime{}));
        bool optante = false;
        simples.ProcurarDataOpcao(rtl::StrToDateDef(params.GetValues("pDataInicial"), rtl::TDateTime{}), optante);
        // When ProcurarDataOpcao reports true, the whole run raises with the message and the
        // portal setting. Limpar still runs.
        if (optante) {
          throw rtl::Exception(
              std::string(kMsgOptanteSimples) + "\r\n" +
              printframe::PegarConfiguracaoRelatorio(Report(), kConfigPortalSimples, kPortalSimplesPadrao) + ".");
        }
      }
      // A group whose generation returns false is skipped without saving messages or printing.
      if (!origem.Gerar()) continue;
      // Messages are saved after each generation because each layout print empties the report's
      // list.
      x.mensagens.Guardar(Report().ListaMensagem());
      // Debits all passed over leave no voucher: no layout is printed for them.
      if (vouchers.IsEmpty()) continue;
      // The inscription delivered to the layout comes from the inscription field when TipoInscr is
      // "3", and from box 3 otherwise.
      const bool cei = vouchers.FieldByName(campos::kTipoInscr).AsString() == "3";
      layout.DefinirParametro("Action", kAcaoGuia);
      layout.DefinirParametro("InscrFederal",
                              vouchers.FieldByName(cei ? campos::kInscrFederal : campos::kValor3).AsString());
      layout.DefinirParametro("CodigoUsuario", rtl::IntToStr(datacore::nDMConexao().CodigoUsuario()));
      layout.DefinirParametro("CodigoImposto", vouchers.FieldByName(campos::kValor4).AsString());
      layout.DefinirParametro("CodigoImpostoApiBaixaAuto", vouchers.FieldByName(campos::kValor4).AsString());
      layout.DefinirParametro("CodigoGrupoImposto", grupo);
      layout.DefinirParametro("Assunto", "Guia " + ledgercore::TnGrupoImposto::GetNomeByCodigo(grupo));
      layout.EntregarReferencia("pReferClientDataSet", origem);
      RepInterno(layout.Layout());
      // The vouchers are emptied after each print, so the next group or company starts with no
      // rows.
      host::servicecore::EmptyDataSetCDS(vouchers);
    }
    unidade_.CodigoEmpresaAnterior = unidade_.CodigoEmpresaAtual;
  }
  // The layout print empties the report's message list: the collected warnings come back at the end.
  x.mensagens.Restaurar(Report().ListaMensagem());
  // The DCTFWeb notices and the debits without balance are added after the restored messages, once
  // per run.
  ConfiguraAvisoDarf(origem);
}

// Companies of the processing group, else those of pCodigoEmpresa, else every company.
void TNationalTaxVoucher::AbrirEmpresas(TExecucao& x) {
  auto& params = Report().GetParams();
  std::string conjunto;
  // The processing-group companies are used only when the separator event has not already split
  // the run by company.
  if (!FFezQuebra) {
    conjunto =
        datacore::EmpresasGrupoCalculo(rtl::StrToIntDef(rtl::Trim(params.GetValues("pCodigoGrupoProc")), 0), "", true);
  }
  std::string filtro;
  if (!conjunto.empty()) {
    filtro = uicore::FilterInterval("CODIGOEMPRESA", conjunto, 1, false, 0);
  } else if (const std::string empresas = rtl::Trim(params.GetValues("pCodigoEmpresa")); !empresas.empty()) {
    filtro = uicore::FilterInterval("CODIGOEMPRESA", empresas, 1, false, 0);
  }
  const std::string sql = std::string(kSqlEmpresas) + (filtro.empty() ? std::string() : " where " + filtro);
  x.empresas = support::Open(sql, rtl::Null, support::sqloptions::kList);
  const int ordem = rtl::StrToIntDef(params.GetValues("pOrdem"), 1);
  // Orders 1 and 2 sort by company code, 3 and 4 by establishment name, and any other number by
  // inscription. A non-numeric order counts as 1.
  x.empresas->SetIndexFieldNames(ordem == 1 || ordem == 2   ? "CodigoEmpresa"
                                 : ordem == 3 || ordem == 4 ? "NomeEstab"
                                                            : "InscrFederal");
}

void TNationalTaxVoucher::ConfiguraAvisoDarf(const TnOrigemDebitoFederal& origem) {
  // Both flags start false in ImprimirInterno, so a notice appears only when the origin sets its
  // flag during the run.
  if (origem.FExibeMensagemDarf) {
    Report().ListaMensagem().SetVisible(true);
    Report().MsgMensagem(0, kMsgDCTFWebDarf);
  }
  if (origem.FExibeMensagemPis) {
    Report().ListaMensagem().SetVisible(true);
    Report().MsgMensagem(0, kMsgDCTFWebPis);
  }
  // Each debit without balance adds its own message line.
  for (const auto& debito : origem.DebitosSemSaldo()) Report().MsgMensagem(0, debito);
}

void TNationalTaxVoucher::Limpar(TExecucao& x) {
  // pImposto is restored first, undoing the per-group values set by Executar.
  Report().GetParams().Param("pImposto").SetValue(x.impostoSalvo);
  x.origem.reset();
  x.layout.reset();
  x.mensagens.Limpar();
  datacore::DestruirSQL(x.empresas);
  ledgercore::DestroyControleMultaJuro();
  // FFezQuebra stays set until the next onBeforeExecute, so a run that does not go through that
  // hook skips the group expansion in AbrirEmpresas.
  FFezQuebra = true;
}

}  // namespace plugins::NationalTaxVoucher

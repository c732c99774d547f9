/*
 * Prints a single federal tax payment voucher from the amounts typed on the parameter screen.
 * ImprimirInterno first refuses codes that DCTFWeb collects from the cut-over on. It then fills
 * unidade_ with the model, the tax group and the simple-national flag, and only after that reads
 * the amounts, because the gross revenue box is read only for the simple-national group. Imprimir
 * appends one row to the origin's voucher data set and lets TnOrigemDebitoFederal set the title
 * and captions from unidade_. It then gives the layout its delivery parameters, prints it and
 * empties the data set. DepoisConfigurar only shapes the desktop parameter screen.
 */
#include "KeyedNationalVoucher.h"

#include <memory>
#include <optional>
#include <string_view>

#include "FederalCore/TextosFederais.h"
#include "host/DataCoreLib.h"
#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/LayoutGuia.h"
#include "support/Texts.h"
#include "support/ValorInformado.h"

namespace plugins::KeyedNationalVoucher {

namespace rtl = host::rtl;
namespace federal = plugins::federal;
namespace campos = plugins::federal::campos;
namespace entrega = plugins::federal::entrega;
namespace printframe = host::printframe;

namespace {

constexpr std::string_view kVersao = "[versao: 1.1.32.2]";
constexpr std::string_view kAcaoGuia = "LevyRunKeyed";
constexpr std::string_view kBaseCalculoMes = "Base Cálculo do Mês: ";

// Whether the list "|a|b|" holds the code.
bool Contem(std::string_view lista, std::string_view codigo) {
  // Both delimiters are added, so only whole items match: the code "56" does not match an item
  // "561". A code with leading or trailing spaces never matches, so callers trim it first.
  std::string item = "|";
  item.append(codigo).append("|");
  return lista.find(item) != std::string_view::npos;
}

}  // namespace

// The typed amounts as read: nothing for an empty box.
struct TKeyedNationalVoucher::TValores {
  std::optional<double> principal;
  std::optional<double> multa;
  std::optional<double> jurosEncargos;
  std::optional<double> receitaBruta;
  std::optional<double> baseCalculo;
};

TKeyedNationalVoucher::TKeyedNationalVoucher(TnrwReport& report) : TnrwBaseDll(report) {}
TKeyedNationalVoucher::~TKeyedNationalVoucher() = default;

std::string TKeyedNationalVoucher::Versao() { return std::string(kVersao); }

void TKeyedNationalVoucher::ValidarCompetenciaDCTFWeb() {
  const std::string codigo = rtl::Trim(RepParam("pCodigoReceita"));
  // Codes outside the list return before the period is parsed, so an unreadable period fails only
  // for listed codes; the tests expect EConvertError in that case.
  if (!Contem(federal::kCodigosDCTFWeb, codigo)) return;
  // A period on or after the encoded cut-over date raises the DCTFWeb message, and an earlier
  // period passes.
  if (rtl::StrToDate(RepParam("pPeriodoApuracao")) >= rtl::EncodeDate(2023, 5, 1)) {
    throw rtl::Exception(std::string(federal::kMsgDCTFWebDarf));
  }
}

TKeyedNationalVoucher::TValores TKeyedNationalVoucher::LerValores() {
  // An empty box stays empty on the voucher.
  auto ler = [this](std::string_view parametro) -> std::optional<double> {
    const std::string texto = RepParam(parametro);
    // A box holding only spaces counts as empty and is never handed to the parser.
    if (rtl::Trim(texto).empty()) return std::nullopt;
    // A value that does not parse raises with the parameter's name, so the first bad box in
    // reading order stops the run before anything is printed.
    return support::LerValorInformado(parametro, texto);
  };
  TValores valores;
  valores.principal = ler("pValorPrincipal");
  valores.multa = ler("pValorMulta");
  valores.jurosEncargos = ler("pValorJurosEncargos");
  // The gross revenue is read only for the simple-national group, so a bad value there is ignored
  // for other groups. This needs unidade_.EhSimples to be set already.
  if (unidade_.EhSimples) valores.receitaBruta = ler("pValorReceita");
  valores.baseCalculo = ler("pBaseCalculo");
  return valores;
}

void TKeyedNationalVoucher::ImprimirInterno() {
  // The check runs before any set-up, so a refused code leaves no layout and no change to the
  // parameters.
  ValidarCompetenciaDCTFWeb();
  Report().MsgConfigurar({"Mensagem"}, 0);
  auto& params = Report().GetParams();
  // A blank or non-numeric model falls back to 1, as TVariaveisUnidade notes.
  unidade_.ModeloGuia = support::ModeloLayout(params.GetValues("pModelo"));
  const auto* controleImposto = params.EdFindFieldControl("pImposto");
  // The screen control's current text is preferred; the stored parameter value is used when the
  // screen has no such control.
  unidade_.CodigoGrupo = controleImposto != nullptr ? controleImposto->GetAsString() : RepParam("pImposto");
  unidade_.EhSimples = unidade_.CodigoGrupo == federal::kGrupoSimples;
  Imprimir(LerValores());
}

void TKeyedNationalVoucher::Imprimir(const TValores& valores) {
  auto& params = Report().GetParams();
  auto valor = [](const std::optional<double>& v) { return v ? support::FormatarValor(*v) : std::string(); };
  double total = 0;
  // The total is summed only when pImpValorTotal parses to 1. With "0" or "x" it stays 0 and
  // prints as 0,00. For example, 1.000,00 + 3,30 + 1,00 gives 1.004,30, and an empty box counts as
  // 0.
  if (rtl::StrToIntDef(RepParam("pImpValorTotal"), 0) == 1) {
    total = valores.principal.value_or(0) + valores.multa.value_or(0) + valores.jurosEncargos.value_or(0);
  }
  const std::string observacao = unidade_.EhSimples
                                     ? std::string(federal::kDomicilioTributario) + RepParam("pNomeMunic")
                                     : std::string(federal::kObservacaoDARF);

  // The origin holds a reference to unidade_, so Gerar sees the values set above. The unique_ptr
  // frees it on the early return below.
  auto origem = std::make_unique<TnOrigemDebitoFederal>(unidade_);
  // No layout for the model: nothing printed, nothing raised.
  const auto guia = support::CriarLayout(support::kLayoutsFederal, unidade_.ModeloGuia);
  if (!guia) return;
  auto& layout = *guia;
  layout.CopiarConfiguracao(Report(), true);
  // Model 2 gets none of these three parameters; the other models copy the page count and the
  // divider line and receive the complementary title, which is empty for the simple-national
  // group.
  if (unidade_.ModeloGuia != 2) {
    layout.CopiarParametro(params, "pQtdPaginas");
    layout.CopiarParametro(params, "pLinhaDivisoria");
    layout.DefinirParametro("pTituloTextoCompl", unidade_.EhSimples ? "" : federal::kTituloTextoCompl);
  }
  layout.DefinirParametro("pModelo", RepParam("pModelo"));
  layout.DefinirParametro("pImpValorTotal", RepParam("pImpValorTotal"));

  origem->SetReport(&Report());
  origem->SetnpqPowerParam(&params);
  // pImposto is overwritten with the resolved group and keeps that value after the run.
  params.Param("pImposto").SetValue(unidade_.CodigoGrupo);
  // value_or(0) > 0 guarantees a value before the dereference; an empty, zero or negative base
  // leaves the text empty.
  const std::string baseCalculo = valores.baseCalculo.value_or(0) > 0
                                      ? std::string(kBaseCalculoMes) + support::FormatarValor(*valores.baseCalculo)
                                      : std::string();
  origem->SetTextoCompl1(RepParam("pTexto1"));
  origem->SetTextoCompl2(RepParam("pTexto2"));

  auto& voucher = origem->VoucherDataSet();
  auto set = [&voucher](std::string_view campo, std::string_view texto) {
    voucher.FieldByName(campo).SetAsString(texto);
  };
  // For the simple-national group the rate typed in pPercentual fills both the box 6 field and the
  // due-date field.
  const std::string vencimento = unidade_.EhSimples ? RepParam("pPercentual") : RepParam("pDataVencimento");
  // Exactly one row is built between Append and Post.
  voucher.Append();
  set(campos::kValor1Nome, RepParam("pNomeEmpresa"));
  set(campos::kValor1Telefone, RepParam("pFoneCompleto"));
  set(campos::kValor2, RepParam("pPeriodoApuracao"));
  set(campos::kValor3, RepParam("pInscrFederal"));
  set(campos::kValor4, RepParam("pCodigoReceita"));
  set(campos::kCodigoImposto, RepParam("pCodigoReceita"));
  set(campos::kValor5, unidade_.EhSimples ? valor(valores.receitaBruta) : RepParam("pNumeroReferencia"));
  set(campos::kValor6, vencimento);
  set(campos::kDataVencimento, vencimento);
  set(campos::kValor7, valor(valores.principal));
  set(campos::kValor8, valor(valores.multa));
  set(campos::kValor9, valor(valores.jurosEncargos));
  set(campos::kValor10, support::FormatarValor(total));
  set(campos::kObservacao, observacao);
  set(campos::kTextoCompl0, baseCalculo);
  set(campos::kTextoCompl1, "");
  set(campos::kTextoCompl2, "");
  voucher.Post();
  // Gerar runs after the row is posted and sets the title and captions that the layout prints.
  origem->Gerar();

  layout.EntregarReferencia(entrega::kReferencia, *origem);
  layout.DefinirParametro(entrega::kAction, kAcaoGuia);
  // The registration and the revenue code are read back from the posted row, so the delivery
  // parameters match what is printed.
  layout.DefinirParametro(entrega::kInscrFederal, voucher.FieldByName(campos::kValor3).AsString());
  layout.DefinirParametro(entrega::kCodigoUsuario, rtl::IntToStr(host::datacore::nDMConexao().CodigoUsuario()));
  layout.DefinirParametro(entrega::kCodigoImposto, voucher.FieldByName(campos::kValor4).AsString());
  layout.DefinirParametro(entrega::kCodigoImpostoApiBaixaAuto, voucher.FieldByName(campos::kValor4).AsString());
  layout.DefinirParametro(entrega::kCodigoGrupoImposto, unidade_.CodigoGrupo);
  layout.DefinirParametro(
      entrega::kAssunto,
      std::string(entrega::kPrefixoAssunto) + host::ledgercore::TnGrupoImposto::GetNomeByCodigo(unidade_.CodigoGrupo));
  // Everything the layout needs must be set before this print. Afterwards the data set is emptied,
  // so a later run starts with no rows.
  RepInterno(layout.Layout());
  host::servicecore::EmptyDataSetCDS(voucher);
}

// The parameter screen of the desktop form: the fields grouped under three captions, the payer's saved defaults and
// the reference number limited to 18 characters.
void TKeyedNationalVoucher::DepoisConfigurar(TWinControl* parent) {
  // The base set-up always runs; web mode and parents on no visual form stop only the additions
  // below.
  TnrwBaseDll::DepoisConfigurar(parent);
  if (host::uicore::EhWeb()) return;
  auto* form = dynamic_cast<printframe::TnFrmVisual*>(printframe::GetParentForm(parent));
  // A parent that is not on a TnFrmVisual, or a null parent, gets nothing more.
  if (form == nullptr) return;
  auto& params = Report().GetParams();
  for (const auto& [campo, titulo] : {std::pair<std::string_view, std::string_view>{"pModelo", "Configurações"},
                                      {"pNomeEmpresa", "Informações da Empresa"},
                                      {"pCodigoReceita", "Informações do DARF"}}) {
    // A caption is skipped when its field has no control on the screen.
    if (const auto* controle = params.EdFindFieldControl(campo)) {
      printframe::TnFraGrupoSeparador::Create(*form, controle->FieldName(), std::string(titulo), "", false).Refresh();
    }
  }
  for (const std::string_view campo : {"pNomeEmpresa", "pInscrFederal", "pNomeMunic", "pFoneCompleto"}) {
    if (auto* controle = params.EdFindFieldControl(campo)) {
      // Each default is read under the field name plus "_Pad", for example "pNomeEmpresa_Pad".
      controle->Item().SetAsString(printframe::nDMDBXDataModel().LerPadrao(std::string(campo) + "_Pad"));
    }
  }
  if (auto* referencia = params.EdFindFieldControl("pNumeroReferencia")) {
    referencia->DisplayWidth = 18;
    referencia->MaxLength = 18;
  }
}

}  // namespace plugins::KeyedNationalVoucher

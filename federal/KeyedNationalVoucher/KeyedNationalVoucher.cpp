#include "KeyedNationalVoucher.h"

#include <memory>
#include <optional>
#include <string_view>

#include "FederalCore/TextosFederais.h"
#include "NationalTaxVoucher/LayoutGuia.h"
#include "host/DataCoreLib.h"
#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/Texts.h"

namespace plugins::KeyedNationalVoucher {

namespace rtl = host::rtl;
namespace federal = plugins::federal;
namespace campos = plugins::federal::campos;
namespace entrega = plugins::federal::entrega;
namespace printframe = host::printframe;
using plugins::NationalTaxVoucher::ModeloLayout;
using plugins::NationalTaxVoucher::TLayoutGuia;

namespace {

constexpr std::string_view kVersao = "[versao: 1.1.32.2]";
constexpr std::string_view kAcaoGuia = "LevyRunKeyed";
constexpr std::string_view kBaseCalculoMes = "Base Cálculo do Mês: ";
constexpr std::string_view kFormaValor = "Informe o valor no formato 1.234,56.";

// A typed amount: its parameter and how the message names it.
struct CampoValor {
  std::string_view parametro;
  std::string_view nome;
};
constexpr CampoValor kPrincipal{"pValorPrincipal", "Valor do principal"};
constexpr CampoValor kMulta{"pValorMulta", "Valor da multa"};
constexpr CampoValor kJurosEncargos{"pValorJurosEncargos", "Valor dos juros e/ou encargos"};
constexpr CampoValor kReceitaBruta{"pValorReceita", "Valor da receita bruta acumulada"};
constexpr CampoValor kBaseCalculo{"pBaseCalculo", "Base de cálculo"};

bool Digitos(std::string_view texto) {
  return !texto.empty() && texto.find_first_not_of("0123456789") == std::string_view::npos;
}

// "1.234,56", "1234,56", "1234" or "-10,5": digits, thousands points only between groups of three digits, a decimal
// comma followed by digits.
bool FormaBrasileira(std::string_view texto) {
  if (!texto.empty() && texto.front() == '-') texto.remove_prefix(1);
  std::string_view inteira = texto;
  if (const auto virgula = texto.find(','); virgula != std::string_view::npos) {
    if (!Digitos(texto.substr(virgula + 1))) return false;
    inteira = texto.substr(0, virgula);
  }
  auto ponto = inteira.find('.');
  if (ponto == std::string_view::npos) return Digitos(inteira);
  if (ponto > 3 || !Digitos(inteira.substr(0, ponto))) return false;
  while (ponto != std::string_view::npos) {
    const auto proximo = inteira.find('.', ponto + 1);
    const auto grupo =
        inteira.substr(ponto + 1, proximo == std::string_view::npos ? inteira.npos : proximo - ponto - 1);
    if (grupo.size() != 3 || !Digitos(grupo)) return false;
    ponto = proximo;
  }
  return true;
}

// Whether the list "|a|b|" holds the code.
bool Contem(std::string_view lista, std::string_view codigo) {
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
  if (!Contem(federal::kCodigosDCTFWeb, codigo)) return;
  if (rtl::StrToDate(RepParam("pPeriodoApuracao")) >= rtl::EncodeDate(2023, 5, 1)) {
    throw rtl::Exception(std::string(federal::kMsgDCTFWebDarf));
  }
}

TKeyedNationalVoucher::TValores TKeyedNationalVoucher::LerValores() {
  auto ler = [this](const CampoValor& campo) -> std::optional<double> {
    const std::string texto = rtl::Trim(RepParam(campo.parametro));
    if (texto.empty()) return std::nullopt;
    if (!FormaBrasileira(texto)) {
      throw rtl::EConvertError(std::string(campo.nome) + " inválido: \"" + texto + "\". " + std::string(kFormaValor));
    }
    return rtl::StrToFloat(rtl::StringReplace(texto, ".", "", rtl::ReplaceFlags::All));
  };
  TValores valores;
  valores.principal = ler(kPrincipal);
  valores.multa = ler(kMulta);
  valores.jurosEncargos = ler(kJurosEncargos);
  if (unidade_.EhSimples) valores.receitaBruta = ler(kReceitaBruta);
  valores.baseCalculo = ler(kBaseCalculo);
  return valores;
}

void TKeyedNationalVoucher::ImprimirInterno() {
  ValidarCompetenciaDCTFWeb();
  Report().MsgConfigurar({"Mensagem"}, 0);
  auto& params = Report().GetParams();
  unidade_.ModeloGuia = ModeloLayout(params.GetValues("pModelo"));
  const auto* controleImposto = params.EdFindFieldControl("pImposto");
  unidade_.CodigoGrupo = controleImposto != nullptr ? controleImposto->GetAsString() : RepParam("pImposto");
  unidade_.EhSimples = unidade_.CodigoGrupo == federal::kGrupoSimples;
  Imprimir(LerValores());
}

void TKeyedNationalVoucher::Imprimir(const TValores& valores) {
  auto& params = Report().GetParams();
  auto valor = [](const std::optional<double>& v) { return v ? support::FormatarValor(*v) : std::string(); };
  double total = 0;
  if (rtl::StrToIntDef(RepParam("pImpValorTotal"), 0) == 1) {
    total = valores.principal.value_or(0) + valores.multa.value_or(0) + valores.jurosEncargos.value_or(0);
  }
  const std::string observacao = unidade_.EhSimples
                                     ? std::string(federal::kDomicilioTributario) + RepParam("pNomeMunic")
                                     : std::string(federal::kObservacaoDARF);

  auto origem = std::make_unique<TnOrigemDebitoFederal>(unidade_);
  std::string_view nomeLayout;
  switch (unidade_.ModeloGuia) {
    case 1:
      nomeLayout = federal::kLayoutDesenhado;
      break;
    case 2:
      nomeLayout = federal::kLayoutPreImpresso;
      break;
    case 3:
      nomeLayout = federal::kLayoutFormularioContinuo;
      break;
    default:
      return;  // no layout for this model: nothing printed, nothing raised
  }
  TLayoutGuia layout(nomeLayout);
  if (!layout.Valido()) return;
  layout.CopiarConfiguracao(Report(), true);
  if (unidade_.ModeloGuia != 2) {
    layout.CopiarParametro(params, "pQtdPaginas");
    layout.CopiarParametro(params, "pLinhaDivisoria");
    layout.DefinirParametro("pTituloTextoCompl", unidade_.EhSimples ? "" : federal::kTituloTextoCompl);
  }
  layout.DefinirParametro("pModelo", RepParam("pModelo"));
  layout.DefinirParametro("pImpValorTotal", RepParam("pImpValorTotal"));

  origem->SetReport(&Report());
  origem->SetnpqPowerParam(&params);
  params.Param("pImposto").SetValue(unidade_.CodigoGrupo);
  const std::string baseCalculo = valores.baseCalculo.value_or(0) > 0
                                      ? std::string(kBaseCalculoMes) + support::FormatarValor(*valores.baseCalculo)
                                      : std::string();
  origem->SetTextoCompl1(RepParam("pTexto1"));
  origem->SetTextoCompl2(RepParam("pTexto2"));

  auto& voucher = origem->VoucherDataSet();
  auto set = [&voucher](std::string_view campo, std::string_view texto) {
    voucher.FieldByName(campo).SetAsString(texto);
  };
  const std::string vencimento = unidade_.EhSimples ? RepParam("pPercentual") : RepParam("pDataVencimento");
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
  origem->Gerar();

  layout.EntregarReferencia(entrega::kReferencia, *origem);
  layout.DefinirParametro(entrega::kAction, kAcaoGuia);
  layout.DefinirParametro(entrega::kInscrFederal, voucher.FieldByName(campos::kValor3).AsString());
  layout.DefinirParametro(entrega::kCodigoUsuario, rtl::IntToStr(host::datacore::nDMConexao().CodigoUsuario()));
  layout.DefinirParametro(entrega::kCodigoImposto, voucher.FieldByName(campos::kValor4).AsString());
  layout.DefinirParametro(entrega::kCodigoImpostoApiBaixaAuto, voucher.FieldByName(campos::kValor4).AsString());
  layout.DefinirParametro(entrega::kCodigoGrupoImposto, unidade_.CodigoGrupo);
  layout.DefinirParametro(
      entrega::kAssunto,
      std::string(entrega::kPrefixoAssunto) + host::ledgercore::TnGrupoImposto::GetNomeByCodigo(unidade_.CodigoGrupo));
  RepInterno(layout.Layout());
  host::servicecore::EmptyDataSetCDS(voucher);
}

// The parameter screen of the desktop form: the fields grouped under three captions, the payer's saved defaults and
// the reference number limited to 18 characters.
void TKeyedNationalVoucher::DepoisConfigurar(TWinControl* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  if (host::uicore::EhWeb()) return;
  auto* form = dynamic_cast<printframe::TnFrmVisual*>(printframe::GetParentForm(parent));
  if (form == nullptr) return;
  auto& params = Report().GetParams();
  for (const auto& [campo, titulo] : {std::pair<std::string_view, std::string_view>{"pModelo", "Configurações"},
                                      {"pNomeEmpresa", "Informações da Empresa"},
                                      {"pCodigoReceita", "Informações do DARF"}}) {
    if (const auto* controle = params.EdFindFieldControl(campo)) {
      printframe::TnFraGrupoSeparador::Create(*form, controle->FieldName(), std::string(titulo), "", false).Refresh();
    }
  }
  for (const std::string_view campo : {"pNomeEmpresa", "pInscrFederal", "pNomeMunic", "pFoneCompleto"}) {
    if (auto* controle = params.EdFindFieldControl(campo)) {
      controle->Item().SetAsString(printframe::nDMDBXDataModel().LerPadrao(std::string(campo) + "_Pad"));
    }
  }
  if (auto* referencia = params.EdFindFieldControl("pNumeroReferencia")) {
    referencia->DisplayWidth = 18;
    referencia->MaxLength = 18;
  }
}

}  // namespace plugins::KeyedNationalVoucher

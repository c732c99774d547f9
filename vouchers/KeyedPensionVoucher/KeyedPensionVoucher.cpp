#include "KeyedPensionVoucher.h"

#include <array>
#include <string_view>

#include "OrigemGPSDigitada.h"
#include "VoucherCore/SeletorImposto.h"
#include "support/LayoutGuia.h"
#include "support/ValorInformado.h"

namespace plugins::KeyedPensionVoucher {

namespace rtl = host::rtl;
namespace printframe = host::printframe;
namespace ledgercore = host::ledgercore;
namespace vc = vouchers::core;

namespace {

constexpr std::string_view kVersao = "[versao: 1.1.21.0]";
constexpr std::string_view kCampoMultaJuros = "pValorMultaJuros";
constexpr std::string_view kTipoCalculo = "GPS";

// The four saved defaults the address joins, two blanks apart.
constexpr std::array<std::string_view, 4> kPadroesEndereco = {"pLOGRADESTAB_Pad", "pENDERECOESTAB_Pad",
                                                              "pNUMENDERESTAB_Pad", "pCOMPLENDERESTAB_Pad"};
constexpr std::string_view kSeparadorEndereco = "  ";

// A variable of the host data model as a whole number; 0 when it is none.
int VariavelExterna(std::string_view nome) {
  const rtl::Variant valor = printframe::nDMDBXDataModel().ExternalVar(nome);
  return valor.IsNull() ? 0 : rtl::StrToIntDef(rtl::Trim(valor.AsString()), 0);
}

}  // namespace

TKeyedPensionVoucher::TKeyedPensionVoucher(printframe::TnrwReport& report)
    : TnrwBaseDll(report), FControleImposto(std::make_unique<ledgercore::TnControleImposto>()) {}

TKeyedPensionVoucher::~TKeyedPensionVoucher() { FControleImposto.reset(); }

std::string TKeyedPensionVoucher::Versao() { return std::string(kVersao); }

void TKeyedPensionVoucher::ImprimirInterno() {
  TnOrigemGPSDigitada origem;
  const int modelo = support::ModeloLayout(RepParam("pModelo"));
  auto& params = Report().GetParams();
  origem.SetnpqPowerParam(&params);
  origem.SetReport(&Report());
  if (!origem.Gerar()) return;
  // No layout for the model: nothing printed, nothing raised.
  const auto layout = support::CriarLayout(support::kLayoutsPension, modelo);
  if (!layout) return;
  layout->CopiarConfiguracao(Report(), false);
  layout->CopiarParametro(params, "pQtdPagina", "pQuantCopia");
  layout->CopiarParametro(params, "pImpValorTotal");
  // "dd/mm/yyyy" gives "mm/yyyy"; a shorter text gives what it has.
  layout->DefinirParametro("pCompet", rtl::Copy(RepParam("pCompet"), 4, 7));
  layout->EntregarReferencia("pReferClientDataSet", origem.VoucherDataSet());
  RepInterno(layout->Layout());
}

// Entering the fine and interest field with the computation switched on fills it with the fine plus interest of the
// typed amounts, unless it holds a value and the amounts are those of the last computation (a value typed over the
// computed one stays).
void TKeyedPensionVoucher::DoParamEnter(rtl::TObject*, printframe::TnpqParamItem& item) {
  if (!rtl::SameText(item.Name(), kCampoMultaJuros)) return;
  auto& params = Report().GetParams();
  auto* calcula = params.EdFindFieldControl("pCalcMultaJuros");
  if (calcula == nullptr || calcula->GetAsInteger() != 1) return;
  auto* campo = params.EdFindFieldControl(kCampoMultaJuros);
  auto* controleINSS = params.EdFindFieldControl("pValorINSS");
  auto* controleOutras = params.EdFindFieldControl("pValorOutras");
  auto* receita = params.EdFindFieldControl("pCodReceita");
  auto* variacao = params.EdFindFieldControl("pVariacaoImposto");
  auto* vencimento = params.EdFindFieldControl("pDataVencimento");
  auto* pagamento = params.EdFindFieldControl("pDataPgto");
  auto* feriados = params.EdFindFieldControl("pCodigoTabFeriado");
  if (campo == nullptr || controleINSS == nullptr || controleOutras == nullptr || receita == nullptr ||
      variacao == nullptr || vencimento == nullptr || pagamento == nullptr || feriados == nullptr) {
    return;
  }
  const double inss = support::LerValorInformado("pValorINSS", controleINSS->GetAsString());
  const double outras = support::LerValorInformado("pValorOutras", controleOutras->GetAsString());
  // The field's own text as typed ("1.250,00" included): a value typed over the computed one stays.
  const double informado = support::LerValorInformado(kCampoMultaJuros, campo->GetAsString());
  if (informado != 0.0 && inss == FValorINSS && outras == FValorOutras) return;

  using ledgercore::ControleMultaJuro;
  const rtl::TDateTime dataVencimento = vencimento->GetAsDate();
  ControleMultaJuro().SetCodigoEmpresa(VariavelExterna("pCodigoEmpresa"));
  ControleMultaJuro().SetCodigoEstab(VariavelExterna("pCodigoEstab"));
  ControleMultaJuro().SetCodigoImposto(receita->GetAsInteger());
  ControleMultaJuro().SetVariacaoImposto(variacao->GetAsInteger());
  ControleMultaJuro().SetTipoCalculo(kTipoCalculo);
  ControleMultaJuro().SetDataApuracao(dataVencimento);
  ControleMultaJuro().DataVencimento = dataVencimento;
  ControleMultaJuro().SetDataVencimento(dataVencimento);
  ControleMultaJuro().SetDataLimite(pagamento->GetAsDate());
  ControleMultaJuro().SetValorDebito(inss + outras);
  ControleMultaJuro().SetCodigoTabFeriado(feriados->GetAsInteger());
  // Debits due up to November 2008 follow the former rule, by what was declared.
  if (dataVencimento > rtl::EncodeDate(2008, 11, 30)) {
    ControleMultaJuro().setFormaCalcINSS(1);
  } else {
    ControleMultaJuro().setFormaCalcINSS(0);
    ControleMultaJuro().SetDeclaradoGFIP(2);
  }
  campo->SetAsFloat(ControleMultaJuro().ValorMulta());
  ControleMultaJuro().setFormaCalcINSS(1);
  campo->SetAsFloat(campo->GetAsFloat() + ControleMultaJuro().ValorJuro());
  // Kept only once the computation went through: after a failure the next entry computes again.
  FValorINSS = inss;
  FValorOutras = outras;
}

void TKeyedPensionVoucher::DoParamExit(rtl::TObject*, printframe::TnpqParamItem&) {}

// The tax-code picker offers every code; the contributor comes from the saved defaults.
void TKeyedPensionVoucher::DepoisConfigurar(printframe::TWinControl* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  auto& params = Report().GetParams();
  vc::PrepararSeletorImposto(*FControleImposto, params, "pCodReceita");

  // The contributor from the saved defaults ("" for one never saved).
  const auto& modelo = printframe::nDMDBXDataModel();
  auto definir = [&params](std::string_view parametro, const std::string& texto) {
    if (auto* controle = params.EdFindFieldControl(parametro)) controle->Item().SetAsString(texto);
  };
  std::string endereco;
  for (const auto chave : kPadroesEndereco) {
    if (chave != kPadroesEndereco.front()) endereco += kSeparadorEndereco;
    endereco += modelo.LerPadrao(chave);
  }
  definir("pNome", modelo.LerPadrao("pNomeEmpresa_Pad"));
  definir("pInscrFed", modelo.LerPadrao("pInscrFederal_Pad"));
  definir("pCidade", modelo.LerPadrao("pNomeMunic_Pad"));
  definir("pTelefone", modelo.LerPadrao("pFoneCompleto_Pad"));
  definir("pEndereco", endereco);
  definir("pBairro", modelo.LerPadrao("pBAIRROENDERESTAB_Pad"));
  definir("pCEP", modelo.LerPadrao("pCEPENDERESTAB_Pad"));
  definir("pEstado", modelo.LerPadrao("pSiglaEstado_Pad"));
}

}  // namespace plugins::KeyedPensionVoucher

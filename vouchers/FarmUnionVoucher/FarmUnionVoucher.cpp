#include "FarmUnionVoucher.h"

#include <array>
#include <string_view>

#include "VoucherCore/BlocoMultaSindical.h"
#include "VoucherCore/Mascaras.h"
#include "VoucherCore/SaldoDebito.h"
#include "host/Rtl.h"
#include "host/ServiceCoreLib.h"
#include "support/Query.h"
#include "support/Texts.h"
#include "support/ValorInformado.h"

namespace plugins::FarmUnionVoucher {

namespace rtl = host::rtl;
namespace core = vouchers::core;
using host::rtl::TDateTime;
using host::uicore::TnClientDataSet;

namespace {

constexpr int kDigitados = 4;  // pCalcularMultaJuros: 1, 2, 3 the host calculator, 4 the typed-in amounts

// The sections of one voucher: the federation, the contributor, the rule and the amounts.
constexpr std::array<int, 4> kSecoesGuia = {8, 9, 10, 11};

// The federation's address on the voucher: field references of the report's dataset, which the report engine
// fills from the current row; its CNPJ, CEP and telephone are masked from the row's digits.
struct Legenda {
  std::string_view objeto;
  std::string_view texto;
};
constexpr std::array<Legenda, 4> kLegendasSindicato{{
    {"Step_1.NomeSind", "[Step_1.Nomesind] "},
    {"Step_1.LogradSind", "[Step_1.LogradSind] [Step_1.EnderSind]"},
    {"Step_1.NumeroEnder", "[Step_1.NumeroEnder]"},
    {"Step_1.NomeMunic", "[Step_1.NomeMunic]/[Step_1.SiglaEstado]"},
}};
constexpr std::string_view kLegendaCNPJ = "Etiqueta483";
constexpr std::string_view kLegendaCEP = "Step_1.CepSind";
constexpr std::string_view kLegendaFone = "Step_1.DDDFone";

// Positions of the debit's columns in the report's dataset.
struct Colunas {
  int ixValorDebito = -1;
  int ixCodigoEmpresa = -1;
  int ixCodigoEstab = -1;
  int ixCodigoImposto = -1;
  int ixVariacaoImposto = -1;
  int ixDataVencimento = -1;
  int ixValorPago = -1;
  int ixChaveDebitoSind = -1;
  int ixInscrFederal = -1, ixTipoInscr = -1, ixInscrFederalSindicato = -1, ixCepSind = -1, ixDddfone = -1;
  int ixNumeroFone = -1;

  explicit Colunas(TnClientDataSet& ds) {
    support::BindColumns(ds, {{"ValorDebito", ixValorDebito},
                              {"CodigoEmpresa", ixCodigoEmpresa},
                              {"CodigoEstab", ixCodigoEstab},
                              {"CodigoImposto", ixCodigoImposto},
                              {"VariacaoImposto", ixVariacaoImposto},
                              {"DataVencimento", ixDataVencimento},
                              {"ValorPago", ixValorPago},
                              {"ChaveDebitoSind", ixChaveDebitoSind},
                              {"InscrFederal", ixInscrFederal},
                              {"TipoInscr", ixTipoInscr},
                              {"InscrFederalSindicato", ixInscrFederalSindicato},
                              {"CepSind", ixCepSind},
                              {"Dddfone", ixDddfone},
                              {"NumeroFone", ixNumeroFone}});
  }

  // The debit as the voucher bills it: what it still owes.
  core::DebitoSindical Debito(TnClientDataSet& ds) const {
    return {.codigoEmpresa = ds.Fields(ixCodigoEmpresa).AsInteger(),
            .codigoEstab = ds.Fields(ixCodigoEstab).AsInteger(),
            .codigoImposto = ds.Fields(ixCodigoImposto).AsInteger(),
            .variacaoImposto = ds.Fields(ixVariacaoImposto).AsInteger(),
            .dataVencimento = ds.Fields(ixDataVencimento).AsDateTime(),
            .valorDebito = core::SaldoDevido(ds.Fields(ixValorDebito).AsFloat(), ds.Fields(ixValorPago).AsFloat()),
            .chaveDebito = ds.Fields(ixChaveDebitoSind).AsInteger()};
  }
};

// An amount of the voucher: "Erro" when it could not be computed (it then counts 0), blank when 0.
std::string TextoValor(double& valor) { return valor != 0.0 ? core::TextoAcrescimo(valor) : std::string(); }

}  // namespace

TFarmUnionVoucher::TFarmUnionVoucher(TnrwReport& report) : TnrwBaseDll(report) {}
TFarmUnionVoucher::~TFarmUnionVoucher() = default;

std::string TFarmUnionVoucher::Versao() { return "[versao: 1.0.27.1]"; }

void TFarmUnionVoucher::DoParamEnter(TObject*, TnpqParamItem&) {}
void TFarmUnionVoucher::DoParamExit(TObject*, TnpqParamItem&) {}

void TFarmUnionVoucher::ImprimirInterno() {
  Report().MsgConfigurar({"Mensagem"}, 0);
  auto& params = Report().GetParams();
  const int modo = core::LerTipoCalculo(params.GetValues("pCalcularMultaJuros"));
  const bool imprimirValores = rtl::StrToIntDef(params.GetValues("pImpValorTotal"), 1) == 1;
  const bool imprimirSindicato = params.GetValues("pImpSind") != "0";
  // No default: a number of copies that is not a whole number ends the run before anything prints.
  const int copias = rtl::StrToInt(RepParam("pQuantCopia"));
  // The typed-in amounts serve every voucher of the run; the calculator computes every copy again. Nothing is
  // stored on the debit.
  core::Acrescimos informados;
  if (modo == kDigitados) {
    informados.multa = support::LerValorInformado("pValorInfMulta", params.GetValues("pValorInfMulta"));
    informados.juros = support::LerValorInformado("pValorInfJuros", params.GetValues("pValorInfJuros"));
    informados.correcao = support::LerValorInformado("pValorInfCorrecao", params.GetValues("pValorInfCorrecao"));
  }
  core::TBlocoMultaSindical bloco(modo, informados);
  // The calculator computes to the issue date: without one it would charge nothing and say nothing.
  const TDateTime emissao =
      core::LerDataEmissao(params.GetValues("pDataEmissao"), imprimirValores && bloco.CalculaNoHost());
  RepParam("C30_4", "");

  if (MainDataSet == nullptr || !MainDataSet->Active()) return;
  TnClientDataSet& ds = *MainDataSet;
  ds.First();
  if (ds.Eof()) return;
  const int total = ds.RecordCount();
  const Colunas colunas(ds);
  int feitos = 0;
  while (!ds.Eof()) {
    const core::DebitoSindical debito = colunas.Debito(ds);
    if (!core::HaSaldo(debito.valorDebito)) {
      Report().MsgMensagem(0, core::GuiaNaoGerada(debito.codigoEmpresa, debito.chaveDebito));
      ds.Next();
      if (RepShowProgress(++feitos, total)) return;
      continue;
    }
    int copia = 0;
    do {
      // A voucher is cut from one sheet: one that does not fit what is left of the page starts the next.
      if (!Report().CanPrintSection({kSecoesGuia[0], kSecoesGuia[1], kSecoesGuia[2], kSecoesGuia[3]})) {
        RepEndOfPage(true);
      }
      for (const auto& legenda : kLegendasSindicato) {
        RepObjCaption(legenda.objeto, imprimirSindicato ? legenda.texto : std::string_view());
      }
      const auto texto = [&ds](int posicao) { return ds.Fields(posicao).AsString(); };
      RepObjCaption(kLegendaCNPJ, imprimirSindicato ? core::InscricaoFormatada(texto(colunas.ixInscrFederalSindicato))
                                                    : std::string());
      RepObjCaption(kLegendaCEP,
                    imprimirSindicato ? host::servicecore::FormatarCEP(texto(colunas.ixCepSind)) : std::string());
      RepObjCaption(kLegendaFone, imprimirSindicato ? host::servicecore::FormatarFone(texto(colunas.ixDddfone),
                                                                                      texto(colunas.ixNumeroFone), "")
                                                    : std::string());
      RepParam("pInscrContribuinte",
               core::InscricaoFormatada(texto(colunas.ixInscrFederal), ds.Fields(colunas.ixTipoInscr).AsInteger()));
      RepPrintSection(kSecoesGuia[0]);
      RepPrintSection(kSecoesGuia[1]);
      RepPrintSection(kSecoesGuia[2]);
      RepParam("pValorContrib", debito.valorDebito != 0.0 ? support::FormatarValor(debito.valorDebito) : std::string());
      if (imprimirValores) {
        bloco.Calcular(debito, emissao, false, Report());
        auto& valores = bloco.Valores();
        RepParam("pValorMulta", TextoValor(valores.multa));
        RepParam("pValorCorrecao", TextoValor(valores.correcao));
        RepParam("pValorJuro", TextoValor(valores.juros));
        RepParam("pValorTotal",
                 support::FormatarValor(debito.valorDebito + valores.multa + valores.juros + valores.correcao));
      } else {
        for (const char* nome : {"pValorMulta", "pValorCorrecao", "pValorJuro", "pValorTotal"}) RepParam(nome, "");
      }
      RepPrintSection(kSecoesGuia[3]);
    } while (++copia < copias);
    ds.Next();
    if (RepShowProgress(++feitos, total)) return;
  }
}

}  // namespace plugins::FarmUnionVoucher

#include "FarmUnionVoucher.h"

#include <array>
#include <exception>
#include <string_view>

#include "TypedAmount/ValorDigitado.h"
#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace plugins::FarmUnionVoucher {

namespace rtl = host::rtl;
namespace ledgercore = host::ledgercore;
using host::rtl::TDateTime;
using host::uicore::TnClientDataSet;

namespace {

constexpr int kDigitados = 4;  // pCalcularMultaJuros: 1, 2, 3 the host calculator, 4 the typed-in amounts

// The calculation kind of the host calculator by pCalcularMultaJuros 1, 2 and 3.
constexpr std::array<std::string_view, 3> kTiposCalculo{"FEDERAL", "INSS", "GRCS"};

// The federation's address on the voucher: field references of the report's dataset, which the report engine
// fills from the current row.
struct Legenda {
  std::string_view objeto;
  std::string_view texto;
};
constexpr std::array<Legenda, 7> kLegendasSindicato{{
    {"Step_1.NomeSind", "[Step_1.Nomesind] "},
    {"Step_1.LogradSind", "[Step_1.LogradSind] [Step_1.EnderSind]"},
    {"Step_1.NumeroEnder", "[Step_1.NumeroEnder]"},
    {"Step_1.NomeMunic", "[Step_1.NomeMunic]/[Step_1.SiglaEstado]"},
    {"Etiqueta483", "[Step_1.InscrFederalSindicato]"},
    {"Step_1.CepSind", "[Step_1.CepSind]"},
    {"Step_1.DDDFone", "[Step_1.Dddfone] [Step_1.NumeroFone]"},
}};

// Fine, interest and correction of a voucher; -1 each when the calculator could not give them.
struct Acrescimos {
  double multa = 0.0;
  double juros = 0.0;
  double correcao = 0.0;
};
constexpr double kErro = -1.0;

// Positions of the debit's columns in the report's dataset.
struct Colunas {
  int ixValorDebito = -1;
  int ixCodigoEmpresa = -1;
  int ixCodigoEstab = -1;
  int ixCodigoImposto = -1;
  int ixVariacaoImposto = -1;
  int ixDataVencimento = -1;

  explicit Colunas(TnClientDataSet& ds) {
    support::BindColumns(ds, {{"ValorDebito", ixValorDebito},
                              {"CodigoEmpresa", ixCodigoEmpresa},
                              {"CodigoEstab", ixCodigoEstab},
                              {"CodigoImposto", ixCodigoImposto},
                              {"VariacaoImposto", ixVariacaoImposto},
                              {"DataVencimento", ixDataVencimento}});
  }
};

// The union fine block, without the forecast store: the calculator fed with the current debit and the issue date
// as limit; a failed read gives -1 for the three amounts and its message in the report's message list, and the run
// goes on. A failing setter ends the run.
Acrescimos CalcularAcrescimos(TnrwReport& report, TnClientDataSet& ds, const Colunas& c, std::string_view tipo,
                              TDateTime limite) {
  ledgercore::ControleMultaJuro().SetCodigoEmpresa(ds.Fields(c.ixCodigoEmpresa).AsInteger());
  ledgercore::ControleMultaJuro().SetCodigoEstab(ds.Fields(c.ixCodigoEstab).AsInteger());
  ledgercore::ControleMultaJuro().SetCodigoImposto(ds.Fields(c.ixCodigoImposto).AsInteger());
  ledgercore::ControleMultaJuro().SetVariacaoImposto(ds.Fields(c.ixVariacaoImposto).AsInteger());
  ledgercore::ControleMultaJuro().SetDataVencimento(ds.Fields(c.ixDataVencimento).AsDateTime());
  ledgercore::ControleMultaJuro().SetDataLimite(limite);
  ledgercore::ControleMultaJuro().SetValorDebito(ds.Fields(c.ixValorDebito).AsFloat());
  ledgercore::ControleMultaJuro().SetTipoCalculo(tipo);
  try {
    Acrescimos a;
    a.multa = ledgercore::ControleMultaJuro().ValorMulta();
    a.juros = ledgercore::ControleMultaJuro().ValorJuro();
    a.correcao = ledgercore::ControleMultaJuro().ValorCorrecao();
    return a;
  } catch (const std::exception& e) {
    report.MsgMensagem(0, e.what());
    return {kErro, kErro, kErro};
  }
}

// "Erro" for an amount that could not be computed, which then counts 0; blank for 0.
std::string TextoAcrescimo(double& valor) {
  if (valor == kErro) {
    valor = 0.0;
    return "Erro";
  }
  return valor != 0.0 ? support::FormatarValor(valor) : std::string();
}

}  // namespace

TFarmUnionVoucher::TFarmUnionVoucher(TnrwReport& report) : TnrwBaseDll(report) {}
TFarmUnionVoucher::~TFarmUnionVoucher() = default;

std::string TFarmUnionVoucher::Versao() { return "[versao: 1.0.27.1]"; }

void TFarmUnionVoucher::DoParamEnter(TObject*, TnpqParamItem&) {}
void TFarmUnionVoucher::DoParamExit(TObject*, TnpqParamItem&) {}

void TFarmUnionVoucher::ImprimirInterno() {
  Report().MsgConfigurar({"Mensagem"}, 0);
  auto& params = Report().GetParams();
  const int modo = rtl::StrToIntDef(params.GetValues("pCalcularMultaJuros"), 0);
  const bool imprimirValores = rtl::StrToIntDef(params.GetValues("pImpValorTotal"), 1) == 1;
  const TDateTime emissao = rtl::StrToDateDef(params.GetValues("pDataEmissao"), TDateTime{});
  const bool imprimirSindicato = params.GetValues("pImpSind") != "0";
  // No default: a number of copies that is not a whole number ends the run before anything prints.
  const int copias = rtl::StrToInt(RepParam("pQuantCopia"));
  // The typed-in amounts serve every voucher of the run.
  Acrescimos acrescimos;
  if (modo == kDigitados) {
    acrescimos.multa = vouchers::typed::LerValorDigitado("pValorInfMulta", params.GetValues("pValorInfMulta"));
    acrescimos.juros = vouchers::typed::LerValorDigitado("pValorInfJuros", params.GetValues("pValorInfJuros"));
    acrescimos.correcao = vouchers::typed::LerValorDigitado("pValorInfCorrecao", params.GetValues("pValorInfCorrecao"));
  }
  RepParam("C30_4", "");

  if (MainDataSet == nullptr || !MainDataSet->Active()) return;
  TnClientDataSet& ds = *MainDataSet;
  ds.First();
  if (ds.Eof()) return;
  const int total = ds.RecordCount();
  const Colunas colunas(ds);
  int feitos = 0;
  while (!ds.Eof()) {
    int copia = 0;
    do {
      for (const auto& legenda : kLegendasSindicato) {
        RepObjCaption(legenda.objeto, imprimirSindicato ? legenda.texto : std::string_view());
      }
      RepPrintSection(8);
      RepPrintSection(9);
      RepPrintSection(10);
      const double valorDebito = ds.Fields(colunas.ixValorDebito).AsFloat();
      RepParam("pValorContrib", valorDebito != 0.0 ? support::FormatarValor(valorDebito) : std::string());
      if (imprimirValores) {
        if (modo >= 1 && modo <= 3) {
          acrescimos =
              CalcularAcrescimos(Report(), ds, colunas, kTiposCalculo[static_cast<std::size_t>(modo - 1)], emissao);
        }
        RepParam("pValorMulta", TextoAcrescimo(acrescimos.multa));
        RepParam("pValorCorrecao", TextoAcrescimo(acrescimos.correcao));
        RepParam("pValorJuro", TextoAcrescimo(acrescimos.juros));
        RepParam("pValorTotal",
                 support::FormatarValor(valorDebito + acrescimos.multa + acrescimos.juros + acrescimos.correcao));
      } else {
        for (const char* nome : {"pValorMulta", "pValorCorrecao", "pValorJuro", "pValorTotal"}) RepParam(nome, "");
      }
      RepPrintSection(11);
    } while (++copia < copias);
    ds.Next();
    if (RepShowProgress(++feitos, total)) return;
  }
}

}  // namespace plugins::FarmUnionVoucher

#include "CityTaxVoucher.h"

#include <string_view>
#include <vector>

#include "VoucherCore/BlocoMultaSindical.h"
#include "VoucherCore/Mascaras.h"
#include "VoucherCore/SaldoDebito.h"
#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Query.h"
#include "support/Texts.h"
#include "support/Transaction.h"
#include "support/ValorInformado.h"

namespace plugins::CityTaxVoucher {

namespace rtl = host::rtl;
namespace datacore = host::datacore;
namespace ledgercore = host::ledgercore;
using host::rtl::TDateTime;
using host::uicore::TnClientDataSet;
using vouchers::core::Acrescimos;

namespace {

constexpr int kSecaoGuia = 8;

// What the voucher added, the due date it prints and the forecasts on its debit, every value bound.
constexpr std::string_view kSqlGravarDebito =
    "update DEBITOMUNICIPAL set        VALORDEBITO = VALORDEBITO + :pAcrescimos     , DATAVENCIMENTO = "
    ":pDataVencimento     , "
    "PREVVALORJUROS = :pPrevValorJuros     , PREVVALORMULTA = :pPrevValorMulta     , PREVVALORCORRECAO = "
    ":pPrevValorCorrecao where CODIGOEMPRESA = :pCodigoEmpresa   and CHAVEDEBITOMUN = :pChaveDebitoMun";

// pCalcularMultaJuros: 1 the host calculator, 2 the typed-in amounts, any other value neither.
constexpr int kCalculadora = 1;
constexpr int kDigitados = 2;

// One debit of the report's dataset.
struct Debito {
  double valorDebito = 0.0;
  double saldo = 0.0;     // the amount less the principal of its payments: what the voucher bills
  std::string inscricao;  // the establishment's inscription as the form prints it
  std::string descrTipoLograd;
  std::string endereco;
  std::string complemento;
  std::string bairro;
  int numero = 0;
  TDateTime dataVencimento;
  int codigoEmpresa = 0;
  int codigoEstab = 0;
  int chave = 0;
  int codigoImposto = 0;
  int variacaoImposto = 0;
  std::string nomeMunic;
  std::string siglaEstado;
  TDateTime dataFinal;
};

// Every row of the dataset, from its first, with the column positions looked up once. The whole dataset is read
// before the first write, so a write that moves a due date cannot bring a debit back into the walk.
std::vector<Debito> LerDebitos(TnClientDataSet& ds) {
  int ixVALORDEBITO = -1, ixDescrTipoLograd = -1, ixENDERECOESTAB = -1, ixCOMPLENDERESTAB = -1, ixBAIRROENDERESTAB = -1,
      ixNUMENDERESTAB = -1, ixDATAVENCIMENTO = -1, ixCODIGOEMPRESA = -1, ixCODIGOESTAB = -1, ixCHAVEDEBITOMUN = -1,
      ixCODIGOIMPOSTO = -1, ixVARIACAOIMPOSTO = -1, ixNOMEMUNIC = -1, ixSIGLAESTADO = -1, ixDATAFINAL = -1,
      ixVALORPAGO = -1, ixINSCRFEDERAL = -1, ixTIPOINSCR = -1;
  support::BindColumns(ds, {{"VALORDEBITO", ixVALORDEBITO},
                            {"DescrTipoLograd", ixDescrTipoLograd},
                            {"ENDERECOESTAB", ixENDERECOESTAB},
                            {"COMPLENDERESTAB", ixCOMPLENDERESTAB},
                            {"BAIRROENDERESTAB", ixBAIRROENDERESTAB},
                            {"NUMENDERESTAB", ixNUMENDERESTAB},
                            {"DATAVENCIMENTO", ixDATAVENCIMENTO},
                            {"CODIGOEMPRESA", ixCODIGOEMPRESA},
                            {"CODIGOESTAB", ixCODIGOESTAB},
                            {"CHAVEDEBITOMUN", ixCHAVEDEBITOMUN},
                            {"CODIGOIMPOSTO", ixCODIGOIMPOSTO},
                            {"VARIACAOIMPOSTO", ixVARIACAOIMPOSTO},
                            {"NOMEMUNIC", ixNOMEMUNIC},
                            {"SIGLAESTADO", ixSIGLAESTADO},
                            {"DATAFINAL", ixDATAFINAL},
                            {"VALORPAGO", ixVALORPAGO},
                            {"INSCRFEDERAL", ixINSCRFEDERAL},
                            {"TIPOINSCR", ixTIPOINSCR}});
  std::vector<Debito> debitos;
  debitos.reserve(static_cast<std::size_t>(ds.RecordCount()));
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const double valorDebito = ds.Fields(ixVALORDEBITO).AsFloat();
    debitos.push_back({.valorDebito = valorDebito,
                       .saldo = vouchers::core::SaldoDevido(valorDebito, ds.Fields(ixVALORPAGO).AsFloat()),
                       .inscricao = vouchers::core::InscricaoFormatada(ds.Fields(ixINSCRFEDERAL).AsString(),
                                                                       ds.Fields(ixTIPOINSCR).AsInteger()),
                       .descrTipoLograd = ds.Fields(ixDescrTipoLograd).AsString(),
                       .endereco = ds.Fields(ixENDERECOESTAB).AsString(),
                       .complemento = ds.Fields(ixCOMPLENDERESTAB).AsString(),
                       .bairro = ds.Fields(ixBAIRROENDERESTAB).AsString(),
                       .numero = ds.Fields(ixNUMENDERESTAB).AsInteger(),
                       .dataVencimento = ds.Fields(ixDATAVENCIMENTO).AsDateTime(),
                       .codigoEmpresa = ds.Fields(ixCODIGOEMPRESA).AsInteger(),
                       .codigoEstab = ds.Fields(ixCODIGOESTAB).AsInteger(),
                       .chave = ds.Fields(ixCHAVEDEBITOMUN).AsInteger(),
                       .codigoImposto = ds.Fields(ixCODIGOIMPOSTO).AsInteger(),
                       .variacaoImposto = ds.Fields(ixVARIACAOIMPOSTO).AsInteger(),
                       .nomeMunic = ds.Fields(ixNOMEMUNIC).AsString(),
                       .siglaEstado = ds.Fields(ixSIGLAESTADO).AsString(),
                       .dataFinal = ds.Fields(ixDATAFINAL).AsDateTime()});
  }
  return debitos;
}

// Street type, street, number (" s/n" without one), complement and district.
std::string EnderecoCompleto(const Debito& d) {
  std::string texto = d.descrTipoLograd + " " + d.endereco;
  texto += d.numero == 0 ? std::string(" s/n") : " " + rtl::IntToStr(d.numero);
  return texto + " " + d.complemento + " " + d.bairro;
}

// Fine, interest and correction of what the debit still owes to the issue date, from the host calculator.
Acrescimos Calcular(const Debito& d, TDateTime emissao) {
  ledgercore::ControleMultaJuro().SetCodigoEmpresa(d.codigoEmpresa);
  ledgercore::ControleMultaJuro().SetCodigoEstab(d.codigoEstab);
  ledgercore::ControleMultaJuro().SetCodigoImposto(d.codigoImposto);
  ledgercore::ControleMultaJuro().SetVariacaoImposto(d.variacaoImposto);
  ledgercore::ControleMultaJuro().SetDataVencimento(d.dataVencimento);
  ledgercore::ControleMultaJuro().SetDataApuracao(d.dataFinal);
  ledgercore::ControleMultaJuro().SetDataLimite(emissao);
  ledgercore::ControleMultaJuro().SetValorDebito(d.saldo);
  ledgercore::ControleMultaJuro().SetTipoCalculo("FEDERAL");
  Acrescimos a;
  a.multa = ledgercore::ControleMultaJuro().ValorMulta();
  a.juros = ledgercore::ControleMultaJuro().ValorJuro();
  a.correcao = ledgercore::ControleMultaJuro().ValorCorrecao();
  return a;
}

// The debit's amount grows by what the voucher added, so that what it still owes equals the voucher's total (its
// payments keep counting); it falls due on the voucher's due date, and the forecasts hold what was added this time.
void GravarDebito(const Debito& d, TDateTime vencimento, const Acrescimos& a) {
  support::WriteTransaction transacao(support::transactions::kCommitOnly);
  datacore::ExecutarSQLDireto(kSqlGravarDebito, rtl::VarArrayOf({a.multa + a.juros + a.correcao, vencimento, a.juros,
                                                                 a.multa, a.correcao, d.codigoEmpresa, d.chave}));
  transacao.Commit();
}

// The due date of a voucher that adds fine and interest: the issue date for an overdue debit, its own for one not
// yet due. A date only: a time of day would drop the debit from every later report whose period ends that day.
TDateTime VencimentoGuia(const Debito& d, TDateTime emissao) {
  return rtl::DateOf(d.dataVencimento < emissao ? emissao : d.dataVencimento);
}

std::string ValorOuVazio(double valor) { return valor != 0.0 ? support::FormatarValor(valor) : std::string(); }

}  // namespace

TCityTaxVoucher::TCityTaxVoucher(TnrwReport& report) : TnrwBaseDll(report) {}
TCityTaxVoucher::~TCityTaxVoucher() = default;

std::string TCityTaxVoucher::Versao() { return "[versao: 1.0.0.0]"; }

void TCityTaxVoucher::DoParamEnter(TObject*, TnpqParamItem&) {}
void TCityTaxVoucher::DoParamExit(TObject*, TnpqParamItem&) {}

// Every new parameter screen starts without fine and interest, with the total switch available.
void TCityTaxVoucher::DepoisConfigurar(TWinControl* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  auto& params = Report().GetParams();
  if (auto* controle = params.EdFindFieldControl("pCalcularMultajuros")) controle->SetAsInteger(0);
  params.EdEnabledField("pExibirTotal", true);
}

void TCityTaxVoucher::ImprimirInterno() {
  if (MainDataSet == nullptr || !MainDataSet->Active() || MainDataSet->IsEmpty()) return;
  auto& params = Report().GetParams();

  // The issue day; an empty issue date is today. A date only, never a time of day.
  const TDateTime emissao = rtl::DateOf(rtl::StrToDateTimeDef(RepParam("pDataEmissao"), rtl::Now()));
  const int copias = rtl::StrToIntDef(RepParam("pQuantidadeCopias"), 1);
  const int modo = rtl::StrToIntDef(RepParam("pCalcularMultaJuros"), 0);
  const bool comAcrescimos = modo == kCalculadora || modo == kDigitados;
  // The typed-in amounts are read once: every voucher of the run takes them, while pMulta, pJuros and pCorrecao
  // then carry each voucher's formatted amounts.
  Acrescimos digitados;
  if (modo == kDigitados) {
    digitados.multa = support::LerValorInformado("pMulta", RepParam("pMulta"));
    digitados.juros = support::LerValorInformado("pJuros", RepParam("pJuros"));
    digitados.correcao = support::LerValorInformado("pCorrecao", RepParam("pCorrecao"));
  }
  params.SetValues("pMatriz", "");
  params.SetValues("pFilial", "");

  const int total = MainDataSet->RecordCount();
  const std::vector<Debito> debitos = LerDebitos(*MainDataSet);
  MainDataSet->First();
  int feitos = 0;
  for (const Debito& d : debitos) {
    if (!vouchers::core::HaSaldo(d.saldo)) {
      Report().MsgMensagem(0, vouchers::core::GuiaNaoGerada(d.codigoEmpresa, d.chave));
      Report().CSLShowProgress(++feitos, total);
      MainDataSet->Next();
      continue;
    }
    params.SetValues("pMatriz", "");
    params.SetValues("pFilial", "");
    params.SetValues(d.codigoEstab == 1 ? "pMatriz" : "pFilial", "X");
    params.SetValues("pEnderecoCompleto", EnderecoCompleto(d));
    params.SetValues("pInscrContribuinte", d.inscricao);
    params.SetValues("pValorPrincipal", support::FormatarValor(d.saldo));
    params.SetValues("pMunicData", d.nomeMunic + ", " + rtl::DateToStr(emissao) + ".");
    params.SetValues("pMunicEstado", rtl::AnsiUpperCase(d.nomeMunic) + " - " + rtl::AnsiUpperCase(d.siglaEstado));

    Acrescimos acrescimos;
    double valor = d.saldo;
    if (comAcrescimos) {
      const TDateTime vencimento = VencimentoGuia(d, emissao);
      params.SetValues("pVencimento", support::FormatarData(vencimento));
      acrescimos = modo == kCalculadora ? Calcular(d, emissao) : digitados;
      valor += acrescimos.multa + acrescimos.juros + acrescimos.correcao;
      GravarDebito(d, vencimento, acrescimos);
    } else {
      params.SetValues("pVencimento", support::FormatarData(d.dataVencimento));
    }

    params.SetValues("pValorTotal", RepParam("pExibirTotal") == "1" ? support::FormatarValor(valor) : std::string());
    params.SetValues("pMulta", ValorOuVazio(acrescimos.multa));
    params.SetValues("pJuros", ValorOuVazio(acrescimos.juros));
    params.SetValues("pCorrecao", ValorOuVazio(acrescimos.correcao));
    for (int copia = 0; copia < copias; ++copia) RepPrintSection(kSecaoGuia);

    Report().CSLShowProgress(++feitos, total);
    MainDataSet->Next();
  }
}

}  // namespace plugins::CityTaxVoucher

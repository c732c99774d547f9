/*
 * Prints urban union contribution vouchers, one per union debit that still owes something.
 * ImprimirInterno reads the run's parameters into an Execucao and chooses the statement of the
 * model. It inserts the optional group join, then calls AbrirDebitos to add interval filters and
 * the order and open cPrincipal, and GuardarIndicesCampos to bind column indexes. For each record
 * it derives the balance; when something is owed, Calcular asks the host calculator for the
 * surcharges, and ImprimirGuia fills the report parameters, builds the collection code and prints
 * sections 8 to 10. FFatorVencimento is set by ImprimirGuia just before MontarCodigoBarra reads
 * it.
 */
#include "UrbanUnionVoucher.h"

#include <array>

#include "CodigoBarraSindical.h"
#include "VoucherCore/BlocoMultaSindical.h"
#include "VoucherCore/Mascaras.h"
#include "VoucherCore/SaldoDebito.h"
#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/Query.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"
#include "support/ValorInformado.h"

namespace plugins::UrbanUnionVoucher {

namespace rtl = host::rtl;
namespace uicore = host::uicore;
namespace datacore = host::datacore;
namespace servicecore = host::servicecore;
namespace core = vouchers::core;
using host::rtl::TDateTime;
using host::uicore::TnpqTypeInclusionExV;

namespace {

// The union debits of one kind (TIPODEBITO 1 employer, 2 employees, 3 self-employed and third parties) not settled,
// with the principal of their payments, their union, establishment, payroll settings, activity and municipalities;
// "%:0s" stands for the processing-group join.
constexpr std::string_view kSqlEmpregador =
    " SELECT G.DATALCTOCTR, G.CODIGOEMPRESA, G.CHAVEDEBITOSIND, Est.CODIGOESTAB, G.CODIGOSIND, Est.INSCRFEDERAL, "
    "Est.TIPOINSCR, Sind.NOMESIND, Sind.CODIGOENTID, sind.NUMEROAGENCIA, TLS.DESCRTIPOLOGRAD as LOGRADSIND, "
    "Sind.ENDERSIND, Sind.NUMEROENDER NumeroSind, Sind.COMPLENDER ComplSind, Sind.INSCRFEDERAL InscrFederalSind, "
    "Sind.BAIRROSIND, Sind.CEPSIND, Mun.NOMEMUNIC MunicSind, Sind.SIGLAESTADO SiglaEstadoSind, Sind.TIPOENTID, "
    "CEF.CODIGOESTABSIND, TL.DESCRTIPOLOGRAD, Est.ENDERECOESTAB EnderEstab, Est.NUMENDERESTAB NumeroEstab, "
    "Est.COMPLENDERESTAB ComplEstab, Est.DATAINICIOATIV, Est.CEPENDERESTAB CepEstab, Est.BAIRROENDERESTAB "
    "BairroEstab, MunEst.NOMEMUNIC MunicEstab, MunEst.SIGLAESTADO SiglaEstadoEstab, Atv.DESCRATIVFEDERAL, "
    "Est.CODIGOATIVFEDERAL, CEF.CODIGOATIVSIND, G.CAPITALEMPRESA, G.RESULTEMPRESA, G.CAPITALESTAB, G.RESULTESTAB, "
    "G.BASECONTRIB, G.DATAVENCIMENTO, G.CODIGOIMPOSTO, G.VARIACAOIMPOSTO, G.VALORDEBITO, (select "
    "coalesce(sum(CS.VALORCREDITO), 0) from CREDITOSINDICAL CS where CS.CODIGOEMPRESA = G.CODIGOEMPRESA and "
    "CS.CHAVEDEBITOSIND = G.CHAVEDEBITOSIND) as ValorPago FROM DEBITOSINDICAL "
    "G LEFT OUTER JOIN SINDICATO Sind ON G.CODIGOSIND = Sind.CODIGOSIND LEFT OUTER JOIN MUNICIPIO Mun ON "
    "Sind.SIGLAESTADO = Mun.SIGLAESTADO and Sind.CODIGOMUNIC = Mun.CODIGOMUNIC  left join TIPOLOGRADOURO "
    "TLS  on TLS.CODIGOTIPOLOGRAD = Sind.CODIGOTIPOLOGRAD INNER JOIN ESTAB Est ON G.CODIGOEMPRESA = Est.CODIGOEMPRESA "
    "and G.CODIGOESTAB = Est.CODIGOESTAB join TIPOLOGRADOURO  TL   on TL.CODIGOTIPOLOGRAD = Est.CODIGOTIPOLOGRAD "
    "INNER JOIN CFGESTABFPA CEF ON Est.CODIGOEMPRESA = CEF.CODIGOEMPRESA and Est.CODIGOESTAB = CEF.CODIGOESTAB "
    "INNER JOIN ATIVFEDERAL Atv ON Est.CODIGOATIVFEDERAL = Atv.CODIGOATIVFEDERAL INNER JOIN MUNICIPIO MunEst "
    "ON Est.SIGLAESTADO = MunEst.SIGLAESTADO and Est.CODIGOMUNIC = MunEst.CODIGOMUNIC  %:0s where G.TIPODEBITO "
    "= 1 and G.FORMADEBITO <> 1 and G.SITUACAODEBITO <> 3 ";
// The employees' debits additionally select FUNCCONTRIB, TOTALREM and TOTALFUNC, which only model
// 2 binds and prints.
constexpr std::string_view kSqlEmpregados =
    " SELECT G.DATALCTOCTR, G.CODIGOEMPRESA, G.CHAVEDEBITOSIND, Est.CODIGOESTAB, G.CODIGOSIND, Est.INSCRFEDERAL, "
    "Est.TIPOINSCR, Sind.NOMESIND, Sind.CODIGOENTID, sind.NUMEROAGENCIA, TLS.DESCRTIPOLOGRAD as LOGRADSIND, "
    "Sind.ENDERSIND, Sind.NUMEROENDER NumeroSind, Sind.COMPLENDER ComplSind, Sind.INSCRFEDERAL InscrFederalSind, "
    "Sind.BAIRROSIND, Sind.CEPSIND, Sind.TIPOENTID, Mun.NOMEMUNIC MunicSind, Sind.SIGLAESTADO SiglaEstadoSind, "
    "CEF.CODIGOESTABSIND, TL.DESCRTIPOLOGRAD, Est.ENDERECOESTAB EnderEstab, Est.NUMENDERESTAB NumeroEstab, "
    "Est.COMPLENDERESTAB ComplEstab, Est.DATAINICIOATIV, Est.CEPENDERESTAB CepEstab, Est.BAIRROENDERESTAB "
    "BairroEstab, MunEst.NOMEMUNIC MunicEstab, MunEst.SIGLAESTADO SiglaEstadoEstab, Atv.DESCRATIVFEDERAL, "
    "Est.CODIGOATIVFEDERAL, G.FUNCCONTRIB, G.TOTALREM, G.TOTALFUNC, G.FUNCNAOCONTRIB, G.CODIGOIMPOSTO, "
    "G.VARIACAOIMPOSTO, "
    "G.VALORDEBITO, G.DATAVENCIMENTO, CEF.CODIGOATIVSIND, (select coalesce(sum(CS.VALORCREDITO), 0) from "
    "CREDITOSINDICAL CS where CS.CODIGOEMPRESA = G.CODIGOEMPRESA and CS.CHAVEDEBITOSIND = G.CHAVEDEBITOSIND) as "
    "ValorPago FROM DEBITOSINDICAL G LEFT OUTER JOIN SINDICATO "
    "Sind ON G.CODIGOSIND = Sind.CODIGOSIND LEFT OUTER JOIN MUNICIPIO Mun ON Sind.SIGLAESTADO = Mun.SIGLAESTADO "
    "and Sind.CODIGOMUNIC = Mun.CODIGOMUNIC  left join TIPOLOGRADOURO TLS  on TLS.CODIGOTIPOLOGRAD = "
    "Sind.CODIGOTIPOLOGRAD "
    " JOIN ESTAB Est ON G.CODIGOEMPRESA = Est.CODIGOEMPRESA and G.CODIGOESTAB = Est.CODIGOESTAB  join TIPOLOGRADOURO "
    " TL  on TL.CODIGOTIPOLOGRAD = Est.CODIGOTIPOLOGRAD  JOIN CFGESTABFPA CEF ON Est.CODIGOEMPRESA = CEF.CODIGOEMPRESA "
    "and Est.CODIGOESTAB = CEF.CODIGOESTAB  JOIN ATIVFEDERAL Atv ON Est.CODIGOATIVFEDERAL = Atv.CODIGOATIVFEDERAL "
    " JOIN MUNICIPIO MunEst ON Est.SIGLAESTADO = MunEst.SIGLAESTADO and Est.CODIGOMUNIC = MunEst.CODIGOMUNIC "
    " %:0s where G.TIPODEBITO = 2 and G.FORMADEBITO <> 1 and G.SITUACAODEBITO <> 3 ";
// Used by both models 3 and 4. Unlike the other statements, it selects CODIGOTERC and no capital
// or payroll columns.
constexpr std::string_view kSqlAutonomos =
    " SELECT G.CODIGOEMPRESA, Est.CODIGOESTAB, G.CODIGOTERC, G.CODIGOSIND, G.CHAVEDEBITOSIND, G.DATALCTOCTR, "
    "Est.INSCRFEDERAL, Est.TIPOINSCR, G.VALORDEBITO, Atv.DESCRATIVFEDERAL, Sind.NOMESIND, Sind.CODIGOENTID, "
    "sind.NUMEROAGENCIA, TLS.DESCRTIPOLOGRAD as LOGRADSIND, Sind.ENDERSIND, Sind.NUMEROENDER NumeroSind, "
    "Sind.COMPLENDER ComplSind, Sind.BAIRROSIND, Sind.CEPSIND, Sind.INSCRFEDERAL InscrFederalSind, Sind.TIPOENTID, "
    "Mun.NOMEMUNIC MunicSind, Mun.SIGLAESTADO SiglaEstadoSind, Est.ENDERECOESTAB EnderEstab, TL.DESCRTIPOLOGRAD, "
    "Est.NUMENDERESTAB NumeroEstab, Est.BAIRROENDERESTAB BairroEstab, Est.COMPLENDERESTAB ComplEstab, "
    "Est.CEPENDERESTAB "
    "CepEstab, Est.DATAINICIOATIV, MunEst.NOMEMUNIC MunicEstab, MunEst.SIGLAESTADO SiglaEstadoEstab, G.CODIGOIMPOSTO, "
    "G.VARIACAOIMPOSTO, G.DATAVENCIMENTO, Est.CODIGOATIVFEDERAL, CEF.CODIGOATIVSIND, (select "
    "coalesce(sum(CS.VALORCREDITO), 0) from CREDITOSINDICAL CS where CS.CODIGOEMPRESA = G.CODIGOEMPRESA and "
    "CS.CHAVEDEBITOSIND = G.CHAVEDEBITOSIND) as ValorPago FROM DEBITOSINDICAL G "
    "LEFT OUTER JOIN SINDICATO Sind ON G.CODIGOSIND = Sind.CODIGOSIND LEFT OUTER JOIN MUNICIPIO Mun ON "
    "Sind.SIGLAESTADO "
    "= Mun.SIGLAESTADO and Sind.CODIGOMUNIC = Mun.CODIGOMUNIC  left join TIPOLOGRADOURO TLS  on TLS.CODIGOTIPOLOGRAD "
    "= Sind.CODIGOTIPOLOGRAD  JOIN ESTAB Est ON G.CODIGOEMPRESA = Est.CODIGOEMPRESA and G.CODIGOESTAB = "
    "Est.CODIGOESTAB "
    " join TIPOLOGRADOURO  TL   on TL.CODIGOTIPOLOGRAD = Est.CODIGOTIPOLOGRAD  JOIN CFGESTABFPA CEF ON "
    "Est.CODIGOEMPRESA "
    "= CEF.CODIGOEMPRESA and Est.CODIGOESTAB = CEF.CODIGOESTAB  JOIN ATIVFEDERAL Atv ON Est.CODIGOATIVFEDERAL "
    "= Atv.CODIGOATIVFEDERAL  JOIN MUNICIPIO MunEst ON Est.SIGLAESTADO = MunEst.SIGLAESTADO and Est.CODIGOMUNIC "
    "= MunEst.CODIGOMUNIC  %:0s where G.TIPODEBITO = 3 and G.FORMADEBITO <> 1 and G.SITUACAODEBITO <> 3 ";
// Each statement carries this marker once, before its where clause. ImprimirInterno replaces it
// with the group join, or with nothing when no group is given.
constexpr std::string_view kMarcadorGrupo = "%:0s";
// %0:s receives the trimmed pCodigoGrupoProc as converted by ValorParaSQL.
constexpr std::string_view kJuncaoGrupo =
    "Inner Join GRUPOEMPRESA GE On GE.CODIGOEMPRESAPROC = G.CODIGOEMPRESA and GE.CODIGOGRUPOPROC = %0:s ";
// The vouchers come out by company, establishment and debit.
constexpr std::string_view kOrdem = " order by G.CODIGOEMPRESA, Est.CODIGOESTAB, G.CHAVEDEBITOSIND";

// The conditions' columns.
constexpr std::string_view kColunaCompet = "g.DATALCTOCTR";
constexpr std::string_view kColunaEmpresa = "g.CodigoEmpresa";
constexpr std::string_view kColunaEstab = "Est.CodigoEstab";
constexpr std::string_view kColunaSind = "g.CodigoSind";
constexpr std::string_view kColunaImposto = "g.CodigoImposto";
constexpr std::string_view kColunaTerc = "g.CodigoTerc";
// Passed as the last argument of each FilterInterval call in AbrirDebitos.
constexpr int kModoFiltro = 3;

// The company's name.
constexpr std::string_view kTabelaEmpresa = "Empresa";
constexpr std::string_view kCampoNomeEmpresa = "NomeEmpresa";
// Joined with the company code text into the condition of the company-name lookup, for example "
// CodigoEmpresa = 1".
constexpr std::string_view kCondicaoEmpresa = " CodigoEmpresa = ";

constexpr std::string_view kLocal = "Preferencialmente nas Lotéricas até o valor limite";
// Stands for a union with a null entity code, both on the printed label and in the code's
// composition.
constexpr std::string_view kEntidadeNula = "000.000.00000.0";
// Indexed by entity kind minus one: kind 1 gets "S-", 2 "F-", 3 "C-" and 4 "M-".
constexpr std::array<std::string_view, 4> kPrefixosEntidade = {"S-", "F-", "C-", "M-"};
// Printed as the agency when it is null; otherwise the agency number is padded to four digits, so
// 12 prints "0012".
constexpr std::string_view kAgenciaNula = "0000";
constexpr std::string_view kZero = "0,00";
// Printed in place of the fine when the surcharge calculation failed.
constexpr std::string_view kErro = "Erro";
// Placed in the parameter named after the model number, after all four have been cleared.
constexpr std::string_view kMarca = "X";

// Matched against pModelo to decide which extra columns are bound and which payroll or capital
// fields are printed.
constexpr int kModeloEmpregador = 1;
constexpr int kModeloEmpregados = 2;
constexpr int kDigitados = 4;  // pCalcularMultaJuros: the typed-in amounts

// The statement of a model; none for a model without a union debit kind.
std::string_view Instrucao(int modelo) {
  // Models 3 and 4 share the self-employed statement. Any model outside 1 to 4 gets an empty view,
  // which ends ImprimirInterno before any query runs.
  switch (modelo) {
    case 1:
      return kSqlEmpregador;
    case 2:
      return kSqlEmpregados;
    case 3:
    case 4:
      return kSqlAutonomos;
    default:
      return {};
  }
}

// The entity as the voucher prints it: the kind's prefix and the union's slice of its entity code; for any other
// kind the code as stored.
std::string RotuloEntidade(int tipoEntid, const uicore::TField& codigoEntid) {
  // Only kinds 1 to 4 have a prefix. For example, kind 2 with a 15-digit code prints "F-" followed
  // by the three digits starting at position 7.
  if (tipoEntid >= 1 && tipoEntid <= 4) {
    return std::string(kPrefixosEntidade[static_cast<std::size_t>(tipoEntid) - 1]) +
           FatiaEntidade(tipoEntid, codigoEntid.AsString());
  }
  // Kinds outside 1 to 4, null included, print kEntidadeNula when the code is null and the stored
  // text otherwise.
  return codigoEntid.IsNull() ? std::string(kEntidadeNula) : codigoEntid.AsString();
}

// The contributor's inscription in the twelve places of the code: a CNPJ without its check digits, a CPF or CEI
// with leading zeros.
std::string InscricaoDozeDigitos(std::string_view inscricao, int tipoInscr) {
  // Digits only, then padded to 14 for a CNPJ and 12 otherwise, keeping the first 12. A 14-digit
  // CNPJ loses its last two digits, and an 11-digit CPF gains one leading zero.
  const std::string digitos = uicore::LimparStrToInteger(inscricao, "0");
  const bool cnpj = uicore::TipoInscrFederalGravado(tipoInscr) == uicore::TnTipoInscrFederal::CNPJ;
  return rtl::Copy(uicore::PreencherEsquerda(digitos, cnpj ? 14 : 12, "0"), 1, 12);
}

// Why a voucher goes without its collection code: "Empresa 0001, débito 1303: guia sem código de barras, ...".
constexpr std::string_view kSemCodigoBarra = "Empresa %s, débito %s: guia sem código de barras, %s.";
constexpr std::string_view kSemSindicato = "o débito não tem sindicato";
constexpr std::string_view kSemTipoEntidade = "o sindicato %s não está cadastrado com tipo de entidade de 1 a 4";
constexpr std::string_view kCalculoFalhou = "o cálculo de multa e juros falhou";

// The company code passes through FormatarCodigo; the debit key is printed as stored.
std::string SemCodigoBarra(const uicore::TField& empresa, const uicore::TField& chave, std::string_view motivo) {
  return rtl::Format(kSemCodigoBarra,
                     {support::FormatarCodigo(empresa.AsInteger()), chave.AsString(), std::string(motivo)});
}

// A null union gets kSemSindicato. An existing union whose entity kind is null or outside 1 to 4
// is named by its code.
std::string SemEntidade(const uicore::TField& sindicato) {
  return sindicato.IsNull() ? std::string(kSemSindicato) : rtl::Format(kSemTipoEntidade, {sindicato.AsString()});
}

}  // namespace

// What the run reads from its parameters.
struct TUrbanUnionVoucher::Execucao {
  // Set from pModelo in ImprimirInterno, where non-numeric text falls back to 1.
  int modelo = 0;
  // True only when pImpValorTotal is 1, or is not a number. When false, the amount fields print
  // blank.
  bool imprimirValores = true;
  TDateTime emissao;
  // The filter texts. A blank one adds no condition. terc is read only for models 3 and 4, so the
  // other models never filter on a third party.
  std::string compet, empresa, estab, sind, terc, imposto, grupo;
  // Replaced in ImprimirInterno by the block for the chosen calculation kind, together with the
  // typed-in amounts.
  core::TBlocoMultaSindical acrescimos{0, {}};
  // Recomputed for every record before Calcular and ImprimirGuia, both of which read it.
  double saldo = 0.0;  // what the current debit still owes: the voucher's principal
};

TUrbanUnionVoucher::TUrbanUnionVoucher(TnrwReport& report) : TnrwBaseDll(report) {}
TUrbanUnionVoucher::~TUrbanUnionVoucher() = default;

std::string TUrbanUnionVoucher::Versao() { return "[versao: 1.0.0.0]"; }

void TUrbanUnionVoucher::DepoisConfigurar(TWinControl* parent) {
  // The base configuration runs first; the notices are then attached to the same parent.
  TnrwBaseDll::DepoisConfigurar(parent);
  host::printframe::AvisosGRCSU(parent);
}

// The third party is asked for the self-employed and the liberal professionals, the typed-in amounts for the
// calculation kind that takes them.
void TUrbanUnionVoucher::DoParamChange(TObject*, TnpqParamItem& item) {
  auto& params = Report().GetParams();
  const std::string texto = item.GetAsString();
  if (rtl::SameText(item.Name(), "pModelo")) {
    // Compares the raw text of pModelo, so only "3" and "4" enable the third-party field.
    params.EdEnabledField("pCodigoTerc", texto == "3" || texto == "4");
  } else if (rtl::SameText(item.Name(), "pCalcularMultaJuros")) {
    for (const char* campo : {"pValorInfMulta", "pValorInfJuros", "pValorInfCorrecao"}) {
      // All three typed-in amounts are enabled together, only for calculation kind "4".
      params.EdEnabledField(campo, texto == "4");
    }
  }
}

void TUrbanUnionVoucher::ImprimirInterno() {
  // Message list 0 is the one MsgMensagem writes to below, both for debits with nothing owed and
  // for vouchers without a code.
  Report().MsgConfigurar({"Mensagem"}, 0);
  auto& params = Report().GetParams();

  Execucao execucao;
  execucao.modelo = rtl::StrToIntDef(params.GetValues("pModelo"), 1);
  const std::string_view instrucao = Instrucao(execucao.modelo);
  // A model without a union debit kind has nothing to print.
  if (instrucao.empty()) return;
  execucao.imprimirValores = rtl::StrToIntDef(params.GetValues("pImpValorTotal"), 1) == 1;
  const std::string emissao = params.GetValues("pDataEmissao");
  execucao.compet = params.GetValues("pCompet");
  execucao.empresa = params.GetValues("pCodigoEmpresa");
  execucao.estab = params.GetValues("pCodigoEstab");
  execucao.sind = params.GetValues("pCodigoSind");
  // The screen offers the third party to the self-employed and to the liberal professionals alike.
  if (execucao.modelo >= 3) execucao.terc = params.GetValues("pCodigoTerc");
  execucao.imposto = params.GetValues("pCodigoImposto");
  // Trimmed, so a group of only blanks counts as none and adds no join.
  execucao.grupo = rtl::Trim(params.GetValues("pCodigoGrupoProc"));
  const int modo = core::LerTipoCalculo(params.GetValues("pCalcularMultaJuros"));
  core::Acrescimos informados;
  // The typed-in amounts are read only for kind 4; every other kind builds its block with default
  // Acrescimos.
  if (modo == kDigitados) {
    informados = {support::LerValorInformado("pValorInfMulta", params.GetValues("pValorInfMulta")),
                  support::LerValorInformado("pValorInfJuros", params.GetValues("pValorInfJuros")),
                  support::LerValorInformado("pValorInfCorrecao", params.GetValues("pValorInfCorrecao"))};
  }
  execucao.acrescimos = core::TBlocoMultaSindical(modo, informados);
  // The calculator computes to the issue date and stores the forecast with it: it must be a date then.
  execucao.emissao = core::LerDataEmissao(emissao, execucao.acrescimos.CalculaNoHost());

  // FSQL restarts from the bare statement on every run, so filters from an earlier run never
  // accumulate.
  FSQL = instrucao;
  const std::string juncao =
      execucao.grupo.empty() ? std::string() : rtl::Format(kJuncaoGrupo, {uicore::ValorParaSQL(execucao.grupo)});
  // With no group, the marker is simply removed, and the where clause follows the last join
  // directly.
  FSQL = rtl::StringReplace(FSQL, kMarcadorGrupo, juncao);

  // pExer receives the four-digit year of the competence date.
  params.SetValues("pExer", rtl::FormatDateTime("yyyy", rtl::StrToDate(execucao.compet)));

  // Declared before the dataset is opened, so cPrincipal is destroyed when this method leaves.
  // That includes the case where FatorVencimento or ComporCodigoBarra raises partway through the
  // list.
  const support::ScopeExit liberar([this] { datacore::DestruirSQL(cPrincipal); });
  AbrirDebitos(execucao);
  // The bindings need the columns of the dataset AbrirDebitos just opened, so this call must
  // follow it.
  GuardarIndicesCampos(execucao.modelo);

  // Clears the marks of all four models first, so only the current model's parameter holds the
  // mark.
  for (const char* marca : {"1", "2", "3", "4"}) params.SetValues(marca, "");
  params.SetValues(rtl::IntToStr(execucao.modelo), kMarca);

  // Taken once, so that the progress bar measures every record, printed or not.
  const int total = cPrincipal->RecordCount();
  int impressas = 0;
  while (!cPrincipal->Eof()) {
    // The balance is derived from the stored debit and the sum of its credits (ValorPago, which is
    // 0 when there are none). It becomes the voucher's principal.
    execucao.saldo =
        core::SaldoDevido(cPrincipal->Fields(ixValorDebito).AsFloat(), cPrincipal->Fields(ixValorPago).AsFloat());
    if (core::HaSaldo(execucao.saldo)) {
      // Calcular must run before ImprimirGuia, which prints and encodes the surcharges Calcular
      // stored in acrescimos.
      Calcular(execucao);
      ImprimirGuia(execucao);
      RepEndOfPage(true);
    } else {
      // A debit with no balance gets a message instead of a voucher.
      Report().MsgMensagem(0, core::GuiaNaoGerada(cPrincipal->Fields(ixCodigoEmpresa).AsInteger(),
                                                  cPrincipal->Fields(ixChaveDebitoSind).AsInteger()));
    }
    // Counted for every record, printed or skipped, so progress reaches the total at the end.
    Report().CSLShowProgress(++impressas, total);
    cPrincipal->Next();
  }
}

void TUrbanUnionVoucher::AbrirDebitos(const Execucao& execucao) {
  // Each condition is appended only for non-blank text. The column and the value type decide how
  // FilterInterval writes the range.
  const auto condicao = [this](std::string_view coluna, std::string_view texto, TnpqTypeInclusionExV tipo) {
    if (!rtl::Trim(texto).empty())
      FSQL += uicore::FilterInterval(coluna, texto, static_cast<int>(tipo), true, kModoFiltro);
  };
  condicao(kColunaCompet, execucao.compet, TnpqTypeInclusionExV::Data);
  condicao(kColunaEmpresa, execucao.empresa, TnpqTypeInclusionExV::Inteiro);
  condicao(kColunaEstab, execucao.estab, TnpqTypeInclusionExV::Inteiro);
  condicao(kColunaSind, execucao.sind, TnpqTypeInclusionExV::Inteiro);
  condicao(kColunaImposto, execucao.imposto, TnpqTypeInclusionExV::Inteiro);
  condicao(kColunaTerc, execucao.terc, TnpqTypeInclusionExV::Inteiro);
  FSQL += kOrdem;
  // The query is opened with the list options and a null parameter. When it returns no rows, First
  // is not called and the loop in ImprimirInterno never runs.
  cPrincipal = support::Open(FSQL, rtl::Null, support::sqloptions::kList);
  if (!cPrincipal->IsEmpty()) cPrincipal->First();
}

void TUrbanUnionVoucher::GuardarIndicesCampos(int modelo) {
  // Maps each column name to the index member that the loop and ImprimirGuia later pass to Fields.
  support::BindColumns(*cPrincipal, {{"ChaveDebitoSind", ixChaveDebitoSind},
                                     {"CodigoEmpresa", ixCodigoEmpresa},
                                     {"CodigoEstab", ixCodigoEstab},
                                     {"CodigoSind", ixCodigoSind},
                                     {"NomeSind", ixNomeSind},
                                     {"CodigoEntid", ixCodigoEntid},
                                     {"NumeroAgencia", ixNumeroAgencia},
                                     {"LogradSind", ixLogradSind},
                                     {"EnderSind", ixEnderSind},
                                     {"BairroSind", ixBairroSind},
                                     {"ComplSind", ixComplSind},
                                     {"NumeroSind", ixNumeroSind},
                                     {"MunicSind", ixMunicSind},
                                     {"CepSind", ixCepSind},
                                     {"SiglaEstadoSind", ixSiglaEstadoSind},
                                     {"DescrTipoLograd", ixDescrTipoLograd},
                                     {"EnderEstab", ixEnderEstab},
                                     {"BairroEstab", ixBairroEstab},
                                     {"ComplEstab", ixComplEstab},
                                     {"NumeroEstab", ixNumeroEstab},
                                     {"MunicEstab", ixMunicEstab},
                                     {"CepEstab", ixCepEstab},
                                     {"SiglaEstadoEstab", ixSiglaEstadoEstab},
                                     {"CodigoAtivFederal", ixCodigoAtivFederal},
                                     {"TipoEntid", ixTipoEntid},
                                     {"TipoInscr", ixTipoInscr},
                                     {"InscrFederal", ixInscrFederal},
                                     {"InscrFederalSind", ixInscrFederalSind},
                                     {"ValorDebito", ixValorDebito},
                                     {"ValorPago", ixValorPago},
                                     {"DataVencimento", ixDataVencimento},
                                     {"CodigoImposto", ixCodigoImposto},
                                     {"VariacaoImposto", ixVariacaoImposto}});
  // These columns exist only in the employees' statement, so they are bound only for model 2.
  if (modelo == kModeloEmpregados) {
    support::BindColumns(*cPrincipal,
                         {{"FuncContrib", ixFuncContrib}, {"TotalRem", ixTotalRem}, {"TotalFunc", ixTotalFunc}});
  }
  // Capital columns exist only in the employer statement, so they are bound only for model 1.
  if (modelo == kModeloEmpregador) {
    support::BindColumns(*cPrincipal, {{"CapitalEmpresa", ixCapitalEmpresa}, {"CapitalEstab", ixCapitalEstab}});
  }
}

// Fine, interest and correction of what the debit still owes from the host calculator, stored as its forecast
// whether the voucher prints them or not.
void TUrbanUnionVoucher::Calcular(Execucao& execucao) {
  // When the block does not use the host calculator, the surcharges stay as they were built in
  // ImprimirInterno: the typed-in amounts for kind 4, none otherwise.
  if (!execucao.acrescimos.CalculaNoHost()) return;
  auto& ds = *cPrincipal;
  // Set to the current debit's company before the calculator call.
  Report().GetParams().SetValues("pControleCustoEmpresa", ds.Fields(ixCodigoEmpresa).AsString());
  const core::DebitoSindical debito{.codigoEmpresa = ds.Fields(ixCodigoEmpresa).AsInteger(),
                                    .codigoEstab = ds.Fields(ixCodigoEstab).AsInteger(),
                                    .codigoImposto = ds.Fields(ixCodigoImposto).AsInteger(),
                                    .variacaoImposto = ds.Fields(ixVariacaoImposto).AsInteger(),
                                    .dataVencimento = ds.Fields(ixDataVencimento).AsDateTime(),
                                    .valorDebito = execucao.saldo,
                                    .chaveDebito = ds.Fields(ixChaveDebitoSind).AsInteger()};
  execucao.acrescimos.Calcular(debito, execucao.emissao, true, Report());
}

void TUrbanUnionVoucher::ImprimirGuia(Execucao& execucao) {
  auto& ds = *cPrincipal;
  auto& params = Report().GetParams();
  const auto texto = [&ds](int posicao) { return ds.Fields(posicao).AsString(); };
  const auto valor = [&ds](int posicao) { return support::FormatarValor(ds.Fields(posicao).AsFloat()); };

  const uicore::TField& codigoEntid = ds.Fields(ixCodigoEntid);
  const bool semTipoEntid = ds.Fields(ixTipoEntid).IsNull();
  // Whether the kind is null is read separately from its integer value, and semEntidade uses both.
  const int tipoEntid = ds.Fields(ixTipoEntid).AsInteger();
  const std::string rotulo = RotuloEntidade(tipoEntid, codigoEntid);
  // Keeps at most the last 15 characters of the label; the 15-character kEntidadeNula starts at
  // position 1 and is kept whole.
  const std::string codigoEntidade = rtl::Copy(rotulo, rtl::Length(rotulo) - 14, 15);
  const uicore::TField& agencia = ds.Fields(ixNumeroAgencia);
  const std::string textoAgencia =
      agencia.IsNull() ? std::string(kAgenciaNula) : rtl::FormatFloat("0000", agencia.AsInteger());
  // The twelve inscription places that both pInscrFedF and the collection code use.
  const std::string inscricao = InscricaoDozeDigitos(texto(ixInscrFederal), ds.Fields(ixTipoInscr).AsInteger());
  const TDateTime vencimento = ds.Fields(ixDataVencimento).AsDateTime();
  const double valorDebito = execucao.saldo;
  // Overdue, with fine and interest on the voucher: payable up to the issue date.
  const bool ateEmissao = execucao.acrescimos.Tipo() != 0 && execucao.imprimirValores && execucao.emissao > vencimento;
  // The due date the voucher prints; the code's due-date factor is that of the same day.
  const TDateTime vencimentoGuia = ateEmissao ? execucao.emissao : vencimento;

  params.SetValues("pLocal", kLocal);
  params.SetValues("pDataVcto", support::FormatarData(vencimentoGuia));
  params.SetValues("pCodigoSindImp", texto(ixCodigoSind));
  params.SetValues("pNomeSind", texto(ixNomeSind));
  params.SetValues("pCodigoEntid", codigoEntidade);
  params.SetValues("pInscrFederalSind", texto(ixInscrFederalSind));
  params.SetValues("pCNPJSindicato", core::InscricaoFormatada(texto(ixInscrFederalSind)));
  params.SetValues("pInscrFedF", inscricao);
  params.SetValues("pLogradSind", texto(ixLogradSind));
  params.SetValues("pEnderSind", texto(ixEnderSind));
  params.SetValues("pComplEnderSind", texto(ixComplSind));
  params.SetValues("pCepSind", texto(ixCepSind));
  params.SetValues("pCEPSindicato", servicecore::FormatarCEP(texto(ixCepSind)));
  params.SetValues("pBairroSind", texto(ixBairroSind));
  params.SetValues("pNomeMunicSind", texto(ixMunicSind));
  params.SetValues("pSiglaEstadoSind", texto(ixSiglaEstadoSind));
  params.SetValues("pNumeroSind", texto(ixNumeroSind));
  // Looks up the company name separately for each voucher, with a condition built from
  // kCondicaoEmpresa and the debit's company code.
  params.SetValues("pNomeEmpresa", datacore::nDMSQLDataSet()
                                       .PegarValorCampo(kTabelaEmpresa, kCampoNomeEmpresa,
                                                        std::string(kCondicaoEmpresa) + texto(ixCodigoEmpresa))
                                       .AsString());
  params.SetValues("pInscrFed", texto(ixInscrFederal));
  params.SetValues("pInscrContribuinte", core::InscricaoFormatada(texto(ixInscrFederal)));
  params.SetValues("pEnder", texto(ixDescrTipoLograd) + " " + texto(ixEnderEstab));
  params.SetValues("pNumero", texto(ixNumeroEstab));
  params.SetValues("pCompl", texto(ixComplEstab));
  params.SetValues("pCEP", texto(ixCepEstab));
  params.SetValues("pCEPContribuinte", servicecore::FormatarCEP(texto(ixCepEstab)));
  params.SetValues("pBairro", texto(ixBairroEstab));
  params.SetValues("pNomeMunic", texto(ixMunicEstab));
  params.SetValues("pSiglaEstado", texto(ixSiglaEstadoEstab));
  params.SetValues("pCodigoAtiv", texto(ixCodigoAtivFederal));
  params.SetValues("pNumeroAgencia", textoAgencia);
  // The same entity code fills both the entity field and the beneficiary code field.
  params.SetValues("pCodigoCedente", codigoEntidade);
  // The document amount is the principal only; the surcharges appear separately in pValorMulta and
  // are added into pValorTotal.
  params.SetValues("pValorDocumento", support::FormatarValor(valorDebito));

  auto& acrescimos = execucao.acrescimos;
  // A failed calculation leaves the amount owed unknown: no code may carry one.
  const bool calculoFalhou = acrescimos.Falhou();
  if (execucao.imprimirValores) {
    if (calculoFalhou) {
      params.SetValues("pValorMulta", kErro);
      // Clears the calculated amounts before the total below is summed from them.
      acrescimos.Valores() = {};
    } else {
      params.SetValues("pValorMulta", support::FormatarValor(acrescimos.Soma()));
    }
    params.SetValues("pOutrosAcrescimos", kZero);
    params.SetValues("pDescontoAbat", kZero);
    params.SetValues("pOutrasDeducoes", kZero);
    params.SetValues("pValorTotal", support::FormatarValor(valorDebito + acrescimos.Soma()));
  } else {
    // When values are not printed, all amount fields are blanked, and the collection code below
    // still carries principal plus surcharges.
    for (const char* nome : {"pValorMulta", "pValorTotal", "pDescontoAbat", "pOutrasDeducoes", "pOutrosAcrescimos"}) {
      params.SetValues(nome, "");
    }
  }
  // Section 8 is printed before the code is decided. Sections 9 and 10 follow after the code and
  // the model fields are set.
  RepPrintSection(8);

  // A code that credits no entity is no payable code: without a union, or with an entity kind outside 1 to 4, the
  // voucher prints without it and the message list says why; so it does when the amount is unknown.
  const bool semEntidade = ds.Fields(ixCodigoSind).IsNull() || semTipoEntid || tipoEntid < 1 || tipoEntid > 4;
  if (semEntidade || calculoFalhou) {
    params.SetValues("pCodigoBarra", "");
    params.SetValues("pLinhaDigitavel", "");
    Report().MsgMensagem(
        0, SemCodigoBarra(ds.Fields(ixCodigoEmpresa), ds.Fields(ixChaveDebitoSind),
                          semEntidade ? SemEntidade(ds.Fields(ixCodigoSind)) : std::string(kCalculoFalhou)));
  } else {
    // Must be set before MontarCodigoBarra, which reads this member. It comes from the printed due
    // date, so both show the same day. It raises for a zero or too-early date, and that ends the
    // whole run.
    FFatorVencimento = FatorVencimento(vencimentoGuia);
    const std::string codigo =
        MontarCodigoBarra(valorDebito + acrescimos.Soma(), tipoEntid,
                          codigoEntid.IsNull() ? std::string(kEntidadeNula) : codigoEntid.AsString(),
                          texto(ixCodigoAtivFederal), inscricao);
    params.SetValues("pCodigoBarra", codigo);
    // The digitable line is derived from the finished 44-digit code.
    params.SetValues("pLinhaDigitavel", host::servicecore::LinhaDigitavel(codigo));
  }

  if (execucao.modelo == kModeloEmpregados) {
    params.SetValues("pNumEmpreg", texto(ixFuncContrib));
    params.SetValues("pTotalRem", valor(ixTotalRem));
    params.SetValues("pTotalEmpreg", texto(ixTotalFunc));
  } else {
    params.SetValues("pNumEmpreg", "");
    params.SetValues("pTotalRem", kZero);
    params.SetValues("pTotalEmpreg", "");
  }
  if (execucao.modelo == kModeloEmpregador) {
    params.SetValues("pCapitalEmpresa", valor(ixCapitalEmpresa));
    params.SetValues("pCapitalEstab", valor(ixCapitalEstab));
  } else {
    params.SetValues("pCapitalEmpresa", kZero);
    params.SetValues("pCapitalEstab", kZero);
  }
  RepPrintSection(9);
  RepPrintSection(10);
}

std::string TUrbanUnionVoucher::MontarCodigoBarra(double valor, int tipoEntid, std::string_view codigoEntid,
                                                  std::string_view codigoAtiv, std::string_view inscricao) const {
  // Supplies the factor ImprimirGuia stored in FFatorVencimento for the current voucher.
  return ComporCodigoBarra(valor, tipoEntid, codigoEntid, codigoAtiv, inscricao, FFatorVencimento);
}

}  // namespace plugins::UrbanUnionVoucher

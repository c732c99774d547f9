/*
 * Builds the union-dues voucher rows for a run. Gerar turns the filter parameters, the processing
 * group and the competence into conditions for one statement over the union debits not settled. It
 * binds the column positions through Colunas and fills one row of the voucher dataset through
 * Linha for each debit with a balance. For each row it also marks the establishment type from the
 * company's establishment count and computes the surcharges when totals print. It then registers
 * an automatic-settlement filter and moves the shared fine-and-interest calculator to that debit.
 * Debits without a balance only add a message.
 */
#include "OrigemDebitoSindical.h"

#include <array>
#include <climits>
#include <utility>

#include "VoucherCore/BlocoMultaSindical.h"
#include "VoucherCore/SaldoDebito.h"
#include "host/DataCoreLib.h"
#include "support/Query.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"
#include "support/ValorInformado.h"

namespace plugins::UnionDuesVoucher {

namespace rtl = host::rtl;
namespace uicore = host::uicore;
namespace datacore = host::datacore;
namespace vc = vouchers::core;
using host::uicore::TField;
using host::uicore::TFieldType;

namespace {

// The union debits not settled, with the principal of their payments, their establishment, union, payroll settings,
// activity and tax; "%s" stands for the conditions of the run.
constexpr std::string_view kSqlDebitos =
    " select DS.CODIGOEMPRESA ,DS.CODIGOESTAB ,DS.CODIGOTERC ,DS.CODIGOSIND ,DS.CHAVEDEBITOSIND ,DS.DATALCTOCTR "
    ",DS.TIPODEBITO ,DS.CODIGOIMPOSTO ,DS.VARIACAOIMPOSTO ,DS.CAPITALEMPRESA ,DS.RESULTEMPRESA ,DS.CAPITALESTAB "
    ",DS.RESULTESTAB ,DS.BASECONTRIB ,DS.FUNCCONTRIB ,DS.TOTALREM ,DS.TOTALFUNC ,DS.FUNCNAOCONTRIB ,DS.VALORDEBITO "
    ",DS.DATAVENCIMENTO ,E.INSCRFEDERAL ,E.NOMEESTAB ,TL.DESCRTIPOLOGRAD ,E.ENDERECOESTAB ,E.NUMENDERESTAB "
    ",E.COMPLENDERESTAB ,E.BAIRROENDERESTAB ,E.CEPENDERESTAB ,M.NOMEMUNIC ,E.SIGLAESTADO ,S.NOMESIND ,S.CODIGOENTID "
    ",TLS.DESCRTIPOLOGRAD as LOGRADSIND ,S.ENDERSIND ,S.NUMEROENDER ,S.COMPLENDER ,S.INSCRFEDERAL INSCRFEDERALSIND "
    ",S.BAIRROSIND ,S.CEPSIND ,MS.NOMEMUNIC NOMEMUNICSIND ,S.SIGLAESTADO SIGLAESTADOSIND ,CFG.CODIGOESTABSIND "
    ",E.DATAINICIOATIV ,A.DESCRATIVFEDERAL ,A.CODIGOATIVFEDERAL ,CFG.CODIGOATIVSIND ,I.DESCRIMPOSTO ,(select "
    "coalesce(sum(CS.VALORCREDITO), 0) from CREDITOSINDICAL CS where CS.CODIGOEMPRESA = DS.CODIGOEMPRESA and "
    "CS.CHAVEDEBITOSIND = DS.CHAVEDEBITOSIND) as VALORPAGO from "
    "DEBITOSINDICAL DS join ESTAB E on DS.CODIGOEMPRESA = E.CODIGOEMPRESA and DS.CODIGOESTAB = E.CODIGOESTAB  join "
    "TIPOLOGRADOURO  TL   on TL.CODIGOTIPOLOGRAD = E.CODIGOTIPOLOGRAD left join MUNICIPIO M on E.SIGLAESTADO = "
    "M.SIGLAESTADO and E.CODIGOMUNIC = M.CODIGOMUNIC left join SINDICATO S on DS.CODIGOSIND = S.CODIGOSIND  left "
    "join TIPOLOGRADOURO TLS   on TLS.CODIGOTIPOLOGRAD = S.CODIGOTIPOLOGRAD left join MUNICIPIO MS on "
    "S.SIGLAESTADO = MS.SIGLAESTADO and S.CODIGOMUNIC = MS.CODIGOMUNIC left join CFGESTABFPA CFG on "
    "DS.CODIGOEMPRESA = CFG.CODIGOEMPRESA and DS.CODIGOESTAB = CFG.CODIGOESTAB left join ATIVFEDERAL A on "
    "E.CODIGOATIVFEDERAL = A.CODIGOATIVFEDERAL left join IMPOSTO I on DS.CODIGOIMPOSTO = I.CODIGOIMPOSTO and "
    "DS.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO where DS.FORMADEBITO <> 1 and DS.SITUACAODEBITO <> 3 %s ";
// The vouchers come out by company, establishment and debit.
constexpr std::string_view kSqlDebitosOrdem = "order by DS.CODIGOEMPRESA, DS.CODIGOESTAB, DS.CHAVEDEBITOSIND ";
// This text is joined to the date literal that ValorParaSQL makes of pCompet, so only debits
// launched on exactly that date are selected.
constexpr std::string_view kCompetencia = " and DS.DATALCTOCTR = ";

// The filter parameters and their columns, in the order their conditions join the statement; the company's text
// comes from the processing group when there is one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kFiltros = {{
    {"pCodigoEmpresa", "DS.CODIGOEMPRESA"},
    {"pCodigoEstab", "DS.CODIGOESTAB"},
    {"pCodigoSind", "DS.CODIGOSIND"},
    {"pCodigoTerc", "DS.CODIGOTERC"},
    {"pCodigoImposto", "DS.CODIGOIMPOSTO"},
    {"pTipoDebitoFiltro", "DS.TIPODEBITO"},
}};

// Establishment count of a company.
constexpr std::string_view kTabelaEstab = "ESTAB";
// TipoEstabelecimento asks for Count(*) of the ESTAB rows that match this condition plus the
// company code as an integer literal.
constexpr std::string_view kContagem = "Count(*)";
constexpr std::string_view kCondicaoEmpresa = "CODIGOEMPRESA = ";

// The competence as the month, a backslash and the year ("01\2024"), as the union forms print it.
constexpr std::string_view kFormatoCompetencia = "MM\\YYYY";
// In each box group one box gets this mark and the others get an empty text.
constexpr std::string_view kMarca = "X";

// Positions of the debit statement's columns.
struct Colunas {
  // Every position starts at -1 and holds the column's place in the statement once Vincular has
  // run. The names follow the statement's columns and aliases, such as LOGRADSIND and VALORPAGO.
  int ixCODIGOEMPRESA = -1, ixCODIGOESTAB = -1, ixCHAVEDEBITOSIND = -1, ixDATALCTOCTR = -1, ixTIPODEBITO = -1;
  int ixCODIGOIMPOSTO = -1, ixVARIACAOIMPOSTO = -1, ixCAPITALEMPRESA = -1, ixRESULTEMPRESA = -1;
  int ixCAPITALESTAB = -1, ixRESULTESTAB = -1, ixBASECONTRIB = -1, ixFUNCCONTRIB = -1, ixTOTALREM = -1;
  int ixTOTALFUNC = -1, ixFUNCNAOCONTRIB = -1, ixVALORDEBITO = -1, ixDATAVENCIMENTO = -1, ixINSCRFEDERAL = -1;
  int ixNOMEESTAB = -1, ixDESCRTIPOLOGRAD = -1, ixENDERECOESTAB = -1, ixNUMENDERESTAB = -1;
  int ixCOMPLENDERESTAB = -1, ixBAIRROENDERESTAB = -1, ixCEPENDERESTAB = -1, ixNOMEMUNIC = -1, ixSIGLAESTADO = -1;
  int ixNOMESIND = -1, ixCODIGOENTID = -1, ixLOGRADSIND = -1, ixENDERSIND = -1, ixNUMEROENDER = -1;
  int ixCOMPLENDER = -1, ixINSCRFEDERALSIND = -1, ixBAIRROSIND = -1, ixCEPSIND = -1, ixNOMEMUNICSIND = -1;
  int ixSIGLAESTADOSIND = -1, ixCODIGOESTABSIND = -1, ixDATAINICIOATIV = -1, ixDESCRATIVFEDERAL = -1;
  int ixCODIGOATIVFEDERAL = -1, ixCODIGOATIVSIND = -1, ixDESCRIMPOSTO = -1, ixVALORPAGO = -1;

  // Must run on the opened dataset before any row is read, since Linha reads every debit value by
  // these positions.
  void Vincular(uicore::TnClientDataSet& ds) {
    support::BindColumns(ds, {{"CODIGOEMPRESA", ixCODIGOEMPRESA},
                              {"CODIGOESTAB", ixCODIGOESTAB},
                              {"CHAVEDEBITOSIND", ixCHAVEDEBITOSIND},
                              {"DATALCTOCTR", ixDATALCTOCTR},
                              {"TIPODEBITO", ixTIPODEBITO},
                              {"CODIGOIMPOSTO", ixCODIGOIMPOSTO},
                              {"VARIACAOIMPOSTO", ixVARIACAOIMPOSTO},
                              {"CAPITALEMPRESA", ixCAPITALEMPRESA},
                              {"RESULTEMPRESA", ixRESULTEMPRESA},
                              {"CAPITALESTAB", ixCAPITALESTAB},
                              {"RESULTESTAB", ixRESULTESTAB},
                              {"BASECONTRIB", ixBASECONTRIB},
                              {"FUNCCONTRIB", ixFUNCCONTRIB},
                              {"TOTALREM", ixTOTALREM},
                              {"TOTALFUNC", ixTOTALFUNC},
                              {"FUNCNAOCONTRIB", ixFUNCNAOCONTRIB},
                              {"VALORDEBITO", ixVALORDEBITO},
                              {"DATAVENCIMENTO", ixDATAVENCIMENTO},
                              {"INSCRFEDERAL", ixINSCRFEDERAL},
                              {"NOMEESTAB", ixNOMEESTAB},
                              {"DESCRTIPOLOGRAD", ixDESCRTIPOLOGRAD},
                              {"ENDERECOESTAB", ixENDERECOESTAB},
                              {"NUMENDERESTAB", ixNUMENDERESTAB},
                              {"COMPLENDERESTAB", ixCOMPLENDERESTAB},
                              {"BAIRROENDERESTAB", ixBAIRROENDERESTAB},
                              {"CEPENDERESTAB", ixCEPENDERESTAB},
                              {"NOMEMUNIC", ixNOMEMUNIC},
                              {"SIGLAESTADO", ixSIGLAESTADO},
                              {"NOMESIND", ixNOMESIND},
                              {"CODIGOENTID", ixCODIGOENTID},
                              {"LOGRADSIND", ixLOGRADSIND},
                              {"ENDERSIND", ixENDERSIND},
                              {"NUMEROENDER", ixNUMEROENDER},
                              {"COMPLENDER", ixCOMPLENDER},
                              {"INSCRFEDERALSIND", ixINSCRFEDERALSIND},
                              {"BAIRROSIND", ixBAIRROSIND},
                              {"CEPSIND", ixCEPSIND},
                              {"NOMEMUNICSIND", ixNOMEMUNICSIND},
                              {"SIGLAESTADOSIND", ixSIGLAESTADOSIND},
                              {"CODIGOESTABSIND", ixCODIGOESTABSIND},
                              {"DATAINICIOATIV", ixDATAINICIOATIV},
                              {"DESCRATIVFEDERAL", ixDESCRATIVFEDERAL},
                              {"CODIGOATIVFEDERAL", ixCODIGOATIVFEDERAL},
                              {"CODIGOATIVSIND", ixCODIGOATIVSIND},
                              {"DESCRIMPOSTO", ixDESCRIMPOSTO},
                              {"VALORPAGO", ixVALORPAGO}});
  }
};

// One voucher row being filled: fields by name, values from the current debit by position.
class Linha {
public:
  // Keeps references to both datasets, so a Linha must not outlive them. Gerar builds one for each
  // debit row inside the loop.
  Linha(uicore::TnClientDataSet& guias, uicore::TnClientDataSet& debitos) : guias_(guias), debitos_(debitos) {}

  // Reads the debit dataset's current record, so the value follows the loop's cursor.
  TField& Debito(int posicao) { return debitos_.Fields(posicao); }
  std::string Texto(int posicao) { return Debito(posicao).AsString(); }
  // Money columns go through FormatarValor. Counts and codes use Texto and keep the column's own
  // text.
  std::string Valor(int posicao) { return support::FormatarValor(Debito(posicao).AsFloat()); }
  // Looks the field up by name on the voucher dataset's current record, which is the row that
  // Append opened.
  TField& Campo(std::string_view nome) { return guias_.FieldByName(nome); }
  void Definir(std::string_view nome, std::string_view texto) { Campo(nome).SetAsString(texto); }

private:
  uicore::TnClientDataSet& guias_;
  uicore::TnClientDataSet& debitos_;
};

}  // namespace

bool TnOrigemDebitoSindical::Gerar() {
  // StrToIntDef falls back to 1, so a blank or non-numeric pImpValorTotal prints the totals. "0",
  // or any number other than 1, turns them off.
  const bool imprimeTotais = rtl::StrToIntDef(Parametro("pImpValorTotal"), 1) == 1;

  // Company text: the processing group's companies among those asked for, when a group is given.
  std::string empresas = Parametro("pCodigoEmpresa");
  bool grupoSemEmpresa = false;
  // A group code that is not a number is passed as 0. A blank result means no asked company
  // belongs to the group, and grupoSemEmpresa records that.
  if (const std::string grupo = rtl::Trim(Parametro("pCodigoGrupoProc")); !grupo.empty()) {
    empresas = datacore::EmpresasGrupoCalculo(rtl::StrToIntDef(grupo, 0), empresas, true);
    grupoSemEmpresa = rtl::Trim(empresas).empty();
  }
  std::string condicoes;
  // A blank filter adds no condition. With every filter blank, the statement keeps only its fixed
  // conditions on the debit's form and situation.
  for (const auto& [parametro, coluna] : kFiltros) {
    const std::string texto = parametro == kFiltros[0].first ? empresas : Parametro(parametro);
    if (!rtl::Trim(texto).empty()) condicoes += uicore::FilterInterval(coluna, texto, 1, true, 0);
  }

  // LerTipoCalculo turns pCalcularMultaJuros into the type that chooses how fine and interest are
  // found. The type also decides below whether an overdue voucher is dated at the issue date.
  const int tipoCalculo = vc::LerTipoCalculo(Parametro("pCalcularMultaJuros"));
  vc::Acrescimos informados;
  // Only calculation type 4 reads the typed fine, interest and correction. For any other type
  // nothing is read from those three parameters.
  if (tipoCalculo == 4) {
    informados = {support::LerValorInformado("pValorInfMulta", Parametro("pValorInfMulta")),
                  support::LerValorInformado("pValorInfJuros", Parametro("pValorInfJuros")),
                  support::LerValorInformado("pValorInfCorrecao", Parametro("pValorInfCorrecao"))};
  }
  vc::TBlocoMultaSindical acrescimos(tipoCalculo, informados);
  // The second argument is true only when totals print and the block calculates on the host.
  const rtl::TDateTime dataEmissao =
      vc::LerDataEmissao(Parametro("pDataEmissao"), imprimeTotais && acrescimos.CalculaNoHost());

  const std::string compet = Parametro("pCompet");
  if (!rtl::Trim(compet).empty())
    condicoes += std::string(kCompetencia) + uicore::ValorParaSQL(compet, TFieldType::ftDate);
  // A blank or unreadable competence becomes the zero date, which is then passed as both period
  // dates of every settlement filter.
  const rtl::TDateTime competencia = rtl::StrToDateDef(compet, rtl::TDateTime{});

  // No company of the group is selected: there is no debit to print (no company condition would select them all).
  if (grupoSemEmpresa) return false;

  // Format places the conditions at the statement's %s, after its fixed conditions, and the order
  // clause is appended after them.
  const std::string sql = rtl::Format(kSqlDebitos, {condicoes}) + std::string(kSqlDebitosOrdem);
  datacore::DataSetPtr ds = support::Open(sql, rtl::Null, support::sqloptions::kList);
  // Destroys the dataset on every way out of Gerar, including an exception raised while rows are
  // being filled.
  const support::ScopeExit liberar([&ds] { datacore::DestruirSQL(ds); });
  Colunas c;
  c.Vincular(*ds);

  auto& guias = VoucherDataSet();
  auto& report = *GetReport();
  // The param module serves twice in the loop: it gives the run's name below and collects each
  // debit's settlement filter.
  auto& dmPower = *GetDMPowerParam();
  // Takes the action's name from position 4 to its end, with INT_MAX asking for the whole rest.
  // This text names each settlement filter.
  const std::string nomeExecucao = rtl::Copy(dmPower.NomeAcao, 4, INT_MAX);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Linha l(guias, *ds);
    // The voucher bills what is still owed: its principal, the calculator's base and the total start from it.
    const vc::DebitoSindical debito{
        l.Debito(c.ixCODIGOEMPRESA).AsInteger(),
        l.Debito(c.ixCODIGOESTAB).AsInteger(),
        l.Debito(c.ixCODIGOIMPOSTO).AsInteger(),
        l.Debito(c.ixVARIACAOIMPOSTO).AsInteger(),
        l.Debito(c.ixDATAVENCIMENTO).AsDateTime(),
        vc::SaldoDevido(l.Debito(c.ixVALORDEBITO).AsFloat(), l.Debito(c.ixVALORPAGO).AsFloat()),
        l.Debito(c.ixCHAVEDEBITOSIND).AsInteger()};
    // A debit whose balance HaSaldo rejects gets a message and no voucher row, no settlement
    // filter and no calculator update. The loop then moves on.
    if (!vc::HaSaldo(debito.valorDebito)) {
      report.MsgMensagem(0, vc::GuiaNaoGerada(debito.codigoEmpresa, debito.chaveDebito));
      continue;
    }
    // Street type and street are joined once. Box 1 appends the number, while box 18 prints the
    // street alone and box 19 holds the number.
    const std::string logradouro = l.Texto(c.ixDESCRTIPOLOGRAD) + " " + l.Texto(c.ixENDERECOESTAB);
    // Every Definir and Campo call below writes to this new row until Post.
    guias.Append();
    l.Definir("DescrImposto", l.Texto(c.ixDESCRIMPOSTO));
    l.Definir("Valor1CPFCNPJ", l.Texto(c.ixINSCRFEDERAL));
    l.Definir("Valor1NomeEmpresa", l.Texto(c.ixNOMEESTAB));
    l.Definir("Valor1EnderEstab", logradouro + " " + l.Texto(c.ixNUMENDERESTAB));
    l.Definir("Valor1BairroEstab", l.Texto(c.ixBAIRROENDERESTAB));
    l.Definir("Valor1CEPEstab", l.Texto(c.ixCEPENDERESTAB));
    l.Definir("Valor1NomeMunicEstab", l.Texto(c.ixNOMEMUNIC));
    l.Definir("Valor1SiglaEstadoEstab", l.Texto(c.ixSIGLAESTADO));
    l.Definir("Valor3CPFCNPJEstab", l.Texto(c.ixINSCRFEDERAL));
    // Overdue on the issue date, when the voucher charges fine and interest: payable up to the issue date.
    if (imprimeTotais && tipoCalculo != 0 && debito.dataVencimento < dataEmissao) {
      // Example: a debit due 20/03/2024 with issue date 15/04/2024, totals on and a calculation
      // type other than 0 prints 15/04/2024. With type 0 or totals off, the registered due date
      // prints instead.
      l.Campo("Valor4DataVencimento").SetAsDateTime(dataEmissao);
    } else {
      l.Definir("Valor4DataVencimento", l.Texto(c.ixDATAVENCIMENTO));
    }
    // The competence comes from the launch date DATALCTOCTR, not from pCompet.
    l.Definir("Valor5Compet", rtl::FormatDateTime(kFormatoCompetencia, l.Debito(c.ixDATALCTOCTR).AsDateTime()));
    l.Definir("Valor6NomeSind", l.Texto(c.ixNOMESIND));
    l.Definir("Valor7CodigoEntid", l.Texto(c.ixCODIGOENTID));
    l.Definir("Valor8EnderSind", l.Texto(c.ixLOGRADSIND) + " " + l.Texto(c.ixENDERSIND));
    l.Definir("Valor9NumeroSind", l.Texto(c.ixNUMEROENDER));
    l.Definir("Valor10ComplSind", l.Texto(c.ixCOMPLENDER));
    l.Definir("Valor11CNPJSind", l.Texto(c.ixINSCRFEDERALSIND));
    l.Definir("Valor12BairroSind", l.Texto(c.ixBAIRROSIND));
    l.Definir("Valor13CEPSind", l.Texto(c.ixCEPSIND));
    l.Definir("Valor14NomeMunicSind", l.Texto(c.ixNOMEMUNICSIND));
    l.Definir("Valor15SiglaEstadoSind", l.Texto(c.ixSIGLAESTADOSIND));
    l.Definir("Valor16NomeEmpresa", l.Texto(c.ixNOMEESTAB));
    l.Definir("Valor17CodigoEstabSind", l.Texto(c.ixCODIGOESTABSIND));
    l.Definir("Valor18EnderEstab", logradouro);
    l.Definir("Valor19NumeroEstab", l.Texto(c.ixNUMENDERESTAB));
    l.Definir("Valor20ComplEstab", l.Texto(c.ixCOMPLENDERESTAB));
    l.Definir("Valor21DataInicioAtiv", l.Texto(c.ixDATAINICIOATIV));
    l.Definir("Valor22CEPEstab", l.Texto(c.ixCEPENDERESTAB));
    l.Definir("Valor23NomeMunicEstab", l.Texto(c.ixNOMEMUNIC));
    l.Definir("Valor24BairroEstab", l.Texto(c.ixBAIRROENDERESTAB));
    l.Definir("Valor25SiglaEstdoEstab", l.Texto(c.ixSIGLAESTADO));
    l.Definir("Valor26AtivFederal", l.Texto(c.ixDESCRATIVFEDERAL));
    l.Definir("Valor27CodigoAtivFederal", l.Texto(c.ixCODIGOATIVFEDERAL));
    l.Definir("Valor28CodigoAtivSind", l.Texto(c.ixCODIGOATIVSIND));
    // Box 29 is always written blank.
    l.Definir("Valor29CBO", "");
    l.Definir("CodigoEmpresa", l.Texto(c.ixCODIGOEMPRESA));
    int quantidadeEstab = 0;
    // quantidadeEstab stays 0 when TipoEstabelecimento returns "Outro" without reading a count.
    const std::string tipoEstab = TipoEstabelecimento(debito.codigoEmpresa, debito.codigoEstab, quantidadeEstab);
    // Exactly one of the four type boxes is marked, since TipoEstabelecimento returns only these
    // four texts.
    l.Definir("Valor30TipoEstabUnico", tipoEstab == "Unico" ? kMarca : "");
    l.Definir("Valor30TipoEstabPrinc", tipoEstab == "Princ" ? kMarca : "");
    l.Definir("Valor30TipoEstabFilial", tipoEstab == "Filial" ? kMarca : "");
    l.Definir("Valor30TipoEstabOut", tipoEstab == "Outro" ? kMarca : "");
    l.Campo("Valor31NumeroEstabEmp").SetAsInteger(quantidadeEstab);
    const int tipoDebito = l.Debito(c.ixTIPODEBITO).AsInteger();
    // Debit type 1 marks the employer box and type 2 the employees box. Any other type, such as 0
    // or 3, marks the autonomous and liberal box.
    l.Definir("Valor32EstabEmpreg", tipoDebito == 1 ? kMarca : "");
    l.Definir("Valor32AtunomoLiberal", tipoDebito != 1 && tipoDebito != 2 ? kMarca : "");
    l.Definir("Valor32Empregados", tipoDebito == 2 ? kMarca : "");
    // Capital and result amounts are filled only for type 1, and employee counts and remuneration
    // only for type 2. For other types those boxes are left unset.
    if (tipoDebito == 1) {
      l.Definir("Valor33CapitalSocial", l.Valor(c.ixCAPITALEMPRESA));
      l.Definir("Valor34TotalEmpresa", l.Valor(c.ixRESULTEMPRESA));
      l.Definir("Valor35TotalEstab", l.Valor(c.ixRESULTESTAB));
      l.Definir("Valor36CapitalEstab", l.Valor(c.ixCAPITALESTAB));
      l.Definir("Valor37ValorBaseCalcContrib", l.Valor(c.ixBASECONTRIB));
    }
    if (tipoDebito == 2) {
      l.Definir("Valor38NumContrib", l.Texto(c.ixFUNCCONTRIB));
      l.Definir("Valor39TotalRem", l.Valor(c.ixTOTALREM));
      l.Definir("Valor40TotalFunc", l.Texto(c.ixTOTALFUNC));
      l.Definir("Valor41NumNaoContrib", l.Texto(c.ixFUNCNAOCONTRIB));
    }
    // Box 42 carries the balance owed, not VALORDEBITO, so a debit with payments bills only what
    // is left.
    l.Definir("Valor42ValorContrib", support::FormatarValor(debito.valorDebito));
    // With totals off no calculation runs, and boxes 43 to 46 are left unset.
    if (imprimeTotais) {
      // Calcular runs for this debit and issue date before Valores is read. Box 46 adds those
      // values to the balance: a balance of 1000 with 20 of fine, 10 of interest and 0 of
      // correction totals 1030.
      acrescimos.Calcular(debito, dataEmissao, true, report);
      auto& v = acrescimos.Valores();
      l.Definir("Valor43ValorMulta", vc::TextoAcrescimo(v.multa));
      l.Definir("Valor44ValorJuros", vc::TextoAcrescimo(v.juros));
      l.Definir("Valor45ValorCorrecao", vc::TextoAcrescimo(v.correcao));
      l.Definir("Valor46ValorTotal", support::FormatarValor(debito.valorDebito + v.multa + v.juros + v.correcao));
    }
    // The place of issue is the establishment's municipality and state.
    l.Definir("Valor47Local", l.Texto(c.ixNOMEMUNIC));
    l.Definir("Valor47SiglaEstadoLocal", l.Texto(c.ixSIGLAESTADO));
    // Without an issue date the voucher leaves the date blank rather than print the zero date.
    if (!dataEmissao.IsZero()) l.Campo("Valor48DataEmissao").SetAsDateTime(dataEmissao);
    // Post stores the row. The debit's settlement filter and the calculator update follow only
    // after its row is stored.
    guias.Post();

    // The debit the voucher pays, for the automatic settlement when the bank reports the payment.
    dmPower.AddFiltroBaixaAutomatica(datacore::TFiltroBaixaAutomatica::CreateRelatorio(
                                         nomeExecucao, debito.codigoEmpresa, debito.codigoEstab, debito.codigoImposto,
                                         debito.variacaoImposto, debito.dataVencimento, competencia, competencia),
                                     nullptr);

    // The shared calculator keeps the last debit's settings after the run.
    host::ledgercore::ControleMultaJuro().SetCodigoEmpresa(debito.codigoEmpresa);
    // Skipped debits never reach these setters, so after the loop they hold the last debit that
    // produced a voucher.
    host::ledgercore::ControleMultaJuro().SetCodigoEstab(debito.codigoEstab);
    host::ledgercore::ControleMultaJuro().SetCodigoImposto(debito.codigoImposto);
    host::ledgercore::ControleMultaJuro().SetVariacaoImposto(debito.variacaoImposto);
    host::ledgercore::ControleMultaJuro().SetDataVencimento(debito.dataVencimento);
  }
  // True when the voucher dataset holds a row. A run that selects no debit, or skips every one,
  // adds none here.
  return !guias.IsEmpty();
}

// Counts the company's ESTAB rows. A null count gives "Outro" and leaves quantidade untouched, and
// a count of 1 gives "Unico". Otherwise establishment 1 is "Princ" and any other is "Filial".
// Example: a company with 3 establishments gives "Princ" for establishment 1 and "Filial" for
// establishment 2, both with quantity 3.
std::string TnOrigemDebitoSindical::TipoEstabelecimento(int codigoEmpresa, int codigoEstab, int& quantidade) {
  const rtl::Variant valor = datacore::nDMSQLDataSet().PegarValorCampo(
      kTabelaEstab, kContagem,
      std::string(kCondicaoEmpresa) + uicore::ValorParaSQL(rtl::Variant(codigoEmpresa), TFieldType::ftInteger));
  if (valor.IsNull()) return "Outro";
  quantidade = valor.AsInteger();
  if (quantidade == 1) return "Unico";
  return codigoEstab == 1 ? "Princ" : "Filial";
}

}  // namespace plugins::UnionDuesVoucher

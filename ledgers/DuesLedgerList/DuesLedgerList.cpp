/*
 * Builds the dues ledger: each debit kind gets a SQL statement made of its own head plus shared
 * conditions, and core::EstablishmentLedger walks the establishments with the kinds, statements
 * and bound values this class gives it as its source. ImprimirInterno sets the order: parameters
 * are read and checked first, then the detail writer is created, then the walk runs and calls back
 * into the overrides. FParametros is filled once per run and drives the statement text, the
 * skipped kinds and the bound values. FDetalhes keeps one column binding per kind at index kind -
 * 1, and ImprimirDetalhe prints each row from it through FEscritor.
 */
#include "DuesLedgerList.h"

#include "LedgerCore/DebitLines.h"
#include "LedgerCore/LedgerFrame.h"
#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Cobertura.h"

namespace plugins::DuesLedgerList {

namespace rtl = host::rtl;
namespace core = ledgers::core;

namespace {

// The statements of the ten debit kinds; each is completed by the conditions below.
constexpr std::string_view kSqlFederal =
    "select D.CHAVEDEBITOFED CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.FORMAPAGAMENTO ,D.NUMEROQUOTA "
    ",D.DATALCTOCTR ,D.DATAFINAL ,D.NUMEROREF ,D.ALIQUOTASF ,D.BASECALCULO ,D.BASECALCULOACUM ,D.VALORDEBITO "
    ",D.DATAVENCIMENTO ,D.SITUACAODEBITO ,D.OBSERVDEBITO ,I.CODIGOGRUPOIMPOSTO ,I.DESCRIMPOSTO from DEBITOFEDERAL D "
    "join IMPOSTO I on D.CODIGOIMPOSTO = I.CODIGOIMPOSTO and D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO ";
// The state and municipal heads select the same columns and differ only in table and key column.
constexpr std::string_view kSqlEstadual =
    "select D.CHAVEDEBITOEST CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",D.VALORDEBITO ,D.DATAVENCIMENTO ,D.FORMADEBITO ,D.SITUACAODEBITO ,D.OBSERVDEBITO ,I.CODIGOGRUPOIMPOSTO "
    ",I.DESCRIMPOSTO from DEBITOESTADUAL D join IMPOSTO I on D.CODIGOIMPOSTO = I.CODIGOIMPOSTO and "
    "D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlMunicipal =
    "select D.CHAVEDEBITOMUN CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",D.VALORDEBITO ,D.DATAVENCIMENTO ,D.FORMADEBITO ,D.SITUACAODEBITO ,D.OBSERVDEBITO ,I.CODIGOGRUPOIMPOSTO "
    ",I.DESCRIMPOSTO from DEBITOMUNICIPAL D join IMPOSTO I on D.CODIGOIMPOSTO = I.CODIGOIMPOSTO and "
    "D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO ";
// The three union kinds all read DEBITOSINDICAL; only the TIPODEBITO condition each one appends in
// kTiposDebito keeps them apart.
constexpr std::string_view kSqlSindicalEmpresa =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",S.NOMESIND ,D.CAPITALEMPRESA ,D.RESULTEMPRESA ,D.CAPITALESTAB ,D.RESULTESTAB ,D.BASECONTRIB ,D.VALORREAL "
    ",D.VALORINDEVIDO ,D.VALORDEBITO ,D.DATAVENCIMENTO ,D.SITUACAODEBITO ,I.CODIGOGRUPOIMPOSTO ,I.DESCRIMPOSTO "
    "from DEBITOSINDICAL D join SINDICATO S on S.CODIGOSIND = D.CODIGOSIND join IMPOSTO I on D.CODIGOIMPOSTO = "
    "I.CODIGOIMPOSTO and D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlSindicalFuncionario =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",S.NOMESIND ,D.FUNCCONTRIB ,D.TOTALREM ,D.TOTALFUNC ,D.FUNCNAOCONTRIB ,D.VALORREAL ,D.VALORINDEVIDO "
    ",D.VALORDEBITO ,D.DATAVENCIMENTO ,D.SITUACAODEBITO ,I.CODIGOGRUPOIMPOSTO ,I.DESCRIMPOSTO from DEBITOSINDICAL D "
    "join SINDICATO S on S.CODIGOSIND = D.CODIGOSIND join IMPOSTO I on D.CODIGOIMPOSTO = I.CODIGOIMPOSTO and "
    "D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO ";
// The inner join on TERCEIRO means a union debit with no matching third party cannot appear in
// this kind.
constexpr std::string_view kSqlSindicalTerceiro =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",T.NOMETERC ,S.NOMESIND ,D.VALORREAL ,D.VALORINDEVIDO ,D.VALORDEBITO ,D.DATAVENCIMENTO ,D.SITUACAODEBITO "
    ",I.CODIGOGRUPOIMPOSTO ,I.DESCRIMPOSTO from DEBITOSINDICAL D join SINDICATO S on S.CODIGOSIND = D.CODIGOSIND "
    "join TERCEIRO T on T.CODIGOTERC = D.CODIGOTERC join IMPOSTO I on D.CODIGOIMPOSTO = I.CODIGOIMPOSTO and "
    "D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO ";
// The left outer joins keep a debit whose organogram class or other company has no register row;
// those columns then come back null and print empty.
constexpr std::string_view kSqlGPSEmpresa =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.TIPOGPS ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",D.CLASSIFORGAN ,D.CODIGOOUTEMP ,D.VALORSEGURADO ,D.VALOREMPRESA ,D.TERCEIROS ,D.VALORTERCEIRO ,D.VALORDEDUCAO "
    ",D.VALORCOMPENSACAOMOBRA ,D.VALORCOMPENSACAO ,D.VALORSALCONTRIBFUNC ,D.VALORSALCONTRIBDIR "
    ",D.VALORSALCONTRIBTERC ,D.VALORDEBITO ,D.DATAVENCIMENTO ,D.OBSERVDEBITO ,D.SITUACAODEBITO "
    ",I.CODIGOGRUPOIMPOSTO ,I.DESCRIMPOSTO ,O.DESCRORGAN ,E.NOMEOUTEMP from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO left outer join ORGANOGRAMA O on "
    "O.CODIGOEMPRESA = D.CODIGOEMPRESA and O.CODIGOESTAB = D.CODIGOESTAB and O.CLASSIFORGAN = D.CLASSIFORGAN left "
    "outer join OUTRAEMPRESA E on E.CODIGOOUTEMP = D.CODIGOOUTEMP ";
// The two GPS kinds both read DEBITOGPS and are split only by the TIPOGPS lists below.
constexpr std::string_view kSqlGPSFuncionario =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.TIPOGPS ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",D.VALORREMUNERACAO ,D.VALORSALCONTRIB ,D.VALORCONTRIB ,D.VALORDEDUCAO ,D.VALORDEBITO ,D.DATAVENCIMENTO "
    ",D.OBSERVDEBITO ,D.SITUACAODEBITO ,I.CODIGOGRUPOIMPOSTO ,I.DESCRIMPOSTO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlFGTS =
    "select D.CHAVEDEBITOFGTS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",D.BASECALCULO ,D.VALORDEBITO ,D.DATAVENCIMENTO ,D.OBSERVDEBITO ,D.SITUACAODEBITO ,I.CODIGOGRUPOIMPOSTO "
    ",I.DESCRIMPOSTO from DEBITOFGTS D join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = "
    "D.VARIACAOIMPOSTO ";
// This head joins no IMPOSTO, so I.CODIGOGRUPOIMPOSTO and the tax order columns are not available
// here; MontarSqlDebitos therefore adds neither the group filter nor kOrderImposto for this kind.
constexpr std::string_view kSqlFolha =
    "select D.CHAVEDEBITOFOLHA CHAVEDEBITO ,D.DATALCTOCTR ,D.VALORDEBITO ,D.DATAVENCIMENTO ,D.OBSERVDEBITO "
    ",D.SITUACAODEBITO ,D.TIPOMOVIMENTO ,0 as FORMADEBITO ,F.NomeFunc from DEBITOFOLHA D join Funcionario F on "
    "F.CodigoEmpresa = D.CodigoEmpresa and F.CodigoFuncContr = D.CodigoFuncContr ";

// The conditions, in the order they are appended.
constexpr std::string_view kWherePeriodoFinal = " where D.DATAFINAL between :pDataInicial and :pDataFinal ";
// The period and due-date conditions use the same two markers, so Valores binds the same values
// whichever one is chosen.
constexpr std::string_view kWhereVencimento = " where D.DATAVENCIMENTO between :pDataInicial and :pDataFinal ";
// Column name handed to the host's LIKE builder when a tax-group filter is given.
constexpr std::string_view kColunaGrupoImposto = "I.CODIGOGRUPOIMPOSTO";
constexpr std::string_view kAndEmpresa = " and D.CODIGOEMPRESA = :pCodigoEmpresa ";
// Starts with no space, so it relies on kAndEmpresa ending in one; kAndForaDoLimite relies on this
// piece in the same way.
constexpr std::string_view kAndEstab = "and D.CODIGOESTAB = :pCodigoEstab ";
// Debits whose FORMADEBITO is 1 are never listed for any kind that has a tax; the payroll kind
// does not get this condition.
constexpr std::string_view kAndForaDoLimite = "and D.FORMADEBITO <> 1 ";
constexpr std::string_view kAndSindicalEmpresa = " and D.TIPODEBITO = 1 ";
constexpr std::string_view kAndSindicalFuncionario = " and D.TIPODEBITO = 2 ";
constexpr std::string_view kAndSindicalTerceiro = " and D.TIPODEBITO = 3 ";
// A TIPOGPS value that appears in neither this list nor kAndGPSFuncionario, such as 8, is listed
// by neither GPS kind, as the selection test expects.
constexpr std::string_view kAndGPSEmpresa = " and D.TIPOGPS in (1, 2, 3, 4, 7, 9, 10) ";
constexpr std::string_view kAndGPSFuncionario = " and D.TIPOGPS in (5, 6) ";
// Each kind's order entry in kTiposDebito begins with ", " and is appended right after this, so it
// adds a tie-break key inside the tax.
constexpr std::string_view kOrderImposto = "order by D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO ";
constexpr std::string_view kOrderFolha = "order by D.DATAVENCIMENTO, F.NOMEFUNC ";

// The kinds in the ledger order 1, 2, 3, 4, 6, 7, 5, 8, 9, 10: title, statement, selection within a shared table and
// the key ordering the debits of one tax.
constexpr support::KindStatement kTiposDebito[] = {
    {Kind::Federal, "FEDERAIS", kSqlFederal, "", ", D.CHAVEDEBITOFED"},
    {Kind::Estadual, "ESTADUAIS", kSqlEstadual, "", ", D.CHAVEDEBITOEST"},
    {Kind::Municipal, "MUNICIPAIS", kSqlMunicipal, "", ", D.CHAVEDEBITOMUN"},
    {Kind::SindicalEmpresa, "SINDICAIS - EMPRESAS", kSqlSindicalEmpresa, kAndSindicalEmpresa, ", D.CHAVEDEBITOSIND"},
    {Kind::SindicalFuncionario, "SINDICAIS - FUNCIONARIOS", kSqlSindicalFuncionario, kAndSindicalFuncionario,
     ", D.CHAVEDEBITOSIND"},
    {Kind::SindicalTerceiro, "SINDICAIS - TERCEIROS", kSqlSindicalTerceiro, kAndSindicalTerceiro,
     ", D.CHAVEDEBITOSIND"},
    {Kind::GPSEmpresa, "GPS - EMPRESAS", kSqlGPSEmpresa, kAndGPSEmpresa, ", D.CHAVEDEBITOGPS"},
    {Kind::GPSFuncionario, "GPS - FUNCIONÁRIOS", kSqlGPSFuncionario, kAndGPSFuncionario, ", D.CHAVEDEBITOGPS"},
    {Kind::FGTS, "FGTS", kSqlFGTS, "", ", D.CHAVEDEBITOFGTS"},
    {Kind::Folha, "Folha de Pagamento", kSqlFolha, "", ""},
};

}  // namespace

// Holds no resources of its own; FEscritor is created only when a run starts.
TDuesLedgerList::TDuesLedgerList(TnrwReport& report) : TnrwBaseDll(report) {}
TDuesLedgerList::~TDuesLedgerList() = default;

// The tests compare this text exactly.
std::string TDuesLedgerList::Versao() { return "[versao: 1.1.27.0]"; }

// The parameter hooks do nothing; the test for them expects no host event at all.
void TDuesLedgerList::DoParamChange(TObject*, TnpqParamItem&) {}
void TDuesLedgerList::DoParamEnter(TObject*, TnpqParamItem&) {}
void TDuesLedgerList::DoParamExit(TObject*, TnpqParamItem&) {}

// The result is stored for the whole run; MontarSqlDebitos, PularTipo and Valores read only this
// copy.
void TDuesLedgerList::ValidarParametros() { FParametros = core::ValidarParametros(Report(), true); }

void TDuesLedgerList::ImprimirInterno() {
  // Runs first so that a bad parameter raises before any header, section or statement is produced.
  ValidarParametros();
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorVencimento}, false);
  // A new writer is made for each run, replacing any one left from an earlier call.
  FEscritor = std::make_unique<core::EscritorDetalhe>(Report());
  // VALORDEBITO is the summed column, and the two texts head the kind total and the running total
  // at a company change; the kind total line carries the kind's title after its text, as in "***
  // Total dos Débitos FEDERAIS".
  core::EstablishmentLedger ledger(*this, Report(), MainDataSet, *this,
                                   {"VALORDEBITO", "*** Total dos Débitos ", "*** Total Geral dos Débitos"},
                                   {FParametros.multiplaSelecaoFilial, FParametros.codigoEstab});
  // Blocks until every establishment row has been walked; an exception from a statement passes
  // through here.
  ledger.Executar();
}

// The payroll's debits have no tax: no group filter, no collection limit, ordered by due date and employee.
std::string TDuesLedgerList::MontarSqlDebitos(const KindStatement& tipo) const {
  // Only the payroll kind has no tax in this ledger; every branch below keys on this flag.
  const bool folha = !support::Info(tipo.kind).hasTax;
  std::string sql(tipo.sql);
  // A date type of 1 selects by period end, and any other value selects by due date. The payroll
  // kind always uses the due date, because it keeps no period.
  sql += folha || FParametros.tipoData != 1 ? kWhereVencimento : kWherePeriodoFinal;
  // An empty group text adds nothing, so every tax group is listed.
  if (!folha && !FParametros.codigoGrupoImposto.empty()) {
    sql += host::ledgercore::MontarLikeInclusion(kColunaGrupoImposto, FParametros.codigoGrupoImposto, true);
  }
  sql += kAndEmpresa;
  sql += kAndEstab;
  if (!folha) sql += kAndForaDoLimite;
  // Empty for the kinds that own their table, and a TIPODEBITO or TIPOGPS condition for the kinds
  // that share one.
  sql += tipo.selection;
  if (folha) {
    sql += kOrderFolha;
  } else {
    // Example for federal: "order by D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO , D.CHAVEDEBITOFED ", so
    // the debits of one tax and variation come out in key order and each tax total closes a
    // contiguous run.
    sql += kOrderImposto;
    sql += tipo.order;
  }
  return sql;
}

// The entry order of kTiposDebito is the order in which the kinds are printed.
support::KindTable TDuesLedgerList::Tipos() const { return kTiposDebito; }

// With a tax-group filter the payroll debits, which have no tax, are left out.
bool TDuesLedgerList::PularTipo(Kind kind) const {
  // Always false when no group filter is given, so the payroll kind then runs like the others.
  return !support::Info(kind).hasTax && !FParametros.codigoGrupoImposto.empty();
}

// The report parameter pCodigoEstab is not bound: the marker takes the row's establishment.
host::rtl::Variant TDuesLedgerList::Valores(Kind, int codigoEmpresa, int codigoEstab) const {
  // The four values follow the order of the markers in every statement: start date, end date,
  // company, establishment. The kind is ignored, so every kind binds the same row values.
  return rtl::VarArrayOf({FParametros.dataInicial, FParametros.dataFinal, codigoEmpresa, codigoEstab});
}

void TDuesLedgerList::GuardarIndicesCampos(Kind kind, TnClientDataSet& ds) {
  // Must run for a kind before ImprimirDetalhe on that kind's dataset, since the binding made here
  // is what the printing reads.
  FDetalhes[static_cast<std::size_t>(kind) - 1].Vincular(core::debitos::DoTipo(kind), ds);
}

void TDuesLedgerList::ImprimirDetalhe(Kind kind, TnClientDataSet& ds) {
  // Uses the writer created in ImprimirInterno, so it is only valid during a run.
  FEscritor->Imprimir(FDetalhes[static_cast<std::size_t>(kind) - 1], ds);
}

}  // namespace plugins::DuesLedgerList

#include "OpenLeviesList.h"

#include <string_view>

#include "host/DataCoreLib.h"
#include "host/UiCoreLib.h"

namespace plugins::OpenLeviesList {

using namespace host;

namespace {

// Sections of the report definition.
constexpr int kSecaoTexto = 10;
constexpr int kSecaoDebito = 11;
constexpr int kSecaoTotal = 12;
constexpr int kSecaoFuncionario = 13;

// The statement of each kind: its debits of an establishment, except those below the collection limit.
constexpr std::string_view kSqlDebitoFed =
    "select D.CHAVEDEBITOFED CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,D.NUMEROQUOTA from DEBITOFEDERAL D join "
    "IMPOSTO "
    "I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";
constexpr std::string_view kSqlDebitoEst =
    "select D.CHAVEDEBITOEST CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOESTADUAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";
constexpr std::string_view kSqlDebitoMun =
    "select D.CHAVEDEBITOMUN CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOMUNICIPAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";
constexpr std::string_view kSqlDebitoSindEmp =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPODEBITO = 1 ";
constexpr std::string_view kSqlDebitoSindFunc =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPODEBITO = 2 ";
constexpr std::string_view kSqlDebitoSindTerc =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPODEBITO = 3 ";
constexpr std::string_view kSqlGPSEmpresa =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPOGPS in (1, 2, 3, 4, 9, 10) ";
constexpr std::string_view kSqlGPSFuncionario =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPOGPS in (5, 6) ";
constexpr std::string_view kSqlFGTS =
    "select D.CHAVEDEBITOFGTS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOFGTS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";

// The period, on the end of the debit's period or on its due date.
constexpr std::string_view kSqlPorDataFinal = " and D.DATAFINAL between :DataInicial and :DataFinal ";
constexpr std::string_view kSqlPorVencimento = " and D.DATAVENCIMENTO between :DataInicial and :DataFinal ";
constexpr std::string_view kSqlGrupoImposto = "I.CODIGOGRUPOIMPOSTO";

constexpr std::string_view kSqlOrdem = " order by I.CODIGOGRUPOIMPOSTO, D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlOrdemFed = "     , D.CHAVEDEBITOFED ";
constexpr std::string_view kSqlOrdemEst = "     , D.CHAVEDEBITOEST ";
constexpr std::string_view kSqlOrdemMun = "     , D.CHAVEDEBITOMUN ";
constexpr std::string_view kSqlOrdemSind = "     , D.CHAVEDEBITOSIND ";
constexpr std::string_view kSqlOrdemGPS = "     , D.CHAVEDEBITOGPS ";
constexpr std::string_view kSqlOrdemFGTS = "     , D.DATALCTOCTR, D.CHAVEDEBITOFGTS ";

// FGTS amounts declared per employee and not yet gathered into a debit: per employee, or summed per period.
constexpr std::string_view kSqlFuncionariosPorFuncionario =
    " select DF.CODIGOESTAB ,DF.DATALCTOCTR ,DF.VALORDEVIDO ,DF.VALORADICDEVIDO ,F.CodigoFuncContr ,F.NOMEFUNC from "
    "DEBITOFGTSFUNC DF join FUNCIONARIO F on F.CODIGOEMPRESA = DF.CODIGOEMPRESA and F.CodigoFuncContr = "
    "DF.CodigoFuncContr where DF.CHAVEDEBITOFGTS is null and DF.CODIGOEMPRESA = :pCodigoEmpresa and DF.CODIGOESTAB = "
    ":pCodigoEstab and DF.DATALCTOCTR between :pDataInicial and :pDataFinal order by DF.CODIGOESTAB ,DF.DATALCTOCTR "
    ",F.CodigoFuncContr ";
constexpr std::string_view kSqlFuncionariosPorPeriodo =
    " select DF.CODIGOESTAB ,DF.DATALCTOCTR ,sum(DF.VALORDEVIDO) VALORDEVIDO ,sum(DF.VALORADICDEVIDO) VALORADICDEVIDO "
    "from DEBITOFGTSFUNC DF where DF.CHAVEDEBITOFGTS is null and DF.CODIGOEMPRESA = :pCodigoEmpresa and DF.CODIGOESTAB "
    "= :pCodigoEstab and DF.DATALCTOCTR between :pDataInicial and :pDataFinal group by DF.CODIGOESTAB ,DF.DATALCTOCTR "
    "order by DF.CODIGOESTAB ,DF.DATALCTOCTR ";

constexpr std::string_view kTituloFuncionarios = "Funcionários Declarados";

// Labels switched by the fine and interest option.
constexpr levycore::LabelSwitch kColunasMultaJuros[] = {
    {.Name = "etiTituloDataBase", .Visibility = true},
    {.Name = "etiPercMulta", .Visibility = true},
    {.Name = "etiValorMulta", .Visibility = true},
    {.Name = "etiPercJuros", .Visibility = true},
    {.Name = "etiValorJuros", .Visibility = true},
    {.Name = "etiValorJuros2", .Visibility = true},
    {.Name = "etiValorJuros3", .Visibility = true},
    {.Name = "etiValorDebito", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "etiValorDebito2", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "etiValorDebito3", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "etiValorDebito4", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "pgtoparcial", .LeftWith = 406, .LeftWithout = 645},
    {.Name = "etivalorparcial", .LeftWith = 412, .LeftWithout = 650},
    {.Name = "etivalorparcial2", .LeftWith = 412, .LeftWithout = 650},
    {.Name = "etivalorparcial3", .LeftWith = 412, .LeftWithout = 650},
};

}  // namespace

TOpenLeviesList::TOpenLeviesList(TnrwReport& report) : TnrwBaseDll(report) {}
TOpenLeviesList::~TOpenLeviesList() = default;

std::string TOpenLeviesList::Versao() { return "[versao: 1.1.27.0]"; }

void TOpenLeviesList::DoParamEnter(TObject*, TnpqParamItem&) {}
void TOpenLeviesList::DoParamExit(TObject*, TnpqParamItem&) {}

void TOpenLeviesList::ImprimirInterno() {
  if (MainDataSet->IsEmpty()) return;
  Report().MsgConfigurar({"Mensagem"}, 0);
  auto& params = Report().GetParams();
  FPeriodo = levycore::LerPeriodo(params);
  FTipoFGTSFunc = levycore::ParamInteiro(params, "pTipoFGTSFunc", 0);
  FCalcularJurosMulta = levycore::ParamInteiro(params, "pCalcularJurosMulta", 0) == 1;
  FDataBase = levycore::ParamData(params, "pDataBase");
  FCodigoGrupoImposto = levycore::ParamTexto(params, "pCodigoGrupoImposto");
  ConfigurarColunasMultaJuros();

  // On every way out: the kind queries first, then the header printer and its handler.
  struct Limpeza {
    TOpenLeviesList& self;
    ~Limpeza() {
      self.LiberarConsultas();
      self.FEstabelecimentos.reset();
      self.FLinha.reset();
      self.FTotais.reset();
      self.FMultaJuros.reset();
      self.FImpressao.reset();
    }
  } limpeza{*this};
  FImpressao.emplace(Report(), kSecaoTexto);
  FMultaJuros.emplace(Report(), FCalcularJurosMulta);
  FTotais.emplace(*FImpressao, *FMultaJuros, kSecaoTotal);
  FLinha.emplace(*FImpressao);
  FEstabelecimentos = std::make_unique<levycore::EstablishmentWalk>(Report(), *MainDataSet, *this, *FImpressao,
                                                                    rtl::Trim(RepParam("pCodigoEstab")));

  ZerarTotal(FTotalEmpresa);
  FEstabelecimentos->Run({
      .InicioEstab = [this] { ZerarTotal(FTotalEstab); },
      .ImprimirKinds =
          [this] {
            ImprimirDebitos(Kind::Federal, curDebitoFed);
            ImprimirDebitos(Kind::Estadual, curDebitoEst);
            ImprimirDebitos(Kind::Municipal, curDebitoMun);
            ImprimirDebitos(Kind::SindicalEmpresa, curDebitoSindEmp);
            ImprimirDebitos(Kind::SindicalFuncionario, curDebitoSindFunc);
            ImprimirDebitos(Kind::SindicalTerceiro, curDebitoSindTerc);
            ImprimirDebitos(Kind::GPSEmpresa, curGPSEmpresa);
            ImprimirDebitos(Kind::GPSFuncionario, curGPSFuncionario);
            ImprimirDebitos(Kind::FGTS, curFGTS);
          },
      .TotalFilial = [this](const std::string& text) { ImprimirTotal(text, FTotalEstab); },
      .TotalEmpresa =
          [this](const std::string& text) {
            ImprimirTotal(text, FTotalEmpresa);
            ZerarTotal(FTotalEmpresa);
          },
  });
}

void TOpenLeviesList::LiberarConsultas() {
  curDebitoFed.Release();
  curDebitoEst.Release();
  curDebitoMun.Release();
  curDebitoSindEmp.Release();
  curDebitoSindFunc.Release();
  curDebitoSindTerc.Release();
  curGPSEmpresa.Release();
  curGPSFuncionario.Release();
  curFGTS.Release();
}

void TOpenLeviesList::ConfigurarColunasMultaJuros() {
  levycore::ConfigurarColunasMultaJuros(Report(), kColunasMultaJuros, FCalcularJurosMulta);
}

void TOpenLeviesList::ImprimirLinhaEmBranco() { FImpressao->LinhaEmBranco(); }

void TOpenLeviesList::ImprimirTotal(const std::string& text, const TRecTotalDebito& total) {
  FTotais->ImprimirTotal(text, total);
}

std::string TOpenLeviesList::MontarSqlDebitos(Kind kind) const {
  switch (kind) {
    case Kind::Federal:
      return std::string(kSqlDebitoFed);
    case Kind::Estadual:
      return std::string(kSqlDebitoEst);
    case Kind::Municipal:
      return std::string(kSqlDebitoMun);
    case Kind::SindicalEmpresa:
      return std::string(kSqlDebitoSindEmp);
    case Kind::SindicalFuncionario:
      return std::string(kSqlDebitoSindFunc);
    case Kind::SindicalTerceiro:
      return std::string(kSqlDebitoSindTerc);
    case Kind::GPSEmpresa:
      return std::string(kSqlGPSEmpresa);
    case Kind::GPSFuncionario:
      return std::string(kSqlGPSFuncionario);
    case Kind::FGTS:
      return std::string(kSqlFGTS);
    case Kind::Folha:
      break;
  }
  throw rtl::Exception("Tipo de débito sem extrato: " + rtl::IntToStr(static_cast<int>(kind)));
}

std::string TOpenLeviesList::MontarOrdemDebitos(Kind kind) const {
  std::string_view tail;
  switch (kind) {
    case Kind::Federal:
      tail = kSqlOrdemFed;
      break;
    case Kind::Estadual:
      tail = kSqlOrdemEst;
      break;
    case Kind::Municipal:
      tail = kSqlOrdemMun;
      break;
    case Kind::SindicalEmpresa:
    case Kind::SindicalFuncionario:
    case Kind::SindicalTerceiro:
      tail = kSqlOrdemSind;
      break;
    case Kind::GPSEmpresa:
    case Kind::GPSFuncionario:
      tail = kSqlOrdemGPS;
      break;
    case Kind::FGTS:
      tail = kSqlOrdemFGTS;
      break;
    case Kind::Folha:
      break;
  }
  return std::string(kSqlOrdem) + std::string(tail);
}

TnClientDataSet& TOpenLeviesList::CarregarDebitos(Kind kind, ReusableQuery& query) {
  levycore::StatementBuilder sql(MontarSqlDebitos(kind));
  sql.AddDateCondition(FPeriodo, kSqlPorDataFinal, kSqlPorVencimento)
      .AddGroupCondition(kSqlGrupoImposto, FCodigoGrupoImposto)
      .Add(MontarOrdemDebitos(kind));
  auto& ds =
      query.Load(sql.Text(), rtl::VarArrayOf({FEstabelecimentos->CodigoEmpresa(), FEstabelecimentos->CodigoEstab(),
                                              FPeriodo.DataInicial, FPeriodo.DataFinal}));
  ixCHAVEDEBITO = levycore::Posicao(ds, "CHAVEDEBITO");
  ixCODIGOIMPOSTO = levycore::Posicao(ds, "CODIGOIMPOSTO");
  ixVARIACAOIMPOSTO = levycore::Posicao(ds, "VARIACAOIMPOSTO");
  ixDATAVENCIMENTO = levycore::Posicao(ds, "DATAVENCIMENTO");
  ixDATALCTOCTR = levycore::Posicao(ds, "DATALCTOCTR");
  ixDATAFINAL = levycore::Posicao(ds, "DATAFINAL");
  ixVALORDEBITO = levycore::Posicao(ds, "VALORDEBITO");
  ixDESCRIMPOSTO = levycore::Posicao(ds, "DESCRIMPOSTO");
  ixCODIGOGRUPOIMPOSTO = levycore::Posicao(ds, "CODIGOGRUPOIMPOSTO");
  ixNUMEROQUOTA = kind == Kind::Federal ? levycore::Posicao(ds, "NUMEROQUOTA") : -1;
  return ds;
}

void TOpenLeviesList::ImprimirDebitos(Kind kind, ReusableQuery& query) {
  auto& ds = CarregarDebitos(kind, query);
  if (ds.IsEmpty()) return;
  const std::string caption(ledgerkind::StatementCaption(kind));
  FEstabelecimentos->ImprimirFilial();
  const int numero = static_cast<int>(kind);
  const std::string grupo = numero >= 4 ? ds.Fields(ixCODIGOGRUPOIMPOSTO).AsString() : rtl::IntToStr(numero);
  FImpressao->Texto("GRUPO: " + grupo + " " + rtl::AnsiUpperCase(caption));
  ImprimirLinhaEmBranco();

  TRecTotalDebito totalKind;
  BlocoImposto bloco;
  const std::string textoErro =
      rtl::FormatFloat("0000", FEstabelecimentos->CodigoEmpresa()) + "  " + FEstabelecimentos->ApelidoEstab();
  levycore::PaidLookup pagamentos(kind, levycore::PaidLookup::Bound::UpToDate, true);
  for (ds.First(); !ds.Eof();) {
    ImprimirDebito(kind, ds, pagamentos, bloco, totalKind, textoErro);
    ds.Next();
    if (bloco.Aberto && (ds.Eof() || ds.Fields(ixCODIGOIMPOSTO).AsInteger() != bloco.CodigoImposto ||
                         ds.Fields(ixVARIACAOIMPOSTO).AsInteger() != bloco.VariacaoImposto)) {
      ImprimirTotal("*** Total " + bloco.Titulo, bloco.Total);
      ImprimirLinhaEmBranco();
      bloco.Aberto = false;
    }
  }
  if (kind == Kind::FGTS) ImprimirFuncionariosDeclarados(totalKind);
  ImprimirTotal("*** Total dos Débitos " + caption, totalKind);
  ImprimirLinhaEmBranco();
  FEstabelecimentos->MarcarImpresso();
}

void TOpenLeviesList::ImprimirDebito(Kind kind, TnClientDataSet& ds, levycore::PaidLookup& pagamentos,
                                     BlocoImposto& bloco, TRecTotalDebito& totalKind, const std::string& textoErro) {
  const double valorDebito = ds.Fields(ixVALORDEBITO).AsFloat();
  const auto pago =
      pagamentos.Pago(FEstabelecimentos->CodigoEmpresa(), ds.Fields(ixCHAVEDEBITO).AsInteger(), FPeriodo.DataFinal);
  if (!levycore::EmAberto(valorDebito, pago)) return;

  const int codigoImposto = ds.Fields(ixCODIGOIMPOSTO).AsInteger();
  const int variacaoImposto = ds.Fields(ixVARIACAOIMPOSTO).AsInteger();
  if (!bloco.Aberto || codigoImposto != bloco.CodigoImposto || variacaoImposto != bloco.VariacaoImposto) {
    bloco.Aberto = true;
    bloco.CodigoImposto = codigoImposto;
    bloco.VariacaoImposto = variacaoImposto;
    bloco.Titulo = ds.Fields(ixCODIGOIMPOSTO).AsString() + "/" + ds.Fields(ixVARIACAOIMPOSTO).AsString() + " " +
                   ds.Fields(ixDESCRIMPOSTO).AsString();
    ZerarTotal(bloco.Total);
    FImpressao->Texto(bloco.Titulo);
  }

  const double valorPago = levycore::ValorPago(pago);
  levycore::FineInterest::Valores multaJuros;
  if (FCalcularJurosMulta) {
    levycore::FineInterest::Debito debito;
    debito.CodigoEmpresa = FEstabelecimentos->CodigoEmpresa();
    debito.CodigoEstab = FEstabelecimentos->CodigoEstab();
    debito.CodigoImposto = codigoImposto;
    debito.VariacaoImposto = variacaoImposto;
    debito.DataVencimento = ds.Fields(ixDATAVENCIMENTO).AsDateTime();
    debito.VencimentoCalculo = DebitoComQuota(kind, ds) ? VencimentoPrimeiraQuota(ds) : debito.DataVencimento;
    debito.DataLimite = FDataBase;
    debito.Saldo = valorDebito - valorPago;
    multaJuros = FMultaJuros->CalcularDebito(debito, levycore::FineInterest::Ordem::Estabelecimento, textoErro);
  }

  TRecTotalDebito linha;
  linha.ValorDebito = valorDebito;
  linha.ValorMulta = multaJuros.Multa;
  linha.ValorJuros = multaJuros.Juros;
  linha.ValorTotal = valorDebito - valorPago + multaJuros.Multa + multaJuros.Juros;
  linha.ValorParcial = valorPago;

  auto& v = *FLinha;
  v.RDataVcto.Set(ds.Fields(ixDATAVENCIMENTO).AsString());
  v.RChave.Set(rtl::FormatFloat("000000", ds.Fields(ixCHAVEDEBITO).AsInteger()));
  v.RDataLctoCtr.Set(ds.Fields(ixDATALCTOCTR).AsString());
  v.RDataFinal.Set(ds.Fields(ixDATAFINAL).AsString());
  v.RValorDebito.Set(levycore::FormatarValor(valorDebito));
  v.RPercMulta.Set(FMultaJuros->Formatar(multaJuros.PercMulta));
  v.RValorMulta.Set(FMultaJuros->Formatar(multaJuros.Multa));
  v.RPercJuros.Set(FMultaJuros->Formatar(multaJuros.PercJuros));
  v.RValorJuros.Set(FMultaJuros->Formatar(multaJuros.Juros));
  v.RValorTotal.Set(levycore::FormatarValor(linha.ValorTotal));
  v.RValorParcial.Set(levycore::FormatarValor(valorPago));
  FImpressao->Print(kSecaoDebito);

  SomarTotal(bloco.Total, linha);
  SomarTotal(totalKind, linha);
  SomarTotal(FTotalEstab, linha);
  SomarTotal(FTotalEmpresa, linha);
}

bool TOpenLeviesList::DebitoComQuota(Kind kind, TnClientDataSet& ds) const {
  return kind == Kind::Federal && ds.Fields(ixNUMEROQUOTA).AsInteger() != 0;
}

// The due date of the first quota of an instalment debit, for the debit's own tax, variation and period start (the
// debit's own due date when none is registered); looked up once per key.
TDateTime TOpenLeviesList::VencimentoPrimeiraQuota(TnClientDataSet& ds) {
  const int codigo = ds.Fields(ixCODIGOIMPOSTO).AsInteger();
  const int variacao = ds.Fields(ixVARIACAOIMPOSTO).AsInteger();
  const TDateTime periodo = ds.Fields(ixDATALCTOCTR).AsDateTime();
  const auto key = std::make_tuple(codigo, variacao, periodo.Value);
  auto it = FVencimentosPrimeiraQuota.find(key);
  if (it == FVencimentosPrimeiraQuota.end()) {
    const auto vencimento = datacore::nDMSQLDataSet().PegarValorCampo(
        "IMPOSTOVENCIMENTO", "VENCIMENTOQUOTA1",
        " CODIGOIMPOSTO = " + uicore::ValorParaSQL(codigo) +
            " and VARIACAOIMPOSTO = " + uicore::ValorParaSQL(variacao) +
            " and PERIODOAPURACAOINICIAL = " + uicore::ValorParaSQL(periodo, uicore::TFieldType::ftDate));
    it = FVencimentosPrimeiraQuota.emplace(key, vencimento).first;
  }
  return it->second.IsNull() ? ds.Fields(ixDATAVENCIMENTO).AsDateTime() : it->second.AsDateTime();
}

void TOpenLeviesList::ImprimirFuncionariosDeclarados(TRecTotalDebito& totalKind) {
  const bool porFuncionario = FTipoFGTSFunc == 1;
  levycore::DeclaredEmployees funcionarios(
      porFuncionario ? kSqlFuncionariosPorFuncionario : kSqlFuncionariosPorPeriodo,
      rtl::VarArrayOf({FEstabelecimentos->CodigoEmpresa(), FEstabelecimentos->CodigoEstab(), FPeriodo.DataInicial,
                       FPeriodo.DataFinal}),
      {.a = false, .b = false, .c = 10}, porFuncionario);
  FImpressao->Texto(kTituloFuncionarios);

  TRecTotalDebito totalBloco;
  TRecTotalDebito totalPeriodo;
  std::optional<TDateTime> periodo;
  auto& ds = funcionarios.DataSet();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    TRecTotalDebito linha;
    linha.ValorDebito = funcionarios.Valor();
    if (porFuncionario) {
      const TDateTime data = funcionarios.DataLctoCtr();
      if (periodo != data) {
        if (periodo) {
          ImprimirTotal("*** Total Período", totalPeriodo);
          ImprimirLinhaEmBranco();
          ZerarTotal(totalPeriodo);
        }
        periodo = data;
      }
      SomarTotal(totalPeriodo, linha);
    }
    const std::string valor = levycore::FormatarValor(linha.ValorDebito);
    auto& v = *FLinha;
    v.RDataVcto.Set("");
    v.RChave.Set("");
    v.RDataLctoCtr.Set(funcionarios.DataLctoCtrTexto());
    v.RDataFinal.Set("");
    v.RValorDebito.Set(valor);
    v.RPercMulta.Set("");
    v.RValorMulta.Set("");
    v.RPercJuros.Set("");
    v.RValorJuros.Set("");
    v.RValorTotal.Set(valor);
    v.RFunc.Set(porFuncionario ? funcionarios.Funcionario() : std::string());
    // No paid amount belongs to an employee line: the total line before it must not show through.
    v.RValorParcial.Set("");
    SomarTotal(totalBloco, linha);
    SomarTotal(totalKind, linha);
    SomarTotal(FTotalEstab, linha);
    SomarTotal(FTotalEmpresa, linha);
    FImpressao->Print(kSecaoFuncionario);
  }
  if (porFuncionario && totalPeriodo.ValorDebito > 0) {
    ImprimirTotal("*** Total Período", totalPeriodo);
    ImprimirLinhaEmBranco();
  }
  ImprimirTotal("*** Total " + std::string(kTituloFuncionarios), totalBloco);
  ImprimirLinhaEmBranco();
}

}  // namespace plugins::OpenLeviesList

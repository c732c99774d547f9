// The host's origin of social-security vouchers for registered debits (DEBITOGPS).
//
// Selection: the debits whose period end (pTipoData 1, the default) or due date (any other pTipoData) lies between
// pDataInicial and the period-end text the run set, of the companies of pCodigoGrupoProc (within pCodigoEmpresa)
// or of pCodigoEmpresa, and of pCodigoEstab, pChaveDebitoGPS and pSituacao (inclusion texts through
// FilterInterval), pCodigoImposto and pVariacaoImposto (whole numbers, bound); debits accumulated into another one
// (FORMADEBITO 2) are paid through that one and left out. Order: company, establishment, due date, key.
//
// Per debit: the amount to pay is VALORDEBITO less the payments registered in CREDITOGPS; the other entities'
// share (VALORTERCEIRO) goes to box 9, up to that amount, and the rest to box 6. With pCalculaMultaJuros 1 the
// shared calculator ("GPS", limit date pDataBase) gives fine plus interest for box 10, the forecast is stored on
// the debit (GravarPrevisao, in the run's transaction) and a debit due before pDataBase is dated pDataBase. With
// pImpValorTotal 0 the voucher prints no amounts beyond boxes 6 and 9: nothing is computed or stored, and boxes 10
// and 11 are blank. The contributor is the establishment, or the third party for the contributions of
// self-employed persons (TIPOGPS 7, 8). Competence "mm/yyyy", "13/yyyy" for the 13th salary (TIPOGPS 2, 6, and 8,
// the third parties' 13th salary).
//
// No voucher, a warning instead (Avisos, per company): a debit already paid in full, one whose total stays below
// the minimum of 10,00 that can be collected, one whose fine and interest could not be computed or stored.
//
// Refusals (an exception, nothing gathered): no read-write transaction open; an empty or invalid pDataInicial or
// period end; with pCalculaMultaJuros 1, an empty or invalid pDataBase (forecasts dated 30/12/1899 would replace
// the real ones). A row of NH_FALHA for "TnOrigemGPSCtr.Gerar" raises its message after the rows and forecasts
// were made, so that a run's rollback can be seen undoing them.
#include <fmt/format.h>

#include <algorithm>

#include "data/InjectedFailure.h"
#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/LedgerCoreLib.h"
#include "host/ServiceCoreLib.h"

namespace host::ledgercore {

namespace {

using rtl::TDateTime;
using uicore::TnClientDataSet;

constexpr double kValorMinimo = 10.00;

constexpr const char* kSqlDebitos =
    "select D.CODIGOEMPRESA, D.CODIGOESTAB, D.CHAVEDEBITOGPS, D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO, D.TIPOGPS, "
    "D.DATALCTOCTR, D.DATAVENCIMENTO, D.VALORDEBITO, D.VALORTERCEIRO, D.OBSERVDEBITO, "
    "(select total(C.VALORCREDITO) from CREDITOGPS C where C.CODIGOEMPRESA = D.CODIGOEMPRESA "
    "and C.CHAVEDEBITOGPS = D.CHAVEDEBITOGPS) VALORPAGO, "
    "E.NOMEESTAB, E.INSCRFEDERAL, E.TIPOINSCR, E.DDDFONE, E.NUMEROFONE, TL.DESCRTIPOLOGRAD, E.ENDERECOESTAB, "
    "E.NUMENDERESTAB, E.COMPLENDERESTAB, E.BAIRROENDERESTAB, E.CEPENDERESTAB, E.SIGLAESTADO, M.NOMEMUNIC, "
    "T.NOMETERC, T.CPFTERC "
    "from DEBITOGPS D "
    "left join ESTAB E on E.CODIGOEMPRESA = D.CODIGOEMPRESA and E.CODIGOESTAB = D.CODIGOESTAB "
    "left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = E.CODIGOTIPOLOGRAD "
    "left join MUNICIPIO M on M.SIGLAESTADO = E.SIGLAESTADO and M.CODIGOMUNIC = E.CODIGOMUNIC "
    "left join TERCEIRO T on T.CODIGOTERC = D.CODIGOTERC "
    "where D.FORMADEBITO <> 2 and {} between :pDataInicial and :pDataFinal{} "
    "order by D.CODIGOEMPRESA, D.CODIGOESTAB, D.DATAVENCIMENTO, D.CHAVEDEBITOGPS";
// A date the gathering cannot do without.
TDateTime DataObrigatoria(const std::string& texto, std::string_view rotulo) {
  const TDateTime data = rtl::StrToDateDef(texto, TDateTime{});
  if (data.IsZero()) throw rtl::EConvertError(fmt::format("{} inválida: '{}'.", rotulo, texto));
  return data;
}

std::string Texto(TnClientDataSet& ds, std::string_view campo) { return rtl::Trim(ds.FieldByName(campo).AsString()); }

std::string EnderecoEstab(TnClientDataSet& ds) {
  std::string endereco = Texto(ds, "DESCRTIPOLOGRAD");
  const std::string rua = Texto(ds, "ENDERECOESTAB");
  if (!rua.empty()) endereco += (endereco.empty() ? "" : " ") + rua;
  if (!ds.FieldByName("NUMENDERESTAB").IsNull()) {
    const int numero = ds.FieldByName("NUMENDERESTAB").AsInteger();
    endereco += ", " + (numero == 0 ? std::string("s/n") : rtl::IntToStr(numero));
  }
  endereco += uicore::TemDados(" - ", Texto(ds, "COMPLENDERESTAB"), "");
  return endereco;
}

// Stored kinds 1 CPF, 2 CNPJ, 3 CEI; another (or none) by the number of digits.
std::string Inscricao(const rtl::Variant& tipo, const std::string& inscricao) {
  const auto gravado = uicore::TipoInscrFederalGravado(tipo.IsNull() ? 0 : tipo.AsInteger());
  return servicecore::FormatarInscrFederal(gravado ? *gravado : uicore::TipoInscrFederal(inscricao), inscricao, false);
}

std::string Competencia(int tipoGPS, TDateTime lcto) {
  if (tipoGPS == 2 || tipoGPS == 6 || tipoGPS == 8) return "13/" + rtl::IntToStr(rtl::YearOf(lcto));
  return rtl::FormatDateTime("mm/yyyy", lcto);
}

std::string Valor(double v) { return rtl::FormatFloat("#,##0.00", v); }

}  // namespace

TnOrigemGPSCtr::TnOrigemGPSCtr() = default;
TnOrigemGPSCtr::~TnOrigemGPSCtr() = default;

bool TnOrigemGPSCtr::Gerar() {
  Database& db = CurrentDatabase();
  if (!db.InTransaction() || db.InReadOnlyTransaction()) {
    throw rtl::EDatabaseError(
        "As guias da Previdência Social gravam a previsão de multa e juros dos débitos: inicie uma transação de "
        "gravação antes de gerá-las.");
  }

  const TDateTime dataInicial = DataObrigatoria(Parametro("pDataInicial"), "Data inicial");
  const TDateTime dataFinal = DataObrigatoria(dataFinal_, "Data final");
  const bool imprimirTotais = rtl::StrToIntDef(Parametro("pImpValorTotal"), 1) != 0;
  const bool calcular = imprimirTotais && rtl::StrToIntDef(Parametro("pCalculaMultaJuros"), 0) == 1;
  const TDateTime dataBase =
      calcular ? DataObrigatoria(Parametro("pDataBase"), "Data base de multa e juros") : TDateTime{};

  std::string empresas = Parametro("pCodigoEmpresa");
  if (const std::string grupo = rtl::Trim(Parametro("pCodigoGrupoProc")); !grupo.empty()) {
    empresas = datacore::EmpresasGrupoCalculo(rtl::StrToIntDef(grupo, 0), empresas, true);
    if (empresas.empty()) return !VoucherDataSet().IsEmpty();  // a group without companies selects nothing
  }
  std::string filtros = uicore::FilterInterval("D.CODIGOEMPRESA", empresas, 1, true, 0) +
                        uicore::FilterInterval("D.CODIGOESTAB", Parametro("pCodigoEstab"), 1, true, 0) +
                        uicore::FilterInterval("D.CHAVEDEBITOGPS", Parametro("pChaveDebitoGPS"), 1, true, 0) +
                        uicore::FilterInterval("D.SITUACAODEBITO", Parametro("pSituacao"), 1, true, 0);
  rtl::VariantArray valores = {dataInicial, dataFinal};
  if (const std::string imposto = rtl::Trim(Parametro("pCodigoImposto")); !imposto.empty()) {
    filtros += " and D.CODIGOIMPOSTO = :pCodigoImposto";
    valores.emplace_back(rtl::StrToInt(imposto));
    if (const std::string variacao = rtl::Trim(Parametro("pVariacaoImposto")); !variacao.empty()) {
      filtros += " and D.VARIACAOIMPOSTO = :pVariacaoImposto";
      valores.emplace_back(rtl::StrToInt(variacao));
    }
  }
  const char* colunaData = rtl::StrToIntDef(Parametro("pTipoData"), 1) == 1 ? "D.DATAFINAL" : "D.DATAVENCIMENTO";
  const auto debitos = db.OpenDataSet(fmt::format(kSqlDebitos, colunaData, filtros), rtl::Variant(valores));

  for (auto& ds = *debitos; !ds.Eof(); ds.Next()) {
    const int empresa = ds.FieldByName("CODIGOEMPRESA").AsInteger();
    const int estab = ds.FieldByName("CODIGOESTAB").AsInteger();
    const int chave = ds.FieldByName("CHAVEDEBITOGPS").AsInteger();
    const int tipoGPS = ds.FieldByName("TIPOGPS").AsInteger();
    const TDateTime vencimento = ds.FieldByName("DATAVENCIMENTO").AsDateTime();
    const std::string compet = Competencia(tipoGPS, ds.FieldByName("DATALCTOCTR").AsDateTime());
    const std::string debito = fmt::format("Débito {} (competência {})", rtl::FormatFloat("000000", chave), compet);

    const double saldo =
        uicore::RoundValor(ds.FieldByName("VALORDEBITO").AsFloat() - ds.FieldByName("VALORPAGO").AsFloat(), 2);
    if (saldo <= 0.0) {
      avisos_.AddAviso(debito + ": já quitado, guia não gerada.", empresa);
      continue;
    }
    const double outras = std::clamp(ds.FieldByName("VALORTERCEIRO").AsFloat(), 0.0, saldo);

    double multaJuros = 0.0;
    if (calcular) {
      try {
        const int imposto = ds.FieldByName("CODIGOIMPOSTO").AsInteger();
        const int variacao = ds.FieldByName("VARIACAOIMPOSTO").AsInteger();
        ControleMultaJuro().SetCodigoEmpresa(empresa);
        ControleMultaJuro().SetCodigoEstab(estab);
        ControleMultaJuro().SetCodigoImposto(imposto);
        ControleMultaJuro().SetVariacaoImposto(variacao);
        ControleMultaJuro().SetTipoCalculo("GPS");
        ControleMultaJuro().SetDataVencimento(vencimento);
        ControleMultaJuro().SetDataLimite(dataBase);
        ControleMultaJuro().SetValorDebito(saldo);
        const double multa = ControleMultaJuro().ValorMulta();
        const double juros = ControleMultaJuro().ValorJuro();
        ControleMultaJuro().GravarPrevisao("DEBITOGPS", "CHAVEDEBITOGPS", empresa, estab, chave, dataBase, juros, multa,
                                           0.0);
        multaJuros = uicore::RoundValor(multa + juros, 2);
      } catch (const rtl::Exception& e) {
        avisos_.AddAviso(debito + ": multa e juros não calculados (" + e.Message() + "), guia não gerada.", empresa);
        continue;
      }
    }

    const double total = uicore::RoundValor(saldo + multaJuros, 2);
    if (total < kValorMinimo) {
      avisos_.AddAviso(debito + ": total de " + Valor(total) + " abaixo do mínimo de " + Valor(kValorMinimo) +
                           " para recolhimento, guia não gerada.",
                       empresa);
      continue;
    }

    const bool terceiro = (tipoGPS == 7 || tipoGPS == 8) && !ds.FieldByName("NOMETERC").IsNull();
    Nome = terceiro ? Texto(ds, "NOMETERC") : Texto(ds, "NOMEESTAB");
    InscrFederal = terceiro
                       ? servicecore::FormatarInscrFederal(uicore::TnTipoInscrFederal::CPF, Texto(ds, "CPFTERC"), false)
                       : Inscricao(ds.FieldByName("TIPOINSCR").Value(), Texto(ds, "INSCRFEDERAL"));
    Identificador = InscrFederal;
    InformacaoComplementar.clear();
    Endereco = EnderecoEstab(ds);
    Bairro = Texto(ds, "BAIRROENDERESTAB");
    CEP = servicecore::FormatarCEP(Texto(ds, "CEPENDERESTAB"));
    Estado = Texto(ds, "SIGLAESTADO");
    Cidade = Texto(ds, "NOMEMUNIC");
    Telefone = servicecore::FormatarFone(Texto(ds, "DDDFONE"), Texto(ds, "NUMEROFONE"), "");
    CodigoPagamento = rtl::FormatFloat("0000", ds.FieldByName("CODIGOIMPOSTO").AsInteger());
    ValorINSS = uicore::RoundValor(saldo - outras, 2);
    Observacao = Texto(ds, "OBSERVDEBITO");
    Data = calcular && vencimento < dataBase ? dataBase : vencimento;
    CodigoEmpresa = empresa;
    CodigoEstab = estab;
    ChaveDebito = chave;
    SetValorOutras(outras);
    SetValorMultaJuros(multaJuros);
    SetCompet(compet);
    Adicionar();
    if (!imprimirTotais) {
      auto& guia = VoucherDataSet();
      guia.Edit();
      guia.FieldByName("VALORMULTAJUROS").SetAsString("");
      guia.FieldByName("VALORTOTAL").SetAsString("");
      guia.Post();
    }
  }

  RaiseInjectedFailure(db, "TnOrigemGPSCtr.Gerar");
  return !VoucherDataSet().IsEmpty();
}

}  // namespace host::ledgercore

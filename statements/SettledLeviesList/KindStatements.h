// The debit kinds of the statement of taxes paid by establishment, as data: each kind's statement of the payments of
// an establishment joined to their debits, taxes and tax groups, its period and group conditions and its order, in
// the walk order 1, 2, 3, 4, 6, 7, 5, 8, 9. The row of a kind is also the slot of its query (curCreditoFed,
// curCreditoEst, curCreditoMun, curCreditoSindEmpresa, curCreditoSindFuncionario, curCreditoSindTerceiro,
// curGPSEmpresa, curGPSFuncionario, curFGTS). A payment belongs to its own establishment, or to its debit's when it
// names none; the payments read are only those naming the establishment or none (ranges of the payments' index), and
// the condition on the payment's establishment keeps those that are its. The payments are joined to their debits
// with "cross join", which in SQLite is the inner join that keeps the payments as the outer loop: so their two ranges
// are read as they are produced instead of being copied first into a temporary table, and a condition on the payment
// date still narrows both ranges. The benchmark runs these same statements.
#pragma once

#include <string_view>

#include "support/LedgerKind.h"
#include "support/SqlFragments.h"

namespace plugins::SettledLeviesList {

inline constexpr auto kSqlCreditoFed = support::JoinSql(
    "select C.CHAVEDEBITOFED CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS ,D.CODIGOIMPOSTO "
    ",D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO from ",
    support::PagamentosDoEstab("CREDITOFEDERAL"),
    " cross join DEBITOFEDERAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOFED = C.CHAVEDEBITOFED join "
    "IMPOSTO I "
    "on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab ");
inline constexpr auto kSqlCreditoEst = support::JoinSql(
    "select C.CHAVEDEBITOEST CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS ,D.CODIGOIMPOSTO "
    ",D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO from ",
    support::PagamentosDoEstab("CREDITOESTADUAL"),
    " cross join DEBITOESTADUAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOEST = C.CHAVEDEBITOEST join "
    "IMPOSTO "
    "I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab ");
inline constexpr auto kSqlCreditoMun = support::JoinSql(
    "select C.CHAVEDEBITOMUN CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS ,D.CODIGOIMPOSTO "
    ",D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO from ",
    support::PagamentosDoEstab("CREDITOMUNICIPAL"),
    " cross join DEBITOMUNICIPAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOMUN = C.CHAVEDEBITOMUN join "
    "IMPOSTO "
    "I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab ");
inline constexpr auto kSqlCreditoSindEmpresa = support::JoinSql(
    "select C.CHAVEDEBITOSIND CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS "
    ",D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO "
    "from ",
    support::PagamentosDoEstab("CREDITOSINDICAL"),
    " cross join DEBITOSINDICAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOSIND = C.CHAVEDEBITOSIND join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab and D.TIPODEBITO = 1 ");
inline constexpr auto kSqlCreditoSindFuncionario = support::JoinSql(
    "select C.CHAVEDEBITOSIND CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS "
    ",D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO "
    "from ",
    support::PagamentosDoEstab("CREDITOSINDICAL"),
    " cross join DEBITOSINDICAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOSIND = C.CHAVEDEBITOSIND join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab and D.TIPODEBITO = 2 ");
inline constexpr auto kSqlCreditoSindTerceiro = support::JoinSql(
    "select C.CHAVEDEBITOSIND CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS "
    ",D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO "
    "from ",
    support::PagamentosDoEstab("CREDITOSINDICAL"),
    " cross join DEBITOSINDICAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOSIND = C.CHAVEDEBITOSIND join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab and D.TIPODEBITO = 3 ");
inline constexpr auto kSqlGPSEmpresa = support::JoinSql(
    "select C.CHAVEDEBITOGPS CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS ,D.CODIGOIMPOSTO "
    ",D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO from ",
    support::PagamentosDoEstab("CREDITOGPS"),
    " cross join DEBITOGPS D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOGPS = C.CHAVEDEBITOGPS join IMPOSTO "
    "I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab and D.TIPOGPS in (1, 2, 3, 4, 9, 10) ");
inline constexpr auto kSqlGPSFuncionario = support::JoinSql(
    "select C.CHAVEDEBITOGPS CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS ,D.CODIGOIMPOSTO "
    ",D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO from ",
    support::PagamentosDoEstab("CREDITOGPS"),
    " cross join DEBITOGPS D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOGPS = C.CHAVEDEBITOGPS join IMPOSTO "
    "I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab and D.TIPOGPS in (5, 6) ");
inline constexpr auto kSqlFGTS = support::JoinSql(
    "select C.CHAVEDEBITOFGTS CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS "
    ",D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO "
    "from ",
    support::PagamentosDoEstab("CREDITOFGTS"),
    " cross join DEBITOFGTS D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOFGTS = C.CHAVEDEBITOFGTS join "
    "IMPOSTO I "
    "on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where ",
    support::kSqlEstabPagamento, " = :pCodigoEstab ");

// The period, on the end of the debit's period or on the payment date.
inline constexpr std::string_view kSqlPorDataFinal = " and D.DATAFINAL between :DataInicial and :DataFinal ";
inline constexpr std::string_view kSqlPorPagamento = " and C.DATAPAGAMENTO between :DataInicial and :DataFinal ";
inline constexpr std::string_view kSqlGrupoImposto = "I.CODIGOGRUPOIMPOSTO";

// By tax group, then by debit; the payments of one debit in their order.
inline constexpr std::string_view kSqlOrdem = " order by I.CODIGOGRUPOIMPOSTO ";
inline constexpr std::string_view kSqlOrdemFed = "     , C.CHAVEDEBITOFED, C.SEQ ";
inline constexpr std::string_view kSqlOrdemEst = "     , C.CHAVEDEBITOEST, C.SEQ ";
inline constexpr std::string_view kSqlOrdemMun = "     , C.CHAVEDEBITOMUN, C.SEQ ";
inline constexpr std::string_view kSqlOrdemSind = "     , C.CHAVEDEBITOSIND, C.SEQ ";
inline constexpr std::string_view kSqlOrdemGPS = "     , C.CHAVEDEBITOGPS, C.SEQ ";
inline constexpr std::string_view kSqlOrdemFGTS = "     , C.CHAVEDEBITOFGTS, C.SEQ ";

// Kinds in walk order, each headed and totalled with its statement caption.
constexpr support::KindStatement Tipo(support::Kind kind, std::string_view sql, std::string_view ordem) {
  return {kind, support::Info(kind).statementCaption, sql, {}, ordem};
}
inline constexpr support::KindStatement kTiposCredito[] = {
    Tipo(support::Kind::Federal, kSqlCreditoFed, kSqlOrdemFed),
    Tipo(support::Kind::Estadual, kSqlCreditoEst, kSqlOrdemEst),
    Tipo(support::Kind::Municipal, kSqlCreditoMun, kSqlOrdemMun),
    Tipo(support::Kind::SindicalEmpresa, kSqlCreditoSindEmpresa, kSqlOrdemSind),
    Tipo(support::Kind::SindicalFuncionario, kSqlCreditoSindFuncionario, kSqlOrdemSind),
    Tipo(support::Kind::SindicalTerceiro, kSqlCreditoSindTerceiro, kSqlOrdemSind),
    Tipo(support::Kind::GPSEmpresa, kSqlGPSEmpresa, kSqlOrdemGPS),
    Tipo(support::Kind::GPSFuncionario, kSqlGPSFuncionario, kSqlOrdemGPS),
    Tipo(support::Kind::FGTS, kSqlFGTS, kSqlOrdemFGTS),
};

}  // namespace plugins::SettledLeviesList

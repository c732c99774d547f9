// The debit kinds of the statement of taxes paid by tax group, as data: each kind's statement of the payments of one
// tax group of every company and establishment, joined to their debits, its conditions and its order, in the walk
// order 1, 2, 3, 4, 6, 7, 5, 9 (the payments of employees' social security are not part of it). The row of a kind is
// also the slot of its query (curCreditoFed, curCreditoEst, curCreditoMun, curCreditoSindEmpresa,
// curCreditoSindFuncionario, curCreditoSindTerceiro, curGPSEmpresa, curFGTS). A payment belongs to its own
// establishment, or to its debit's when it names none.
#pragma once

#include <string_view>

#include "support/LedgerKind.h"
#include "support/SqlFragments.h"

namespace plugins::SettledLeviesByCompany {

inline constexpr auto kSqlCreditoFed = support::JoinSql(
    "select C.CHAVEDEBITOFED CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOFEDERAL C join "
    "DEBITOFEDERAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOFED = C.CHAVEDEBITOFED join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto ");
inline constexpr auto kSqlCreditoEst = support::JoinSql(
    "select C.CHAVEDEBITOEST CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOESTADUAL C join "
    "DEBITOESTADUAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOEST = C.CHAVEDEBITOEST join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto ");
inline constexpr auto kSqlCreditoMun = support::JoinSql(
    "select C.CHAVEDEBITOMUN CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOMUNICIPAL C join "
    "DEBITOMUNICIPAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOMUN = C.CHAVEDEBITOMUN join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto ");
inline constexpr auto kSqlCreditoSindEmpresa = support::JoinSql(
    "select C.CHAVEDEBITOSIND CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOSINDICAL C "
    "join DEBITOSINDICAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOSIND = C.CHAVEDEBITOSIND "
    "join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto and D.TIPODEBITO = 1 ");
inline constexpr auto kSqlCreditoSindFuncionario = support::JoinSql(
    "select C.CHAVEDEBITOSIND CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOSINDICAL C "
    "join DEBITOSINDICAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOSIND = C.CHAVEDEBITOSIND "
    "join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto and D.TIPODEBITO = 2 ");
inline constexpr auto kSqlCreditoSindTerceiro = support::JoinSql(
    "select C.CHAVEDEBITOSIND CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOSINDICAL C "
    "join DEBITOSINDICAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOSIND = C.CHAVEDEBITOSIND "
    "join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto and D.TIPODEBITO = 3 ");
inline constexpr auto kSqlGPSEmpresa = support::JoinSql(
    "select C.CHAVEDEBITOGPS CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOGPS C join DEBITOGPS "
    "D "
    "on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOGPS = C.CHAVEDEBITOGPS join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.TIPOGPS in (1, 2, 9, 10) ");
inline constexpr auto kSqlFGTS = support::JoinSql(
    "select C.CHAVEDEBITOFGTS CHAVEDEBITO ,C.CODIGOEMPRESA ,", support::kSqlEstabPagamento,
    " CODIGOESTAB ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO ,D.DATAVENCIMENTO from CREDITOFGTS C join "
    "DEBITOFGTS D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.CHAVEDEBITOFGTS = C.CHAVEDEBITOFGTS join IMPOSTO "
    "I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto ");

// The establishment of a payment, for the filter and the order.
inline constexpr std::string_view kSqlEstabCredito = "C.CODIGOESTAB";
inline constexpr std::string_view kSqlEstabDebito = "D.CODIGOESTAB";
inline constexpr std::string_view kSqlEmpresa = "C.CODIGOEMPRESA";

// The period, on the end of the debit's period or on the payment date.
inline constexpr std::string_view kSqlPorDataFinal = " and D.DATAFINAL between :pDataInicial and :pDataFinal ";
inline constexpr std::string_view kSqlPorPagamento = " and C.DATAPAGAMENTO between :pDataInicial and :pDataFinal ";

// By company and establishment, then by debit; the payments of one debit in their order.
inline constexpr auto kSqlOrdem = support::JoinSql(" order by C.CODIGOEMPRESA, ", support::kSqlEstabPagamento);
inline constexpr std::string_view kSqlOrdemFed = " , C.CHAVEDEBITOFED, C.SEQ ";
inline constexpr std::string_view kSqlOrdemEst = " , C.CHAVEDEBITOEST, C.SEQ ";
inline constexpr std::string_view kSqlOrdemMun = " , C.CHAVEDEBITOMUN, C.SEQ ";
inline constexpr std::string_view kSqlOrdemSind = " , C.CHAVEDEBITOSIND, C.SEQ ";
inline constexpr std::string_view kSqlOrdemGPS = " , C.CHAVEDEBITOGPS, C.SEQ ";
inline constexpr std::string_view kSqlOrdemFGTS = " , C.CHAVEDEBITOFGTS, C.SEQ ";

// Kinds in walk order.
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
    Tipo(support::Kind::FGTS, kSqlFGTS, kSqlOrdemFGTS),
};

}  // namespace plugins::SettledLeviesByCompany

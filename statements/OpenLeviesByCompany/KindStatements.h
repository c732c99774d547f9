// The debit kinds of the statement of taxes payable by company, as data: each kind's statement of the debits of one
// tax group for every company and establishment (except those below the collection limit), the suffix of its
// company headings and its order, in the walk order 1, 2, 3, 4, 6, 7, 5, 8, 9. The row of a kind is also the slot of
// its query (curDebitoFed, curDebitoEst, curDebitoMun, curDebitoSindEmpresa, curDebitoSindFuncionario,
// curDebitoSindTerceiro, curGPSEmpresa, curGPSFuncionario, curFGTS). The benchmark runs these same statements.
#pragma once

#include <string_view>

#include "LevyCore/Statement.h"
#include "support/LedgerKind.h"

namespace plugins::OpenLeviesByCompany {

inline constexpr std::string_view kSqlDebitoFed =
    "select D.CHAVEDEBITOFED CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO ,D.OBSERVDEBITO from DEBITOFEDERAL D join IMPOSTO I "
    "on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 ";
inline constexpr std::string_view kSqlDebitoEst =
    "select D.CHAVEDEBITOEST CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO ,D.OBSERVDEBITO from DEBITOESTADUAL D join IMPOSTO "
    "I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 ";
inline constexpr std::string_view kSqlDebitoMun =
    "select D.CHAVEDEBITOMUN CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO ,D.OBSERVDEBITO from DEBITOMUNICIPAL D join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and "
    "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto and D.FORMADEBITO <> 1 ";
// The union kinds share their table and carry no observation.
inline constexpr std::string_view kSqlDebitoSindEmpresa =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 and D.TIPODEBITO = 1 ";
inline constexpr std::string_view kSqlDebitoSindFuncionario =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 and D.TIPODEBITO = 2 ";
inline constexpr std::string_view kSqlDebitoSindTerceiro =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 and D.TIPODEBITO = 3 ";
// The company's social-security debits: neither the co-operative ones (3, 4) nor those of third parties.
inline constexpr std::string_view kSqlGPSEmpresa =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO ,D.OBSERVDEBITO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 and D.TIPOGPS in (1, 2, 9, 10) ";
inline constexpr std::string_view kSqlGPSFuncionario =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO ,D.OBSERVDEBITO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 and D.TIPOGPS in (5, 6) ";
inline constexpr std::string_view kSqlFGTS =
    "select D.CHAVEDEBITOFGTS CHAVEDEBITO ,D.CODIGOEMPRESA ,D.CODIGOESTAB ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
    ",D.DATAVENCIMENTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.VALORDEBITO ,D.OBSERVDEBITO from DEBITOFGTS D join IMPOSTO I "
    "on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO and I.CODIGOGRUPOIMPOSTO = "
    ":CodigoGrupoImposto and D.FORMADEBITO <> 1 ";

// The company and establishment filters, each followed by a line break.
inline constexpr std::string_view kSqlColunaEmpresa = "D.CODIGOEMPRESA";
inline constexpr std::string_view kSqlColunaEstab = "D.CODIGOESTAB";
inline constexpr std::string_view kQuebraLinha = "\r\n";
using levycore::kSqlPorDataFinal;
using levycore::kSqlPorVencimento;

inline constexpr std::string_view kSqlOrdem = " order by CODIGOEMPRESA, CODIGOESTAB";
inline constexpr std::string_view kSqlOrdemFed = " , D.CHAVEDEBITOFED ";
inline constexpr std::string_view kSqlOrdemEst = " , D.CHAVEDEBITOEST ";
inline constexpr std::string_view kSqlOrdemMun = " , D.CHAVEDEBITOMUN ";
inline constexpr std::string_view kSqlOrdemSind = " , D.CHAVEDEBITOSIND ";
inline constexpr std::string_view kSqlOrdemGPS = " , D.CHAVEDEBITOGPS ";
inline constexpr std::string_view kSqlOrdemFGTS = " ,D.DATALCTOCTR, D.CHAVEDEBITOFGTS ";

// Kinds in walk order; the caption is the suffix of the kind's company headings (none for 1, 2, 3 and 9).
inline constexpr support::KindStatement kTiposDebito[] = {
    {support::Kind::Federal, "", kSqlDebitoFed, {}, kSqlOrdemFed},
    {support::Kind::Estadual, "", kSqlDebitoEst, {}, kSqlOrdemEst},
    {support::Kind::Municipal, "", kSqlDebitoMun, {}, kSqlOrdemMun},
    {support::Kind::SindicalEmpresa, "   Sindical - Empresa", kSqlDebitoSindEmpresa, {}, kSqlOrdemSind},
    {support::Kind::SindicalFuncionario, "   Sindical - Funcionário", kSqlDebitoSindFuncionario, {}, kSqlOrdemSind},
    {support::Kind::SindicalTerceiro, "   Sindical - Terceiro", kSqlDebitoSindTerceiro, {}, kSqlOrdemSind},
    {support::Kind::GPSEmpresa, "   GPS - Empresa", kSqlGPSEmpresa, {}, kSqlOrdemGPS},
    {support::Kind::GPSFuncionario, "   GPS - Funcionário", kSqlGPSFuncionario, {}, kSqlOrdemGPS},
    {support::Kind::FGTS, "", kSqlFGTS, {}, kSqlOrdemFGTS},
};

// FGTS amounts declared per employee and not yet gathered into a debit, summed per period (per employee: the levy
// core's statement).
inline constexpr std::string_view kSqlFuncionariosPorPeriodo =
    "select CODIGOESTAB ,DATALCTOCTR ,sum(VALORDEVIDO) VALORDEVIDO ,sum(VALORADICDEVIDO) VALORADICDEVIDO from "
    "DEBITOFGTSFUNC where CHAVEDEBITOFGTS is null and CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab "
    "and DATALCTOCTR between :pDataInicial and :pDataFinal group by CODIGOESTAB ,DATALCTOCTR order by CODIGOESTAB "
    ",DATALCTOCTR ";

// The union kinds carry no observation.
constexpr bool TemObservacao(support::Kind kind) {
  return kind != support::Kind::SindicalEmpresa && kind != support::Kind::SindicalFuncionario &&
         kind != support::Kind::SindicalTerceiro;
}

}  // namespace plugins::OpenLeviesByCompany

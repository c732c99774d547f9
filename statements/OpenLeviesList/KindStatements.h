// The debit kinds of the statement of taxes payable by establishment, as data: each kind's statement of its debits
// of an establishment (except those below the collection limit), its period and group conditions and its order, in
// the walk order 1, 2, 3, 4, 6, 7, 5, 8, 9. The row of a kind is also the slot of its query (curDebitoFed,
// curDebitoEst, curDebitoMun, curDebitoSindEmp, curDebitoSindFunc, curDebitoSindTerc, curGPSEmpresa,
// curGPSFuncionario, curFGTS). The benchmark runs these same statements.
#pragma once

#include <string_view>

#include "LevyCore/Statement.h"
#include "support/LedgerKind.h"

namespace plugins::OpenLeviesList {

// Federal is the only statement that also selects NUMEROQUOTA. CarregarDebitos looks that column
// up for Kind::Federal alone and sets its index to -1 for every other kind. Each statement ends in
// a space and has no order clause, so the date and group conditions and then the order text can be
// appended to it.
inline constexpr std::string_view kSqlDebitoFed =
    "select D.CHAVEDEBITOFED CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,D.NUMEROQUOTA from DEBITOFEDERAL D join "
    "IMPOSTO "
    "I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";
// State and municipal differ from federal only in table and key column. Every kind aliases its key
// as CHAVEDEBITO, so CarregarDebitos binds the same nine column names whatever the kind.
inline constexpr std::string_view kSqlDebitoEst =
    "select D.CHAVEDEBITOEST CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOESTADUAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";
inline constexpr std::string_view kSqlDebitoMun =
    "select D.CHAVEDEBITOMUN CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOMUNICIPAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";
// The three union kinds read the same table and differ only in the TIPODEBITO value (1, 2 or 3),
// so a row is listed by at most one of them. A row with any other TIPODEBITO is listed by none.
inline constexpr std::string_view kSqlDebitoSindEmp =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPODEBITO = 1 ";
inline constexpr std::string_view kSqlDebitoSindFunc =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPODEBITO = 2 ";
inline constexpr std::string_view kSqlDebitoSindTerc =
    "select D.CHAVEDEBITOSIND CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOSINDICAL D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPODEBITO = 3 ";
// The two GPS kinds split DEBITOGPS by TIPOGPS. A type in neither list, such as 7 in the tests,
// prints under no kind at all.
inline constexpr std::string_view kSqlGPSEmpresa =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPOGPS in (1, 2, 3, 4, 9, 10) ";
inline constexpr std::string_view kSqlGPSFuncionario =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 and D.TIPOGPS in (5, 6) ";
// After these debits, ImprimirDebitos also lists the declared employee amounts not yet gathered
// into a debit.
inline constexpr std::string_view kSqlFGTS =
    "select D.CHAVEDEBITOFGTS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO from DEBITOFGTS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = "
    ":CodigoEmpresa and D.CODIGOESTAB = :CodigoEstab and D.FORMADEBITO <> 1 ";

using levycore::kSqlPorDataFinal;
using levycore::kSqlPorVencimento;
// The column that AddGroupCondition matches the tax-group parameter against.
inline constexpr std::string_view kSqlGrupoImposto = "I.CODIGOGRUPOIMPOSTO";

// Sorting by group, tax and variation first keeps all rows of one tax and variation together.
// ImprimirDebitos relies on this to open and close exactly one block per tax. Each kind's suffix
// then orders the rows within a tax by debit key, so federal keys 104 and 101 of one tax print as
// 101, 104.
inline constexpr std::string_view kSqlOrdem = " order by I.CODIGOGRUPOIMPOSTO, D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO ";
inline constexpr std::string_view kSqlOrdemFed = "     , D.CHAVEDEBITOFED ";
inline constexpr std::string_view kSqlOrdemEst = "     , D.CHAVEDEBITOEST ";
inline constexpr std::string_view kSqlOrdemMun = "     , D.CHAVEDEBITOMUN ";
// Shared by the three union kinds, since they read the same table and key.
inline constexpr std::string_view kSqlOrdemSind = "     , D.CHAVEDEBITOSIND ";
inline constexpr std::string_view kSqlOrdemGPS = "     , D.CHAVEDEBITOGPS ";
// FGTS rows of one tax are ordered by period first and only then by key.
inline constexpr std::string_view kSqlOrdemFGTS = "     , D.DATALCTOCTR, D.CHAVEDEBITOFGTS ";

// Kinds in walk order, each headed and totalled with its statement caption.
constexpr support::KindStatement Tipo(support::Kind kind, std::string_view sql, std::string_view ordem) {
  // Builds one table row from the kind, its statement caption taken from support::Info, the
  // statement, an empty fourth member and the order suffix. ImprimirDebitos prints the caption
  // upper-cased in the GRUPO heading and as written in the kind total.
  return {kind, support::Info(kind).statementCaption, sql, {}, ordem};
}
// A row's index is also the slot of its reusable query in FConsultas. Inserting or reordering rows
// therefore changes both the print order and which query each kind reruns.
inline constexpr support::KindStatement kTiposDebito[] = {
    Tipo(support::Kind::Federal, kSqlDebitoFed, kSqlOrdemFed),
    Tipo(support::Kind::Estadual, kSqlDebitoEst, kSqlOrdemEst),
    Tipo(support::Kind::Municipal, kSqlDebitoMun, kSqlOrdemMun),
    Tipo(support::Kind::SindicalEmpresa, kSqlDebitoSindEmp, kSqlOrdemSind),
    Tipo(support::Kind::SindicalFuncionario, kSqlDebitoSindFunc, kSqlOrdemSind),
    Tipo(support::Kind::SindicalTerceiro, kSqlDebitoSindTerc, kSqlOrdemSind),
    Tipo(support::Kind::GPSEmpresa, kSqlGPSEmpresa, kSqlOrdemGPS),
    Tipo(support::Kind::GPSFuncionario, kSqlGPSFuncionario, kSqlOrdemGPS),
    Tipo(support::Kind::FGTS, kSqlFGTS, kSqlOrdemFGTS),
};

}  // namespace plugins::OpenLeviesList

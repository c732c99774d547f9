// The statement of the social-security debits of one third party that are not settled, as the report completes it
// (the benchmark runs the same text).
#pragma once

#include <string_view>

#include "LevyCore/Statement.h"

namespace plugins::OpenLeviesByContractor {

// The party's self-employed debits (TIPOGPS 7 and 8), neither settled nor below the collection limit, with the
// debit's company, within which its key is unique.
inline constexpr std::string_view kSqlDebitos =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,D.DATALCTOCTR "
    ",D.DATAFINAL ,D.VALORDEBITO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO ,D.CODIGOEMPRESA from DEBITOGPS D join IMPOSTO "
    "I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOTERC = "
    ":CodigoTerc and D.FORMADEBITO <> 1 and D.SITUACAODEBITO <> 3 and D.TIPOGPS in (7, 8) ";
using levycore::kSqlPorDataFinal;
using levycore::kSqlPorVencimento;
inline constexpr std::string_view kSqlGrupoImposto = "I.CODIGOGRUPOIMPOSTO";
inline constexpr std::string_view kSqlOrdem = " order by D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.CHAVEDEBITOGPS ";

}  // namespace plugins::OpenLeviesByContractor

// The debit kinds of the statement of taxes paid by establishment, as data: each kind's statement of the payments of
// an establishment joined to their debits, taxes and tax groups, its period and group conditions and its order, in
// the walk order 1, 2, 3, 4, 6, 7, 5, 8, 9. The row of a kind is also the slot of its query (curCreditoFed,
// curCreditoEst, curCreditoMun, curCreditoSindEmpresa, curCreditoSindFuncionario, curCreditoSindTerceiro,
// curGPSEmpresa, curGPSFuncionario, curFGTS). A payment belongs to its own establishment, or to its debit's when it
// names none. A kind's statement is written in two parts joined by "union all", each with the kind's selection and
// the run's conditions: the payments naming no establishment whose debit is the establishment's, then those naming
// it; each part reads one range of the payments' index on (company, establishment, date), narrowed to the payment
// dates when the period is on them. In each part the payments are joined to their debits with "cross join", which in
// SQLite is the inner join that keeps the payments as the outer loop. The parts are merged in the order of the tax
// group, the debit and the payment (SEQ, selected for it). The benchmark runs these same statements.
#pragma once

#include <string>
#include <string_view>

#include "support/LedgerKind.h"
#include "support/SqlFragments.h"

namespace plugins::SettledLeviesList {

// The head of a kind's statement, up to its company condition: a payment table as C with its debit table as D, the
// key column named as in both.
template <std::size_t C, std::size_t D, std::size_t K>
consteval auto Cabeca(const char (&credito)[C], const char (&debito)[D], const char (&chave)[K]) {
  return support::JoinSql(
      "select C.", chave,
      " CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO "
      ",D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO CODIGOGRUPOIMPOSTO ,G.DESCRGRUPOIMPOSTO ,C.SEQ SEQ "
      "from ",
      credito, " C cross join ", debito, " D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and D.", chave, " = C.", chave,
      " join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join "
      "IMPOSTOGRUPO "
      "G on G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO where C.CODIGOEMPRESA = :pCodigoEmpresa ");
}

inline constexpr auto kSqlCreditoFed = Cabeca("CREDITOFEDERAL", "DEBITOFEDERAL", "CHAVEDEBITOFED");
inline constexpr auto kSqlCreditoEst = Cabeca("CREDITOESTADUAL", "DEBITOESTADUAL", "CHAVEDEBITOEST");
inline constexpr auto kSqlCreditoMun = Cabeca("CREDITOMUNICIPAL", "DEBITOMUNICIPAL", "CHAVEDEBITOMUN");
inline constexpr auto kSqlCreditoSind = Cabeca("CREDITOSINDICAL", "DEBITOSINDICAL", "CHAVEDEBITOSIND");
inline constexpr auto kSqlCreditoGPS = Cabeca("CREDITOGPS", "DEBITOGPS", "CHAVEDEBITOGPS");
inline constexpr auto kSqlCreditoFGTS = Cabeca("CREDITOFGTS", "DEBITOFGTS", "CHAVEDEBITOFGTS");

// The period, on the end of the debit's period or on the payment date.
inline constexpr std::string_view kSqlPorDataFinal = " and D.DATAFINAL between :DataInicial and :DataFinal ";
inline constexpr std::string_view kSqlPorPagamento = " and C.DATAPAGAMENTO between :DataInicial and :DataFinal ";
inline constexpr std::string_view kSqlGrupoImposto = "I.CODIGOGRUPOIMPOSTO";

// By tax group, then by debit; the payments of one debit in their order.
inline constexpr std::string_view kSqlOrdem = " order by CODIGOGRUPOIMPOSTO, CHAVEDEBITO, SEQ ";

// A kind's statement: its head, then each part with its establishment condition, the kind's selection and the run's
// `condicoes`, then `ordem`.
inline std::string ComporCreditos(std::string_view cabeca, std::string_view selecao, std::string_view condicoes,
                                  std::string_view ordem) {
  return support::PagamentosDoEstab(cabeca, std::string(selecao).append(condicoes), ordem);
}

// Kinds in walk order, each headed and totalled with its statement caption.
constexpr support::KindStatement Tipo(support::Kind kind, std::string_view sql, std::string_view selecao = {}) {
  return {kind, support::Info(kind).statementCaption, sql, selecao, {}};
}
inline constexpr support::KindStatement kTiposCredito[] = {
    Tipo(support::Kind::Federal, kSqlCreditoFed),
    Tipo(support::Kind::Estadual, kSqlCreditoEst),
    Tipo(support::Kind::Municipal, kSqlCreditoMun),
    Tipo(support::Kind::SindicalEmpresa, kSqlCreditoSind, "and D.TIPODEBITO = 1 "),
    Tipo(support::Kind::SindicalFuncionario, kSqlCreditoSind, "and D.TIPODEBITO = 2 "),
    Tipo(support::Kind::SindicalTerceiro, kSqlCreditoSind, "and D.TIPODEBITO = 3 "),
    Tipo(support::Kind::GPSEmpresa, kSqlCreditoGPS, "and D.TIPOGPS in (1, 2, 3, 4, 9, 10) "),
    Tipo(support::Kind::GPSFuncionario, kSqlCreditoGPS, "and D.TIPOGPS in (5, 6) "),
    Tipo(support::Kind::FGTS, kSqlCreditoFGTS),
};

}  // namespace plugins::SettledLeviesList

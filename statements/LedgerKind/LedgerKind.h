// The registered debit kinds the statements and ledgers walk: each names its debit table, its credit (payment)
// table and its key column. A debit is keyed by (CODIGOEMPRESA, CHAVEDEBITO<X>); a credit adds SEQ.
#pragma once

#include <array>
#include <string_view>

namespace ledgerkind {

enum class Kind : int {
  Federal = 1,
  Estadual = 2,
  Municipal = 3,
  SindicalEmpresa = 4,
  GPSEmpresa = 5,
  SindicalFuncionario = 6,
  SindicalTerceiro = 7,
  GPSFuncionario = 8,
  FGTS = 9,
  Folha = 10,
};

struct KindInfo {
  Kind kind;
  std::string_view debitTable;   // "DEBITOFEDERAL"
  std::string_view creditTable;  // "CREDITOFEDERAL"
  std::string_view keyColumn;    // "CHAVEDEBITOFED"
  // Selection within a shared table: the union kinds by TIPODEBITO; the social-security kinds by TIPOGPS sets
  // that each report gives itself (empty here).
  std::string_view selection;
};

inline constexpr std::array<KindInfo, 10> kKinds{{
    {Kind::Federal, "DEBITOFEDERAL", "CREDITOFEDERAL", "CHAVEDEBITOFED", ""},
    {Kind::Estadual, "DEBITOESTADUAL", "CREDITOESTADUAL", "CHAVEDEBITOEST", ""},
    {Kind::Municipal, "DEBITOMUNICIPAL", "CREDITOMUNICIPAL", "CHAVEDEBITOMUN", ""},
    {Kind::SindicalEmpresa, "DEBITOSINDICAL", "CREDITOSINDICAL", "CHAVEDEBITOSIND", "and D.TIPODEBITO = 1"},
    {Kind::GPSEmpresa, "DEBITOGPS", "CREDITOGPS", "CHAVEDEBITOGPS", ""},
    {Kind::SindicalFuncionario, "DEBITOSINDICAL", "CREDITOSINDICAL", "CHAVEDEBITOSIND", "and D.TIPODEBITO = 2"},
    {Kind::SindicalTerceiro, "DEBITOSINDICAL", "CREDITOSINDICAL", "CHAVEDEBITOSIND", "and D.TIPODEBITO = 3"},
    {Kind::GPSFuncionario, "DEBITOGPS", "CREDITOGPS", "CHAVEDEBITOGPS", "and D.TIPOGPS in (5, 6)"},
    {Kind::FGTS, "DEBITOFGTS", "CREDITOFGTS", "CHAVEDEBITOFGTS", ""},
    {Kind::Folha, "DEBITOFOLHA", "CREDITOFOLHA", "CHAVEDEBITOFOLHA", ""},
}};

constexpr const KindInfo& Info(Kind kind) { return kKinds[static_cast<std::size_t>(kind) - 1]; }

// Caption of a kind in the levy statements (kind headings and kind totals); the payroll has none there.
constexpr std::string_view StatementCaption(Kind kind) {
  switch (kind) {
    case Kind::Federal:
      return "Federais";
    case Kind::Estadual:
      return "Estaduais";
    case Kind::Municipal:
      return "Municipais";
    case Kind::SindicalEmpresa:
      return "Sindicais - Empresa";
    case Kind::GPSEmpresa:
      return "GPS - Empresa";
    case Kind::SindicalFuncionario:
      return "Sindicais - Funcionário";
    case Kind::SindicalTerceiro:
      return "Sindicais - Terceiro";
    case Kind::GPSFuncionario:
      return "GPS - Funcionário";
    case Kind::FGTS:
      return "FGTS";
    case Kind::Folha:
      return "";
  }
  return "";
}

// Walk orders: the ledgers by establishment take all ten kinds; the statements by establishment and by company
// leave out the payroll; the taxes-paid statement by company also the employees' social security.
inline constexpr std::array<Kind, 10> kLedgerOrder{Kind::Federal,
                                                   Kind::Estadual,
                                                   Kind::Municipal,
                                                   Kind::SindicalEmpresa,
                                                   Kind::SindicalFuncionario,
                                                   Kind::SindicalTerceiro,
                                                   Kind::GPSEmpresa,
                                                   Kind::GPSFuncionario,
                                                   Kind::FGTS,
                                                   Kind::Folha};
inline constexpr std::array<Kind, 9> kStatementOrder{Kind::Federal,
                                                     Kind::Estadual,
                                                     Kind::Municipal,
                                                     Kind::SindicalEmpresa,
                                                     Kind::SindicalFuncionario,
                                                     Kind::SindicalTerceiro,
                                                     Kind::GPSEmpresa,
                                                     Kind::GPSFuncionario,
                                                     Kind::FGTS};

}  // namespace ledgerkind

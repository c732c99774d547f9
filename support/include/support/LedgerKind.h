// The registered debit kinds the statements and ledgers walk: each names its credit (payment) table and its key
// column, whether its debits carry a tax, and its caption in the levy statements. A debit is keyed by
// (CODIGOEMPRESA, CHAVEDEBITO<X>); a credit adds SEQ.
//
// What a report walks is data too: a KindTable lists the kinds it prints in its walk order, each with the report's
// own statement of it; the row's index is the slot of the kind's query in the report's KindQueries.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "support/Query.h"

namespace support {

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
  std::string_view creditTable;       // "CREDITOFEDERAL"
  std::string_view keyColumn;         // "CHAVEDEBITOFED"
  bool hasTax;                        // the debits name a tax (CODIGOIMPOSTO): all but the payroll's
  std::string_view statementCaption;  // kind headings and totals of the levy statements; the payroll has none
};

inline constexpr std::array<KindInfo, 10> kKinds{{
    {Kind::Federal, "CREDITOFEDERAL", "CHAVEDEBITOFED", true, "Federais"},
    {Kind::Estadual, "CREDITOESTADUAL", "CHAVEDEBITOEST", true, "Estaduais"},
    {Kind::Municipal, "CREDITOMUNICIPAL", "CHAVEDEBITOMUN", true, "Municipais"},
    {Kind::SindicalEmpresa, "CREDITOSINDICAL", "CHAVEDEBITOSIND", true, "Sindicais - Empresa"},
    {Kind::GPSEmpresa, "CREDITOGPS", "CHAVEDEBITOGPS", true, "GPS - Empresa"},
    {Kind::SindicalFuncionario, "CREDITOSINDICAL", "CHAVEDEBITOSIND", true, "Sindicais - Funcionário"},
    {Kind::SindicalTerceiro, "CREDITOSINDICAL", "CHAVEDEBITOSIND", true, "Sindicais - Terceiro"},
    {Kind::GPSFuncionario, "CREDITOGPS", "CHAVEDEBITOGPS", true, "GPS - Funcionário"},
    {Kind::FGTS, "CREDITOFGTS", "CHAVEDEBITOFGTS", true, "FGTS"},
    {Kind::Folha, "CREDITOFOLHA", "CHAVEDEBITOFOLHA", false, ""},
}};

constexpr const KindInfo& Info(Kind kind) { return kKinds[static_cast<std::size_t>(kind) - 1]; }

constexpr bool RowsInKindOrder() {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (static_cast<std::size_t>(kKinds[i].kind) != i + 1) return false;
  }
  return true;
}
static_assert(RowsInKindOrder(), "kKinds is indexed by kind - 1");

// The social-security kinds, whose credits may be bounded by their posting date.
constexpr bool SocialSecurity(Kind kind) { return kind == Kind::GPSEmpresa || kind == Kind::GPSFuncionario; }

// One kind of a report's walk.
struct KindStatement {
  Kind kind;
  std::string_view caption;    // the report's heading of the kind's block
  std::string_view sql;        // the report's statement of the kind, before its conditions
  std::string_view selection;  // the kind's rows within a shared table, when the statement does not hold it
  std::string_view order;      // what orders the debits of one tax: the key (and period)
};
using KindTable = std::span<const KindStatement>;

// One kept query per row of a kind table, opened when the row is first reached and released, in the table's order,
// by Release or when they go.
class KindQueries {
public:
  explicit KindQueries(KindTable table) : queries_(table.size()) {}
  KindQueries(const KindQueries&) = delete;
  KindQueries& operator=(const KindQueries&) = delete;
  ~KindQueries() { Release(); }

  ReusableQuery& operator[](std::size_t slot) { return queries_.at(slot); }
  void Release() {
    for (auto& query : queries_) query.Release();
  }

private:
  std::vector<ReusableQuery> queries_;
};

}  // namespace support

// PegarValorCampo's lookups: "select <columns> from <table> [where <condition>]" with the table and columns
// checked as identifiers (or aggregates of one) and the condition's literals lifted into bound values, so that the
// conditions a loop builds share one prepared statement.
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "data/DatabaseImpl.h"
#include "rtl/RtlInternal.h"

namespace host {

namespace {

using rtl::EDatabaseError;
using rtl::Variant;

// One item of a PegarValorCampo column list: NAME, ALIAS.NAME, AGG(NAME), AGG(DISTINCT NAME) or COUNT(*), AGG
// being SUM, COUNT, MIN, MAX, AVG or TOTAL.
bool IsLookupColumn(std::string_view raw) {
  const std::string item = rtl::Trim(raw);
  if (IsSqlIdentifier(item, true)) return true;
  const auto open = item.find('(');
  if (open == std::string::npos || item.back() != ')') return false;
  const std::string function = rtl::Trim(std::string_view(item).substr(0, open));
  std::string argument = rtl::Trim(std::string_view(item).substr(open + 1, item.size() - open - 2));
  static constexpr std::string_view kAggregates[] = {"SUM", "COUNT", "MIN", "MAX", "AVG", "TOTAL"};
  if (std::none_of(std::begin(kAggregates), std::end(kAggregates),
                   [&](std::string_view a) { return rtl::SameText(function, a); })) {
    return false;
  }
  if (argument == "*") return rtl::SameText(function, "COUNT");
  constexpr std::string_view kDistinct = "DISTINCT";
  if (argument.size() > kDistinct.size() && rtl::SameText(argument.substr(0, kDistinct.size()), kDistinct) &&
      std::isspace(static_cast<unsigned char>(argument[kDistinct.size()]))) {
    argument = rtl::Trim(std::string_view(argument).substr(kDistinct.size()));
  }
  return IsSqlIdentifier(argument, true);
}

LookupHead CheckedLookupHead(std::string_view table, std::string_view columns) {
  if (!IsSqlIdentifier(rtl::Trim(table))) {
    throw EDatabaseError(fmt::format("PegarValorCampo: nome de tabela inválido: '{}'.", table));
  }
  std::size_t count = 0;
  for (std::size_t start = 0; start <= columns.size(); ++count) {
    const auto comma = std::min(columns.find(',', start), columns.size());
    if (!IsLookupColumn(columns.substr(start, comma - start))) {
      throw EDatabaseError(fmt::format("PegarValorCampo: coluna inválida: '{}'.", columns));
    }
    start = comma + 1;
  }
  return {std::string(table),
          std::string(columns),
          fmt::format("select {} from {}", rtl::Trim(columns), rtl::Trim(table)),
          count,
          {},
          {},
          {}};
}

}  // namespace

LookupHead& Database::Impl::HeadOf(std::string_view table, std::string_view columns) {
  const auto it = std::find_if(lookupHeads.begin(), lookupHeads.end(),
                               [&](const LookupHead& head) { return head.table == table && head.columns == columns; });
  if (it != lookupHeads.end()) return *it;
  LookupHead head = CheckedLookupHead(table, columns);
  if (lookupHeads.size() == kLookupHeads) lookupHeads.erase(lookupHeads.begin());
  return lookupHeads.emplace_back(std::move(head));
}

rtl::Variant Database::Lookup(std::string_view table, std::string_view columns, std::string_view condition) {
  std::string_view sql;
  std::span<const Variant> values;
  try {
    LookupHead& head = impl_->HeadOf(table, columns);
    const std::string_view where = rtl::detail::TrimView(condition);
    if (where.empty()) {
      sql = head.select;
    } else {
      // A condition with the last one's text around its literals passed the same check.
      if (!head.condition.Relift(where)) {
        if (sqltext::HasTerminatorOrComment(where)) {
          throw EDatabaseError(fmt::format("PegarValorCampo: condição inválida: '{}'.", condition));
        }
        head.condition.Lift(where);
        head.statement = fmt::format("{} where {}", head.select, head.condition.Last().Sql);
      }
      sql = head.statement;
      values = head.condition.Last().Values;
    }
    auto& entry = impl_->PrepareAt(head.prepared, sql, static_cast<int>(values.size()));
    // Single values are not kept: a lookup seldom repeats its last run and costs little to run again.
    std::size_t rows = 0;
    Variant value = impl_->FirstRow(entry, values, head.count != 1, rows);
    impl_->LogStatement(StatementKind::Lookup, sql, values, rows, nullptr);
    return value;
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(StatementKind::Lookup, sql.empty() ? condition : sql, values, 0, nullptr, &e.Message());
    throw;
  }
}

}  // namespace host

// The SQL fragments that reports of more than one subsystem share, and the compile-time join that writes them into a
// statement: a fragment is written once, and a statement that uses it is still one constant whose text is exactly
// the statement that runs. Also the one form of a statement of an establishment's payments, in two parts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace support {

// A statement text of N characters built at compile time; it reads as a std::string_view.
template <std::size_t N>
struct SqlText {
  std::array<char, N + 1> chars{};
  constexpr operator std::string_view() const noexcept { return {chars.data(), N}; }
};

// The length of a part of a statement: a string literal without its terminating null, or a text already joined.
template <typename Part>
struct SqlPartLength;
template <std::size_t N>
struct SqlPartLength<char[N]> {
  static constexpr std::size_t value = N - 1;
};
template <std::size_t N>
struct SqlPartLength<SqlText<N>> {
  static constexpr std::size_t value = N;
};

template <std::size_t N>
consteval std::string_view SqlPartText(const char (&part)[N]) {
  return {part, N - 1};
}
template <std::size_t N>
consteval std::string_view SqlPartText(const SqlText<N>& part) {
  return part;
}

// The parts one after the other: string literals, the fragments below and texts joined before.
template <typename... Parts>
consteval SqlText<(SqlPartLength<Parts>::value + ...)> JoinSql(const Parts&... parts) {
  SqlText<(SqlPartLength<Parts>::value + ...)> text;
  std::size_t at = 0;
  ((std::ranges::copy(SqlPartText(parts), text.chars.begin() + at), at += SqlPartLength<Parts>::value), ...);
  return text;
}

// A payment's establishment: its own, or its debit's when it names none (C the payment, D its debit).
inline constexpr char kSqlEstabPagamento[] = "coalesce(C.CODIGOESTAB, D.CODIGOESTAB)";
// The payments (as C, each joined to its debit as D) of the establishment :pCodigoEstab, a payment's establishment
// being the one above, read in two parts: those naming no establishment whose debit is the establishment's, then
// those naming it. Each part reads one range of the payments' index on (company, establishment, date), narrowed to
// the payment dates when the period is on them, instead of every payment of the company.
inline constexpr std::string_view kSqlPagamentoSemEstab =
    "and C.CODIGOESTAB is null and D.CODIGOESTAB = :pCodigoEstab ";
inline constexpr std::string_view kSqlPagamentoComEstab = "and C.CODIGOESTAB = :pCodigoEstab ";

// A statement of the establishment's payments: each part is `antes`, its establishment condition and `depois`, the
// two joined by "union all", then `ordem`. `ordem` names selected columns only, as a compound statement requires:
// SQLite puts each part in that order and merges the two.
inline std::string PagamentosDoEstab(std::string_view antes, std::string_view depois, std::string_view ordem) {
  std::string sql;
  for (const std::string_view estab : {kSqlPagamentoSemEstab, kSqlPagamentoComEstab}) {
    if (!sql.empty()) sql += " union all ";
    sql.append(antes).append(estab).append(depois);
  }
  return sql.append(ordem);
}

}  // namespace support

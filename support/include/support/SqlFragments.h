// The SQL fragments that reports of more than one subsystem share, and the compile-time join that writes them into a
// statement: a fragment is written once, and a statement that uses it is still one constant whose text is exactly
// the statement that runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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
// The payment belongs to the establishment :pCodigoEstab, the condition above written so that the payments' index on
// (company, establishment, date) finds the rows of both branches instead of reading every payment of the company.
inline constexpr char kSqlPagamentoDoEstab[] =
    "(C.CODIGOESTAB = :pCodigoEstab or (C.CODIGOESTAB is null and D.CODIGOESTAB = :pCodigoEstab))";

// The payments of a payment table (as C) that may belong to the establishment :pCodigoEstab of :pCodigoEmpresa:
// those naming no establishment, then those naming it. Written as two ranges of the payments' index on (company,
// establishment, date), so that a statement over them reads neither the company's other payments nor, with a payment
// date condition, the payments outside the period; the statement's own condition on the establishment still decides.
template <std::size_t N>
consteval auto PagamentosDoEstab(const char (&tabela)[N]) {
  return JoinSql("(select * from ", tabela,
                 " where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB is null union all select * from ", tabela,
                 " where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab) C");
}

}  // namespace support

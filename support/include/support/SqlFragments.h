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

// The parts one after the other: string literals and the fragments below (each without its terminating null).
template <std::size_t... N>
consteval SqlText<((N - 1) + ...)> JoinSql(const char (&... parts)[N]) {
  SqlText<((N - 1) + ...)> text;
  std::size_t at = 0;
  ((std::copy_n(parts, N - 1, text.chars.begin() + at), at += N - 1), ...);
  return text;
}

// A payment's establishment: its own, or its debit's when it names none (C the payment, D its debit).
inline constexpr char kSqlEstabPagamento[] = "coalesce(C.CODIGOESTAB, D.CODIGOESTAB)";
// The payment belongs to the establishment :pCodigoEstab, the condition above written so that the payments' index on
// (company, establishment, date) finds the rows of both branches instead of reading every payment of the company.
inline constexpr char kSqlPagamentoDoEstab[] =
    "(C.CODIGOESTAB = :pCodigoEstab or (C.CODIGOESTAB is null and D.CODIGOESTAB = :pCodigoEstab))";

}  // namespace support

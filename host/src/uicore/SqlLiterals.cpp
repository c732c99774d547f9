/*
 * Writes values as SQL literal text and builds or evaluates report filters from inclusion texts.
 * Literal picks a form by the Variant's kind. ValorParaSQL can convert to a field type first, or
 * write a whole "name op value" comparison after checking the operator and field name. BuildFilter
 * checks kind and columns, then takes the condition from the connection's KeptInclusions, building
 * it through CheckedInclusion only on a miss. CheckInInclusion tests one value against the parsed
 * items instead. Bad input raises rtl::EConvertError.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "host/UiCoreLib.h"
#include "uicore/InclusionParser.h"
#include "uicore/KeptInclusions.h"

namespace host::uicore {
namespace {

std::string FloatLiteral(double value) {
  // NaN and infinities have no SQL literal, so they raise instead of being written.
  if (!std::isfinite(value)) throw rtl::EConvertError(fmt::format("Valor numérico inválido para SQL: {}", value));
  // Fixed notation, shortest text that reads back as the same double: "10", "1234.56", "0.0001".
  std::array<char, 512> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (ec != std::errc()) throw rtl::EConvertError(fmt::format("Valor numérico inválido para SQL: {}", value));
  std::string text(buffer.data(), end);
  // Negative zero would print as "-0", so it is written "0".
  return text == "-0" ? "0" : text;
}

std::string TextLiteral(std::string_view text) {
  // A null byte is refused before quoting.
  if (text.find('\0') != std::string_view::npos)
    throw rtl::EConvertError("Texto com caractere nulo não pode ser escrito em SQL");
  return detail::QuoteSqlText(text);
}

std::string Literal(const Variant& value) {
  switch (value.kind()) {
    case Variant::Kind::Null:
      return "null";
    case Variant::Kind::Integer:
      return std::to_string(std::get<std::int64_t>(value.raw()));
    case Variant::Kind::Float:
      return FloatLiteral(std::get<double>(value.raw()));
    case Variant::Kind::Text:
      return TextLiteral(std::get<std::string>(value.raw()));
    case Variant::Kind::Date: {
      std::string literal(1, '\'');
      // Dates become quoted ISO text, the same form ParseDate gives to inclusion bounds.
      literal += rtl::DateToIso(std::get<TDateTime>(value.raw()));
      literal += '\'';
      return literal;
    }
    case Variant::Kind::Bool:
      return std::get<bool>(value.raw()) ? "1" : "0";
    case Variant::Kind::Array:
      break;
  }
  // Arrays, and any kind not handled above, fall out of the switch to here.
  throw rtl::EConvertError("Lista de valores não pode ser escrita como literal SQL");
}

Variant ConvertTo(const Variant& value, TFieldType type) {
  // Null passes through unconverted, so it is still written as "null".
  if (value.IsNull()) return value;
  switch (type) {
    case TFieldType::ftInteger:
      return Variant(value.AsInt64());
    case TFieldType::ftFloat:
      return Variant(value.AsFloat());
    case TFieldType::ftString:
      return Variant(value.AsString());
    case TFieldType::ftDate:
      return Variant(rtl::DateOf(value.AsDateTime()));
    case TFieldType::ftDateTime:
      return Variant(value.AsDateTime());
    case TFieldType::ftBoolean:
      return Variant(value.AsBool());
    case TFieldType::ftUnknown:
    case TFieldType::ftBlob:
      break;
  }
  return value;
}

std::string_view ComparisonOperator(std::string_view op) {
  static constexpr std::array<std::string_view, 6> kSymbols = {"=", "<>", "<", "<=", ">", ">="};
  // The operator is trimmed and matched exactly, except "like", which matches in any case. The
  // returned view is always one of the fixed spellings, never the caller's text.
  const std::string trimmed = detail::TrimBlanks(op);
  for (const auto symbol : kSymbols)
    if (trimmed == symbol) return symbol;
  if (rtl::SameText(trimmed, "like")) return "like";
  throw rtl::EConvertError(fmt::format("Operador inválido para SQL: '{}'", op));
}

detail::InclusionKind CheckedKind(int kind) {
  // The range is checked before the cast, so the enum never holds a value outside its three
  // enumerators.
  if (kind < 1 || kind > 3) throw rtl::EConvertError(fmt::format("Tipo de inclusão inválido: {}", kind));
  return static_cast<detail::InclusionKind>(kind);
}

// The parse is kept with the connection: a report asks for the same list once per establishment.
std::shared_ptr<const detail::KeptInclusion> CheckedInclusion(std::string_view inclusion, detail::InclusionKind kind) {
  auto* kept = detail::ConnectionInclusions();
  // With no current connection, the parse is done on each call and not kept.
  auto parsed = kept != nullptr ? kept->Parse(inclusion, kind) : detail::ParseForMembership(inclusion, kind);
  if (!parsed->parse.ok) throw rtl::EConvertError(fmt::format("Item inválido no filtro: '{}'", parsed->parse.badItem));
  return parsed;
}

std::string BuildFilter(std::string_view columns, std::string_view inclusion, int kind, bool andPrefix) {
  const auto checkedKind = CheckedKind(kind);
  const auto parsedColumns = detail::ParseColumns(columns);
  if (!parsedColumns.ok)
    throw rtl::EConvertError(fmt::format("Coluna inválida no filtro: '{}'", parsedColumns.badColumn));
  // The lambda parses only when called, so a kept condition is returned without even looking up
  // the parse. A text with a bad item makes build throw, so it never gets a kept condition.
  const auto build = [&] {
    return detail::BuildInclusionCondition(parsedColumns.columns,
                                           CheckedInclusion(inclusion, checkedKind)->parse.items);
  };
  auto* kept = detail::ConnectionInclusions();
  const std::string& condition =
      kept != nullptr ? kept->Condition(parsedColumns.columns, inclusion, checkedKind, build) : build();
  // An empty condition, from no items, is returned as is, without " and ".
  if (condition.empty() || !andPrefix) return condition;
  return " and " + condition;
}

bool WholeNumberIn(const Variant& value, const detail::KeptInclusion& kept) {
  // Integers and bools use the sorted lookup. Text must be a trimmed decimal integer, and
  // from_chars accepts a leading "-". A float is compared with each item's bounds as long double,
  // so 2.5 is inside "1-5" but never equals a single 2.
  std::int64_t whole = 0;
  long double number = 0;
  bool isWhole = true;
  switch (value.kind()) {
    case Variant::Kind::Integer:
    case Variant::Kind::Bool:
      whole = value.AsInt64();
      break;
    case Variant::Kind::Float:
      isWhole = false;
      number = std::get<double>(value.raw());
      break;
    case Variant::Kind::Text: {
      const std::string text = detail::TrimBlanks(std::get<std::string>(value.raw()));
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
      break;
    }
    default:
      return false;
  }
  if (isWhole) return detail::WholeNumberIn(whole, kept);
  return std::any_of(kept.parse.items.begin(), kept.parse.items.end(), [number](const detail::InclusionItem& item) {
    return static_cast<long double>(item.low.number) <= number && number <= static_cast<long double>(item.high.number);
  });
}

// The comparison is byte-wise; for dates it holds because both sides are "YYYY-MM-DD".
bool TextIn(const std::string& text, const std::vector<detail::InclusionItem>& items) {
  for (const auto& item : items)
    if (item.low.text <= text && text <= item.high.text) return true;
  return false;
}

}  // namespace

std::string ValorParaSQL(const Variant& value) { return Literal(value); }

std::string ValorParaSQL(const Variant& value, TFieldType asType) { return Literal(ConvertTo(value, asType)); }

std::string ValorParaSQL(const TField& field, std::string_view op) {
  const auto symbol = ComparisonOperator(op);
  if (!detail::IsSqlIdentifier(field.FieldName()))
    throw rtl::EConvertError(fmt::format("Nome de campo inválido para SQL: '{}'", field.FieldName()));
  return field.FieldName() + " " + std::string(symbol) + " " + ValorParaSQL(field.Value(), field.DataType());
}

std::string ValorParaFiltro(const Variant& value) { return Literal(value); }

std::string FilterInterval(std::string_view columns, std::string_view inclusion, int kind, bool andPrefix,
                           int /*mode*/) {
  return BuildFilter(columns, inclusion, kind, andPrefix);
}

std::string FilterInterval(std::string_view columns, std::string_view inclusion, int kind, int /*extra*/,
                           bool andPrefix, int /*mode*/) {
  return BuildFilter(columns, inclusion, kind, andPrefix);
}

bool CheckInInclusion(const Variant& value, std::string_view inclusion, int kind) {
  const auto checkedKind = CheckedKind(kind);
  const auto kept = CheckedInclusion(inclusion, checkedKind);
  const auto& items = kept->parse.items;
  // An inclusion with no items accepts every value, null included; otherwise null is outside.
  if (items.empty()) return true;
  if (value.IsNull()) return false;
  switch (checkedKind) {
    case detail::InclusionKind::Inteiro:
      return WholeNumberIn(value, *kept);
    case detail::InclusionKind::Texto:
      return TextIn(value.AsString(), items);
    case detail::InclusionKind::Data: {
      std::string iso;
      // A value that cannot be read as a date counts as outside instead of raising.
      try {
        iso = rtl::DateToIso(value.AsDateTime());
      } catch (const rtl::Exception&) {
        return false;
      }
      return TextIn(iso, items);
    }
  }
  return false;
}

}  // namespace host::uicore

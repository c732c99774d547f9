// The JSON writer's slower paths: values the JSON library writes (texts that need escaping, fractions, whole JSON
// values), the values of a record's fields, and the UTF-8 check that decides which texts go that way.
#include "session/JsonWriter.h"

#include <type_traits>
#include <variant>

namespace host {

// With ensure_ascii off, non-ASCII text stays raw UTF-8, and the replace handler turns bad bytes
// into U+FFFD rather than throwing; indent -1 gives the compact form.
std::string Dump(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The lead byte gives n, the number of continuation bytes to follow, and narrows the second byte's
// range: E0 and F0 raise lo to shut out overlong forms, ED lowers hi to shut out surrogates, and
// F4 lowers hi to stop at U+10FFFF; C0, C1 and F5 upward fail at once. Example: E0 9F BF fails,
// since 0x9F is below lo 0xA0.
bool WellFormedUtf8(std::string_view s) noexcept {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The sequence's last byte sits at i + n, so that index must be below the size; a cut-off
    // sequence fails.
    if (i + n >= s.size()) return false;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi) return false;
    // Bytes after the second need only be continuation bytes, with top bits 10.
    for (std::size_t k = 2; k <= n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n + 1;
  }
  return true;
}

// The slow path of String: the JSON library writes the quotes, the escapes and any U+FFFD.
void JsonWriter::Escaped(std::string_view s) { Raw(Dump(Json(std::string(s)))); }

void JsonWriter::Variant(const rtl::Variant& v) {
  switch (v.kind()) {
    case rtl::Variant::Kind::Null:
      Raw("null");
      break;
    case rtl::Variant::Kind::Integer:
      Integer(std::get<std::int64_t>(v.raw()));
      break;
    case rtl::Variant::Kind::Float:
      Raw(Dump(Json(std::get<double>(v.raw()))));
      break;
    case rtl::Variant::Kind::Text:
      String(std::get<std::string>(v.raw()));
      break;
    case rtl::Variant::Kind::Date:
      String(rtl::DateToIso(std::get<rtl::TDateTime>(v.raw())));
      break;
    case rtl::Variant::Kind::Bool:
      Raw(std::get<bool>(v.raw()) ? "true" : "false");
      break;
    case rtl::Variant::Kind::Array:
      Variants(v.AsArray());
      break;
  }
}

// Writes each alternative of a field's value as ValueToJson would build it; any alternative not
// matched above is dereferenced and dumped whole.
void JsonWriter::Value(const RecordEvent::Value& value) {
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          Raw("null");
        } else if constexpr (std::is_same_v<T, bool>) {
          Raw(v ? "true" : "false");
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          Integer(v);
        } else if constexpr (std::is_same_v<T, double>) {
          Raw(Dump(Json(v)));
        } else if constexpr (std::is_same_v<T, std::string_view>) {
          String(v);
        } else if constexpr (std::is_same_v<T, std::span<const rtl::Variant>>) {
          Variants(v);
        } else if constexpr (std::is_same_v<T, RecordEvent::Literal>) {
          Raw(v.json);
        } else {
          Raw(Dump(*v));
        }
      },
      value);
}

}  // namespace host

/*
 * Small text helpers: left padding, digit extraction, splitting, optional wrapping, history text
 * and the web-mode flag. They are independent, except that PreencherEsquerda uses FirstCharacter
 * to take one UTF-8 character of the fill.
 */
#include <string>

#include "host/Session.h"
#include "host/UiCoreLib.h"
#include "rtl/RtlInternal.h"

namespace host::uicore {
namespace {

// The bytes of the first UTF-8 character of text.
std::string_view FirstCharacter(std::string_view text) {
  if (text.empty()) return text;
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  return text.substr(0, length);
}

}  // namespace

double RoundValor(double x, int places) { return rtl::RoundHalfAway(x, places); }

std::string PreencherEsquerda(std::string_view text, int width, std::string_view fill) {
  const auto pad = FirstCharacter(fill);
  std::string result(text);
  const int padLength = rtl::Length(pad);
  // An empty fill has length zero and leaves the text unchanged, which also keeps the division
  // below from being by zero.
  if (padLength <= 0) return result;
  // Integer division counts whole copies of the fill: width 5, text "42", fill "0" gives 3 copies,
  // "00042".
  const int missing = (width - rtl::Length(text)) / padLength;
  if (missing <= 0) return result;
  std::string padding;
  padding.reserve(pad.size() * static_cast<std::size_t>(missing));
  for (int i = 0; i < missing; ++i) padding += pad;
  return padding + result;
}

std::string LimparStrToInteger(std::string_view text, std::string_view whenEmpty) {
  std::string digits;
  for (const char c : text)
    if (c >= '0' && c <= '9') digits += c;
  // Every non-digit is dropped: "12.345-6" gives "123456". With no digits, whenEmpty is returned
  // as given.
  return digits.empty() ? std::string(whenEmpty) : digits;
}

TnStringArray StrToStrArray(std::string_view text, std::string_view separator) {
  TnStringArray items;
  // Empty text gives no items; adjacent separators give empty items, so "a;;b" splits into "a", ""
  // and "b".
  if (text.empty()) return items;
  if (separator.empty()) {
    items.emplace_back(text);
    return items;
  }
  std::size_t start = 0;
  for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    items.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  items.emplace_back(text.substr(start));
  return items;
}

std::string TemDados(std::string_view prefix, std::string_view text, std::string_view suffix) {
  if (rtl::Trim(text).empty()) return {};
  std::string result(prefix);
  result += text;
  result += suffix;
  return result;
}

std::string MontarHist(std::string_view description, std::string_view complement) {
  std::string history;
  MontarHist(description, complement, history);
  return history;
}

void MontarHist(std::string_view description, std::string_view complement, std::string& out) {
  const std::string_view trimmed = rtl::detail::TrimView(description);
  // A blank complement gives the trimmed description alone, a blank description gives the
  // complement untrimmed, and otherwise both are joined by one space.
  if (rtl::detail::TrimView(complement).empty()) {
    out.assign(trimmed);
  } else if (trimmed.empty()) {
    out.assign(complement);
  } else {
    out.assign(trimmed);
    out += ' ';
    out += complement;
  }
}

void LogDebug(std::string_view) {}

namespace {
// False until SetModoWeb is called; EhWeb only reads it.
bool modoWeb = false;  // the host's web mode, set by the host side
}  // namespace

bool EhWeb() { return modoWeb; }
void SetModoWeb(bool on) { modoWeb = on; }

}  // namespace host::uicore

/*
 * Turns raw values into display texts: federal inscriptions and postal codes are laid into masks
 * whose zeros take the value's characters in order, phone numbers are grouped behind their area
 * code, debit date ranges are worded as a day, a month or a span, and an establishment row of a
 * client dataset becomes its caption. The helpers strip input down to digits, or to upper-cased
 * letters and digits, before ApplyMask fills a mask.
 */
#include <algorithm>
#include <string>

#include "host/ServiceCoreLib.h"

namespace host::servicecore {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text)
    if (IsDigit(c)) digits += c;
  return digits;
}

// Digits and letters (upper-cased): the positions of an alphanumeric CNPJ.
std::string AlphanumericsOf(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (IsDigit(c) || (c >= 'A' && c <= 'Z')) {
      kept += c;
    } else if (c >= 'a' && c <= 'z') {
      kept += static_cast<char>(c - 'a' + 'A');
    }
  }
  return kept;
}

// Each '0' of the mask takes the next character of value, which has as many characters as the mask has zeros.
std::string ApplyMask(std::string_view mask, std::string_view value) {
  std::string result;
  std::size_t next = 0;
  for (const char m : mask) result += m == '0' ? value[next++] : m;
  return result;
}

std::string GroupPhoneNumber(const std::string& digits) {
  // Eight or nine digits get a hyphen before the last four: 987654321 becomes 98765-4321; other
  // lengths stay as they are.
  if (digits.size() == 8 || digits.size() == 9)
    return digits.substr(0, digits.size() - 4) + "-" + digits.substr(digits.size() - 4);
  return digits;
}

}  // namespace

void EmptyDataSetCDS(TnClientDataSet& dataset) { dataset.EmptyDataSet(); }

std::string FormatarInscrFederal(TnTipoInscrFederal kind, std::string_view inscription, bool withKind) {
  std::string_view mask;
  std::string_view caption;
  std::string value;
  switch (kind) {
    case TnTipoInscrFederal::CPF:
      mask = "000.000.000-00";
      caption = "CPF: ";
      value = DigitsOf(inscription);
      break;
    case TnTipoInscrFederal::CNPJ:
      mask = "00.000.000/0000-00";
      caption = "CNPJ: ";
      value = AlphanumericsOf(inscription);
      break;
    case TnTipoInscrFederal::CEI:
      mask = "00.000.00000/00";
      caption = "CEI: ";
      value = DigitsOf(inscription);
      break;
    case TnTipoInscrFederal::Outro:
      break;
  }
  const auto width = static_cast<std::size_t>(std::count(mask.begin(), mask.end(), '0'));
  // Outro has no mask, and an empty value or one longer than the mask returns the input as given;
  // shorter ones are zero-padded on the left: CPF digits 1234567890 become 012.345.678-90.
  if (mask.empty() || value.empty() || value.size() > width) return std::string(inscription);
  value.insert(0, width - value.size(), '0');
  std::string result = withKind ? std::string(caption) : std::string();
  return result + ApplyMask(mask, value);
}

std::string CriarTextoItemEstab(TnClientDataSet& dataset, bool withCode) {
  // An inactive or empty dataset gives an empty text; NOMEESTAB is preferred over APELIDOESTAB.
  if (!dataset.Active() || dataset.IsEmpty()) return {};
  uicore::TField* name = dataset.FindField("NOMEESTAB");
  if (name == nullptr) name = &dataset.FieldByName("APELIDOESTAB");
  if (!withCode) return name->AsString();
  const double code = static_cast<double>(dataset.FieldByName("CODIGOESTAB").AsLargeInt());
  // The code is padded to four digits: 7 gives "0007 - " before the name.
  return rtl::FormatFloat("0000", code) + " - " + name->AsString();
}

std::string FormatarDescDataDebitosNCtr(TDateTime from, TDateTime to) {
  const TDateTime first = rtl::DateOf(from);
  const TDateTime last = rtl::DateOf(to);
  // Times are dropped first; a zero end or one equal to the start gives one date, a range covering
  // exactly the start's calendar month gives mm/yyyy, anything else both dates joined by " a ".
  if (last.IsZero() || first == last) return rtl::DateToStr(first);
  if (first == rtl::StartOfTheMonth(first) && last == rtl::DateOf(rtl::EndOfTheMonth(first)))
    return rtl::FormatDateTime("mm/yyyy", first);
  return rtl::DateToStr(first) + " a " + rtl::DateToStr(last);
}

std::string FormatarFone(std::string_view ddd, std::string_view number, std::string_view fallback) {
  const std::string digits = DigitsOf(number);
  if (digits.empty()) return std::string(fallback);
  std::string area = DigitsOf(ddd);
  // Leading zeros of the area code are dropped, so 011 shows as (11); an all-zero area gives no
  // parentheses.
  area.erase(0, area.find_first_not_of('0'));
  const std::string grouped = GroupPhoneNumber(digits);
  if (area.empty()) return grouped;
  return "(" + area + ") " + grouped;
}

std::string FormatarCEP(std::string_view cep) {
  if (cep.size() != 8 || !std::all_of(cep.begin(), cep.end(), IsDigit)) return std::string(cep);
  return ApplyMask("00000-000", cep);
}

}  // namespace host::servicecore

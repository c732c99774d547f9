// The federal voucher origin of the host.
#include "host/Database.h"
#include "host/LedgerCoreLib.h"
#include "host/Session.h"

namespace host {

namespace ledgercore {

namespace {

using uicore::TFieldType;

// The voucher row of a federal voucher, as the layouts read it.
std::vector<uicore::TFieldDef> CamposDARF() {
  // Twenty-one columns. All are text except CodigoEstab, which is an integer, so amounts and the
  // due date are stored already formatted.
  return {
      {"CODIGOEMPRESA", TFieldType::ftString, 10},  {"VALOR1NOME", TFieldType::ftString, 150},
      {"VALOR1TELEFONE", TFieldType::ftString, 30}, {"VALOR2", TFieldType::ftString, 20},
      {"VALOR3", TFieldType::ftString, 30},         {"TIPOINSCR", TFieldType::ftString, 1},
      {"INSCRFEDERAL", TFieldType::ftString, 20},   {"VALOR4", TFieldType::ftString, 10},
      {"CODIGOIMPOSTO", TFieldType::ftString, 10},  {"VALOR5", TFieldType::ftString, 30},
      {"VALOR6", TFieldType::ftString, 20},         {"DATAVENCIMENTO", TFieldType::ftString, 10},
      {"VALOR7", TFieldType::ftString, 20},         {"VALOR8", TFieldType::ftString, 20},
      {"VALOR9", TFieldType::ftString, 20},         {"VALOR10", TFieldType::ftString, 20},
      {"OBSERVACAO", TFieldType::ftString, 1000},   {"TEXTOCOMPL0", TFieldType::ftString, 300},
      {"TEXTOCOMPL1", TFieldType::ftString, 300},   {"TEXTOCOMPL2", TFieldType::ftString, 300},
      {"CodigoEstab", TFieldType::ftInteger, 0},
  };
}

// Caption names in the order a voucher form reads them; the index is what SetCaption takes.
enum : std::size_t {
  // Indices run in declaration order: TextoAcimaTitulo 0, TituloDARF 1, CaptionValor1 2 through
  // CaptionValor11 12, TituloTextoCompl 13, TextoCompl0 14 through TextoCompl2 16, and
  // kCaptionCount 17.
  kTextoAcimaTitulo,
  kTituloDARF,
  kCaptionValor1,  // .. kCaptionValor1 + 10
  kTituloTextoCompl = kCaptionValor1 + 11,
  kTextoCompl0,  // .. kTextoCompl0 + 2
  kCaptionCount = kTextoCompl0 + 3
};

}  // namespace

// Fills in only the caption names. Every text starts empty until one of the setters fills it.
TnOrigemDARF::TnOrigemDARF() : TnOrigemBase(CamposDARF()) {
  captions_.resize(kCaptionCount);
  captions_[kTextoAcimaTitulo].first = "TextoAcimaTitulo";
  captions_[kTituloDARF].first = "TituloDARF";
  // i runs from 0 to 10, giving the names CaptionValor1 to CaptionValor11 at indices 2 to 12.
  for (std::size_t i = 0; i < 11; ++i) captions_[kCaptionValor1 + i].first = "CaptionValor" + std::to_string(i + 1);
  captions_[kTituloTextoCompl].first = "TituloTextoCompl";
  // The names here are zero-based, unlike CaptionValor: TextoCompl0 to TextoCompl2 sit at indices
  // 14 to 16.
  for (std::size_t i = 0; i < 3; ++i) captions_[kTextoCompl0 + i].first = "TextoCompl" + std::to_string(i);
}

TnOrigemDARF::~TnOrigemDARF() = default;

// Returns all 17 name and text pairs in index order, including the ones still empty.
std::vector<std::pair<std::string, std::string>> TnOrigemDARF::Captions() const { return captions_; }

std::string TnOrigemDARF::Caption(std::string_view name) const {
  // The name match ignores case, and the first match wins. An unknown name gives an empty string,
  // the same as a caption that was never set.
  for (const auto& [n, text] : captions_) {
    if (rtl::SameText(n, name)) return text;
  }
  return {};
}

// at() throws std::out_of_range for any index of 17 or more, so a bad index never writes past the
// list.
void TnOrigemDARF::SetCaption(std::size_t index, std::string_view text) { captions_.at(index).second = text; }

// Each named setter writes one fixed index. For example, SetCaptionValor11 writes 2 + 10 = 12 and
// SetTextoCompl2 writes 14 + 2 = 16.
void TnOrigemDARF::SetTituloDARF(std::string_view text) { SetCaption(kTituloDARF, text); }
void TnOrigemDARF::SetTextoAcimaTitulo(std::string_view text) { SetCaption(kTextoAcimaTitulo, text); }
void TnOrigemDARF::SetTituloTextoCompl(std::string_view text) { SetCaption(kTituloTextoCompl, text); }
void TnOrigemDARF::SetTextoCompl0(std::string_view text) { SetCaption(kTextoCompl0, text); }
void TnOrigemDARF::SetTextoCompl1(std::string_view text) { SetCaption(kTextoCompl0 + 1, text); }
void TnOrigemDARF::SetTextoCompl2(std::string_view text) { SetCaption(kTextoCompl0 + 2, text); }
void TnOrigemDARF::SetCaptionValor1(std::string_view text) { SetCaption(kCaptionValor1, text); }
void TnOrigemDARF::SetCaptionValor2(std::string_view text) { SetCaption(kCaptionValor1 + 1, text); }
void TnOrigemDARF::SetCaptionValor3(std::string_view text) { SetCaption(kCaptionValor1 + 2, text); }
void TnOrigemDARF::SetCaptionValor4(std::string_view text) { SetCaption(kCaptionValor1 + 3, text); }
void TnOrigemDARF::SetCaptionValor5(std::string_view text) { SetCaption(kCaptionValor1 + 4, text); }
void TnOrigemDARF::SetCaptionValor6(std::string_view text) { SetCaption(kCaptionValor1 + 5, text); }
void TnOrigemDARF::SetCaptionValor7(std::string_view text) { SetCaption(kCaptionValor1 + 6, text); }
void TnOrigemDARF::SetCaptionValor8(std::string_view text) { SetCaption(kCaptionValor1 + 7, text); }
void TnOrigemDARF::SetCaptionValor9(std::string_view text) { SetCaption(kCaptionValor1 + 8, text); }
void TnOrigemDARF::SetCaptionValor10(std::string_view text) { SetCaption(kCaptionValor1 + 9, text); }
void TnOrigemDARF::SetCaptionValor11(std::string_view text) { SetCaption(kCaptionValor1 + 10, text); }

}  // namespace ledgercore

}  // namespace host

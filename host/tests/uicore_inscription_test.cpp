/*
 * Tests the Brazilian federal registration helpers: classifying a number by its count of
 * characters once punctuation is removed, mapping a stored code to a type, and checking CPF and
 * CNPJ check digits, including the CNPJ form with letters.
 */
#include <gtest/gtest.h>

#include <optional>

#include "host/UiCoreLib.h"

namespace {

using namespace host::uicore;

// Separators are ignored. Eleven characters give CPF and fourteen give CNPJ, letters counted as in
// 12ABC34501DE35. Twelve give CEI, as in 12.345.67890/12. Any other count, 10 or none, gives
// Outro.
TEST(UiCoreInscription, TipoInscrFederalByDigitCount) {
  const struct {
    const char* text;
    TnTipoInscrFederal expected;
  } cases[] = {
      {"529.982.247-25", TnTipoInscrFederal::CPF},  {"11.222.333/0001-81", TnTipoInscrFederal::CNPJ},
      {"12.345.67890/12", TnTipoInscrFederal::CEI}, {"12.ABC.345/01DE-35", TnTipoInscrFederal::CNPJ},
      {"1234567890", TnTipoInscrFederal::Outro},    {"", TnTipoInscrFederal::Outro},
  };
  for (const auto& c : cases) EXPECT_EQ(TipoInscrFederal(c.text), c.expected) << c.text;
}

// Only the stored codes 1, 2 and 3 map to a type; any other value gives no type at all rather than
// Outro.
TEST(UiCoreInscription, TipoInscrFederalGravadoByStoredCode) {
  const struct {
    int stored;
    std::optional<TnTipoInscrFederal> expected;
  } cases[] = {
      {1, TnTipoInscrFederal::CPF},
      {2, TnTipoInscrFederal::CNPJ},
      {3, TnTipoInscrFederal::CEI},
      {0, std::nullopt},
      {4, std::nullopt},
      {-1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TipoInscrFederalGravado(c.stored), c.expected) << c.stored;
}

// Swapping the two check digits to "52" or changing one fails. All-equal digits fail, as do
// lengths of 10 or 12 and a letter. Spaces count as separators.
TEST(UiCoreInscription, ValidarCPF) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"529.982.247-25", true},
      {"52998224725", true},
      {"111.444.777-35", true},
      {"529.982.247-24", false},
      {"529.982.247-52", false},
      {"111.111.111-11", false},
      {"000.000.000-00", false},
      {"5299822472", false},
      {"529982247250", false},
      {"529.982.247-2X", false},
      {"", false},
      {"529 982 247 25", true},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidarCPF(c.text, false), c.valid) << c.text;
}

// Letters are allowed in the first twelve positions and may be lowercase. The two check positions
// must be digits, and symbols such as # are rejected.
TEST(UiCoreInscription, ValidarCNPJIncludingTheAlphanumericForm) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"11.222.333/0001-81", true},  {"11222333000181", true},      {"00.000.000/0001-91", true},
      {"11.222.333/0001-80", false}, {"11.222.333/0001-18", false}, {"00.000.000/0000-00", false},
      {"11.111.111/1111-11", false}, {"1122233300018", false},      {"112223330001810", false},
      {"12.ABC.345/01DE-35", true},  {"12abc34501de35", true},      {"12.ABC.345/01DE-53", false},
      {"12.ABC.345/01DE-3A", false}, {"12.AB#.345/01DE-35", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidarCNPJ(c.text, true), c.valid) << c.text;
}

}  // namespace

/*
 * Checks the Brazilian display masks: federal registrations by kind, phone numbers, CEP, the
 * period text for debts, and the item text built from an establishment row of a client dataset.
 * Digits are masked whether or not they arrive already masked. Short registrations are padded with
 * leading zeros to their kind's length, and input that fits no mask comes back as written. The
 * dataset test defines its fields, appends rows with AddEstab, and moves the cursor before each
 * call, because CriarTextoItemEstab reads the current row.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/ServiceCoreLib.h"

namespace {

using host::rtl::EncodeDate;
using host::rtl::EncodeDateTime;
using host::rtl::TDateTime;
using host::uicore::TFieldType;
using host::uicore::TnClientDataSet;
using host::uicore::TnTipoInscrFederal;
using namespace host::servicecore;

TEST(ServiceCoreFormatting, FormatarInscrFederalMasksByKind) {
  const struct {
    TnTipoInscrFederal kind;
    const char* text;
    bool withKind;
    const char* expected;
  } cases[] = {
      {TnTipoInscrFederal::CPF, "52998224725", false, "529.982.247-25"},
      {TnTipoInscrFederal::CPF, "1234567890", false, "012.345.678-90"},
      {TnTipoInscrFederal::CPF, "529.982.247-25", true, "CPF: 529.982.247-25"},
      {TnTipoInscrFederal::CPF, "123456789012", false, "123456789012"},
      {TnTipoInscrFederal::CPF, "", false, ""},
      {TnTipoInscrFederal::CNPJ, "11222333000181", false, "11.222.333/0001-81"},
      {TnTipoInscrFederal::CNPJ, "191", true, "CNPJ: 00.000.000/0001-91"},
      {TnTipoInscrFederal::CNPJ, "12abc34501de35", false, "12.ABC.345/01DE-35"},
      {TnTipoInscrFederal::CEI, "123456789012", false, "12.345.67890/12"},
      {TnTipoInscrFederal::CEI, "1234567890", true, "CEI: 00.123.45678/90"},
      {TnTipoInscrFederal::Outro, "ABC-1", true, "ABC-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatarInscrFederal(c.kind, c.text, c.withKind), c.expected) << c.text;
}

TEST(ServiceCoreFormatting, FormatarFone) {
  // A leading zero and parentheses are stripped from the area code. Eight digits mask as 4-4 and
  // nine as 5-4, while a seven-digit number stays bare. An area code reduced to nothing adds no
  // parentheses. An empty number returns the third argument.
  EXPECT_EQ(FormatarFone("11", "32345678", ""), "(11) 3234-5678");
  EXPECT_EQ(FormatarFone("011", "987654321", ""), "(11) 98765-4321");
  EXPECT_EQ(FormatarFone("(11)", "3234-5678", ""), "(11) 3234-5678");
  EXPECT_EQ(FormatarFone("", "32345678", ""), "3234-5678");
  EXPECT_EQ(FormatarFone("0", "1234567", ""), "1234567");
  EXPECT_EQ(FormatarFone("11", "", "sem telefone"), "sem telefone");
}

// Eight digits take the mask; a CEP already masked, of another length or with other characters stays as written.
TEST(ServiceCoreFormatting, FormatarCEP) {
  EXPECT_EQ(FormatarCEP("01304001"), "01304-001");
  for (const char* cep : {"01304-001", "0130400", "013040012", "", "0130400a"}) EXPECT_EQ(FormatarCEP(cep), cep) << cep;
}

TEST(ServiceCoreFormatting, FormatarDescDataDebitosNCtr) {
  const struct {
    TDateTime from;
    TDateTime to;
    const char* expected;
  } cases[] = {
      {EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31), "03/2024"},
      {EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29), "02/2024"},
      {EncodeDateTime(2024, 3, 1, 10, 0, 0), EncodeDateTime(2024, 3, 31, 23, 59, 59), "03/2024"},
      {EncodeDate(2024, 3, 15), EncodeDate(2024, 3, 15), "15/03/2024"},
      {EncodeDate(2024, 3, 15), TDateTime(), "15/03/2024"},
      {EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 30), "01/03/2024 a 30/03/2024"},
      {EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 30), "01/03/2024 a 30/04/2024"},
      {EncodeDate(2024, 3, 2), EncodeDate(2024, 3, 31), "02/03/2024 a 31/03/2024"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatarDescDataDebitosNCtr(c.from, c.to), c.expected);
}

// Fields are written by position, so the code must be the first field and the text the second. In
// the nicknamed dataset that second field is APELIDOESTAB.
void AddEstab(TnClientDataSet& ds, std::int64_t code, const char* name) {
  ds.Append();
  ds.Fields(0).SetAsInteger(code);
  ds.Fields(1).SetAsString(name);
  ds.Post();
}

TEST(ServiceCoreFormatting, CriarTextoItemEstabAndEmptyDataSetCDS) {
  TnClientDataSet named;
  // The string sizes 60 and 20 hold names far longer than any text used here.
  named.FieldDefs() = {{"CODIGOESTAB", TFieldType::ftInteger, 0},
                       {"NOMEESTAB", TFieldType::ftString, 60},
                       {"APELIDOESTAB", TFieldType::ftString, 20}};
  named.CreateDataSet();
  // An empty dataset gives an empty text. The code is zero-padded to four digits, so 1 becomes
  // "0001", and a wider code such as 12345 is kept whole. Passing false drops the code and the
  // separator.
  EXPECT_EQ(CriarTextoItemEstab(named, true), "");
  AddEstab(named, 1, "Matriz Ltda");
  AddEstab(named, 12345, "Filial Norte");
  named.First();
  EXPECT_EQ(CriarTextoItemEstab(named, true), "0001 - Matriz Ltda");
  EXPECT_EQ(CriarTextoItemEstab(named, false), "Matriz Ltda");
  named.Next();
  EXPECT_EQ(CriarTextoItemEstab(named, true), "12345 - Filial Norte");

  TnClientDataSet nicknamed;
  nicknamed.FieldDefs() = {{"CODIGOESTAB", TFieldType::ftInteger, 0}, {"APELIDOESTAB", TFieldType::ftString, 20}};
  nicknamed.CreateDataSet();
  AddEstab(nicknamed, 7, "Loja 7");
  // With no NOMEESTAB field, the text falls back to APELIDOESTAB.
  EXPECT_EQ(CriarTextoItemEstab(nicknamed, true), "0007 - Loja 7");

  // EmptyDataSetCDS removes the rows but leaves the dataset open, so it can be appended to again
  // without calling CreateDataSet.
  EmptyDataSetCDS(named);
  EXPECT_TRUE(named.Active());
  EXPECT_TRUE(named.IsEmpty());
  EXPECT_EQ(named.RecordCount(), 0);
}

}  // namespace

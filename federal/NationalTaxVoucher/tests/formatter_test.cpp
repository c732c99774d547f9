// The voucher rows and captions of each tax group.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "Textos.h"

namespace nationaltaxvoucher {
namespace {

using Strings = std::vector<std::string>;

// The observation every voucher carries, written out: a changed text must fail here.
const std::string kObservacao =
    "É vedado o recolhimento de tributos administrados pela Secretaria da Receita Federal do Brasil (RFB) cujo "
    "valor total seja inferior a R$ 10,00. Ocorrendo tal situação, adicione esse valor ao tributo de mesmo código de "
    "períodos subseqüentes, até que o total seja igual ou superior a R$ 10,00.";

// Every test here starts with Empresa(1), so each expected row carries CODIGOEMPRESA "1" and the
// same payer name, phone and inscription.
class FormatterTest : public VoucherTest {
protected:
  FormatterTest() { Empresa(1); }
};

// One default debit printed with no parameters, checked field by field: the row, the layout's name
// and parameters, and its captions.
TEST_F(FormatterTest, ModelRowFieldByField) {
  // Values chosen to show up in the row: 1234.5 becomes "1.234,50" in VALOR7 and VALOR10, base
  // 5000 becomes "Base Cálculo: 5.000,00" in TEXTOCOMPL0, and the debit's own observation "não
  // impressa" never reaches OBSERVACAO in this group.
  Incluir({.chave = 1, .valor = 1234.5, .observacao = "não impressa", .referencia = "REF-1", .base = 5000});
  // With no parameters, the boxes behave like fine and interest switched off with the total on:
  // VALOR8 "0,00", VALOR9 empty and VALOR10 equal to the principal, as in the second case of
  // BoxesWhenNothingIsComputed.
  const auto run = Imprimir({});
  ASSERT_EQ(Layouts(run).size(), 1u);
  // The visible boxes hold formatted copies (VALOR3 "34.567.890/0001-30", VALOR4 "6912", VALOR6
  // "20/02/2024"). The hidden fields keep the raw inscription digits, while CODIGOIMPOSTO and
  // DATAVENCIMENTO stay empty.
  const Json expected = {{"CODIGOEMPRESA", "1"},
                         {"VALOR1NOME", "Padaria Pão Dourado Ltda"},
                         {"VALOR1TELEFONE", "(11) 3214-5678"},
                         {"VALOR2", "31/01/2024"},
                         {"VALOR3", "34.567.890/0001-30"},
                         {"TIPOINSCR", "2"},
                         {"INSCRFEDERAL", "34567890000130"},
                         {"VALOR4", "6912"},
                         {"CODIGOIMPOSTO", ""},
                         {"VALOR5", "REF-1"},
                         {"VALOR6", "20/02/2024"},
                         {"DATAVENCIMENTO", ""},
                         {"VALOR7", "1.234,50"},
                         {"VALOR8", "0,00"},
                         {"VALOR9", ""},
                         {"VALOR10", "1.234,50"},
                         {"OBSERVACAO", kObservacao},
                         {"TEXTOCOMPL0", "Base Cálculo: 5.000,00"},
                         {"TEXTOCOMPL1", ""},
                         {"TEXTOCOMPL2", ""},
                         {"CodigoEstab", "1"}};
  EXPECT_EQ(Guias(run).at(0), expected);
  const auto layouts = Layouts(run);
  const auto& layout = layouts[0];
  EXPECT_EQ(layout["name"], "VoucherLayoutNationalDrawn");
  // The whole parameter object must match exactly. pReferClientDataSet varies from run to run, so
  // its expected value is copied from the actual one, and only its sign is checked below.
  EXPECT_EQ(layout["params"], (Json{{"pQtdPaginas", "1"},
                                    {"pLinhaDivisoria", "1"},
                                    {"pImpValorTotal", "1"},
                                    {"pModelo", "1"},
                                    {"pControleCustoEmpresa", "1"},
                                    {"Action", "LevyRunNational"},
                                    {"InscrFederal", "34.567.890/0001-30"},
                                    {"CodigoUsuario", "1"},
                                    {"CodigoImposto", "6912"},
                                    {"CodigoImpostoApiBaixaAuto", "6912"},
                                    {"CodigoGrupoImposto", "1.99"},
                                    {"Assunto", "Guia Outros Tributos Federais"},
                                    {"pReferClientDataSet", layout["params"]["pReferClientDataSet"]}}));
  EXPECT_GT(std::stoll(layout["params"]["pReferClientDataSet"].get<std::string>()), 0);
  // Captions of the common form. TextoCompl0 to TextoCompl2 are empty because no base date was
  // given, so there is no validity text.
  const Json captions = {{"TextoAcimaTitulo", "Documento de Arrecadação de Receitas Federais"},
                         {"TituloDARF", "DARF"},
                         {"CaptionValor1", "NOME/TELEFONE"},
                         {"CaptionValor2", "PERÍODO DE APURAÇÃO"},
                         {"CaptionValor3", "NÚMERO DO CPF OU CNPJ"},
                         {"CaptionValor4", "CÓDIGO DA RECEITA"},
                         {"CaptionValor5", "NÚMERO DE REFERÊNCIA"},
                         {"CaptionValor6", "DATA DE VENCIMENTO"},
                         {"CaptionValor7", "VALOR DO PRINCIPAL"},
                         {"CaptionValor8", "VALOR DA MULTA"},
                         {"CaptionValor9", "VALOR DOS JUROS E/OU ENCARGOS DL-1025/69"},
                         {"CaptionValor10", "VALOR TOTAL"},
                         {"CaptionValor11", "AUTENTICAÇÃO BANCÁRIA (Somente nas 1ª e 2ª vias)"},
                         {"TituloTextoCompl", "A T E N Ç Ã O"},
                         {"TextoCompl0", ""},
                         {"TextoCompl1", ""},
                         {"TextoCompl2", ""}};
  EXPECT_EQ(layout["captions"], captions);
}

// The complementary texts by observation mode.
TEST_F(FormatterTest, ComplementaryTextsByObservationMode) {
  // Two debits, one with a base and one with base 0. In the modes that print the base, only debit
  // 1 gets "Base Cálculo", and debit 2 gets "".
  Incluir({.chave = 1, .base = 5000});
  Incluir({.chave = 2, .base = 0});
  // Each case lists the parameters, the texts expected for debit 1 and debit 2 in each box, and
  // the TextoCompl2 caption. Mode "x" behaves like mode 1, mode 2 drops even the validity date,
  // mode 3 prints pObservacaoOutro on both debits, and modes 4 and 0 print nothing.
  const struct {
    Params params;
    Strings compl0, compl1, compl2;
    std::string caption2;
  } cases[] = {
      {{{"pImpObservacoes", "1"}}, {"Base Cálculo: 5.000,00", ""}, {"", ""}, {"", ""}, ""},
      // Valid until the base date, or the due date when that comes later (both debits are due 20/02/2024).
      {{{"pImpObservacoes", "1"}, {"pCalculaMultaJuros", "1"}, {"pDataBase", "10/02/2024"}},
       {"Base Cálculo: 5.000,00", ""},
       {"", ""},
       {"20/02/2024", "20/02/2024"},
       "DARF válido para pagamento até "},
      {{{"pImpObservacoes", "1"}, {"pCalculaMultaJuros", "1"}, {"pDataBase", "25/02/2024"}},
       {"Base Cálculo: 5.000,00", ""},
       {"", ""},
       {"25/02/2024", "25/02/2024"},
       "DARF válido para pagamento até "},
      {{{"pImpObservacoes", "2"}, {"pCalculaMultaJuros", "1"}, {"pDataBase", "10/02/2024"}},
       {"", ""},
       {"", ""},
       {"", ""},
       ""},
      {{{"pImpObservacoes", "3"}, {"pObservacaoOutro", "Pagar no banco"}},
       {"Pagar no banco", "Pagar no banco"},
       {"", ""},
       {"", ""},
       ""},
      {{{"pImpObservacoes", "4"}}, {"", ""}, {"", ""}, {"", ""}, ""},
      {{{"pImpObservacoes", "0"}}, {"", ""}, {"", ""}, {"", ""}, ""},
      {{{"pImpObservacoes", "x"}}, {"Base Cálculo: 5.000,00", ""}, {"", ""}, {"", ""}, ""},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    // The observation mode is always the first parameter of a case. It is used only to label
    // failures.
    const std::string mode = c.params[0].second;
    EXPECT_EQ(Campo(run, "TEXTOCOMPL0"), c.compl0) << mode;
    EXPECT_EQ(Campo(run, "TEXTOCOMPL1"), c.compl1) << mode;
    EXPECT_EQ(Campo(run, "TEXTOCOMPL2"), c.compl2) << mode;
    // The fixed observation is printed on both debits in every mode, including modes that empty
    // the complementary texts.
    EXPECT_EQ(Campo(run, "OBSERVACAO"), Strings(2, kObservacao)) << mode;
    // The validity caption appears only in the cases that also fill TEXTOCOMPL2 with a date.
    EXPECT_EQ(Layouts(run).at(0)["captions"]["TextoCompl2"], c.caption2) << mode;
  }
}

// Quarterly IRPJ and CSLL print the quarter's last day; their second and third quotas carry 1 % plus the monthly
// currency values as interest (a missing value: "Erro" and a warning).
TEST_F(FormatterTest, QuarterEndAndQuotaInterest) {
  // Monthly values only for currency 2: 0.8 for March and 0.7 for April. Debit 3's interest of
  // 25,00 on 1.000,00 is 2.5 %, which matches 1 % plus these two values.
  Exec(R"(insert into NH_VALORMOEDA (CODIGOMOEDA, DATA, VALOR) values (2, '2024-03-01', 0.8), (2, '2024-04-01', 0.7))");
  Incluir(
      {.chave = 1, .imposto = 2089, .dataFinal = "2024-02-15", .vencimento = "2024-04-30", .valor = 1000, .quota = 1});
  Incluir(
      {.chave = 2, .imposto = 2089, .dataFinal = "2024-01-31", .vencimento = "2024-03-29", .valor = 1000, .quota = 2});
  Incluir(
      {.chave = 3, .imposto = 2089, .dataFinal = "2024-01-31", .vencimento = "2024-05-31", .valor = 1000, .quota = 3});
  Incluir(
      {.chave = 4, .imposto = 2090, .dataFinal = "2024-01-31", .vencimento = "2024-04-30", .valor = 1000, .quota = 2});
  // A quarterly IRPJ debit with no quota, so its interest box stays 0,00.
  Incluir({.chave = 5, .imposto = 2089, .dataFinal = "2023-12-31", .vencimento = "2024-01-31", .valor = 1000});
  // Tax 2362 does not move to the quarter end: VALOR2 keeps its own date, 15/02/2024.
  Incluir({.chave = 6, .imposto = 2362, .dataFinal = "2024-02-15", .vencimento = "2024-03-20", .valor = 1000});
  // A CSLL quota 2 on 500,00 gets 1 % interest, 5,00, and its period end of 31/05/2024 prints as
  // 30/06/2024.
  Incluir(
      {.chave = 7, .imposto = 2372, .dataFinal = "2024-05-31", .vencimento = "2024-07-31", .valor = 500, .quota = 2});
  // The base date of 01/01/2024 comes before every due date here, so no fine applies and VALOR9
  // shows only the quota interest.
  const auto run = Imprimir({{"pImposto", "1.01;1.05"},
                             {"pDataInicial", "01/12/2023"},
                             {"pDataFinal", "31/05/2024"},
                             {"pCalculaMultaJuros", "1"},
                             {"pDataBase", "01/01/2024"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Index DataFinal;CodigoImposto: k5, k2, k3, k4, k1, k6 for IRPJ, then k7 for CSLL.
  EXPECT_EQ(Campo(run, "VALOR5"), (Strings{"k5", "k2", "k3", "k4", "k1", "k6", "k7"}));
  // Each quarterly date moves to the last day of its quarter: 15/02/2024 and 31/01/2024 both
  // become 31/03/2024, and 31/12/2023 stays as it is.
  EXPECT_EQ(Campo(run, "VALOR2"), (Strings{"31/12/2023", "31/03/2024", "31/03/2024", "31/03/2024", "31/03/2024",
                                           "15/02/2024", "30/06/2024"}));
  // Debit 2 (quota 2) gets 1 %, which is 10,00. Debit 4, tax 2090, has no currency value and reads
  // "Erro".
  EXPECT_EQ(Campo(run, "VALOR9"), (Strings{"0,00", "10,00", "25,00", "Erro", "0,00", "0,00", "5,00"}));
  // The failed interest counts as nothing in the total, so debit 4 stays at 1.000,00.
  EXPECT_EQ(Campo(run, "VALOR10"),
            (Strings{"1.000,00", "1.010,00", "1.025,00", "1.000,00", "1.000,00", "1.000,00", "505,00"}));
  // The warning names currency 3 for 03/2024. Only currency 2 values were inserted above.
  EXPECT_EQ(run.Messages(), Strings{"Valor da moeda 3 não encontrado para 03/2024."});
  // Without fine and interest asked for, the instalment interest is emptied.
  EXPECT_EQ(Campo(Imprimir({{"pImposto", "1.01"}, {"pChaveDebitoFed", "2"}}), "VALOR9"), Strings{""});
}

// Invoices of the withheld taxes: up to 67 characters whole, longer ones cut to 64 and "...".
TEST_F(FormatterTest, InvoiceTextOfWithheldTaxes) {
  // Three withheld-tax debits of tax 2172, each receiving a different set of invoices.
  for (int chave = 1; chave <= 3; ++chave) Incluir({.chave = chave, .imposto = 2172});
  int entry = 0;
  // Adds one invoice under its own entry key and links it to debit chave with the withheld-tax
  // type tipo.
  auto nota = [&](int chave, long long numero, int tipo) {
    ++entry;
    Exec(fmt::format("insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, NUMERONF) values (1, {}, {})",
                     entry, numero));
    Exec(
        fmt::format("insert into LCTOFISENTRETIDODEBITOFED (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CHAVEDEBITOFED, "
                    "TIPOIMPOSTORETIDO) values (1, {}, {}, {})",
                    entry, chave, tipo));
  };
  // Seven 8-digit numbers joined by six commas take 62 characters. With "NFs: " the text is 67
  // long, the largest that prints whole.
  for (int i = 0; i < 7; ++i) nota(1, 10000001 + i, 25);  // "NFs: " + 62 characters
  for (int i = 0; i < 6; ++i) nota(2, 10000001 + i, 25);
  // The 9-digit number makes debit 2's list 68 characters long. It is cut to its first 64
  // characters and "..." is added, giving 67 again.
  nota(2, 100000007, 25);  // 68 characters
  // A type-20 invoice leaves debit 3's text empty, so only type-25 invoices are listed for this
  // tax.
  nota(3, 555, 20);        // another withheld tax
  const auto run = Imprimir({{"pImposto", "1.07"}});
  const auto textos = Campo(run, "TEXTOCOMPL1");
  // One text per debit, in the order the debits were added.
  ASSERT_EQ(textos.size(), 3u);
  EXPECT_EQ(textos[0], "NFs: 10000001,10000002,10000003,10000004,10000005,10000006,10000007");
  EXPECT_EQ(textos[0].size(), 67u);
  EXPECT_EQ(textos[1], "NFs: 10000001,10000002,10000003,10000004,10000005,10000006,10000...");
  EXPECT_EQ(textos[2], "");
}

// IRRF, PIS, CSRF, COSIRF and Refis vouchers add the debit's observation in mode 1, after two line breaks.
TEST_F(FormatterTest, DebitObservationAfterTheFixedOne) {
  Incluir({.chave = 1, .imposto = 1708, .observacao = "Aluguel do galpão"});
  // A debit without its own observation still gets the two line breaks after the fixed text.
  Incluir({.chave = 2, .imposto = 1708, .dataFinal = "2024-02-29"});
  Incluir({.chave = 3, .imposto = 8109, .observacao = "PIS"});
  Incluir({.chave = 4, .imposto = 5952, .observacao = "CSRF"});
  Incluir({.chave = 5, .imposto = 6190, .observacao = "COSIRF"});
  Incluir({.chave = 6, .imposto = 5856, .observacao = "Refis"});
  // COFINS, group 1.07, is not among the groups that append the debit's observation, so it prints
  // the fixed text alone.
  Incluir({.chave = 7, .imposto = 2172, .observacao = "COFINS"});
  const std::string crlf2 = "\r\n\r\n";
  EXPECT_EQ(Campo(Imprimir({{"pImposto", "1.02;1.06;1.11;1.12;1.92;1.07"}}), "OBSERVACAO"),
            (Strings{kObservacao + crlf2 + "Aluguel do galpão", kObservacao + crlf2, kObservacao + crlf2 + "PIS",
                     kObservacao + crlf2 + "CSRF", kObservacao + crlf2 + "COSIRF", kObservacao + crlf2 + "Refis",
                     kObservacao}));
  // In mode 2, neither IRRF debit appends its observation, including debit 1, which has one.
  EXPECT_EQ(Campo(Imprimir({{"pImposto", "1.02"}, {"pImpObservacoes", "2"}}), "OBSERVACAO"), Strings(2, kObservacao));
}

// COSIRF debits of one period and code come in due-date order; the other groups keep the run's order.
TEST_F(FormatterTest, CosirfInDueDateOrder) {
  // Two COSIRF debits of one period and code, added in reverse due-date order.
  Incluir({.chave = 1, .imposto = 6190, .vencimento = "2024-02-25"});
  Incluir({.chave = 2, .imposto = 6190, .vencimento = "2024-02-10"});
  Incluir({.chave = 3, .vencimento = "2024-02-25"});
  Incluir({.chave = 4, .vencimento = "2024-02-10"});
  // COSIRF swaps them to k2 then k1. Group 1.99 keeps k3 before k4 even though k4 is due first.
  EXPECT_EQ(Campo(Imprimir({{"pImposto", "1.12;1.99"}}), "VALOR5"), (Strings{"k2", "k1", "k3", "k4"}));
}

// The simplified-regime form reuses the boxes differently: VALOR5 holds the accumulated gross
// revenue, VALOR6 the rate, OBSERVACAO the municipality of domicile, and TEXTOCOMPL1 the due date.
TEST_F(FormatterTest, SimplifiedRegimeVoucher) {
  Incluir({.chave = 1, .imposto = 6106, .valor = 1873.4, .base = 25663.01, .baseAcum = 412800, .aliquota = 7.3});
  const auto run = Imprimir({{"pImposto", "1.91"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto guia = Guias(run).at(0);
  EXPECT_EQ(guia["VALOR5"], "412.800,00");
  EXPECT_EQ(guia["VALOR6"], "7,30");
  EXPECT_EQ(guia["OBSERVACAO"], "Domicílio Tributário do Contribuinte: São Paulo");
  EXPECT_EQ(guia["TEXTOCOMPL0"], "Base Cálculo: 25.663,01");
  // With no base date, the due date itself is printed in TEXTOCOMPL1.
  EXPECT_EQ(guia["TEXTOCOMPL1"], "20/02/2024");
  EXPECT_EQ(guia["TEXTOCOMPL2"], "");
  const auto captions = Layouts(run)[0]["captions"];
  EXPECT_EQ(captions["TituloDARF"], "DARF - SIMPLES");
  EXPECT_EQ(captions["CaptionValor1"], "NOME DA EMPRESA/TELEFONE");
  EXPECT_EQ(captions["CaptionValor5"], "VALOR DA RECEITA BRUTA ACUMULADA");
  EXPECT_EQ(captions["CaptionValor9"], "VALOR DOS JUROS");
  EXPECT_EQ(
      captions["TextoAcimaTitulo"],
      "Documento de Arrecadação do Sistema Integrado de Pagamento de Impostos e Contribuições das Microempresas e "
      "Empresas de Pequeno Porte");
  EXPECT_EQ(captions["TituloTextoCompl"], "");
  EXPECT_EQ(captions["TextoCompl1"], "");
  EXPECT_EQ(captions["TextoCompl2"], "NÃO RECEBER COM RASURAS");

  // Model 2 prints on a pre-printed form, so the title is blank. The validity caption moves to
  // TextoCompl1 and gives the base date of 25/02/2024.
  const auto overlay =
      Imprimir({{"pImposto", "1.91"}, {"pModelo", "2"}, {"pCalculaMultaJuros", "1"}, {"pDataBase", "25/02/2024"}});
  EXPECT_EQ(Layouts(overlay).at(0)["captions"]["TituloDARF"], "");
  EXPECT_EQ(Layouts(overlay).at(0)["captions"]["TextoCompl1"], "DARF válido para pagamento até ");
  EXPECT_EQ(Guias(overlay).at(0)["TEXTOCOMPL1"], "25/02/2024");
  // Never valid until a day before it is due (20/02/2024).
  const auto antes =
      Imprimir({{"pImposto", "1.91"}, {"pModelo", "2"}, {"pCalculaMultaJuros", "1"}, {"pDataBase", "15/02/2024"}});
  // A base date before the due date still prints the due date.
  EXPECT_EQ(Guias(antes).at(0)["TEXTOCOMPL1"], "20/02/2024");
}

// Box 4 holds the revenue code in four digits. The text form prints the boxes without the fields handed over to the
// layout (company, inscription kind and digits, establishment, the hidden copies), which the record keeps.
TEST_F(FormatterTest, RevenueCodeInFourDigitsAndNoHandOverLine) {
  // A tax with a three-digit code, used to show the padding to "0190".
  Exec(
      "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO, PERIODOAPURACAO, "
      "PERIODOAPURACAODCTF, CODIGOMOEDA) values (190, 1, 'Carnê-leão', '1.99', 1, 1, 2)");
  Incluir({.chave = 1, .imposto = 190, .vencimento = "2024-02-20"});
  Incluir({.chave = 2, .imposto = 5123, .vencimento = "2024-02-25"});
  for (const char* grupo : {"1.99", "1.03"}) {
    const auto run = Imprimir({{"pImposto", grupo}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    ASSERT_EQ(Guias(run).size(), 1u) << grupo;
    const auto guia = Guias(run).at(0);
    // Group 1.99 prints only the carnê-leão debit and group 1.03 only tax 5123, one voucher per
    // run.
    const std::string codigo = std::string(grupo) == "1.99" ? "0190" : "5123";
    EXPECT_EQ(guia["VALOR4"], codigo);
    EXPECT_EQ(guia["CODIGOEMPRESA"], "1");
    EXPECT_EQ(guia["INSCRFEDERAL"], "34567890000130");
    // The plain-text form of the vouchers, searched below for box 4 and for the hand-over fields.
    const std::string texto = support::testing::TextoGuias(run);
    EXPECT_NE(texto.find(" 4 CÓDIGO DA RECEITA                        " + codigo), std::string::npos) << texto;
    EXPECT_EQ(texto.find("| ("), std::string::npos) << texto;
    // The raw inscription digits are kept in the record (checked above) but never appear in the
    // text form.
    EXPECT_EQ(texto.find("34567890000130"), std::string::npos) << texto;
  }
}

// RET vouchers name the development (found by the digits of its CNPJ) as the payer, without phone or establishment.
TEST_F(FormatterTest, RealEstateDevelopmentVoucher) {
  // The first development's CNPJ is stored with punctuation and the second as bare digits. The
  // third is dated 2023, outside the run's period.
  Exec(R"(insert into EFDINCORPIMOBRET (CODIGOEMPRESA, DATALCTOFIS, CNPJINCIMOB, INCIMOB) values
          (1, '2024-01-15', '12.345.678/0001-95', 'Residencial Aurora'),
          (1, '2024-02-15', '11222333000181', 'Edifício Jatobá'),
          (1, '2023-02-15', '98765432000198', 'Fora do período'))");
  Incluir({.chave = 1, .imposto = 4095, .inscricao = "12345678000195"});
  Incluir({.chave = 2, .imposto = 4095, .inscricao = "11222333000181"});
  Incluir({.chave = 3, .imposto = 4095, .inscricao = "98765432000198"});
  const auto run = Imprimir({{"pImposto", "1.10"}});
  // The name is found for both CNPJ spellings. The development outside the period leaves the name
  // empty.
  EXPECT_EQ(Campo(run, "VALOR1NOME"), (Strings{"Residencial Aurora", "Edifício Jatobá", ""}));
  // VALOR3 is formatted from the debit's own inscription, so debit 3 still shows its CNPJ without
  // a matching development.
  EXPECT_EQ(Campo(run, "VALOR3"), (Strings{"12.345.678/0001-95", "11.222.333/0001-81", "98.765.432/0001-98"}));
  EXPECT_EQ(Campo(run, "VALOR1TELEFONE"), Strings(3, ""));
  EXPECT_EQ(Campo(run, "CodigoEstab"), Strings(3, ""));
  // The hidden inscription remains the company's, not the development's.
  EXPECT_EQ(Campo(run, "INSCRFEDERAL"), Strings(3, "34567890000130"));
  EXPECT_EQ(Layouts(run).at(0)["captions"]["TituloDARF"], "DARF - RET / Patrimônio de Afetação");
}

// Each group prints with its form's title; a group without a form prints nothing.
TEST_F(FormatterTest, TitleOfEachGroup) {
  // Each tax paired with the title its group's form should carry. An empty title means that tax's
  // group should print no voucher.
  const std::pair<int, std::string> taxes[] = {{2362, "DARF - IRPJ"},
                                               {1708, "DARF - IRRF"},
                                               {5123, "DARF - IPI"},
                                               {1150, "DARF"},
                                               {2372, "DARF - CSLL"},
                                               {8109, "DARF - PIS"},
                                               {2172, "DARF - COFINS"},
                                               {1111, ""},
                                               {7777, "DARF"},
                                               {5952, "DARF - CSRF"},
                                               {6190, "DARF - COSIRF"},
                                               {2985, "DARF - CONTRIB. PREVIDENCIÁRIA"},
                                               {5856, "DARF - Refis / Paes"},
                                               {6912, "DARF"}};
  int chave = 0;
  // One debit per tax, with keys 1 to 14 in table order.
  for (const auto& [imposto, title] : taxes) Incluir({.chave = ++chave, .imposto = imposto});
  // All fourteen groups are asked for in one run.
  const auto run = Imprimir({{"pImposto", "1.01;1.02;1.03;1.04;1.05;1.06;1.07;1.08;1.09;1.11;1.12;1.13;1.92;1.99"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  Strings titles;
  Strings expected;
  // Each layout in the run contributes its title, in order, for comparison with the non-empty
  // titles of the table.
  for (const auto& layout : Layouts(run)) titles.push_back(layout["captions"]["TituloDARF"]);
  for (const auto& [imposto, title] : taxes) {
    if (!title.empty()) expected.push_back(title);
  }
  EXPECT_EQ(titles, expected);
  // Each debit whose group has a form yields exactly one voucher.
  EXPECT_EQ(Guias(run).size(), expected.size());
}

}  // namespace
}  // namespace nationaltaxvoucher

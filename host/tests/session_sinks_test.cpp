// The runner's two forms of a run: the paged text through the section templates, and the streamed JSON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Session.h"

namespace {

using host::Json;

void Feed(host::RunSink& sink) {
  sink.Begin({{"deliverable", "Demo"}, {"version", "[versao: 1]"}});
  sink.Event({{"type", "page"}, {"page", 1}, {"pageNumber", 1}});
  sink.Event({{"type", "section"},
              {"section", 10},
              {"vars", {{"RTexto", "Água"}, {"RValor", "1,00"}}},
              {"labels", {{"etiValor", {{"alignment", 1}}}, {"etiTexto", {{"alignment", 0}}}}}});
  sink.Event({{"type", "section"}, {"section", 11}, {"vars", {{"RTexto", "x"}}}, {"changed", {"RTexto"}}});
  sink.End({{"exception", {{"class", "Exception"}, {"message", "falhou"}}},
            {"messages", {{"visible", true}, {"entries", {{{"kind", 0}, {"text", "aviso"}}}}}}});
}

TEST(SessionSinks, TheTextFormFillsTheTemplatesWithAlignedValues) {
  host::ReportDefinition definition;
  definition.sections[10].text =
      "[{RTexto:-6}][{rvalor:>6}][{RTexto:3}][{Ausente}][{RValor:6@etivalor}][{RValor:6@etiTexto}][{RValor@etiValor}]";
  std::ostringstream out;
  auto sink = host::MakeTextSink(out, definition);
  Feed(*sink);
  const std::string text = out.str();
  // Widths count characters, not bytes; a name is found without regard to case; a missing one prints nothing.
  EXPECT_NE(text.find("[Água  ][  1,00][Água][][  1,00][1,00  ][1,00]"), std::string::npos) << text;
  EXPECT_NE(text.find("§11 RTexto=x"), std::string::npos) << text;
  EXPECT_NE(text.find("--- página 1 ---"), std::string::npos);
  EXPECT_NE(text.find("  aviso"), std::string::npos);
  EXPECT_NE(text.find("Erro: falhou"), std::string::npos);
}

// A check mark follows the label as the section printed it; an untouched label keeps the definition's visibility.
TEST(SessionSinks, TheTextFormMarksTheVisibleLabels) {
  host::ReportDefinition definition;
  definition.labels["etiPadrao"].visible = true;
  definition.labels["etiOculta"].visible = false;
  definition.sections[8].text = "[{?etiMarcada}][{?ETIOCULTA}][{?etiPadrao}][{?etiDesmarcada}][{?etiAusente}]";
  std::ostringstream out;
  auto sink = host::MakeTextSink(out, definition);
  sink->Begin(Json::object());
  sink->Event({{"type", "section"},
               {"section", 8},
               {"labels", {{"etiMarcada", {{"visible", true}}}, {"etiDesmarcada", {{"visible", false}}}}}});
  sink->End(Json::object());
  EXPECT_NE(out.str().find("[X][ ][X][ ][ ]"), std::string::npos) << out.str();
}

// A value shown only while its label is visible keeps its width when hidden.
TEST(SessionSinks, TheTextFormPrintsAValueOnlyWhileItsLabelIsVisible) {
  host::ReportDefinition definition;
  definition.labels["etiOculta"].visible = false;
  definition.sections[8].text = "[{RFone?etiFone}][{RFone:4?etiOculta}][{RFone:>6?etiOculta}][{RFone?etiAusente}]";
  std::ostringstream out;
  auto sink = host::MakeTextSink(out, definition);
  sink->Begin(Json::object());
  sink->Event({{"type", "section"},
               {"section", 8},
               {"vars", {{"RFone", "11 3030"}}},
               {"labels", {{"etiFone", {{"visible", true}}}}}});
  sink->End(Json::object());
  EXPECT_NE(out.str().find("[11 3030][    ][      ][]"), std::string::npos) << out.str();
}

TEST(SessionSinks, TheStreamedJsonIsOneObjectWithTheEventsInOrder) {
  std::ostringstream out;
  auto sink = host::MakeJsonStreamSink(out);
  Feed(*sink);
  const Json record = Json::parse(out.str());
  EXPECT_EQ(record["deliverable"], "Demo");
  ASSERT_EQ(record["events"].size(), 3u);
  EXPECT_EQ(record["events"][1]["vars"]["RTexto"], "Água");
  EXPECT_EQ(record["exception"]["message"], "falhou");
  EXPECT_EQ(record["messages"]["entries"][0]["text"], "aviso");
}

// Stored text in another encoding (a Latin-1 "é") must not break the record half-way: the stream stays one object.
TEST(SessionSinks, TheStreamedJsonStaysValidWhenATextIsNoUtf8) {
  std::ostringstream out;
  auto sink = host::MakeJsonStreamSink(out);
  sink->Begin({{"deliverable", "Demo"}, {"parameters", {{"pNome", "Jos\xE9"}}}});
  sink->Event({{"type", "section"}, {"section", 10}, {"vars", {{"RTexto", "caf\xE9"}}}});
  sink->Event({{"type", "section"}, {"section", 11}});
  sink->End({{"exception", nullptr}, {"values", {{"RTexto", "caf\xE9"}}}});
  const Json record = Json::parse(out.str());
  ASSERT_EQ(record["events"].size(), 2u);
  EXPECT_EQ(record["events"][0]["vars"]["RTexto"], "caf\xEF\xBF\xBD");
  EXPECT_EQ(record["values"]["RTexto"], "caf\xEF\xBF\xBD");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Voucher forms.

std::string PrintVouchers(const host::FormCatalog& forms, const std::string& layout, const Json& captions,
                          const Json& vouchers) {
  std::ostringstream out;
  forms.Print(out, {{"type", "layout"}, {"name", layout}, {"captions", captions}, {"vouchers", vouchers}});
  return out.str();
}

// A small form with one item of each kind; narrow, so that wrapping shows.
host::FormCatalog SmallForm() {
  host::FormCatalog forms;
  forms.Add("Guia", Json::parse(R"({
    "width": 20, "labelWidth": 12,
    "items": [
      {"kind": "title", "captionFrom": "Titulo", "caption": "GUIA"},
      {"kind": "box", "number": 1, "caption": "Nome", "value": ["NOME", {"field": "FONE", "prefix": " / "}]},
      {"kind": "box", "number": 12, "captionFrom": "Vazio", "value": "VALOR"},
      {"kind": "box", "caption": "Total", "value": "TOTAL", "align": "right", "valueWidth": 8},
      {"kind": "box", "caption": "Tipo", "value": [{"mark": "UNICO", "caption": "Único"},
                                                   {"mark": "FILIAL", "caption": "Filial", "prefix": " "}]},
      {"kind": "text", "value": "OBS"},
      {"kind": "block", "caption": "ATENÇÃO", "indent": "  ", "texts": [{"captionFrom": "Nota", "value": "NOTA"}]},
      {"kind": "rest"}
    ]})"));
  return forms;
}

TEST(SessionSinks, AVoucherPrintsThroughItsLayoutsForm) {
  const auto forms = SmallForm();
  struct Case {
    const char* what;
    Json captions;
    Json voucher;
    std::string expected;  // between the voucher's opening and closing lines
  };
  const Json full = {{"NOME", "Ana"}, {"FONE", "99"},     {"VALOR", "7"}, {"TOTAL", "1,00"}, {"UNICO", "X"},
                     {"FILIAL", ""},  {"OBS", "um dois"}, {"NOTA", "n"},  {"EXTRA", "e"},    {"VAZIO", ""}};
  const Case cases[] = {
      {"every place filled; the source's caption before the fixed one",
       {{"Titulo", "DARF"}, {"Vazio", "Valor"}, {"Nota", "Nota: "}},
       full,
       "| DARF\n|  1 Nome     Ana / 99\n| 12 Valor    7\n| Total           1,00\n| Tipo        [X] Único [ ] Filial\n"
       "| um dois\n| ATENÇÃO\n|   Nota: n\n| (EXTRA e)\n"},
      // A missing field prints nothing, nor its prefix; a box without caption and value is left out; a caption
      // the source does not give falls back to the fixed one; a block without text prints no heading.
      {"missing fields and captions",
       Json::object(),
       {{"NOME", ""}, {"FONE", "99"}},
       "| GUIA\n|  1 Nome      / 99\n| Total\n| Tipo        [ ] Único [ ] Filial\n"},
      // Free text breaks at line breaks and between words beyond the width.
      {"free text",
       Json::object(),
       {{"OBS", "alfa beta gama deltas\r\nepsilon"}},
       "| GUIA\n|  1 Nome\n| Total\n| Tipo        [ ] Único [ ] Filial\n| alfa beta gama\n| deltas\n| epsilon\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintVouchers(forms, "Guia", c.captions, Json::array({c.voucher})),
              "\n+--- Guia — guia 1 de 1 ---\n" + c.expected + "+---\n")
        << c.what;
  }
}

// A layout without a form still shows every value, by name: the text form is read to check a run, and a voucher
// that printed nothing would hide what the run handed over.
TEST(SessionSinks, ALayoutWithoutAFormListsItsCaptionsAndFields) {
  const auto forms = SmallForm();
  EXPECT_FALSE(forms.Has("Outra"));
  EXPECT_EQ(PrintVouchers(forms, "Outra", {{"Titulo", "T"}, {"Vazio", ""}}, {{{"A", "1"}, {"B", ""}}, {{"A", "2"}}}),
            "\n+--- Outra — guia 1 de 2 ---\n| Titulo: T\n| A: 1\n| B: \n+---\n"
            "\n+--- Outra — guia 2 de 2 ---\n| Titulo: T\n| A: 2\n+---\n");
}

TEST(SessionSinks, AMalformedFormIsRefusedNamingIt) {
  const char* forms[] = {
      R"({"items": [{"kind": "tabela"}]})",
      R"({"items": [{"kind": "box", "value": [{"prefix": "x"}]}]})",
      R"({"items": [{"kind": "block", "texts": [{"kind": "box"}]}]})",
      R"({"width": -1, "items": []})",
      R"({"basedOn": "Desconhecida"})",
      R"([])",
  };
  for (const char* form : forms) {
    host::FormCatalog catalog;
    try {
      catalog.Add("Guia", Json::parse(form));
      ADD_FAILURE() << form;
    } catch (const host::rtl::Exception& e) {
      EXPECT_EQ(e.Message().rfind("Formulário inválido: Guia: ", 0), 0u) << e.Message();
    }
  }
}

// A form based on another takes it whole and may replace its settings; a chain that comes back is refused.
TEST(SessionSinks, FormsOfAFolderResolveTheFormsTheyAreBasedOn) {
  const auto folder = std::filesystem::temp_directory_path() / ("forms_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
  write("A.json", R"({"basedOn": "B", "labelWidth": 4})");
  write("B.json", R"({"labelWidth": 8, "items": [{"kind": "box", "caption": "X", "value": "V"}]})");
  const auto catalog = host::FormCatalog::FromFolder(folder.string());
  EXPECT_EQ(PrintVouchers(catalog, "A", Json::object(), {{{"V", "1"}}}), "\n+--- A — guia 1 de 1 ---\n| X   1\n+---\n");
  EXPECT_EQ(PrintVouchers(catalog, "B", Json::object(), {{{"V", "1"}}}),
            "\n+--- B — guia 1 de 1 ---\n| X       1\n+---\n");
  write("B.json", R"({"basedOn": "A"})");
  EXPECT_THROW(host::FormCatalog::FromFolder(folder.string()), host::rtl::Exception);
  write("B.json", "{");
  EXPECT_THROW(host::FormCatalog::FromFolder(folder.string()), host::rtl::Exception);
  std::filesystem::remove_all(folder);
}

// The federal voucher as its three layouts print it: the form of the project, checked on one voucher.
TEST(SessionSinks, TheFederalLayoutsPrintTheFederalForm) {
  const auto forms = host::FormCatalog::Standard();
  const Json captions = {
      {"TextoAcimaTitulo", "Documento"},        {"TituloDARF", "DARF - IRPJ"}, {"CaptionValor1", "NOME/TELEFONE"},
      {"CaptionValor2", "PERÍODO DE APURAÇÃO"}, {"CaptionValor5", ""},         {"CaptionValor11", "AUTENTICAÇÃO"},
      {"TituloTextoCompl", "ATENÇÃO"},          {"TextoCompl0", ""},           {"TextoCompl2", "Válido até "}};
  const Json voucher = {{"CODIGOEMPRESA", "1"},        {"VALOR1NOME", "Padaria"}, {"VALOR1TELEFONE", "(11) 3214-5678"},
                        {"VALOR2", "31/03/2024"},      {"VALOR10", "1.519,16"},   {"OBSERVACAO", "Obs.\r\n\r\nDébito"},
                        {"TEXTOCOMPL0", "Base: 1,00"}, {"TEXTOCOMPL1", ""},       {"TEXTOCOMPL2", "15/04/2024"}};
  for (const char* layout :
       {"VoucherLayoutNationalDrawn", "VoucherLayoutNationalOverlay", "VoucherLayoutNationalFanfold"}) {
    EXPECT_EQ(PrintVouchers(forms, layout, captions, Json::array({voucher})),
              std::string("\n+--- ") + layout +
                  " — guia 1 de 1 ---\n"
                  "| Documento\n"
                  "| DARF - IRPJ\n"
                  "|  1 NOME/TELEFONE                            Padaria  (11) 3214-5678\n"
                  "|  2 PERÍODO DE APURAÇÃO                      31/03/2024\n"
                  "| 10                                          1.519,16\n"
                  "| 11 AUTENTICAÇÃO\n"
                  "| Obs.\n"
                  "| \n"
                  "| Débito\n"
                  "| ATENÇÃO\n"
                  "|   Base: 1,00\n"
                  "|   Válido até 15/04/2024\n"
                  "| (CODIGOEMPRESA 1)\n"
                  "+---\n")
        << layout;
  }
}

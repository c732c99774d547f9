// The runner's two forms of a run: the paged text through the section templates, and the streamed JSON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/HostAccess.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"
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

// Widths count characters wherever the bytes of an accented one fall in a short or a long value, and each section
// prints through its own template however sections alternate, one without a template among them.
TEST(SessionSinks, TheTextFormPadsLongAccentedValuesInTheirOwnSections) {
  host::ReportDefinition definition;
  definition.sections[10].text = "[{RTexto:20}]";
  definition.sections[12].text = "<{RTexto:>20}>";
  std::ostringstream out;
  auto sink = host::MakeTextSink(out, definition);
  sink->Begin(Json::object());
  const struct {
    int section;
    const char* value;
  } lines[] = {{10, "Débito"},
               {10, "Contribuição é"},
               {12, "Contribuição é"},
               {11, "sem modelo"},
               {12, "ÁÉÍÓÚáéíóúçã"},
               {10, "ABCDEFGÇ"},
               {10, "ABCDEFGHÇ"},
               {12, "Observação do débito"},
               {10, "Observação do débito longa"},
               {10, "é"},
               {12, "açã"},
               {10, "€Z"}};
  for (const auto& line : lines) {
    sink->Event({{"type", "section"}, {"section", line.section}, {"vars", {{"RTexto", line.value}}}});
  }
  sink->End(Json::object());
  EXPECT_EQ(out.str(),
            "  \n[Débito              ]\n[Contribuição é      ]\n<      Contribuição é>\n§11\n"
            "<        ÁÉÍÓÚáéíóúçã>\n[ABCDEFGÇ            ]\n[ABCDEFGHÇ           ]\n<Observação do débito>\n"
            "[Observação do débito longa]\n[é                   ]\n<                 açã>\n[€Z                  ]\n");
}

// Widths are counted eight bytes at a time; the count must be the plain one, a character after another, wherever
// the bytes of a character of two, three or four bytes fall among the words of eight.
TEST(SessionSinks, TheTextFormCountsCharactersAsOneAfterAnotherDoes) {
  host::ReportDefinition definition;
  definition.sections[10].text = "[{RTexto:>40}]";
  std::ostringstream out;
  auto sink = host::MakeTextSink(out, definition);
  sink->Begin(Json::object());
  std::string expected = "  \n";
  for (const std::string wide : {"é", "€", "\xF0\x9F\x98\x80"}) {
    for (std::size_t length = 0; length <= 20; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        const std::string value = std::string(at, 'a') + wide + std::string(length - at, 'b');
        sink->Event({{"type", "section"}, {"section", 10}, {"vars", {{"RTexto", value}}}});
        expected += "[" + std::string(40 - (length + 1), ' ') + value + "]\n";
      }
    }
  }
  sink->End(Json::object());
  EXPECT_EQ(out.str(), expected);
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

// A section as the engine hands it, with the main dataset's row and the object captions.
class RowSection final : public host::SectionRecord {
public:
  std::map<std::string, std::string> vars;
  std::map<std::string, std::string> captions;
  std::map<std::string, host::rtl::Variant> row;

  const std::string* Var(std::string_view name) const override {
    const auto it = vars.find(std::string(name));
    return it == vars.end() ? nullptr : &it->second;
  }
  const host::LabelState* Label(std::string_view) const override { return nullptr; }
  void Vars(host::FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const override {
    for (const auto& [name, value] : vars) visit(name, value, true, true);
  }
  void Labels(host::FunctionRef<void(std::string_view, const host::LabelState&, bool)>) const override {}
  void Captions(host::FunctionRef<void(std::string_view, std::string_view, bool)> visit) const override {
    for (const auto& [object, text] : captions) visit(object, text, true);
  }
  const host::rtl::Variant* MainField(std::string_view name) const override {
    const auto it = row.find(std::string(name));
    return it == row.end() ? nullptr : &it->second;
  }
};

// Fields of the main dataset's row and object captions take the width, alignment and label forms of variables; a
// number or a date goes through its display mask.
TEST(SessionSinks, TheTextFormShowsFieldsOfTheMainRowAndObjectCaptions) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"[{Step_1.NOMEESTAB}]", "[Padaria Água]"},
      {"[{Step_1.NOMEESTAB:14}][{step_1.NOMEESTAB:>13}]", "[Padaria Água  ][ Padaria Água]"},
      {"[{Step_1.VALORDEBITO:>10|#,##0.00}][{Step_1.VALORDEBITO}]", "[  1.234,50][1234,5]"},
      {"[{Step_1.CODIGO|000}][{Step_1.CODIGO:3}]", "[007][7  ]"},
      {"[{Step_1.DATAFINAL|mm/yyyy}][{Step_1.DATAFINAL}]", "[03/2024][31/03/2024]"},
      {"[{Step_1.NOMEESTAB|#,##0.00}]", "[Padaria Água]"},  // a text has no mask
      {"[{Step_1.NULO:2|#,##0.00}][{Step_1.AUSENTE:3}][{NOMEESTAB}]", "[  ][   ][]"},
      {"[{Step_1.NOMEESTAB:4?etiOculta}][{caption:Step_1.NomeSind:3?etiOculta}]", "[    ][   ]"},
      {"[{caption:Step_1.NomeSind}][{CAPTION:step_1.nomesind:>8}]", "[FETAG ][  FETAG ]"},
      {"[{caption:Step_1.Vazio:2}][{caption:Ausente}]", "[  ][]"},
      {"[{caption:Step_1.NomeSind@etiValor}{RTexto}]", "[FETAG x]"},
  };
  RowSection section;
  section.section = 8;
  section.vars = {{"RTexto", "x"}};
  section.captions = {{"Step_1.NomeSind", "FETAG "}, {"Step_1.Vazio", ""}};
  section.row = {{"NOMEESTAB", host::rtl::Variant("Padaria Água")},
                 {"VALORDEBITO", host::rtl::Variant(1234.5)},
                 {"CODIGO", host::rtl::Variant(7)},
                 {"DATAFINAL", host::rtl::Variant(host::rtl::EncodeDate(2024, 3, 31))},
                 {"NULO", host::rtl::Variant()}};
  for (const auto& c : cases) {
    host::ReportDefinition definition;
    definition.labels["etiOculta"].visible = false;
    definition.sections[8].text = c.text;
    std::ostringstream out;
    auto sink = host::MakeTextSink(out, definition);
    sink->Begin(Json::object());
    sink->Section(section);
    sink->End(Json::object());
    EXPECT_NE(out.str().find(std::string("\n") + c.expected + "\n"), std::string::npos) << c.text << "\n" << out.str();
  }
}

// The engine shows the row current as each section printed and resolves captions on it; a record read back keeps the
// captions but no row.
TEST(SessionSinks, TheTextFormFollowsTheMainRowAsEachSectionPrinted) {
  host::ReportDefinition definition;
  definition.header = false;
  definition.sections[10].text = "{step_1.nomeestab:8}|{caption:Step_1.Nome}|{Step_1.VALOR:>8|#,##0.00}";
  std::ostringstream text;
  auto textSink = host::MakeTextSink(text, definition);
  host::MemorySink memory;
  auto tee = host::MakeTeeSink({textSink.get(), &memory});
  host::RunContext context(*tee);
  tee->Begin(Json::object());
  {
    host::printframe::TnrwReport report(context, definition);
    auto ds = std::make_unique<host::uicore::TnClientDataSet>();
    ds->Load("select",
             {{"NomeEstab", host::uicore::TFieldType::ftString, 40}, {"Valor", host::uicore::TFieldType::ftFloat, 0}},
             {{"Padaria", 10.5}, {"Mercado", 2000.0}});
    host::HostAccess::SetMainDataSet(report, std::move(ds));
    report.RepObjCaption("Step_1.Nome", "<[Step_1.NomeEstab]>");
    auto& rows = *host::HostAccess::MainDataSet(report);
    rows.First();
    report.RepPrintSection(10);
    rows.Next();
    report.RepPrintSection(10);
  }
  tee->End(Json::object());
  EXPECT_NE(text.str().find("\nPadaria |<Padaria>|   10,50\nMercado |<Mercado>|2.000,00\n"), std::string::npos)
      << text.str();

  std::ostringstream replayed;
  auto again = host::MakeTextSink(replayed, definition);
  again->Begin(Json::object());
  for (const auto& e : memory.Record()["events"]) again->Event(e);
  again->End(Json::object());
  EXPECT_NE(replayed.str().find("\n        |<Mercado>|        \n"), std::string::npos) << replayed.str();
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

// The full record writes texts and whole numbers itself, and must write each event exactly as the JSON library
// writes it: texts with a byte to escape, a byte past ASCII or a byte that is not UTF-8 at every place of a word of
// eight, small and large numbers, and texts long enough to outgrow the writer's buffer.
TEST(SessionSinks, TheFullRecordWritesEachEventAsTheJsonLibraryDoes) {
  std::vector<std::string> texts = {"", std::string(70000, 'x'), std::string(200000, 'y') + "\""};
  for (const std::string special : {"\"", "\\", "\n", "\x01", "\x1f", "\x7f", "é", "\xE9", "€"}) {
    for (std::size_t length = 1; length <= 17; ++length) {
      for (std::size_t at = 0; at < length; ++at)
        texts.push_back(std::string(at, 'a') + special + std::string(length - at - 1, 'b'));
    }
  }
  const std::int64_t numbers[] = {0, 1, 9, 10, 42, 99, 100, 101, 65536, -1, -9, -10, -99, -100, INT64_MAX, INT64_MIN};
  host::MemorySink memory;
  std::ostringstream out;
  auto full = host::MakeJsonStreamSink(out, host::JsonForm::Full);
  auto tee = host::MakeTeeSink({&memory, full.get()});
  tee->Begin({{"deliverable", "Demo"}});
  {
    host::RunContext context(*tee);
    for (const auto& text : texts) {
      host::RecordEvent message("message");
      context.Emit(message.Add("text", text));
      RowSection section;
      section.vars[text] = text;
      section.captions["lblTexto"] = text;
      context.Emit(section);
    }
    for (const auto n : numbers) {
      host::RecordEvent progress("progress");
      context.Emit(progress.Add("i", n));
      RowSection section;
      section.section = static_cast<int>(n % 1000);
      section.line = static_cast<int>(n % 100);
      section.mainRecNo = static_cast<int>(n % 100000);
      context.Emit(section);
    }
  }
  tee->End(Json::object());
  std::vector<std::string> lines;
  std::istringstream stream(out.str());
  for (std::string line; std::getline(stream, line);) {
    if (!line.starts_with("    ")) continue;
    if (line.ends_with(',')) line.pop_back();
    lines.push_back(line.substr(4));
  }
  const Json& events = memory.Record()["events"];
  ASSERT_EQ(lines.size(), events.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i], events[i].dump(-1, ' ', false, Json::error_handler_t::replace)) << "event " << i;
  }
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
      R"({"omit": "CHAVE", "items": []})",
      R"({"omit": [""], "items": []})",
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

// The federal voucher as its three layouts print it: the form of the project, checked on one voucher; the company
// handed over to the layout is no box of the form and is left out.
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
                  "+---\n")
        << layout;
  }
}

namespace {

// The fields a form leaves out on purpose stay out of the rest line too.
TEST(SessionSinks, AFormLeavesOutTheFieldsItOmits) {
  host::FormCatalog forms;
  forms.Add("Guia", Json::parse(R"({"labelWidth": 4, "omit": ["CHAVE"],
                                    "items": [{"kind": "box", "caption": "X", "value": "V"}, {"kind": "rest"}]})"));
  EXPECT_EQ(PrintVouchers(forms, "Guia", Json::object(), {{{"V", "1"}, {"CHAVE", "7"}, {"EXTRA", "e"}}}),
            "\n+--- Guia — guia 1 de 1 ---\n| X   1\n| (EXTRA e)\n+---\n");
}

// Every field of the social-security and union origins has its place on their forms (or is left out on purpose):
// a field name the form misspells would show in the rest line, or nowhere.
TEST(SessionSinks, TheSocialSecurityAndUnionFormsPlaceEveryFieldOfTheirOrigins) {
  const auto forms = host::FormCatalog::Standard();
  host::ledgercore::TnOrigemGPS gps;
  host::ledgercore::TnOrigemGRCS grcs;
  const std::set<std::string> semTexto = {
      // control fields, and the inscription the identifier repeats
      "INSCRFEDERAL", "CODIGOEMPRESA", "CODIGOESTAB", "CHAVEDEBITOGPS", "CodigoEmpresa",
      // X-marks: their text is not printed
      "Valor30TipoEstabUnico", "Valor30TipoEstabPrinc", "Valor30TipoEstabFilial", "Valor30TipoEstabOut",
      "Valor32EstabEmpreg", "Valor32Empregados", "Valor32AtunomoLiberal"};
  const std::pair<const char*, host::uicore::TnClientDataSet*> cases[] = {
      {"VoucherLayoutPensionDrawn", &gps.VoucherDataSet()},
      {"VoucherLayoutPensionOverlay", &gps.VoucherDataSet()},
      {"VoucherLayoutPensionFanfold", &gps.VoucherDataSet()},
      {"VoucherLayoutUnionDrawn", &grcs.VoucherDataSet()},
      {"VoucherLayoutUnionFanfold", &grcs.VoucherDataSet()}};
  for (const auto& [layout, rows] : cases) {
    SCOPED_TRACE(layout);
    ASSERT_TRUE(forms.Has(layout));
    Json voucher = Json::object();
    for (int i = 0; i < rows->FieldCount(); ++i) voucher[rows->Fields(i).FieldName()] = "#" + std::to_string(i) + "#";
    const std::string out = PrintVouchers(forms, layout, Json::object(), Json::array({voucher}));
    EXPECT_EQ(out.find("| ("), std::string::npos) << out;
    for (const auto& [field, value] : voucher.items()) {
      const bool shown = out.find(value.get<std::string>()) != std::string::npos;
      EXPECT_EQ(shown, !semTexto.contains(field)) << field;
    }
  }
}

// A social-security voucher as its three layouts print it: the paper form's boxes, the amounts right-aligned.
TEST(SessionSinks, ThePensionLayoutsPrintTheSocialSecurityForm) {
  const auto forms = host::FormCatalog::Standard();
  const Json voucher = {{"NOME", "Padaria Pão Dourado Ltda"},
                        {"ENDERECO", "Rua Augusta, 1520 - Loja 1"},
                        {"BAIRRO", "Consolação"},
                        {"CEP", "01304-001"},
                        {"CIDADE", "São Paulo"},
                        {"ESTADO", "SP"},
                        {"TELEFONE", "(11) 3214-5678"},
                        {"INSCRFEDERAL", "34.567.890/0001-30"},
                        {"DATAVENCIMENTO", "15/04/2024"},
                        {"CODIGOPAGAMENTO", "2100"},
                        {"COMPETENCIA", "02/2024"},
                        {"IDENTIFICADOR", "34.567.890/0001-30"},
                        {"VALORINSS", "900,00"},
                        {"INFORMACAOCOMPLEMENTAR", ""},
                        {"VALOROUTRAS", "100,00"},
                        {"VALORMULTAJUROS", "210,00"},
                        {"VALORTOTAL", "1.210,00"},
                        {"OBSERVACAO", "Folha de fevereiro"},
                        {"CODIGOEMPRESA", "1"},
                        {"CODIGOESTAB", "1"},
                        {"CHAVEDEBITOGPS", "1402"}};
  for (const char* layout :
       {"VoucherLayoutPensionDrawn", "VoucherLayoutPensionOverlay", "VoucherLayoutPensionFanfold"}) {
    EXPECT_EQ(
        PrintVouchers(forms, layout, Json::object(), Json::array({voucher})),
        std::string("\n+--- ") + layout +
            " — guia 1 de 1 ---\n"
            "| MINISTÉRIO DA PREVIDÊNCIA SOCIAL\n"
            "| GUIA DA PREVIDÊNCIA SOCIAL - GPS\n"
            "|  1 NOME OU RAZÃO SOCIAL/FONE/ENDEREÇO       Padaria Pão Dourado Ltda  (11) 3214-5678\n"
            "|                                             Rua Augusta, 1520 - Loja 1\n"
            "|                                             Consolação  CEP 01304-001\n"
            "|                                             São Paulo - SP\n"
            "|  2 VENCIMENTO (Uso exclusivo do INSS)       15/04/2024\n"
            "|  3 CÓDIGO DE PAGAMENTO                      2100\n"
            "|  4 COMPETÊNCIA                              02/2024\n"
            "|  5 IDENTIFICADOR                            34.567.890/0001-30\n"
            "|  6 VALOR DO INSS                                    900,00\n"
            "|  9 VALOR DE OUTRAS ENTIDADES                        100,00\n"
            "| 10 ATM, MULTA E JUROS                               210,00\n"
            "| 11 TOTAL                                          1.210,00\n"
            "| Folha de fevereiro\n"
            "| ATENÇÃO: É vedada a utilização de GPS para recolhimento de receita de valor inferior ao estipulado\n"
            "| em Resolução publicada pelo INSS. A receita que resultar valor inferior deverá ser adicionada à\n"
            "| contribuição ou importância correspondente nos meses subsequentes, até que o total seja igual ou\n"
            "| superior ao valor mínimo fixado.\n"
            "+---\n")
        << layout;
  }
}

}  // namespace

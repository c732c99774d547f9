// The runner's two forms of a run: the paged text through the section templates, and the streamed JSON.
#include <gtest/gtest.h>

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

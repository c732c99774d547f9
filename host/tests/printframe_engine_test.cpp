// The report engine of the host: pages and fit tests, the one value store, the message list, labels, layouts.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace {

using host::Json;
using host::printframe::TnrwReport;

// Pages of 10 lines, a page header band (section 1) of 2, section 10 of 3 and section 14 of 6; the
// fit tests below add these heights.
class EngineTest : public ::testing::Test {
protected:
  EngineTest() {
    definition.lines = 10;
    definition.sections[1].height = 2;
    definition.sections[10].height = 3;
    definition.sections[14].height = 6;
    // Opens the record that the Events helper reads.
    sink.Begin(Json::object());
  }

  std::vector<Json> Events(std::string_view type) const {
    std::vector<Json> out;
    for (const auto& e : sink.Record()["events"]) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }

  std::vector<int> PrintedSections() const {
    std::vector<int> out;
    for (const auto& e : Events("section")) out.push_back(e["section"].get<int>());
    return out;
  }

  host::MemorySink sink;
  host::RunContext context{sink};
  host::ReportDefinition definition;
  std::unique_ptr<TnrwReport> report = std::make_unique<TnrwReport>(context, definition);
};

TEST_F(EngineTest, APageOpensWithItsHeaderBandAndBreaksWhenASectionNoLongerFits) {
  int headers = 0;
  // Counts the header bands printed, one for each page.
  report->OnAfterSection.Set(nullptr, [&](TnrwReport&, int section) { headers += section == 1; });
  for (int i = 0; i < 3; ++i) report->RepPrintSection(10);  // 2 + 3 + 3 = 8 lines; the third needs 11
  // Header 2 + 3 + 3 = 8 lines; the third section would reach 11 of 10, so page 2 opens with its
  // header before it.
  EXPECT_EQ(PrintedSections(), (std::vector<int>{1, 10, 10, 1, 10}));
  EXPECT_EQ(headers, 2);
  ASSERT_EQ(Events("pageBreak").size(), 1u);
  EXPECT_EQ(Events("pageBreak")[0]["cause"], "overflow");
  EXPECT_EQ(report->GetPageNo(), 2);
}

// A run may catch what its page header handler raised and go on: the pages still break where they overflow.
TEST_F(EngineTest, AHeaderHandlerThatRaisesLeavesThePageModelWorking) {
  bool raise = true;
  report->OnAfterSection.Set(nullptr, [&](TnrwReport&, int section) {
    // std::exchange makes only the first header band raise.
    if (section == 1 && std::exchange(raise, false)) throw host::rtl::EConvertError("cabeçalho falhou");
  });
  // After the raise, the three calls below give the same sections and page break as in the test
  // above.
  EXPECT_THROW(report->RepPrintSection(10), host::rtl::EConvertError);
  for (int i = 0; i < 3; ++i) report->RepPrintSection(10);  // 2 + 3 + 3 on the first page; the third needs 11
  ASSERT_EQ(Events("pageBreak").size(), 1u);
  EXPECT_EQ(report->GetPageNo(), 2);
  EXPECT_EQ(PrintedSections(), (std::vector<int>{1, 10, 10, 1, 10}));
}

TEST_F(EngineTest, FitTestsCountTheHeaderOfAPageNotYetOpen) {
  EXPECT_TRUE(report->CanPrintSection(10));         // 2 + 3 on a fresh page
  // 2 + 3 + 6 = 11 exceeds the 10 lines.
  EXPECT_FALSE(report->CanPrintSection({10, 14}));  // 2 + 3 + 6
  report->RepPrintSection(10);                      // 5 used
  // 5 used plus 6 is 11.
  EXPECT_FALSE(report->CanPrintSection(14));
  // 5 + 3 + 2 is exactly 10, so a page may be filled to its last line.
  EXPECT_TRUE(report->CanPrintSection({10, 1}));
  report->SetCSLIsPageEnd(true);  // the next section starts a page: the fit test looks at that page
  EXPECT_FALSE(report->CanPrintSection({10, 14}));
  // On the new page, 2 + 6 = 8 fits.
  EXPECT_TRUE(report->CanPrintSection(14));
}

TEST_F(EngineTest, APendingPageEndStartsTheNextSectionOnANewPageAndMakesNoEmptyPage) {
  report->SetCSLIsPageEnd(true);  // nothing printed yet: no page to end
  report->RepPrintSection(10);
  report->SetCSLIsPageEnd(true);
  // Asked twice, the page still ends only once.
  report->SetCSLIsPageEnd(true);
  EXPECT_TRUE(report->GetCSLIsPageEnd());
  report->RepPrintSection(10);
  EXPECT_FALSE(report->GetCSLIsPageEnd());
  // Two pages: the first page end had nothing to close, and the repeated one ended a single page.
  EXPECT_EQ(Events("page").size(), 2u);
  EXPECT_EQ(PrintedSections(), (std::vector<int>{1, 10, 1, 10}));
}

TEST_F(EngineTest, SetPageNoZeroRestartsTheNumbering) {
  report->RepPrintSection(10);
  report->SetCSLIsPageEnd(true);
  report->RepPrintSection(10);
  EXPECT_EQ(report->GetPageNo(), 2);
  // Zero makes the next page number 1 while the physical page count goes on, as the page event
  // below shows with page 3 and pageNumber 1.
  report->SetPageNo(0);
  report->SetCSLIsPageEnd(true);
  report->RepPrintSection(10);
  const auto pages = Events("page");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[2]["page"], 3);
  EXPECT_EQ(pages[2]["pageNumber"], 1);
}

TEST_F(EngineTest, TheThreeWaysOfWritingAVariableLandInOneStoreWithoutRegardToCase) {
  auto& params = report->GetParams();
  // Set as an input, it is left out of the section's variables.
  host::HostAccess::SetInput(params.Param("pDataInicial"), "01/03/2024");  // an input, not written by the run
  params.SetValues("RTexto", "um");
  params.Param("rvalor").SetAsString("1,00");
  // SetValues and Param find one entry regardless of case: the name keeps its first spelling,
  // "rvalor", and the value the last write, "2,00".
  params.SetValues("RVALOR", "2,00");
  report->RepPrintSection(10);
  EXPECT_EQ(params.GetValues("rtexto"), "um");
  const auto section = Events("section").back();
  EXPECT_EQ(section["vars"], (Json{{"RTexto", "um"}, {"rvalor", "2,00"}}));
  EXPECT_EQ(section["changed"], (Json{"RTexto", "rvalor"}));
}

TEST_F(EngineTest, SnapshotsCarryTheLabelsAsTheyWereAtPrintTime) {
  auto& label = report->LabelByName("etiColuna2");
  label.SetAlignment(1);
  report->RepPrintSection(10);
  // Found under another case. Each section snapshot holds the alignment from its own print, with
  // index 0 being the header band.
  report->LabelByName("ETICOLUNA2").SetAlignment(0);
  report->RepPrintSection(10);
  const auto sections = Events("section");
  EXPECT_EQ(sections[1]["labels"]["etiColuna2"]["alignment"], 1);
  EXPECT_EQ(sections[2]["labels"]["etiColuna2"]["alignment"], 0);
}

// What a section says changed, kept by the engine as the run writes, is what a walk over every variable and label
// finds: through page header bands that write, labels set back as they were, and names made out of order.
TEST(EngineChanges, WhatChangedIsWhatAWalkOverEverythingFinds) {
  using Vars = std::vector<std::tuple<std::string, std::string, bool, bool>>;
  using Labels = std::vector<std::pair<std::string, host::LabelState>>;
  // For each section, compares what the record keeps as changed with what the base SectionRecord
  // walk over every variable and label finds.
  struct Check final : host::RunSink {
    void Begin(const Json&) override {}
    void Event(const Json&) override {}
    void End(const Json&) override {}
    void Section(const host::SectionRecord& s) override {
      Vars kept, walked;
      // Unqualified calls go to the record's kept lists; the qualified calls beside them bypass
      // virtual dispatch and reach the base walk.
      s.ChangedVars([&](std::string_view n, std::string_view v, bool c, bool f) { kept.emplace_back(n, v, c, f); });
      s.SectionRecord::ChangedVars(
          [&](std::string_view n, std::string_view v, bool c, bool f) { walked.emplace_back(n, v, c, f); });
      Labels keptLabels, walkedLabels;
      s.FreshLabels([&](std::string_view n, const host::LabelState& l) { keptLabels.emplace_back(n, l); });
      s.SectionRecord::FreshLabels(
          [&](std::string_view n, const host::LabelState& l) { walkedLabels.emplace_back(n, l); });
      EXPECT_EQ(kept, walked) << "section " << s.seq;
      EXPECT_EQ(keptLabels, walkedLabels) << "section " << s.seq;
      // Counted so the test can show the comparisons were not made over empty lists.
      stated += kept.size() + keptLabels.size();
    }
    std::size_t stated = 0;
  } check;
  host::RunContext context(check);
  host::ReportDefinition definition;
  // 8 lines hold the header band and two sections of 3, so six sections fill three pages.
  definition.lines = 8;
  definition.sections[1].height = 2;
  definition.sections[10].height = 3;
  definition.labels["etiDefinida"] = {};
  TnrwReport report(context, definition);
  auto& params = report.GetParams();
  // Created before any value is written, so its name exists before the run changes it.
  params.Param("RSegundo");
  report.OnAfterSection.Set(nullptr, [&](TnrwReport& r, int section) {
    // The header band writes the page number, so a variable changes during a page header.
    if (section == 1) r.GetParams().SetValues("RPagina", std::to_string(r.GetPageNo()));
  });
  for (int i = 0; i < 6; ++i) {
    params.SetValues("RPrimeiro", std::to_string(i % 2));
    if (i % 3 == 0) params.SetValues("RSegundo", "x");
    report.LabelByName("etiZeta").SetVisible(i % 2 == 0);
    // Set twice with the same value inside one section.
    report.LabelByName("etiZeta").SetVisible(i % 2 == 0);
    if (i == 2) report.LabelByName("etiAlfa").SetLeft(3);
    // A label from the definition, reached under another case.
    if (i == 4) report.LabelByName("ETIDEFINIDA").SetWidth(9);
    report.RepPrintSection(10);
    // A change back to the value just printed must not be reported for the next section.
    report.LabelByName("etiZeta").SetVisible(i % 2 == 0);  // as it was: not changed for the next section
  }
  EXPECT_EQ(report.GetPageNo(), 3);
  EXPECT_GT(check.stated, 12u);
}

TEST_F(EngineTest, ProgressStopsWhereTheUserStopped) {
  // ShowProgress returns true once its position reaches 3, telling the caller to stop.
  context.stopAtProgress = 3;
  EXPECT_FALSE(report->ShowProgress(1, 5));
  EXPECT_FALSE(report->ShowProgress(2, 5));
  EXPECT_TRUE(report->ShowProgress(3, 5));
}

TEST_F(EngineTest, AnEventIsClearedWhenTheObjectThatInstalledItIsDestroyed) {
  int calls = 0;
  {
    host::printframe::TnDMPowerParam owner;  // any host object
    report->OnAfterSection.Set(&owner, [&](TnrwReport&, int) { ++calls; });
    report->RepPrintSection(10);
  }
  // The event was bound to owner, so leaving the scope cleared it.
  EXPECT_FALSE(report->OnAfterSection);
  report->RepPrintSection(10);
  // Both calls come from the print inside the scope: the header band and its section.
  EXPECT_EQ(calls, 2);  // the header band and the first section
}

TEST_F(EngineTest, PicturesAreKnownByTheirSignatureAndReadOnlyWhole) {
  using host::printframe::GetGraphicClass;
  using host::printframe::LoadPicture;
  // 16 bytes followed by 17 zeros, 33 in all, which is the length checked after loading.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(17, '\0');
  const std::string bmp = "BM" + std::string(24, '\0');
  EXPECT_EQ(GetGraphicClass(png), "PNG");
  EXPECT_EQ(GetGraphicClass("GIF89a"), "GIF");
  EXPECT_EQ(GetGraphicClass(bmp), "BMP");
  EXPECT_EQ(GetGraphicClass("\xFF\xD8\xFF\xE0"), "JPEG");
  // Bytes with no known signature, and empty input, give an empty class name.
  EXPECT_EQ(GetGraphicClass("<svg/>"), "");
  EXPECT_EQ(GetGraphicClass(""), "");
  const auto picture = LoadPicture("PNG", png);
  EXPECT_EQ(picture.Format, "PNG");
  EXPECT_EQ(picture.Bytes.size(), 33u);
  EXPECT_EQ(LoadPicture("BMP", bmp).Bytes.size(), 26u);
  // One byte short of the 33 is rejected, since a picture loads only whole.
  EXPECT_THROW(LoadPicture("PNG", png.substr(0, 32)), host::rtl::EConvertError);  // cut short
  // The same length with four bytes at offset 12 replaced is also rejected.
  EXPECT_THROW(LoadPicture("PNG", png.substr(0, 12) + "IDAT" + png.substr(16)), host::rtl::EConvertError);
  EXPECT_THROW(LoadPicture("JPEG", png), host::rtl::EConvertError);  // another class
  // The six signature bytes name the class but are not a loadable picture.
  EXPECT_THROW(LoadPicture("GIF", "GIF89a"), host::rtl::EConvertError);
  // Setting an image emits one image event with the format and the byte count.
  report->ImageByName("Logo").SetImage(picture);
  const auto images = Events("image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]["format"], "PNG");
  EXPECT_EQ(images[0]["bytes"], 33);
}

TEST_F(EngineTest, TheLookupFilterOfAControlGoesThroughItsEventAndIsRecorded) {
  auto& params = report->GetParams();
  params.Param("pCodigoGrupoImposto");
  // Before ConfigureScreen there is no control, so the text comes back unchanged and nothing is
  // recorded.
  EXPECT_EQ(host::HostAccess::LookupFilter(params, "pCodigoGrupoImposto", "A = 1"), "A = 1");  // no screen yet
  host::HostAccess::ConfigureScreen(params);
  host::printframe::TnDMPowerParam owner;
  // The handler appends to the filter in place; it is bound to owner, which outlives the lookup.
  params.EdFindFieldControl("pCodigoGrupoImposto")->OnDepoisCriarFiltro.Set(&owner, [](auto*, std::string& filter) {
    filter += " and B = 2";
  });
  EXPECT_EQ(host::HostAccess::LookupFilter(params, "pCodigoGrupoImposto", "A = 1"), "A = 1 and B = 2");
  const auto screen = Events("screen");
  ASSERT_EQ(screen.size(), 1u);
  EXPECT_EQ(screen[0]["op"], "LookupFilter");
  EXPECT_EQ(screen[0]["name"], "pCodigoGrupoImposto");
  EXPECT_EQ(screen[0]["text"], "A = 1 and B = 2");
}

// A report class that prints a layout through the base class's RepInterno.
class LayoutRun final : public host::printframe::TnrwBaseDll {
public:
  using TnrwBaseDll::TnrwBaseDll;
  // Fixed version text for the test class.
  std::string Versao() override { return "[versao: 0]"; }
  // Empty, because only the base class's RepInterno is exercised.
  void ImprimirInterno() override {}
};

TEST_F(EngineTest, ALayoutPrintsTheRowsHandedOverAndStartsTheMessageListAfresh) {
  host::printframe::RegisterStandardModules();
  auto module = host::printframe::CreateModule("VoucherLayoutPensionDrawn");
  auto* layout = dynamic_cast<host::printframe::TnDMReport*>(module.get());
  ASSERT_NE(layout, nullptr);

  host::uicore::TnClientDataSet rows;
  rows.FieldDefs() = {{"CODIGOEMPRESA", host::uicore::TFieldType::ftInteger},
                      {"VALOR", host::uicore::TFieldType::ftFloat}};
  rows.CreateDataSet();
  rows.Append();
  rows.FieldByName("CODIGOEMPRESA").SetAsInteger(1);
  rows.FieldByName("VALOR").SetAsFloat(1234.5);
  rows.Post();

  // A message left from before, which RepInterno must clear.
  report->MsgConfigurar({"Mensagem"}, 0);
  report->MsgMensagem(0, "aviso anterior");
  LayoutRun run(*report);
  // The rows are handed over as the text of their object reference number.
  layout->Report().GetParams().SetValues("pReferClientDataSet", host::rtl::IntToStr(host::rtl::ObjectRef(rows)));
  run.RepInterno(*layout);

  const auto printed = Events("layout");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0]["name"], "VoucherLayoutPensionDrawn");
  // Each row becomes a voucher with its fields as text, the float written with a comma as the
  // decimal separator.
  EXPECT_EQ(printed[0]["vouchers"], (Json::array({{{"CODIGOEMPRESA", "1"}, {"VALOR", "1234,5"}}})));
  EXPECT_EQ(report->ListaMensagem().Count(), 0);

  // A number that resolves to no object makes RepInterno raise, with the number in its message.
  layout->Report().GetParams().SetValues("pReferClientDataSet", "12345");
  try {
    run.RepInterno(*layout);
    FAIL() << "an unresolvable hand-over must raise";
  } catch (const host::rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Referência de dados inválida: 12345");
  }
}

TEST_F(EngineTest, UnknownModulesAreNil) {
  // Registers the standard modules, so a null result can only mean the name is unknown.
  host::printframe::RegisterStandardModules();
  EXPECT_EQ(host::printframe::CreateModule("VoucherLayoutNowhere"), nullptr);
}

// The saved defaults of the parameter screens live as long as the host: the first run that reaches them (clearing
// a stored key, say) must not find them among what it left alive.
TEST(EngineHost, TheSavedDefaultsModelIsKeptByTheHost) {
  // Because the host owns the model, it is never counted as left alive by a run.
  EXPECT_TRUE(host::IsHostOwned(host::printframe::nDMDBXDataModel()));
}

}  // namespace

// The compact JSON record says each thing once; replayed, it gives back the state every section printed with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Events.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
namespace fields = host::fields;
namespace events = host::events;

// Objects compared without regard to the order of their keys.
nlohmann::json Unordered(const Json& value) { return nlohmann::json::parse(value.dump()); }

class CompactRecord : public host::testing::HostTest {
protected:
  CompactRecord() {
    db.ExecFile(host::SourceDir() + "/host/data/reference.sql");
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(host::SourceDir() + "/host/data/demo")) {
      if (entry.path().extension() == ".sql") files.insert(entry.path());
    }
    for (const auto& file : files) db.ExecFile(file.string());
    const auto now = host::rtl::StrToDateTime("15/04/2024 10:00:00");
    host::rtl::SetClock([now] { return now; });
  }
  ~CompactRecord() override { host::rtl::SetClock({}); }

  // One run recorded twice: in memory with the full state, and as the compact JSON the runner writes.
  std::pair<Json, Json> Record(const std::string& deliverable,
                               std::vector<std::pair<std::string, std::string>> parameters) {
    host::RunRequest request;
    request.deliverable = deliverable;
    request.definition = host::ReportDefinition::ForDeliverable(deliverable);
    request.parameters = std::move(parameters);
    request.commitAtEnd = false;
    const host::Plugin plugin(host::Plugin::Resolve(deliverable));
    host::MemorySink memory;
    std::ostringstream out;
    auto compact = host::MakeJsonStreamSink(out);
    auto tee = host::MakeTeeSink({&memory, compact.get()});
    const auto outcome = host::RunReport(plugin, request, *tee);
    EXPECT_FALSE(outcome.raised) << outcome.exceptionMessage;
    return {memory.Record(), Json::parse(out.str())};
  }
};

TEST_F(CompactRecord, ReplayedItGivesTheFullStateOfEverySection) {
  const struct {
    const char* deliverable;
    std::vector<std::pair<std::string, std::string>> parameters;
  } runs[] = {
      {"NationalTaxVoucher",
       {{"pDataInicial", "01/01/2024"},
        {"pDataFinal", "31/03/2024"},
        {"pCodigoEmpresa", "1-2"},
        {"pImposto", "1.01;1.02"},
        {"pSituacao", "1;2"},
        {"pCalculaMultaJuros", "1"},
        {"pDataBase", "15/04/2024"}}},
      {"OpenLeviesList",
       {{"pDataInicial", "01/01/2024"},
        {"pDataFinal", "31/03/2024"},
        {"pCalcularJurosMulta", "1"},
        {"pDataBase", "30/06/2024"}}},
      {"DuesLedgerList", {{"pDataInicial", "01/01/2023"}, {"pDataFinal", "31/12/2024"}}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.deliverable);
    const auto [full, compact] = Record(run.deliverable, run.parameters);
    EXPECT_EQ(compact.value(fields::kFormat, 0), 2);
    EXPECT_FALSE(full.contains(fields::kFormat));
    const Json replayed = host::ReplayRecord(compact);

    // Every event but the label changes, which the compact form leaves to the next section.
    std::vector<Json> expected;
    for (const auto& e : full[fields::kEvents]) {
      if (e[fields::kType] != events::kLabel) expected.push_back(e);
    }
    const auto& got = replayed[fields::kEvents];
    ASSERT_EQ(got.size(), expected.size());
    std::size_t printed = 0;  // sections, or the vouchers' layouts
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(Unordered(got[i]), Unordered(expected[i])) << "event " << i;
      printed += expected[i][fields::kType] == events::kSection || expected[i][fields::kType] == events::kLayout;
    }
    EXPECT_GT(printed, 0u);
    for (const char* key : {fields::kDeliverable, fields::kVersion, fields::kParameters, fields::kValues,
                            fields::kMessages, fields::kLeaks, fields::kPages, fields::kException}) {
      EXPECT_EQ(replayed[key], full[key]) << key;
    }
    // Said once: a list's compact record is at most a tenth of the full one.
    if (run.deliverable != std::string("NationalTaxVoucher")) {
      EXPECT_LT(compact.dump().size() * 10, full.dump().size());
    }
  }
}

// The text form keeps where the engine's live state holds a variable's text and a label, and reads them there from
// section to section; it must print what it prints from the same run's full record read back, where every section
// states its variables and labels anew.
TEST_F(CompactRecord, TheTextFormPrintsTheLiveStateAsTheRecordStatesIt) {
  const struct {
    const char* deliverable;
    std::vector<std::pair<std::string, std::string>> parameters;
  } runs[] = {
      {"DuesLedgerList", {{"pDataInicial", "01/01/2023"}, {"pDataFinal", "31/12/2024"}}},
      {"OpenLeviesList",
       {{"pDataInicial", "01/01/2024"},
        {"pDataFinal", "31/03/2024"},
        {"pCalcularJurosMulta", "1"},
        {"pDataBase", "30/06/2024"}}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.deliverable);
    host::RunRequest request;
    request.deliverable = run.deliverable;
    request.definition = host::ReportDefinition::ForDeliverable(run.deliverable);
    request.parameters = run.parameters;
    request.commitAtEnd = false;
    const host::Plugin plugin(host::Plugin::Resolve(run.deliverable));
    host::MemorySink memory;
    std::ostringstream live;
    auto text = host::MakeTextSink(live, request.definition);
    auto tee = host::MakeTeeSink({&memory, text.get()});
    const auto outcome = host::RunReport(plugin, request, *tee);
    ASSERT_FALSE(outcome.raised) << outcome.exceptionMessage;

    Json record = memory.Record();
    const Json events = std::move(record[fields::kEvents]);
    record.erase(fields::kEvents);
    std::ostringstream readBack;
    auto again = host::MakeTextSink(readBack, request.definition);
    again->Begin(record);
    for (const auto& e : events) again->Event(e);
    again->End(record);
    const std::string printed = live.str();
    EXPECT_GT(std::count(printed.begin(), printed.end(), '\n'), 20);
    EXPECT_EQ(printed, readBack.str());
  }
}

// A section as a run hands it over: its variables and touched labels with their flags.
class ScriptedSection final : public host::SectionRecord {
public:
  struct Written {
    std::string name;
    std::string value;
    bool changed = true;
    bool fresh = true;
  };
  struct Touched {
    std::string name;
    host::LabelState state;
    bool fresh = true;
  };
  std::vector<Written> vars;
  std::vector<Touched> labels;

  const std::string* Var(std::string_view name) const override {
    for (const auto& v : vars) {
      if (v.name == name) return &v.value;
    }
    return nullptr;
  }
  const host::LabelState* Label(std::string_view name) const override {
    for (const auto& l : labels) {
      if (l.name == name) return &l.state;
    }
    return nullptr;
  }
  void Vars(host::FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const override {
    for (const auto& v : vars) visit(v.name, v.value, v.changed, v.fresh);
  }
  void Labels(host::FunctionRef<void(std::string_view, const host::LabelState&, bool)> visit) const override {
    for (const auto& l : labels) visit(l.name, l.state, l.fresh);
  }
  void Captions(host::FunctionRef<void(std::string_view, std::string_view, bool)>) const override {}
};

// A scripted run recorded twice: in memory in the full form, and as the compact JSON the runner writes.
class BothForms {
public:
  BothForms() { tee_->Begin({{"deliverable", "Demo"}}); }
  host::RunContext& Context() { return context_; }
  std::string Text() const { return out_.str(); }
  // Ends the run; the compact record as written.
  Json End() {
    tee_->End(Json::object());
    return Json::parse(out_.str());
  }
  // The compact record replays to the full form event by event, but for the label events it leaves out.
  void ExpectReplayedAsFull(const Json& record) const {
    const Json replayed = host::ReplayRecord(record);
    std::vector<Json> expected;
    for (const auto& e : memory_.Record()[fields::kEvents]) {
      if (e[fields::kType] != events::kLabel) expected.push_back(e);
    }
    const auto& got = replayed[fields::kEvents];
    ASSERT_EQ(got.size(), expected.size()) << Text();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(Unordered(got[i]), Unordered(expected[i])) << "event " << i << "\n" << Text();
    }
  }

private:
  host::MemorySink memory_;
  std::ostringstream out_;
  std::unique_ptr<host::RunSink> compact_ = host::MakeJsonStreamSink(out_);
  std::unique_ptr<host::RunSink> tee_ = host::MakeTeeSink({&memory_, compact_.get()});
  host::RunContext context_{*tee_};
};

// A field views what the caller holds: a temporary that holds its own text, JSON or values is refused at compile
// time, while a view, a number or a value the caller keeps is taken.
template <class T>
constexpr bool kAddable = requires(host::RecordEvent& e, T&& v) {
  e.Add(fields::kValue, std::forward<T>(v));
};
static_assert(!kAddable<std::string> && !kAddable<Json> && !kAddable<std::vector<host::rtl::Variant>>);
static_assert(kAddable<std::string&> && kAddable<const std::string&> && kAddable<const Json&> &&
              kAddable<std::vector<host::rtl::Variant>&>);
static_assert(kAddable<std::string_view> && kAddable<const char*> && kAddable<int> && kAddable<double> &&
              kAddable<bool> && kAddable<std::nullptr_t> && kAddable<host::RecordEvent::Literal> &&
              kAddable<std::span<const host::rtl::Variant>>);

// The compact form's arrays (a known shape, values repeated or numbered, seq and line that follow) and the objects
// it falls back to (a new shape, a seq after a left-out label event, a null where the previous value was not, a
// section whose changed names are not the ones it states) replay to the full form event by event.
TEST(CompactRecordForms, ArraysAndObjectsReplayToTheFullForm) {
  BothForms run;
  host::RunContext& context = run.Context();
  auto call = [&](const char* op, auto value) {
    host::RecordEvent e(events::kCalculator);
    context.Emit(e.Add(fields::kOp, op).Add(fields::kValue, value));
  };
  const std::vector<host::rtl::Variant> bound{host::rtl::Variant(1), host::rtl::Variant("Água"),
                                              host::rtl::Variant(host::rtl::StrToDate("31/03/2024"))};
  auto statement = [&] {
    host::RecordEvent e(events::kStatement);
    context.Emit(
        e.Add(fields::kKind, "lookup").Add(fields::kSql, "select 1").Add(fields::kValues, bound).Add(fields::kRows, 1));
  };
  auto section = [&](int number, std::vector<ScriptedSection::Written> vars,
                     std::vector<ScriptedSection::Touched> labels, int line) {
    ScriptedSection s;
    s.section = number;
    s.line = line;
    s.vars = std::move(vars);
    s.labels = std::move(labels);
    context.Emit(s);
  };
  const host::LabelState left{true, 0, 10, 0};
  const host::LabelState right{true, 0, 10, 1};

  call("SetA", 1);
  call("SetA", 1);
  call("SetA", 2);
  call("SetB", 3.5);
  call("SetB", nullptr);
  statement();
  statement();
  statement();
  context.Emit(Json{{fields::kType, events::kMessage}, {fields::kKind, 0}, {fields::kText, "aviso"}});
  context.Emit(Json{{fields::kType, events::kMessage}, {fields::kKind, 0}, {fields::kText, "aviso"}});
  section(10, {{"RTitulo", "Valor:"}, {"RValor", "1,00"}}, {{"etiValor", left}}, 3);
  section(10, {{"RTitulo", "Valor:"}, {"RValor", "2,00"}}, {{"etiValor", left, false}}, 4);
  section(10, {{"RTitulo", "Total:"}, {"RValor", "1,00"}}, {{"etiValor", right}}, 5);
  {
    host::RecordEvent label(events::kLabel);
    context.Emit(
        label.Add(fields::kName, "etiValor").Add(fields::kProperty, fields::kAlignment).Add(fields::kValue, 0));
  }
  section(10, {{"RTitulo", "Valor:"}, {"RValor", "2,00"}}, {{"etiValor", left}}, 9);
  section(10, {{"RTitulo", "Valor:", false, true}, {"RValor", "3,00"}}, {{"etiValor", left, false}}, 10);
  section(11, {{"RTitulo", "Valor:", false, false}, {"RValor", "3,00", false, false}}, {{"etiValor", left, false}}, 11);
  call("SetA", 2);
  const Json record = run.End();
  std::size_t arrays = 0;
  for (const auto& e : record[fields::kEvents]) arrays += e.is_array();
  EXPECT_EQ(arrays, 8u) << run.Text();
  run.ExpectReplayedAsFull(record);
}

// A section's names are told by what they read, wherever the record holds them: a name at the place where another
// one was, or the same names from other places, and a section number that states other names, then the first ones
// again, each take the shape of the names they state.
TEST(CompactRecordForms, SectionsAreShapedByTheNamesTheyState) {
  BothForms run;
  host::RunContext& context = run.Context();
  ScriptedSection s;
  s.lasting = true;
  s.section = 10;
  s.vars.reserve(3);
  s.vars.push_back({"RValor", "1,00"});
  s.vars.push_back({"RTexto", "a"});
  context.Emit(s);
  const char* const place = s.vars[1].name.data();
  s.vars.push_back({"RTexto", "a", false, false});
  s.vars[0].value = "2,00";
  s.vars[1] = {"RTotal", "b"};  // a name of the same size, written where the one before it was
  ASSERT_EQ(s.vars[1].name.data(), place);
  context.Emit(s);
  s.vars = std::vector<ScriptedSection::Written>(s.vars);  // the same names elsewhere
  s.vars[0].value = "3,00";
  s.vars[1].value = "c";
  context.Emit(s);
  s.vars[1].fresh = s.vars[1].changed = false;
  s.vars[0].value = "4,00";
  context.Emit(s);
  s.vars[1] = {"RTotal", "d"};
  context.Emit(s);
  run.ExpectReplayedAsFull(run.End());
}

// A variable numbers a limited count of texts: one whose texts keep being new (amounts) past that count, then
// repeat the first ones, the latest ones and the ones in between, replays as it printed, beside a variable whose
// few texts take turns.
TEST(CompactRecordForms, AVariablePastTheTextsItNumbersReplaysAsItPrinted) {
  BothForms run;
  host::RunContext& context = run.Context();
  ScriptedSection s;
  s.section = 20;
  std::vector<int> amounts;
  for (int i = 0; i < 600; ++i) amounts.push_back(i);
  for (int i = 0; i < 40; ++i) amounts.push_back(599 - i % 10);
  for (int i = 0; i < 300; ++i) amounts.push_back(i * 7 % 280);
  for (const int amount : amounts) {
    s.vars = {{"RValor", std::to_string(amount) + ",00"}, {"RTipo", amount % 3 == 0 ? "INSS" : "FGTS"}};
    context.Emit(s);
  }
  run.ExpectReplayedAsFull(run.End());
}

// Texts that need escaping, that are not UTF-8 (written with U+FFFD) or that outgrow the writer's buffer read back
// from either form as the JSON library writes them, in a section and in another event.
TEST(CompactRecordForms, TextsReadBackAsTheJsonLibraryWritesThem) {
  const std::string texts[] = {"Água",
                               "aspas \" e \\ barra",
                               "linha\nnova\t",
                               "caf\xE9",
                               std::string(300, 'y'),
                               std::string(100000, 'x'),
                               std::string(1000, 'z') + "\"",
                               ""};
  for (const auto form : {host::JsonForm::Compact, host::JsonForm::Full}) {
    std::ostringstream out;
    auto sink = host::MakeJsonStreamSink(out, form);
    sink->Begin({{"deliverable", "Demo"}});
    host::RunContext context(*sink);
    for (const auto& text : texts) {
      ScriptedSection section;
      section.section = 10;
      section.vars = {{"RTexto", text}};
      context.Emit(section);
      host::RecordEvent message(events::kMessage);
      context.Emit(message.Add(fields::kText, text));
    }
    sink->End(Json::object());
    const Json events = host::ReplayRecord(Json::parse(out.str()))[fields::kEvents];
    ASSERT_EQ(events.size(), 2 * std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      const Json expected = Json::parse(Json(texts[i]).dump(-1, ' ', false, Json::error_handler_t::replace));
      EXPECT_EQ(events[2 * i][fields::kVars]["RTexto"], expected) << i;
      EXPECT_EQ(events[2 * i + 1][fields::kText], expected) << i;
    }
  }
}

// A layout's vouchers that make a table (texts under the same names) are stated as one, a value repeated from the
// voucher above left out; any other list as it is. Both replay to the full form.
TEST(CompactRecordForms, VoucherTablesReplayToTheFullForm) {
  BothForms run;
  host::RunContext& context = run.Context();
  auto layout = [&](Json vouchers) {
    context.Emit(Json{{fields::kType, events::kLayout},
                      {fields::kName, "Guia"},
                      {fields::kParams, {{"pModelo", "1"}}},
                      {fields::kCaptions, Json::object()},
                      {fields::kVouchers, std::move(vouchers)}});
  };
  const Json table = Json::array({
      {{"NOME", "Ana"}, {"VENC", "20/02/2024"}, {"VALOR", "1,00"}, {"OBS", "Pagar no banco"}},
      {{"NOME", "Ana"}, {"VENC", "20/03/2024"}, {"VALOR", "1,00"}, {"OBS", "Pagar no banco"}},
      {{"NOME", "Bia"}, {"VENC", "20/03/2024"}, {"VALOR", "2,00"}, {"OBS", ""}},
      {{"NOME", "Bia"}, {"VENC", "20/03/2024"}, {"VALOR", "2,00"}, {"OBS", ""}},
  });
  layout(table);
  layout(Json::array({{{"NOME", "Ana"}, {"VALOR", "1,00"}}, {{"VALOR", "1,00"}, {"NOME", "Ana"}}}));
  layout(Json::array({{{"NOME", "Ana"}, {"VALOR", 1}}, {{"NOME", "Ana"}, {"VALOR", 1}}}));
  layout(Json::array({{{"NOME", "Ana"}}, {{"NOME", "Ana"}, {"VALOR", "1,00"}}}));
  layout(Json::array());
  layout(table);
  const Json record = run.End();
  const auto& first = record[fields::kEvents].at(0);
  ASSERT_TRUE(first.is_object()) << run.Text();
  EXPECT_EQ(
      first[fields::kVouchers],
      Json::parse(R"({"fields":["NOME","VENC","VALOR","OBS"],"rows":[["Ana","20/02/2024","1,00","Pagar no banco"],)"
                  R"([null,"20/03/2024"],["Bia",null,"2,00",""],[]]})"));
  run.ExpectReplayedAsFull(record);
}

// The header says which form the record is in; a record without it is the full form already.
TEST(CompactRecordHeader, SaysItsFormatAndAFullRecordReplaysAsItIs) {
  for (const auto form : {host::JsonForm::Compact, host::JsonForm::Full}) {
    std::ostringstream out;
    auto sink = host::MakeJsonStreamSink(out, form);
    sink->Begin({{"deliverable", "Demo"}});
    sink->End(Json::object());
    const Json record = Json::parse(out.str());
    EXPECT_EQ(record.contains(fields::kFormat), form == host::JsonForm::Compact);
    if (form == host::JsonForm::Compact) {
      EXPECT_EQ(record[fields::kFormat], 2);
    }
  }
  const Json old = {{"deliverable", "Demo"}, {"events", {{{"type", "section"}, {"section", 10}}}}};
  EXPECT_EQ(host::ReplayRecord(old), old);
}

}  // namespace

// The compact JSON record says each thing once; replayed, it gives back the state every section printed with.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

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
    // Said once: a list's compact record is much the smaller.
    if (run.deliverable != std::string("NationalTaxVoucher")) {
      EXPECT_LT(compact.dump().size() * 2, full.dump().size());
    }
  }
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

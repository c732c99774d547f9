/*
 * Runs built plug-ins for tests and reads back what they recorded. HostTest sets up an in-memory
 * database with the schema, made current for the test's lifetime. Run resolves the plug-in, builds
 * the request, collects the run into a MemorySink and returns its record with the outcome. The
 * ReportRun readers then filter that record: Sections narrows Events by section number, and Var
 * looks a variable up in a section snapshot. TextForm instead prints a run into a string.
 */
#include <filesystem>
#include <sstream>

#include "host/Events.h"
#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace host::testing {

std::vector<Json> ReportRun::Events(std::string_view type) const {
  std::vector<Json> out;
  for (const auto& e : record.at(fields::kEvents)) {
    if (e.value(fields::kType, "") == type) out.push_back(e);
  }
  return out;
}

std::vector<Json> ReportRun::Sections(int section) const {
  std::vector<Json> out;
  for (const auto& e : Events(events::kSection)) {
    if (e.value(fields::kSection, 0) == section) out.push_back(e);
  }
  return out;
}

std::vector<std::string> ReportRun::Messages() const {
  std::vector<std::string> out;
  for (const auto& entry : record.at(fields::kMessages).at(fields::kEntries))
    out.push_back(entry.value(fields::kText, ""));
  return out;
}

std::string ReportRun::Var(const Json& section, std::string_view name) const {
  const Json vars = section.value(fields::kVars, Json::object());
  for (const auto& [key, value] : vars.items()) {
    // Names match case-insensitively and the first match wins; a missing variable returns an empty
    // string, the same as an empty value.
    if (rtl::SameText(key, name)) return value.get<std::string>();
  }
  return {};
}

std::string TextForm(const std::string& deliverable, std::vector<std::pair<std::string, std::string>> parameters) {
  RunRequest request;
  request.deliverable = deliverable;
  request.definition = ReportDefinition::ForDeliverable(deliverable);
  request.parameters = std::move(parameters);
  std::ostringstream text;
  const auto sink = MakeTextSink(text, request.definition);
  const Plugin plugin(Plugin::Resolve(deliverable));
  const RunOutcome outcome = RunReport(plugin, request, *sink);
  // A non-fatal expectation: the printed text is still returned after a raised run.
  EXPECT_FALSE(outcome.raised) << deliverable << ": " << outcome.exceptionMessage;
  return text.str();
}

// db is declared before current_, so it exists before being made current and is released from
// current before it is destroyed.
HostTest::HostTest() : db(":memory:"), current_(db) {
  db.LoadSchema();
  printframe::RegisterStandardModules();
}

HostTest::~HostTest() = default;

void HostTest::Exec(std::string_view sql) { db.Exec(sql); }

ReportRun HostTest::Run(std::string_view plugin, std::vector<std::pair<std::string, std::string>> params,
                        const std::function<void(RunRequest&)>& adjust) {
  const std::string path = Plugin::Resolve(plugin);
  // The deliverable is the file stem minus its first three characters, so ".../abcVendas.so" gives
  // "Vendas"; a stem shorter than three characters makes substr throw std::out_of_range.
  const std::string deliverable = std::filesystem::path(path).stem().string().substr(3);
  RunRequest request;
  request.deliverable = deliverable;
  request.definition = ReportDefinition::ForDeliverable(deliverable);
  request.parameters = std::move(params);
  // The request is adjusted after the definition and parameters are set, so the callback can
  // override either.
  if (adjust) adjust(request);
  const Plugin loaded(path);
  MemorySink sink;
  ReportRun run;
  run.outcome = RunReport(loaded, request, sink);
  run.record = std::move(sink.Record());
  return run;
}

}  // namespace host::testing

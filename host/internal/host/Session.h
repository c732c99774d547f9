// The host side that plug-ins never see: report definitions, the record of a run and where it goes, plug-in
// loading and the run of one report from start to end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "host/PrintFrameLib.h"

namespace host {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------------------------
// Report definition: host asset, one per deliverable (host/reports/<Deliverable>.json).
struct SectionDef {
  int height = 1;
  std::string text;  // template: "{RTexto}  {RValor}" takes report variables by name
};

struct LabelDef {
  bool visible = true;
  int left = 0;
  int width = 0;
  std::uint8_t alignment = 0;
};

struct HOST_API ReportDefinition {
  std::string deliverable;
  std::string action;                                           // the host run's action name
  std::vector<std::pair<std::string, std::string>> parameters;  // defaults, in screen order
  std::string mainSql;    // the main dataset; markers bound from parameters, {filter:pName:COLUMN} expanded
  std::string mainIndex;  // index field names of the main dataset
  int lines = 60;         // page length in lines
  bool header = true;     // band 1 printed at the top of each page
  std::map<int, SectionDef> sections;
  std::map<std::string, LabelDef, rtl::CaseInsensitiveLess> labels;
  Json settings = Json::object();  // further host settings of the report

  int HeightOf(int section) const;
  std::string Setting(std::string_view name, std::string_view fallback) const;

  static ReportDefinition FromJson(const Json& json);
  // host/reports/<deliverable>.json, or an empty definition when there is none.
  static ReportDefinition ForDeliverable(std::string_view deliverable);
};

HOST_API std::string SourceDir();  // the project's folder (schema, reports)

// ---------------------------------------------------------------------------------------------------------------
// The record of a run goes to a sink as it happens: a header, one object per event, a trailer.
class HOST_API RunSink {
public:
  virtual ~RunSink();
  virtual void Begin(const Json& header) = 0;
  virtual void Event(const Json& event) = 0;
  virtual void End(const Json& trailer) = 0;
  // False when only the outcome matters (benchmarks): the engine then skips building event details.
  virtual bool Detailed() const { return true; }
};

// Keeps the whole record in memory: {header..., "events": [...], trailer...}.
class HOST_API MemorySink final : public RunSink {
public:
  void Begin(const Json& header) override;
  void Event(const Json& event) override;
  void End(const Json& trailer) override;
  const Json& Record() const noexcept { return record_; }
  Json& Record() noexcept { return record_; }

private:
  Json record_ = Json::object();
};

// Counts events only.
class HOST_API NullSink final : public RunSink {
public:
  void Begin(const Json&) override {}
  void Event(const Json&) override { ++events; }
  void End(const Json&) override {}
  bool Detailed() const override { return false; }
  std::uint64_t events = 0;
};

// Writes the JSON form as the run goes (memory does not grow with the report).
HOST_API std::unique_ptr<RunSink> MakeJsonStreamSink(std::ostream& out);
// Voucher forms: how the text form prints the vouchers of each registered layout, one definition per layout
// (host/reports/layouts/<Layout>.json, format in host/README.md). A layout without a form lists its captions and
// fields by name.
class HOST_API FormCatalog {
public:
  FormCatalog();
  FormCatalog(FormCatalog&&) noexcept;
  FormCatalog& operator=(FormCatalog&&) noexcept;
  ~FormCatalog();
  // Every <Layout>.json of the folder (none when there is no folder). A malformed form raises, naming its file.
  static FormCatalog FromFolder(const std::string& folder);
  static FormCatalog Standard();  // host/reports/layouts of the project's folder
  // Adds or replaces one layout's form; a form "basedOn" another takes that one from this catalog. Malformed: raises.
  void Add(const std::string& layout, const Json& form);
  bool Has(std::string_view layout) const;
  // The vouchers of one "layout" event, each as a block.
  void Print(std::ostream& out, const Json& layoutEvent) const;

private:
  struct Forms;
  std::unique_ptr<Forms> forms_;
};

// Writes the readable paged text form as the run goes; vouchers through the standard forms, or through `forms`.
HOST_API std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition);
HOST_API std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition,
                                               FormCatalog forms);
// Sends every call to each of the sinks.
HOST_API std::unique_ptr<RunSink> MakeTeeSink(std::vector<RunSink*> sinks);

// The host's state for one run: where events go and the settings of the run.
class HOST_API RunContext {
public:
  explicit RunContext(RunSink& sink);
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;
  ~RunContext();
  void Emit(Json event);  // adds the sequence number
  bool Detailed() const noexcept { return sink_.Detailed(); }
  int stopAtProgress = 0;  // ShowProgress answers "stop" once i reaches it (0: never)

private:
  RunSink& sink_;
  std::uint64_t seq_ = 0;
};

// The host's web mode, which EhWeb answers (off by default).
namespace uicore {
HOST_API void SetModoWeb(bool on);
}

// Objects the host keeps across runs (the shared calculator, say) are not leaks of the run that created them.
HOST_API void MarkHostOwned(const rtl::TObject& object);
HOST_API bool IsHostOwned(const rtl::TObject& object);

// ---------------------------------------------------------------------------------------------------------------
// A plug-in library loaded for the life of the object. Only its two exports are bound.
class HOST_API Plugin {
public:
  explicit Plugin(const std::string& path);
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  ~Plugin();
  void Imprimir(std::int32_t report) const { imprimir_(report); }
  const printframe::TnrwBaseDllClass* ClassDll() const { return classDll_(); }
  const std::string& Path() const noexcept { return path_; }
  // A deliverable name resolves to <build>/plugins/lib<Name>.so; a path stays as it is (a bare file name, in the
  // current folder).
  static std::string Resolve(std::string_view nameOrPath);

private:
  std::string path_;
  void* handle_ = nullptr;
  void (*imprimir_)(std::int32_t) = nullptr;
  const printframe::TnrwBaseDllClass* (*classDll_)() noexcept = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// One report run from end to end, as the host does it.
struct RunRequest {
  std::string deliverable;
  ReportDefinition definition;
  std::vector<std::pair<std::string, std::string>> parameters;  // over the definition's defaults
  int stopAtProgress = 0;
  bool commitAtEnd = true;  // false: roll back what is open when the run ends
};

struct RunOutcome {
  bool raised = false;
  std::string exceptionClass;
  std::string exceptionMessage;
  int leakedObjects = 0;
};

// Starts the read-only transaction, opens the main dataset, calls Imprimir with the report's handle, commits (or
// rolls back after an exception), reports what the run left alive, and writes the record to the sink.
HOST_API RunOutcome RunReport(const Plugin& plugin, const RunRequest& request, RunSink& sink);

}  // namespace host

// The host side that plug-ins never see: report definitions, the record of a run and where it goes, plug-in
// loading and the run of one report from start to end.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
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
  // When set, the main dataset is read one page at a time, a page being the rows of one value of this column (the
  // statement orders by it first), and `mainCountSql` counts its rows beforehand, with the same markers and filters.
  std::string mainPageBy;
  std::string mainCountSql;
  // The report walks every query it opens forward only: it never searches one, orders it or goes back over rows
  // it has moved past. The host then reads each of them in packets, whatever packet size the plug-in asks for (and
  // records); a RecordCount asked for is counted by a statement of its own.
  bool queriesReadForward = false;
  int lines = 60;      // page length in lines
  bool header = true;  // band 1 printed at the top of each page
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
// The record of a run goes to a sink as it happens: a header, one event after another, a trailer. The engine hands
// events over as light records that view what it holds for the length of the call; a sink writes what it needs of
// them and keeps nothing of the views.

// A callable seen for the length of one call, without owning or allocating.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>) FunctionRef(F&& f)
  noexcept  // NOLINT(google-explicit-constructor)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* o, Args... args) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(args...); }) {}
  R operator()(Args... args) const { return call_(object_, args...); }

private:
  void* object_;
  R (*call_)(void*, Args...);
};

// An event other than a section: its type and its fields in order, each a view of a value held by the caller
// ("seq" is added when it is recorded). A record may also carry a whole JSON event built elsewhere.
class HOST_API RecordEvent {
public:
  // A value held as its JSON text (compact, as the record writes it), written as it stands.
  struct Literal {
    std::string_view json;
  };
  // A list of bound values (a statement's) is written as the JSON array of its values, dates as ISO texts.
  using Value = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string_view, const Json*,
                             std::span<const rtl::Variant>, Literal>;
  struct Field {
    const char* name;
    Value value;
  };
  static constexpr std::size_t kCapacity = 16;
  // The values a field holds themselves (numbers, flags, null) or that are views already.
  template <class T>
  static constexpr bool HeldByValue =
      std::is_arithmetic_v<T> || std::is_null_pointer_v<T> || std::is_pointer_v<T> || std::is_same_v<T, Literal> ||
      std::is_same_v<T, std::string_view> || std::is_same_v<T, std::span<const rtl::Variant>> ||
      std::is_same_v<T, std::span<rtl::Variant>>;

  explicit RecordEvent(const char* type) noexcept : type_(type) {}
  explicit RecordEvent(const Json& whole);  // a complete event object (its "type" among its fields)

  // The value is viewed, not copied, when it is text, JSON or a list of values: it must outlive the record.
  template <class T>
  RecordEvent& Add(const char* name, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return Put(name, Value(value));
    } else if constexpr (std::is_integral_v<T>) {
      return Put(name, Value(static_cast<std::int64_t>(value)));
    } else if constexpr (std::is_floating_point_v<T>) {
      return Put(name, Value(static_cast<double>(value)));
    } else if constexpr (std::is_same_v<T, Json>) {
      return Put(name, Value(&value));
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return Put(name, Value(nullptr));
    } else if constexpr (std::is_same_v<T, Literal>) {
      return Put(name, Value(value));
    } else if constexpr (std::is_convertible_v<T, std::span<const rtl::Variant>>) {
      return Put(name, Value(std::span<const rtl::Variant>(value)));
    } else {
      return Put(name, Value(std::string_view(value)));
    }
  }
  // A temporary that holds its own text, JSON or values would be gone before the record is written.
  template <class T, std::enable_if_t<!std::is_lvalue_reference_v<T> && !HeldByValue<std::remove_cv_t<T>>, int> = 0>
  RecordEvent& Add(const char* name, T&& value) = delete;

  std::string_view Type() const noexcept { return type_; }
  const Json* Whole() const noexcept { return whole_; }  // the complete event, when it came as one
  std::span<const Field> Fields() const noexcept { return {fields_.data(), count_}; }
  std::uint64_t Seq() const noexcept { return seq_; }
  void SetSeq(std::uint64_t seq) noexcept { seq_ = seq; }
  // The event as one JSON object, "seq" last once it is numbered (as the record has always written it).
  Json ToJson() const;

private:
  RecordEvent& Put(const char* name, Value value);

  const char* type_ = "";
  const Json* whole_ = nullptr;
  std::string wholeType_;
  std::array<Field, kCapacity> fields_;  // the first count_ are set
  std::size_t count_ = 0;
  std::uint64_t seq_ = 0;
};

// A label's state as a section printed it.
struct LabelState {
  bool visible = true;
  int left = 0;
  int width = 0;
  std::uint8_t alignment = 0;
  bool operator==(const LabelState&) const = default;

  // The state a label holds now.
  static LabelState Of(const printframe::TnpqLabel& label) noexcept {
    return {label.GetVisible(), label.GetLeft(), label.GetWidth(), label.GetAlignment()};
  }
};

// A printed section: where it printed, and the engine's live state behind it (the report variables, the labels,
// the captions) as it stands while the section is recorded.
class HOST_API SectionRecord {
public:
  virtual ~SectionRecord();
  int section = 0;
  int page = 0;
  int pageNumber = 0;
  int line = 0;
  std::optional<int> mainRecNo;  // the main dataset's row, when it is open
  std::uint64_t seq = 0;
  // True when a variable's text, once Var finds it, stays at that address with its current value for the rest of
  // the run (the engine's store); a sink may then keep the address instead of looking the name up again.
  bool lasting = false;

  // A variable the run wrote, by name (without regard to case); null when it wrote none.
  virtual const std::string* Var(std::string_view name) const = 0;
  // A label the run touched, by name; null when it touched none.
  virtual const LabelState* Label(std::string_view name) const = 0;
  // A label of a lasting record by name, touched or not, as the object that holds its state for the rest of the
  // run; null when the run made no such label or the record is not lasting.
  virtual const printframe::TnpqLabel* LabelObject(std::string_view name) const;
  // Every written variable in the order the variables were made: `changed` when written since the previous
  // section the report printed (the page header band the engine prints consumes none), `fresh` when written since
  // the previous section recorded.
  virtual void Vars(
      FunctionRef<void(std::string_view name, std::string_view value, bool changed, bool fresh)> visit) const = 0;
  // Every touched label in name order; `fresh` when its state differs from the previous section recorded (always,
  // when no sink of the run reads what changed).
  virtual void Labels(FunctionRef<void(std::string_view name, const LabelState& state, bool fresh)> visit) const = 0;
  // What changed, as Vars and Labels state it, without a walk over the rest: the variables `changed` or `fresh`
  // in the order the variables were made, and the labels `fresh`, in name order. By default read from Vars and
  // Labels; the engine keeps them as they are written.
  virtual void ChangedVars(
      FunctionRef<void(std::string_view name, std::string_view value, bool changed, bool fresh)> visit) const;
  virtual void FreshLabels(FunctionRef<void(std::string_view name, const LabelState& state)> visit) const;
  // The object captions, resolved on the main dataset's row; `fresh` when the text differs from the previous one.
  virtual void Captions(FunctionRef<void(std::string_view object, std::string_view text, bool fresh)> visit) const = 0;
  // One object's caption, resolved on the main dataset's row; none when the run set no caption for it.
  virtual std::optional<std::string> Caption(std::string_view object) const;
  // A field of the main dataset's current row as the section printed (by name, without regard to case); null when
  // the dataset is closed or empty, or has no such field. The value is seen for the length of the call.
  virtual const rtl::Variant* MainField(std::string_view name) const;

  // The section event as one JSON object with its full state.
  Json ToJson() const;
};

// How the JSON form of a record states its events: each thing once, what changed since the previous event of its
// shape (format 2, the default; host/README.md), or every event whole and the full state at every section (the
// form before format 2, for tools that read it).
enum class JsonForm { Compact, Full };
inline constexpr int kRecordFormat = 2;

class HOST_API RunSink {
public:
  virtual ~RunSink();
  virtual void Begin(const Json& header) = 0;
  virtual void Event(const Json& event) = 0;  // an event as one JSON object
  virtual void End(const Json& trailer) = 0;
  // The engine's light records; by default they become JSON objects for Event (sections in their full form).
  virtual void Record(const RecordEvent& event);
  virtual void Section(const SectionRecord& section);
  // False when only the outcome matters (benchmarks): the engine then skips building event details.
  virtual bool Detailed() const { return true; }
  // True when the sink reads only what prints (pages, sections, headings, layouts): the engine and the data layer
  // then record nothing else.
  virtual bool PrintedOnly() const { return false; }
  // False when the sink never reads what changed since the previous section (the `fresh` flags of a section):
  // the engine then keeps no account of the labels and captions each section stated.
  virtual bool ReadsChanges() const { return true; }
  // False when the sink leaves `label` events out (the sections it writes state the labels): the engine then
  // numbers them without building them.
  virtual bool ReadsLabelEvents() const { return true; }
};

// Keeps the whole record in memory, sections with their full state: {header..., "events": [...], trailer...}.
class HOST_API MemorySink final : public RunSink {
public:
  void Begin(const Json& header) override;
  void Event(const Json& event) override;
  void End(const Json& trailer) override;
  bool ReadsChanges() const override { return false; }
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
  void Record(const RecordEvent&) override { ++events; }
  void Section(const SectionRecord&) override { ++events; }
  void End(const Json&) override {}
  bool Detailed() const override { return false; }
  std::uint64_t events = 0;
};

// A record of either form as the full form: every event as one object with its "type" and "seq", every section
// event with the state it printed with (its "vars", "changed", "labels", "captions", "page", "pageNumber" and
// "mainRecNo"), every statement with its text, the header without "format". The variables and labels of a replayed
// section hold the same names and values as the full form's; their keys follow the order in which the record first
// names them. The label events, which the compact form leaves to the sections, are not restored.
HOST_API Json ReplayRecord(const Json& record);

// Writes the JSON form as the run goes (memory does not grow with the report); the header states "format": 2 unless
// the form is the full one.
HOST_API std::unique_ptr<RunSink> MakeJsonStreamSink(std::ostream& out, JsonForm form = JsonForm::Compact);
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

// The line that stands for the output of a run that printed nothing and raised nothing.
inline constexpr std::string_view kNadaImpresso = "Nenhum registro encontrado para os parâmetros informados.";

// Writes the readable paged text form as the run goes; vouchers through the standard forms, or through `forms`; a
// run that prints nothing and raises nothing gets the line kNadaImpresso.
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
  void Emit(RecordEvent& event);
  void Emit(SectionRecord& section);
  bool Detailed() const noexcept { return detailed_; }
  // Whether events that do not print (statements, labels, progress...) are recorded at all.
  bool Recording() const noexcept { return recording_; }
  // Whether a sink reads what changed from one section to the next.
  bool TracksChanges() const noexcept { return tracksChanges_; }
  // Whether a sink reads `label` events; when none does, each takes its number by Skip all the same, so that the
  // events of every form of the record carry the same numbers.
  bool RecordsLabelEvents() const noexcept { return labelEvents_; }
  void Skip() noexcept { ++seq_; }
  int stopAtProgress = 0;  // ShowProgress answers "stop" once i reaches it (0: never)

private:
  RunSink& sink_;
  bool detailed_;
  bool recording_;
  bool tracksChanges_;
  bool labelEvents_;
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

// The sinks of a run's record that keep nothing of their own (in memory for the tests, sent to several sinks at
// once), and the run's context that numbers the events and hands them to its sink.
#include "session/Sinks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/Events.h"
#include "host/Session.h"

namespace host {

bool Prints(std::string_view type) noexcept {
  return type == events::kPage || type == events::kSection || type == events::kHeader || type == events::kLayout;
}

RunSink::~RunSink() = default;
// Records and sections become JSON and go through Event, so a sink that overrides only Event still
// gets every event.
void RunSink::Record(const RecordEvent& event) { Event(event.ToJson()); }
void RunSink::Section(const SectionRecord& section) { Event(section.ToJson()); }

void MemorySink::Begin(const Json& header) {
  record_ = header;
  record_[fields::kEvents] = Json::array();
}
void MemorySink::Event(const Json& event) { record_[fields::kEvents].push_back(event); }
// Trailer keys are merged into the record begun from the header, so a trailer key replaces a
// header key of the same name.
void MemorySink::End(const Json& trailer) {
  for (const auto& [key, value] : trailer.items()) record_[key] = value;
}

// The flags are read once from the sink. A detailed sink that is printed-only, such as the text
// form, gets no full recording, and label events need recording.
RunContext::RunContext(RunSink& sink)
    : sink_(sink),
      detailed_(sink.Detailed()),
      recording_(sink.Detailed() && !sink.PrintedOnly()),
      tracksChanges_(sink.Detailed() && sink.ReadsChanges()),
      labelEvents_(recording_ && sink.ReadsLabelEvents()) {}
RunContext::~RunContext() = default;

void RunContext::Emit(Json event) {
  // Without recording, only printing events pass. A dropped event takes no number, so the numbers
  // the sink sees stay consecutive.
  if (!recording_ && !Prints(event.value(fields::kType, ""))) return;
  event[fields::kSeq] = ++seq_;
  RecordEvent record(event);
  record.SetSeq(seq_);
  sink_.Record(record);
}

void RunContext::Emit(RecordEvent& event) {
  if (!recording_ && !Prints(event.Type())) return;
  // An event that carries its whole JSON is numbered by the JSON overload, so the counter moves
  // once.
  if (const Json* whole = event.Whole()) return Emit(Json(*whole));
  event.SetSeq(++seq_);
  sink_.Record(event);
}

// Sections skip the recording check because every section prints.
void RunContext::Emit(SectionRecord& section) {
  section.seq = ++seq_;
  sink_.Section(section);
}

namespace {

// Sends every call to each of its sinks.
class TeeSink final : public RunSink {
public:
  explicit TeeSink(std::vector<RunSink*> sinks) : sinks_(std::move(sinks)) {}
  void Begin(const Json& h) override {
    for (auto* s : sinks_) s->Begin(h);
  }
  void Event(const Json& e) override {
    for (auto* s : sinks_) s->Event(e);
  }
  // A sink that reads only what prints is not handed the rest.
  void Record(const RecordEvent& e) override {
    const bool printed = Prints(e.Type());
    for (auto* s : sinks_) {
      // For example, with a detailed memory sink and a printed-only text sink, a transaction event
      // reaches only the memory sink.
      if (s->Detailed() && (printed || !s->PrintedOnly())) s->Record(e);
    }
  }
  void Section(const SectionRecord& section) override {
    for (auto* s : sinks_) s->Section(section);
  }
  void End(const Json& t) override {
    for (auto* s : sinks_) s->End(t);
  }
  // The combined flags let the context record whenever any detailed sink wants more than what
  // prints; per-sink filtering in Record then narrows it.
  bool Detailed() const override {
    return std::any_of(sinks_.begin(), sinks_.end(), [](const RunSink* s) { return s->Detailed(); });
  }
  // This holds only when every detailed sink is printed-only; sinks that are not detailed do not
  // count.
  bool PrintedOnly() const override {
    return std::all_of(sinks_.begin(), sinks_.end(),
                       [](const RunSink* s) { return !s->Detailed() || s->PrintedOnly(); });
  }
  bool ReadsChanges() const override {
    return std::any_of(sinks_.begin(), sinks_.end(),
                       [](const RunSink* s) { return s->Detailed() && s->ReadsChanges(); });
  }
  bool ReadsLabelEvents() const override {
    return std::any_of(sinks_.begin(), sinks_.end(),
                       [](const RunSink* s) { return s->Detailed() && !s->PrintedOnly() && s->ReadsLabelEvents(); });
  }

private:
  std::vector<RunSink*> sinks_;
};

}  // namespace

std::unique_ptr<RunSink> MakeTeeSink(std::vector<RunSink*> sinks) {
  return std::make_unique<TeeSink>(std::move(sinks));
}

}  // namespace host

// The full form of the JSON record: every event as it happened, every section with the whole state it printed with
// (its variables and those changed, its labels, its captions, the main dataset's row), as tools that read the form
// before format 2 expect it.
#include <string_view>
#include <vector>

#include "host/Events.h"
#include "session/JsonRecord.h"

namespace host {

namespace {

class FullJsonSink final : public JsonStreamSink {
public:
  explicit FullJsonSink(std::ostream& out) : JsonStreamSink(out, 0, "    ") {}

  bool ReadsChanges() const override { return false; }

  void Event(const Json& event) override {
    Separate();
    json_.Raw(Dump(event));
    Written();
  }

  void Record(const RecordEvent& event) override {
    if (const Json* whole = event.Whole()) return Event(*whole);
    Separate();
    json_.Raw("{\"type\":");
    json_.String(event.Type());
    for (const auto& field : event.Fields()) {
      json_.Char(',');
      json_.Key(field.name);
      json_.Value(field.value);
    }
    json_.Member(",\"seq\":", static_cast<std::int64_t>(event.Seq()));
    json_.Char('}');
    Written();
  }

  void Section(const SectionRecord& s) override {
    Separate();
    json_.Member("{\"type\":\"section\",\"section\":", s.section);
    json_.Member(",\"page\":", s.page);
    json_.Member(",\"pageNumber\":", s.pageNumber);
    json_.Member(",\"line\":", s.line);
    // The variables; the changed names gathered on the way (they follow in the same order).
    changed_.clear();
    json_.Raw(",\"vars\":{");
    bool first = true;
    s.Vars([&](std::string_view name, std::string_view value, bool changed, bool) {
      if (changed) changed_.push_back(name);
      if (!first) json_.Char(',');
      first = false;
      json_.Key(name);
      json_.String(value);
    });
    json_.Raw("},\"changed\":");
    json_.Strings(changed_);
    first = true;
    s.Labels([&](std::string_view name, const LabelState& state, bool) {
      json_.Raw(first ? ",\"labels\":{" : ",");
      first = false;
      json_.Key(name);
      json_.Raw(state.visible ? "{\"visible\":true,\"left\":" : "{\"visible\":false,\"left\":");
      json_.Integer(state.left);
      json_.Member(",\"width\":", state.width);
      json_.Member(",\"alignment\":", state.alignment);
      json_.Char('}');
    });
    if (!first) json_.Char('}');
    first = true;
    s.Captions([&](std::string_view object, std::string_view text, bool) {
      json_.Raw(first ? ",\"captions\":{" : ",");
      first = false;
      json_.Key(object);
      json_.String(text);
    });
    if (!first) json_.Char('}');
    if (s.mainRecNo) {
      json_.Member(",\"mainRecNo\":", *s.mainRecNo);
    }
    json_.Member(",\"seq\":", static_cast<std::int64_t>(s.seq));
    json_.Char('}');
    Written();
  }

private:
  std::vector<std::string_view> changed_;  // reused from section to section
};

}  // namespace

std::unique_ptr<RunSink> MakeFullRecordSink(std::ostream& out) { return std::make_unique<FullJsonSink>(out); }

}  // namespace host

// The sinks of a run's record: in memory for the tests, the JSON form streamed as the run goes, the paged text form,
// and the engine's light records turned into JSON where a reader wants objects.
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <unordered_map>

#include "host/Events.h"
#include "host/Session.h"
#include "session/Columns.h"

namespace host {

// ---------------------------------------------------------------------------------------------------------------
// Records.

RecordEvent::RecordEvent(const Json& whole) : whole_(&whole) {
  if (const auto it = whole.find(fields::kType); it != whole.end() && it->is_string()) {
    wholeType_ = it->get<std::string>();
  }
  type_ = wholeType_.c_str();
}

RecordEvent& RecordEvent::Put(const char* name, Value value) {
  if (whole_ != nullptr) throw std::logic_error("a whole event takes no further fields");
  if (count_ == kCapacity) throw std::length_error(std::string("too many fields in a ") + type_ + " event");
  fields_[count_++] = {name, value};
  return *this;
}

namespace {

Json VariantToJson(const rtl::Variant& v) {
  switch (v.kind()) {
    case rtl::Variant::Kind::Null:
      return nullptr;
    case rtl::Variant::Kind::Integer:
      return std::get<std::int64_t>(v.raw());
    case rtl::Variant::Kind::Float:
      return std::get<double>(v.raw());
    case rtl::Variant::Kind::Text:
      return std::get<std::string>(v.raw());
    case rtl::Variant::Kind::Date:
      return rtl::DateToIso(std::get<rtl::TDateTime>(v.raw()));
    case rtl::Variant::Kind::Bool:
      return std::get<bool>(v.raw());
    case rtl::Variant::Kind::Array: {
      Json out = Json::array();
      for (const auto& item : v.AsArray()) out.push_back(VariantToJson(item));
      return out;
    }
  }
  return nullptr;
}

Json ValueToJson(const RecordEvent::Value& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, const Json*>) {
          return *v;
        } else if constexpr (std::is_same_v<T, std::string_view>) {
          return std::string(v);
        } else if constexpr (std::is_same_v<T, std::span<const rtl::Variant>>) {
          Json out = Json::array();
          for (const auto& item : v) out.push_back(VariantToJson(item));
          return out;
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

Json RecordEvent::ToJson() const {
  if (whole_ != nullptr) return *whole_;
  Json out = {{fields::kType, type_}};
  for (const auto& field : Fields()) out[field.name] = ValueToJson(field.value);
  if (seq_ != 0) out[fields::kSeq] = seq_;  // numbered once recorded
  return out;
}

SectionRecord::~SectionRecord() = default;

std::optional<std::string> SectionRecord::Caption(std::string_view object) const {
  std::optional<std::string> found;
  Captions([&](std::string_view name, std::string_view text, bool) {
    if (rtl::SameText(name, object)) found.emplace(text);
  });
  return found;
}

const rtl::Variant* SectionRecord::MainField(std::string_view) const { return nullptr; }
const printframe::TnpqLabel* SectionRecord::LabelObject(std::string_view) const { return nullptr; }

Json SectionRecord::ToJson() const {
  Json event = {{fields::kType, events::kSection},
                {fields::kSection, section},
                {fields::kPage, page},
                {fields::kPageNumber, pageNumber},
                {fields::kLine, line}};
  Json vars = Json::object();
  Json changed = Json::array();
  Vars([&](std::string_view name, std::string_view value, bool isChanged, bool) {
    vars[std::string(name)] = value;
    if (isChanged) changed.push_back(name);
  });
  event[fields::kVars] = std::move(vars);
  event[fields::kChanged] = std::move(changed);
  Json labels = Json::object();
  Labels([&](std::string_view name, const LabelState& state, bool) {
    labels[std::string(name)] = {{fields::kVisible, state.visible},
                                 {fields::kLeft, state.left},
                                 {fields::kWidth, state.width},
                                 {fields::kAlignment, state.alignment}};
  });
  if (!labels.empty()) event[fields::kLabels] = std::move(labels);
  Json captions = Json::object();
  Captions([&](std::string_view object, std::string_view text, bool) { captions[std::string(object)] = text; });
  if (!captions.empty()) event[fields::kCaptions] = std::move(captions);
  if (mainRecNo) event[fields::kMainRecNo] = *mainRecNo;
  event[fields::kSeq] = seq;
  return event;
}

// ---------------------------------------------------------------------------------------------------------------
// Sinks and the run's context.

RunSink::~RunSink() = default;
void RunSink::Record(const RecordEvent& event) { Event(event.ToJson()); }
void RunSink::Section(const SectionRecord& section) { Event(section.ToJson()); }

void MemorySink::Begin(const Json& header) {
  record_ = header;
  record_[fields::kEvents] = Json::array();
}
void MemorySink::Event(const Json& event) { record_[fields::kEvents].push_back(event); }
void MemorySink::End(const Json& trailer) {
  for (const auto& [key, value] : trailer.items()) record_[key] = value;
}

RunContext::RunContext(RunSink& sink)
    : sink_(sink),
      detailed_(sink.Detailed()),
      recording_(sink.Detailed() && !sink.PrintedOnly()),
      tracksChanges_(sink.Detailed() && sink.ReadsChanges()) {}
RunContext::~RunContext() = default;

namespace {

// What the text form prints: a sink that reads only these is handed nothing else.
bool Prints(std::string_view type) {
  return type == events::kPage || type == events::kSection || type == events::kHeader || type == events::kLayout;
}

}  // namespace

void RunContext::Emit(Json event) {
  if (!recording_ && !Prints(event.value(fields::kType, ""))) return;
  event[fields::kSeq] = ++seq_;
  RecordEvent record(event);
  record.SetSeq(seq_);
  sink_.Record(record);
}

void RunContext::Emit(RecordEvent& event) {
  if (!recording_ && !Prints(event.Type())) return;
  if (const Json* whole = event.Whole()) return Emit(Json(*whole));
  event.SetSeq(++seq_);
  sink_.Record(event);
}

void RunContext::Emit(SectionRecord& section) {
  section.seq = ++seq_;
  sink_.Section(section);
}

namespace {

// Text from the database need not be UTF-8: a byte that is not is written as U+FFFD, so the record stays JSON.
std::string Dump(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Whether a text is well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
bool WellFormedUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi) return false;
    for (std::size_t k = 2; k <= n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n + 1;
  }
  return true;
}

// A buffer that goes to the stream in large pieces: the sinks write many small pieces per event.
class OutBuffer {
public:
  explicit OutBuffer(std::ostream& out) : out_(out) { buffer_.reserve(kFlushAt + 4096); }
  ~OutBuffer() { Flush(); }
  OutBuffer(const OutBuffer&) = delete;
  OutBuffer& operator=(const OutBuffer&) = delete;

  // What is written goes here; Spill once a piece is complete.
  std::string& Text() noexcept { return buffer_; }
  void Raw(std::string_view text) {
    buffer_.append(text);
    Spill();
  }
  void Char(char c) { buffer_.push_back(c); }
  void Spill() {
    if (buffer_.size() >= kFlushAt) Flush();
  }
  void Flush() {
    if (buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::ostream& out_;
  std::string buffer_;
};

// Writes JSON as the serializer of the JSON library would write the same values (no blanks, texts unescaped but for
// quotes, backslashes and control characters).
class JsonWriter : public OutBuffer {
public:
  using OutBuffer::OutBuffer;

  void String(std::string_view s) {
    bool plain = true;
    bool ascii = true;
    for (const char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x20 || c == '"' || c == '\\') {
        plain = false;
        break;
      }
      ascii = ascii && c < 0x80;
    }
    if (plain && (ascii || WellFormedUtf8(s))) {
      Text().push_back('"');
      Text().append(s);
      Text().push_back('"');
    } else {
      Text().append(Dump(Json(std::string(s))));
    }
  }
  void Integer(std::int64_t n) {
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), n);
    Text().append(digits, end);
  }
  void Variant(const rtl::Variant& v) {
    switch (v.kind()) {
      case rtl::Variant::Kind::Null:
        Text().append("null");
        break;
      case rtl::Variant::Kind::Integer:
        Integer(std::get<std::int64_t>(v.raw()));
        break;
      case rtl::Variant::Kind::Float:
        Text().append(Dump(Json(std::get<double>(v.raw()))));
        break;
      case rtl::Variant::Kind::Text:
        String(std::get<std::string>(v.raw()));
        break;
      case rtl::Variant::Kind::Date:
        String(rtl::DateToIso(std::get<rtl::TDateTime>(v.raw())));
        break;
      case rtl::Variant::Kind::Bool:
        Text().append(std::get<bool>(v.raw()) ? "true" : "false");
        break;
      case rtl::Variant::Kind::Array:
        Variants(v.AsArray());
        break;
    }
  }
  void Variants(std::span<const rtl::Variant> values) {
    Char('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) Char(',');
      Variant(values[i]);
    }
    Char(']');
  }
  void Value(const RecordEvent::Value& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            Text().append("null");
          } else if constexpr (std::is_same_v<T, bool>) {
            Text().append(v ? "true" : "false");
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            Integer(v);
          } else if constexpr (std::is_same_v<T, double>) {
            Text().append(Dump(Json(v)));
          } else if constexpr (std::is_same_v<T, std::string_view>) {
            String(v);
          } else if constexpr (std::is_same_v<T, std::span<const rtl::Variant>>) {
            Variants(v);
          } else {
            Text().append(Dump(*v));
          }
        },
        value);
  }
  void Key(std::string_view name) {
    String(name);
    Char(':');
  }
};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// {"deliverable": ..., header fields, "events": [ ...streamed... ], trailer fields}
class JsonStreamSink final : public RunSink {
public:
  JsonStreamSink(std::ostream& out, JsonForm form) : out_(out), writer_(out), full_(form == JsonForm::Full) {}

  void Begin(const Json& header) override {
    writer_.Raw("{");
    bool first = true;
    auto field = [&](const std::string& key, const std::string& value) {
      writer_.Raw(first ? "\n  " : ",\n  ");
      writer_.Raw(key);
      writer_.Raw(": ");
      writer_.Raw(value);
      first = false;
    };
    for (const auto& [key, value] : header.items()) field(Dump(key), Dump(value));
    if (!full_) field(Dump(fields::kFormat), std::to_string(kRecordFormat));
    writer_.Raw(first ? "\n  " : ",\n  ");
    writer_.Raw(Dump(fields::kEvents));
    writer_.Raw(": [");
    firstEvent_ = true;
  }

  void Event(const Json& event) override {
    Separate();
    writer_.Raw(Dump(event));
  }

  void Record(const RecordEvent& event) override {
    if (const Json* whole = event.Whole()) return Event(*whole);
    // The compact form states a label's changes in the next section, and a statement's text once.
    if (!full_ && event.Type() == events::kLabel) return;
    Separate();
    writer_.Raw("{\"type\":");
    writer_.String(event.Type());
    for (const auto& field : event.Fields()) {
      writer_.Char(',');
      if (!full_ && std::string_view(field.name) == fields::kSql) {
        if (const auto* sql = std::get_if<std::string_view>(&field.value)) {
          if (const auto stated = statedSql_.find(*sql); stated != statedSql_.end()) {
            writer_.Key(fields::kSqlOf);
            writer_.Integer(static_cast<std::int64_t>(stated->second));
            continue;
          }
          if (statedSql_.size() < kStatedSqlLimit) statedSql_.emplace(std::string(*sql), event.Seq());
        }
      }
      writer_.Key(field.name);
      writer_.Value(field.value);
    }
    writer_.Raw(",\"seq\":");
    writer_.Integer(static_cast<std::int64_t>(event.Seq()));
    writer_.Char('}');
  }

  void Section(const SectionRecord& s) override {
    Separate();
    writer_.Raw("{\"type\":\"section\",\"section\":");
    writer_.Integer(s.section);
    if (full_) {
      writer_.Raw(",\"page\":");
      writer_.Integer(s.page);
      writer_.Raw(",\"pageNumber\":");
      writer_.Integer(s.pageNumber);
    }
    writer_.Raw(",\"line\":");
    writer_.Integer(s.line);
    // The variables; the changed names gathered on the way (they follow in the same order).
    changed_.clear();
    bool first = true;
    bool changedIsFresh = true;
    s.Vars([&](std::string_view name, std::string_view value, bool changed, bool fresh) {
      if (changed) changed_.push_back(name);
      changedIsFresh = changedIsFresh && changed == fresh;
      if (!full_ && !fresh) return;
      writer_.Raw(first ? ",\"vars\":{" : ",");
      first = false;
      writer_.Key(name);
      writer_.String(value);
    });
    if (!first) {
      writer_.Char('}');
    } else if (full_) {
      writer_.Raw(",\"vars\":{}");
    }
    if (full_ || !changedIsFresh) {
      writer_.Raw(",\"changed\":[");
      for (std::size_t i = 0; i < changed_.size(); ++i) {
        if (i > 0) writer_.Char(',');
        writer_.String(changed_[i]);
      }
      writer_.Char(']');
    }
    first = true;
    s.Labels([&](std::string_view name, const LabelState& state, bool fresh) {
      if (!full_ && !fresh) return;
      writer_.Raw(first ? ",\"labels\":{" : ",");
      first = false;
      writer_.Key(name);
      writer_.Raw(state.visible ? "{\"visible\":true,\"left\":" : "{\"visible\":false,\"left\":");
      writer_.Integer(state.left);
      writer_.Raw(",\"width\":");
      writer_.Integer(state.width);
      writer_.Raw(",\"alignment\":");
      writer_.Integer(state.alignment);
      writer_.Char('}');
    });
    if (!first) writer_.Char('}');
    first = true;
    s.Captions([&](std::string_view object, std::string_view text, bool fresh) {
      if (!full_ && !fresh) return;
      writer_.Raw(first ? ",\"captions\":{" : ",");
      first = false;
      writer_.Key(object);
      writer_.String(text);
    });
    if (!first) writer_.Char('}');
    if (full_ || s.mainRecNo != lastRecNo_) {
      if (s.mainRecNo) {
        writer_.Raw(",\"mainRecNo\":");
        writer_.Integer(*s.mainRecNo);
      } else if (!full_) {
        writer_.Raw(",\"mainRecNo\":null");
      }
      lastRecNo_ = s.mainRecNo;
    }
    writer_.Raw(",\"seq\":");
    writer_.Integer(static_cast<std::int64_t>(s.seq));
    writer_.Char('}');
  }

  void End(const Json& trailer) override {
    writer_.Raw("\n  ]");
    for (const auto& [key, value] : trailer.items()) {
      writer_.Raw(",\n  ");
      writer_.Raw(Dump(key));
      writer_.Raw(": ");
      writer_.Raw(Dump(value, 2));
    }
    writer_.Raw("\n}\n");
    writer_.Flush();
    out_.flush();
  }

private:
  void Separate() {
    writer_.Raw(firstEvent_ ? "\n    " : ",\n    ");
    firstEvent_ = false;
  }

  std::ostream& out_;
  JsonWriter writer_;
  const bool full_;
  bool firstEvent_ = true;
  std::vector<std::string_view> changed_;  // reused from section to section
  // The compact form: the statement texts stated so far (a run that builds texts without end stops adding them),
  // and the main dataset's row as the previous section stated it.
  static constexpr std::size_t kStatedSqlLimit = 4096;
  std::unordered_map<std::string, std::uint64_t, TextHash, std::equal_to<>> statedSql_;
  std::optional<int> lastRecNo_;
};

// ---------------------------------------------------------------------------------------------------------------
// The text form.

// A section event given as a JSON object (a record read back, or a test's), seen as the engine's records are.
class JsonSection final : public SectionRecord {
public:
  explicit JsonSection(const Json& e)
      : vars_(Member(e, fields::kVars)),
        labels_(Member(e, fields::kLabels)),
        changed_(Member(e, fields::kChanged)),
        captions_(Member(e, fields::kCaptions)) {
    section = e.value(fields::kSection, 0);
    for (const auto& [name, state] : labels_.items()) {
      states_.emplace_back(name, LabelState{state.value(fields::kVisible, true), state.value(fields::kLeft, 0),
                                            state.value(fields::kWidth, 0),
                                            static_cast<std::uint8_t>(state.value(fields::kAlignment, 0))});
    }
  }
  const std::string* Var(std::string_view name) const override {
    const std::string* found = nullptr;
    for (const auto& [key, value] : vars_.items()) {
      if (rtl::SameText(key, name) && value.is_string()) found = value.get_ptr<const std::string*>();
    }
    return found;
  }
  const LabelState* Label(std::string_view name) const override {
    const LabelState* found = nullptr;
    for (const auto& [key, state] : states_) {
      if (rtl::SameText(key, name)) found = &state;
    }
    return found;
  }
  void Vars(FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const override {
    for (const auto& [name, value] : vars_.items()) {
      const bool changed = std::find(changed_.begin(), changed_.end(), name) != changed_.end();
      visit(name, value.is_string() ? value.get<std::string_view>() : std::string_view(), changed, changed);
    }
  }
  void Labels(FunctionRef<void(std::string_view, const LabelState&, bool)> visit) const override {
    for (const auto& [name, state] : states_) visit(name, state, true);
  }
  void Captions(FunctionRef<void(std::string_view, std::string_view, bool)> visit) const override {
    for (const auto& [object, text] : captions_.items()) {
      visit(object, text.is_string() ? text.get<std::string_view>() : std::string_view(), true);
    }
  }

private:
  static const Json& Member(const Json& e, const char* name) {
    static const Json none = nullptr;
    const auto it = e.find(name);
    return it == e.end() ? none : *it;
  }
  const Json& vars_;
  const Json& labels_;
  const Json& changed_;
  const Json& captions_;  // the record keeps no field of the main dataset's row: a section read back shows none
  std::vector<std::pair<std::string, LabelState>> states_;
};

// A section's text, read once from its template: "{Name}", "{Name:N}" (left-aligned in N columns), "{Name:>N}"
// (right-aligned), or "{Name:N@label}" and "{Name@label}" (aligned as the label's alignment byte was when the
// section printed: 0 text, left; 1 amount, right). "{?label}" is a check mark: "X" when the label was visible as the
// section printed (a label the run never touched as the definition has it), else a blank; "{Name?label}" (width
// forms too) prints the value only then. In place of a variable a part may name a field of the main dataset's row
// as the section printed, "{Step_1.FIELD}" (a number or a date through a display mask: "{Step_1.FIELD:>14|#,##0.00}",
// "{Step_1.FIELD|mm/yyyy}"), or an object's caption, "{caption:Object}"; the width and label forms apply to both.
class SectionTemplate {
public:
  SectionTemplate(const std::string& text, const std::map<std::string, LabelDef, rtl::CaseInsensitiveLess>& labels) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const auto open = text.find('{', pos);
      const auto close = open == std::string::npos ? std::string::npos : text.find('}', open);
      if (close == std::string::npos) {
        Literal(text.substr(pos));
        break;
      }
      Literal(text.substr(pos, open - pos));
      std::string field = text.substr(open + 1, close - open - 1);
      pos = close + 1;
      Part part;
      if (field.starts_with('?')) {
        part.kind = Part::Check;
        part.showLabel.name = field.substr(1);
        const auto defined = labels.find(part.showLabel.name);
        part.definedVisible = defined != labels.end() && defined->second.visible;
        parts_.push_back(std::move(part));
        continue;
      }
      part.kind = Part::Var;
      if (const auto bar = field.find('|'); bar != std::string::npos) {
        part.mask = field.substr(bar + 1);
        field.erase(bar);
      }
      if (const auto mark = field.find('?'); mark != std::string::npos) {
        part.showLabel.name = field.substr(mark + 1);
        field.erase(mark);
        const auto defined = labels.find(part.showLabel.name);
        part.definedVisible = defined != labels.end() && defined->second.visible;
      }
      if (const auto at = field.find('@'); at != std::string::npos) {
        part.alignLabel.name = field.substr(at + 1);
        field.erase(at);
      }
      if (StripPrefix(field, kCaptionPrefix)) {
        part.kind = Part::Caption;
      } else if (StripPrefix(field, kMainDataSetPrefix)) {
        part.kind = Part::Field;
      }
      part.name = field;
      if (const auto colon = field.find(':'); colon != std::string::npos) {
        part.name = field.substr(0, colon);
        std::string w = field.substr(colon + 1);
        if (!w.empty() && (w[0] == '>' || w[0] == '-' || w[0] == '<')) {
          part.forced = w[0] == '>' ? Part::Right : Part::Left;
          w.erase(0, 1);
        }
        part.width = static_cast<std::size_t>(std::clamp(rtl::StrToIntDef(w, 0), 0, 500));
      }
      parts_.push_back(std::move(part));
    }
  }

  // Forgets the addresses found in the previous run's store.
  void Forget() const {
    for (const auto& part : parts_) {
      part.found = nullptr;
      part.alignLabel.object = nullptr;
      part.showLabel.object = nullptr;
    }
  }

  void Render(const SectionRecord& s, std::string& out) const {
    for (const auto& part : parts_) {
      switch (part.kind) {
        case Part::Text:
          out += part.name;
          break;
        case Part::Check: {
          const LabelState* label = part.showLabel.Of(s);
          out += (label ? label->visible : part.definedVisible) ? 'X' : ' ';
          break;
        }
        case Part::Var: {
          const std::string* found = part.found;
          if (found == nullptr) {
            found = s.Var(part.name);
            if (s.lasting) part.found = found;
          }
          Place(s, part, found ? std::string_view(*found) : std::string_view(), out);
          break;
        }
        case Part::Field: {
          const rtl::Variant* value = s.MainField(part.name);
          scratch_.clear();
          if (value != nullptr) FieldText(*value, part.mask, scratch_);
          Place(s, part, scratch_, out);
          break;
        }
        case Part::Caption: {
          const std::optional<std::string> caption = s.Caption(part.name);
          Place(s, part, caption ? std::string_view(*caption) : std::string_view(), out);
          break;
        }
      }
    }
  }

private:
  static constexpr std::string_view kCaptionPrefix = "caption:";
  static constexpr std::string_view kMainDataSetPrefix = "Step_1.";  // the host's query step: the main dataset

  // A label a part reads: on a lasting record it is looked up once, then read from the object that holds it.
  struct LabelRef {
    std::string name;
    mutable const printframe::TnpqLabel* object = nullptr;
    mutable LabelState state;

    bool Empty() const noexcept { return name.empty(); }
    // Its state as the section prints; null when the run has not touched it.
    const LabelState* Of(const SectionRecord& s) const {
      if (object == nullptr && s.lasting) object = s.LabelObject(name);
      if (object == nullptr) return s.Label(name);
      if (!object->Touched()) return nullptr;
      state = {object->GetVisible(), object->GetLeft(), object->GetWidth(), object->GetAlignment()};
      return &state;
    }
  };

  struct Part {
    enum Kind { Text, Var, Field, Caption, Check } kind = Text;
    enum Align { Unforced, Left, Right } forced = Unforced;
    std::string name;  // the literal text, the variable, the field or the object
    LabelRef alignLabel;
    LabelRef showLabel;  // "{Name?label}" and "{?label}": the label whose visibility shows the value or the mark
    std::string mask;    // "{Step_1.FIELD|mask}": the display mask of a number or a date
    std::size_t width = 0;
    bool definedVisible = false;
    mutable const std::string* found = nullptr;  // the variable's text in a lasting store, once found
  };

  static bool StripPrefix(std::string& field, std::string_view prefix) {
    if (field.size() <= prefix.size() || !rtl::SameText(std::string_view(field).substr(0, prefix.size()), prefix)) {
      return false;
    }
    field.erase(0, prefix.size());
    return true;
  }

  // A field's text: a number or a date through the part's mask when it has one, anything else as the dataset shows it.
  static void FieldText(const rtl::Variant& value, const std::string& mask, std::string& out) {
    using Kind = rtl::Variant::Kind;
    if (!mask.empty() && (value.kind() == Kind::Integer || value.kind() == Kind::Float)) {
      out = rtl::FormatFloat(mask, value.AsFloat());
    } else if (!mask.empty() && value.kind() == Kind::Date) {
      out = rtl::FormatDateTime(mask, value.AsDateTime());
    } else if (!value.IsNull() && !value.IsArray()) {
      out = value.AsString();
    }
  }

  // The value in the part's width and alignment, or blanks of the width while its label hides it.
  static void Place(const SectionRecord& s, const Part& part, std::string_view value, std::string& out) {
    bool right = false;
    if (!part.alignLabel.Empty()) {
      const LabelState* label = part.alignLabel.Of(s);
      right = label != nullptr && label->alignment == 1;
    }
    if (part.forced != Part::Unforced) right = part.forced == Part::Right;
    if (!part.showLabel.Empty()) {
      const LabelState* label = part.showLabel.Of(s);
      if (!(label ? label->visible : part.definedVisible)) value = {};
    }
    const std::size_t len = part.width > 0 ? CodePoints(value) : 0;
    const std::size_t pad = len < part.width ? part.width - len : 0;
    if (right) out.append(pad, ' ');
    out += value;
    if (!right) out.append(pad, ' ');
  }

  void Literal(std::string text) {
    if (text.empty()) return;
    Part part;
    part.name = std::move(text);
    parts_.push_back(std::move(part));
  }
  std::vector<Part> parts_;
  mutable std::string scratch_;  // a field's text, reused from section to section
};

class TextSink final : public RunSink {
public:
  TextSink(std::ostream& out, const ReportDefinition& definition, FormCatalog forms)
      : out_(out), buffer_(out), forms_(std::move(forms)) {
    for (const auto& [number, section] : definition.sections) {
      if (!section.text.empty()) templates_.emplace(number, SectionTemplate(section.text, definition.labels));
    }
  }

  bool PrintedOnly() const override { return true; }
  bool ReadsChanges() const override { return false; }

  void Begin(const Json& header) override {
    for (const auto& [number, section] : templates_) section.Forget();
    Line(header.value(fields::kDeliverable, "") + "  " + header.value(fields::kVersion, ""));
  }

  void Event(const Json& e) override {
    const std::string type = e.value(fields::kType, "");
    if (type == events::kPage) {
      Page(e.value(fields::kPageNumber, 0));
    } else if (type == events::kSection) {
      Section(JsonSection(e));
    } else if (type == events::kHeader) {
      Line(e.value(fields::kText, ""));
    } else if (type == events::kLayout) {
      buffer_.Flush();
      forms_.Print(out_, e);
    }
  }

  void Record(const RecordEvent& e) override {
    if (const Json* whole = e.Whole()) return Event(*whole);
    const bool page = e.Type() == events::kPage;
    const bool header = e.Type() == events::kHeader;
    if (!page && !header) {
      if (Prints(e.Type())) Event(e.ToJson());
      return;
    }
    std::int64_t pageNumber = 0;
    std::string_view text;
    for (const auto& field : e.Fields()) {
      const std::string_view name(field.name);
      if (page && name == fields::kPageNumber) pageNumber = std::get<std::int64_t>(field.value);
      if (header && name == fields::kText) text = std::get<std::string_view>(field.value);
    }
    page ? Page(pageNumber) : Line(text);
  }

  void Section(const SectionRecord& s) override {
    std::string& line = buffer_.Text();
    if (const auto it = templates_.find(s.section); it != templates_.end()) {
      it->second.Render(s, line);
    } else {
      if (s.section == 1) return;  // the page header band without a template prints nothing here
      line += "§";
      line += std::to_string(s.section);
      const char* sep = " ";
      s.Vars([&](std::string_view name, std::string_view value, bool changed, bool) {
        if (!changed) return;
        line.append(sep).append(name).append("=").append(value);
        sep = " | ";
      });
    }
    line += '\n';
    buffer_.Spill();
  }

  void End(const Json& trailer) override {
    if (const auto it = trailer.find(fields::kMessages); it != trailer.end() && !(*it)[fields::kEntries].empty()) {
      Line(std::string("\nMensagens") + ((*it).value(fields::kVisible, false) ? "" : " (lista oculta)") + ":");
      for (const auto& entry : (*it)[fields::kEntries]) Line("  " + entry.value(fields::kText, ""));
    }
    if (const auto it = trailer.find(fields::kException); it != trailer.end() && !it->is_null()) {
      Line("\nErro: " + it->value(fields::kMessage, ""));
    }
    buffer_.Flush();
    out_.flush();
  }

private:
  void Page(std::int64_t number) {
    buffer_.Text().append("\n--- página ").append(std::to_string(number)).append(" ---\n");
    buffer_.Spill();
  }
  void Line(std::string_view text) {
    buffer_.Text().append(text).push_back('\n');
    buffer_.Spill();
  }

  std::ostream& out_;
  OutBuffer buffer_;
  const FormCatalog forms_;
  std::map<int, SectionTemplate> templates_;
};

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
      if (s->Detailed() && (printed || !s->PrintedOnly())) s->Record(e);
    }
  }
  void Section(const SectionRecord& section) override {
    for (auto* s : sinks_) s->Section(section);
  }
  void End(const Json& t) override {
    for (auto* s : sinks_) s->End(t);
  }
  bool Detailed() const override {
    return std::any_of(sinks_.begin(), sinks_.end(), [](const RunSink* s) { return s->Detailed(); });
  }
  bool PrintedOnly() const override {
    return std::all_of(sinks_.begin(), sinks_.end(),
                       [](const RunSink* s) { return !s->Detailed() || s->PrintedOnly(); });
  }
  bool ReadsChanges() const override {
    return std::any_of(sinks_.begin(), sinks_.end(),
                       [](const RunSink* s) { return s->Detailed() && s->ReadsChanges(); });
  }

private:
  std::vector<RunSink*> sinks_;
};

}  // namespace

std::unique_ptr<RunSink> MakeJsonStreamSink(std::ostream& out, JsonForm form) {
  return std::make_unique<JsonStreamSink>(out, form);
}
std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition) {
  return MakeTextSink(out, definition, FormCatalog::Standard());
}
std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition, FormCatalog forms) {
  return std::make_unique<TextSink>(out, definition, std::move(forms));
}
std::unique_ptr<RunSink> MakeTeeSink(std::vector<RunSink*> sinks) {
  return std::make_unique<TeeSink>(std::move(sinks));
}

// ---------------------------------------------------------------------------------------------------------------
// Replaying a compact record.

Json ReplayRecord(const Json& record) {
  if (!record.contains(fields::kFormat)) return record;
  Json out = Json::object();
  for (const auto& [key, value] : record.items()) {
    if (key == fields::kFormat) continue;
    if (key != fields::kEvents) {
      out[key] = value;
      continue;
    }
    Json replayed = Json::array();
    Json vars = Json::object();
    Json labels = Json::object();
    Json captions = Json::object();
    Json page = 0;
    Json pageNumber = 0;
    Json recNo = nullptr;
    std::map<std::uint64_t, std::string> sqlBySeq;
    for (const auto& e : value) {
      const std::string type = e.value(fields::kType, "");
      if (type == events::kPage) {
        page = e.value(fields::kPage, Json(0));
        pageNumber = e.value(fields::kPageNumber, Json(0));
      }
      if (type != events::kSection) {
        if (const auto sql = e.find(fields::kSql); sql != e.end() && sql->is_string()) {
          sqlBySeq.emplace(e.value(fields::kSeq, std::uint64_t{0}), sql->get<std::string>());
        }
        const auto of = e.find(fields::kSqlOf);
        if (of == e.end()) {
          replayed.push_back(e);
          continue;
        }
        Json restored = Json::object();
        for (const auto& [name, field] : e.items()) {
          if (name == fields::kSqlOf) {
            const auto stated = sqlBySeq.find(field.get<std::uint64_t>());
            restored[fields::kSql] = stated == sqlBySeq.end() ? std::string() : stated->second;
          } else {
            restored[name] = field;
          }
        }
        replayed.push_back(std::move(restored));
        continue;
      }
      Json changed = Json::array();
      if (const auto delta = e.find(fields::kVars); delta != e.end()) {
        for (const auto& [name, text] : delta->items()) {
          vars[name] = text;
          changed.push_back(name);
        }
      }
      if (const auto named = e.find(fields::kChanged); named != e.end()) changed = *named;
      if (const auto delta = e.find(fields::kLabels); delta != e.end()) {
        for (const auto& [name, state] : delta->items()) labels[name] = state;
      }
      if (const auto delta = e.find(fields::kCaptions); delta != e.end()) {
        for (const auto& [object, text] : delta->items()) captions[object] = text;
      }
      Json full = {{fields::kType, events::kSection},
                   {fields::kSection, e.value(fields::kSection, Json(0))},
                   {fields::kPage, page},
                   {fields::kPageNumber, pageNumber},
                   {fields::kLine, e.value(fields::kLine, Json(0))},
                   {fields::kVars, vars},
                   {fields::kChanged, std::move(changed)}};
      if (!labels.empty()) full[fields::kLabels] = labels;
      if (!captions.empty()) full[fields::kCaptions] = captions;
      if (const auto row = e.find(fields::kMainRecNo); row != e.end()) recNo = *row;
      if (!recNo.is_null()) full[fields::kMainRecNo] = recNo;
      full[fields::kSeq] = e.value(fields::kSeq, Json(0));
      replayed.push_back(std::move(full));
    }
    out[key] = std::move(replayed);
  }
  return out;
}

}  // namespace host

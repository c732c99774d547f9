// The sinks of a run's record: in memory for the tests, the JSON form streamed as the run goes, the paged text form,
// and the engine's light records turned into JSON where a reader wants objects.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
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

Json VariantsToJson(std::span<const rtl::Variant> values);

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
    case rtl::Variant::Kind::Array:
      return VariantsToJson(v.AsArray());
  }
  return nullptr;
}

// A list of values as the JSON array of their values, dates as ISO texts.
Json VariantsToJson(std::span<const rtl::Variant> values) {
  Json out = Json::array();
  for (const auto& item : values) out.push_back(VariantToJson(item));
  return out;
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
          return VariantsToJson(v);
        } else if constexpr (std::is_same_v<T, RecordEvent::Literal>) {
          return Json::parse(v.json);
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

void SectionRecord::ChangedVars(FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const {
  Vars([&](std::string_view name, std::string_view value, bool changed, bool fresh) {
    if (changed || fresh) visit(name, value, changed, fresh);
  });
}

void SectionRecord::FreshLabels(FunctionRef<void(std::string_view, const LabelState&)> visit) const {
  Labels([&](std::string_view name, const LabelState& state, bool fresh) {
    if (fresh) visit(name, state);
  });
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
      tracksChanges_(sink.Detailed() && sink.ReadsChanges()),
      labelEvents_(recording_ && sink.ReadsLabelEvents()) {}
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

// JSON written as the serializer of the JSON library would write the same values (no blanks, texts unescaped but
// for quotes, backslashes and control characters), into a buffer of its own that grows as it must: each piece is
// copied straight into place.
class JsonText {
public:
  JsonText()
      : data_(std::make_unique_for_overwrite<char[]>(kInitial)), end_(data_.get()), limit_(data_.get() + kInitial) {}
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  std::string_view View() const noexcept { return {data_.get(), Size()}; }
  std::size_t Size() const noexcept { return static_cast<std::size_t>(end_ - data_.get()); }
  bool Empty() const noexcept { return end_ == data_.get(); }
  void Clear() noexcept { end_ = data_.get(); }
  void Truncate(std::size_t size) noexcept { end_ = data_.get() + size; }
  void Overwrite(std::size_t at, char c) noexcept { data_[at] = c; }

  void Raw(std::string_view text) {
    Room(text.size());
    if (!text.empty()) std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }
  void Char(char c) {
    Room(1);
    *end_++ = c;
  }

  // A text copied as it is read; one that needs escaping, or is not UTF-8, is written by the JSON library instead.
  void String(std::string_view s) {
    bool high = false;
    if (Escapes(s, high) || (high && !WellFormedUtf8(s))) return Raw(Dump(Json(std::string(s))));
    Room(s.size() + 2);
    *end_++ = '"';
    if (!s.empty()) std::memcpy(end_, s.data(), s.size());
    end_ += s.size();
    *end_++ = '"';
  }
  // Most integers of a record are small numbers (shapes, texts by number): those take one or two digits at once.
  void Integer(std::int64_t n) {
    Room(kDigits);
    if (static_cast<std::uint64_t>(n) < 100) {
      const auto u = static_cast<unsigned>(n);
      if (u >= 10) *end_++ = static_cast<char>('0' + u / 10);
      *end_++ = static_cast<char>('0' + u % 10);
      return;
    }
    end_ = std::to_chars(end_, end_ + kDigits, n).ptr;
  }
  void Variant(const rtl::Variant& v) {
    switch (v.kind()) {
      case rtl::Variant::Kind::Null:
        Raw("null");
        break;
      case rtl::Variant::Kind::Integer:
        Integer(std::get<std::int64_t>(v.raw()));
        break;
      case rtl::Variant::Kind::Float:
        Raw(Dump(Json(std::get<double>(v.raw()))));
        break;
      case rtl::Variant::Kind::Text:
        String(std::get<std::string>(v.raw()));
        break;
      case rtl::Variant::Kind::Date:
        String(rtl::DateToIso(std::get<rtl::TDateTime>(v.raw())));
        break;
      case rtl::Variant::Kind::Bool:
        Raw(std::get<bool>(v.raw()) ? "true" : "false");
        break;
      case rtl::Variant::Kind::Array:
        Variants(v.AsArray());
        break;
    }
  }
  void Variants(std::span<const rtl::Variant> values) {
    Array(values, [this](const rtl::Variant& v) { Variant(v); });
  }
  void Value(const RecordEvent::Value& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            Raw("null");
          } else if constexpr (std::is_same_v<T, bool>) {
            Raw(v ? "true" : "false");
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            Integer(v);
          } else if constexpr (std::is_same_v<T, double>) {
            Raw(Dump(Json(v)));
          } else if constexpr (std::is_same_v<T, std::string_view>) {
            String(v);
          } else if constexpr (std::is_same_v<T, std::span<const rtl::Variant>>) {
            Variants(v);
          } else if constexpr (std::is_same_v<T, RecordEvent::Literal>) {
            Raw(v.json);
          } else {
            Raw(Dump(*v));
          }
        },
        value);
  }
  void Key(std::string_view name) {
    String(name);
    Char(':');
  }
  // A member with a whole number, its text before the value (",\"line\":").
  void Member(std::string_view before, std::int64_t n) {
    Raw(before);
    Integer(n);
  }
  void Strings(std::span<const std::string_view> texts) {
    Array(texts, [this](std::string_view text) { String(text); });
  }
  template <class T, class Each>
  void Array(std::span<const T> items, Each&& each) {
    Char('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) Char(',');
      each(items[i]);
    }
    Char(']');
  }

private:
  static constexpr std::size_t kInitial = 256;
  // The bytes a JSON text escapes: control characters, quotes and backslashes.
  static constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < 0x20; ++c) escaped[c] = true;
    escaped['"'] = escaped['\\'] = true;
    return escaped;
  }();
  static constexpr std::size_t kDigits = 20;  // a 64-bit integer's, its sign included

  // Whether a text has a byte a JSON text escapes; `high` tells whether it has bytes past ASCII. Eight bytes are
  // looked at a time: a byte below 0x20, or one equal to the quote or the backslash (zero once xor'ed with it),
  // leaves its top bit set in the differences below, and no other byte can set one unless such a byte is there.
  static bool Escapes(std::string_view s, bool& high) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kTop = kOnes * 0x80;
    const auto below = [](std::uint64_t word, std::uint64_t byte) { return (word - kOnes * byte) & ~word & kTop; };
    std::uint64_t bytes = 0;
    std::uint64_t escapes = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, sizeof word);
      bytes |= word;
      escapes |= below(word, 0x20) | below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1);
    }
    for (; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      bytes |= c;
      escapes |= kEscaped[c] ? 1 : 0;
    }
    high = (bytes & kTop) != 0;
    return escapes != 0;
  }

  // Room for n more bytes.
  void Room(std::size_t n) {
    if (static_cast<std::size_t>(limit_ - end_) < n) Grow(n);
  }
  void Grow(std::size_t n) {
    const std::size_t size = Size();
    const std::size_t capacity = std::max(2 * static_cast<std::size_t>(limit_ - data_.get()), size + n);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(grown.get(), data_.get(), size);
    data_ = std::move(grown);
    end_ = data_.get() + size;
    limit_ = data_.get() + capacity;
  }

  std::unique_ptr<char[]> data_;
  char* end_;
  char* limit_;
};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// {"deliverable": ..., header fields, "events": [ ...streamed... ], trailer fields}
class JsonStreamSink : public RunSink {
public:
  void Begin(const Json& header) override {
    json_.Raw("{");
    bool first = true;
    auto field = [&](const std::string& key, const std::string& value) {
      json_.Raw(first ? "\n  " : ",\n  ");
      json_.Raw(key);
      json_.Raw(": ");
      json_.Raw(value);
      first = false;
    };
    for (const auto& [key, value] : header.items()) field(Dump(key), Dump(value));
    if (format_ != 0) field(Dump(fields::kFormat), std::to_string(format_));
    json_.Raw(first ? "\n  " : ",\n  ");
    json_.Raw(Dump(fields::kEvents));
    json_.Raw(": [");
    firstEvent_ = true;
    Written();
  }

  void End(const Json& trailer) override {
    json_.Raw("\n  ]");
    for (const auto& [key, value] : trailer.items()) {
      json_.Raw(",\n  ");
      json_.Raw(Dump(key));
      json_.Raw(": ");
      json_.Raw(Dump(value, 2));
    }
    json_.Raw("\n}\n");
    Flush();
    out_.flush();
  }

protected:
  // `format`: the format the header states (none when 0); `indent`: what precedes each event after its line break.
  JsonStreamSink(std::ostream& out, int format, const char* indent) : out_(out), format_(format), indent_(indent) {}
  ~JsonStreamSink() override { Flush(); }

  // Opens an event: on a line of its own.
  void Separate() {
    json_.Raw(firstEvent_ ? "\n" : ",\n");
    json_.Raw(indent_);
    firstEvent_ = false;
  }
  // Closes an event: the text goes to the stream in large pieces.
  void Written() {
    if (json_.Size() >= kFlushAt) Flush();
  }

  std::ostream& out_;
  JsonText json_;

private:
  static constexpr std::size_t kFlushAt = 1 << 16;

  void Flush() {
    if (json_.Empty()) return;
    out_.write(json_.View().data(), static_cast<std::streamsize>(json_.Size()));
    json_.Clear();
  }

  const int format_;
  const std::string_view indent_;
  bool firstEvent_ = true;
};

// The full form: every event as it happened, every section with the whole state it printed with.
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

// What the compact form has said so far, as its writer and its reader both keep it: the shapes of the events, the
// texts each section shape's variables stated, the labels' states.
struct CompactBook {
  static constexpr std::size_t kShapeLimit = 4096;
  static constexpr std::size_t kTextLimit = 16384;       // texts numbered, over every section shape
  static constexpr std::size_t kTextsPerVariable = 256;  // and for each variable of a shape
  static constexpr std::size_t kSqlLimit = 4096;
  static constexpr int kMissesToGiveUp = 64;
  static constexpr std::size_t kRecentTexts = 8;  // per variable, the numbers compared before a lookup

  struct Shape {
    int index = 0;
    std::vector<std::string> last;  // an event's values as the previous event of the shape had them (JSON texts)
    std::vector<std::vector<std::string>> texts;  // a section's: per variable, the texts stated, by number
    std::vector<std::unordered_map<std::string, int, TextHash, std::equal_to<>>> numbers;
    // Per variable, the numbers last stated or found, the latest first (-1: none).
    std::vector<std::array<int, kRecentTexts>> recent;
    std::vector<int> misses;  // per variable, the texts looked for in vain since its numbers ran out
  };

  // The shape a key names; a new one is made while there is room (null when there is none).
  Shape* Find(std::string_view key) {
    const auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : &shapes[it->second];
  }
  Shape* Make(std::string_view key) {
    if (shapes.size() >= kShapeLimit) return nullptr;
    byKey.emplace(std::string(key), shapes.size());
    auto& shape = shapes.emplace_back();
    shape.index = static_cast<int>(shapes.size() - 1);
    return &shape;
  }
  // A section variable's text stated in full: numbered while there is room. `unknown` when Number just found no
  // number for it.
  void Learn(Shape& shape, std::size_t variable, std::string_view text, bool unknown = false) {
    if (shape.texts.size() <= variable) {
      shape.texts.resize(variable + 1);
      shape.numbers.resize(variable + 1);
      shape.recent.resize(variable + 1);
      shape.recent.back().fill(-1);
      shape.misses.resize(variable + 1, 0);
    }
    if (texts >= kTextLimit || shape.texts[variable].size() >= kTextsPerVariable ||
        (!unknown && shape.numbers[variable].contains(text))) {
      return;
    }
    const int number = static_cast<int>(shape.texts[variable].size());
    Promote(shape.recent[variable], number);
    shape.numbers[variable].emplace(std::string(text), number);
    shape.texts[variable].emplace_back(text);
    ++texts;
  }
  // The number of a text stated before for the variable, or -1. The latest numbers are compared before the text is
  // looked up: a line that shares its section with others states its texts among theirs. A variable whose numbers
  // ran out and whose texts have since been new ones again and again (amounts, keys) is no longer looked up but for
  // its last number: a text stated in full reads the same.
  static int Number(Shape& shape, std::size_t variable, std::string_view text) {
    if (variable >= shape.numbers.size()) return -1;
    auto& recent = shape.recent[variable];
    const auto& stated = shape.texts[variable];
    if (recent[0] >= 0 && stated[static_cast<std::size_t>(recent[0])] == text) return recent[0];
    int& misses = shape.misses[variable];
    if (misses >= kMissesToGiveUp) return -1;
    int number = -1;
    for (std::size_t i = 1; i < kRecentTexts && recent[i] >= 0 && number < 0; ++i) {
      if (stated[static_cast<std::size_t>(recent[i])] == text) number = recent[i];
    }
    if (number < 0) {
      const auto it = shape.numbers[variable].find(text);
      if (it == shape.numbers[variable].end()) {
        if (stated.size() >= kTextsPerVariable) ++misses;
        return -1;
      }
      number = it->second;
    }
    misses = 0;
    Promote(recent, number);
    return number;
  }
  // Puts a number first among the latest ones, those before it moved one place down.
  static void Promote(std::array<int, kRecentTexts>& recent, int number) {
    std::size_t at = 0;
    while (at + 1 < kRecentTexts && recent[at] != number) ++at;
    for (std::size_t i = 0; i <= at; ++i) std::swap(number, recent[i]);
  }

  std::deque<Shape> shapes;
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> byKey;
  std::size_t texts = 0;
  std::map<std::string, LabelState, std::less<>> labels;  // as the record last stated them
  std::uint64_t seq = 0;                                  // the previous event's
  int line = -1;                                          // the previous section's
  std::string key;                                        // reused from event to event
};

// The key of a section shape: its number and the names of the variables it states.
void SectionKey(std::string& key, int section, std::span<const std::string_view> names) {
  key.assign("\x1d");
  key += std::to_string(section);
  for (const auto name : names) key.append("\x1f").append(name);
}

// A section stated as an object, as the writer and the reader of the compact form both account for it: the shape of
// its number and variables, found or made while there is room, learns the texts it states. `names` is scratch; it is
// left holding the names of the variables.
void LearnSection(CompactBook& book, const Json& e, std::vector<std::string_view>& names) {
  names.clear();
  const auto vars = e.find(fields::kVars);
  const bool stated = vars != e.end() && vars->is_object();
  if (stated) {
    for (const auto& [name, text] : vars->items()) names.push_back(name);
  }
  SectionKey(book.key, e.value(fields::kSection, 0), names);
  CompactBook::Shape* shape = book.Find(book.key);
  if (shape == nullptr) shape = book.Make(book.key);
  if (shape == nullptr || !stated) return;
  std::size_t i = 0;
  for (const auto& [name, text] : vars->items()) {
    if (text.is_string()) book.Learn(*shape, i, text.get_ref<const std::string&>());
    ++i;
  }
}

// An event's fields other than its type and seq: names and JSON values.
using Pieces = std::vector<std::pair<std::string, std::string>>;

// The key of another event's shape: its type, its fields' names and its first field's value when that is a text.
// True when the first value belongs to the key.
bool EventKey(std::string& key, std::string_view type, const Pieces& pieces) {
  key.assign(type);
  for (const auto& [name, value] : pieces) key.append("\x1f").append(name);
  const bool keyed = !pieces.empty() && pieces.front().second.starts_with('"');
  if (keyed) key.append("\x1e").append(pieces.front().second);
  return keyed;
}

// A layout's vouchers as the compact form states them when they make a table (objects of texts under the same
// names in the same order): {"fields": the names, "rows": each voucher's values}, where null stands for the value
// the voucher above had and the repeated values at a row's end are left out. Other vouchers as they are.
std::string VoucherTable(const Json& vouchers) {
  if (!vouchers.is_array() || vouchers.empty() || !vouchers.front().is_object()) return Dump(vouchers);
  Json names = Json::array();
  for (const auto& [name, value] : vouchers.front().items()) names.push_back(name);
  Json rows = Json::array();
  const Json* above = nullptr;
  for (const auto& voucher : vouchers) {
    if (!voucher.is_object() || voucher.size() != names.size()) return Dump(vouchers);
    Json row = Json::array();
    std::size_t end = 0;  // past the last value that differs from the voucher above
    std::size_t i = 0;
    auto previous = above == nullptr ? Json::const_iterator() : above->cbegin();
    for (const auto& [name, value] : voucher.items()) {
      if (name != names[i].get_ref<const std::string&>() || !value.is_string()) return Dump(vouchers);
      const bool repeated = above != nullptr && *previous++ == value;
      row.push_back(repeated ? Json(nullptr) : value);
      if (!repeated) end = i + 1;
      ++i;
    }
    above = &voucher;
    row.erase(row.begin() + static_cast<std::ptrdiff_t>(end), row.end());
    rows.push_back(std::move(row));
  }
  return Dump(Json{{fields::kFields, std::move(names)}, {fields::kRows, std::move(rows)}});
}

// The vouchers a compact table states, as the full form lists them.
Json VoucherObjects(const Json& table) {
  const Json& names = table.at(fields::kFields);
  Json vouchers = Json::array();
  for (const auto& row : table.at(fields::kRows)) {
    const Json* above = vouchers.empty() ? nullptr : &vouchers.back();
    Json voucher = Json::object();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names.at(i).get_ref<const std::string&>();
      const bool stated = i < row.size() && !row[i].is_null();
      voucher[name] = stated || above == nullptr ? row.at(i) : above->at(name);
    }
    vouchers.push_back(std::move(voucher));
  }
  return vouchers;
}

// The properties of a label's state that differ from what was stated (all four the first time).
template <class Write>
void LabelDelta(const LabelState* before, const LabelState& now, Write&& write) {
  if (before == nullptr || before->visible != now.visible) write(fields::kVisible, now.visible ? 1 : 0, true);
  if (before == nullptr || before->left != now.left) write(fields::kLeft, now.left, false);
  if (before == nullptr || before->width != now.width) write(fields::kWidth, now.width, false);
  if (before == nullptr || before->alignment != now.alignment) write(fields::kAlignment, now.alignment, false);
}

// The compact form (format 2): each thing said once; host/README.md describes it, ReplayRecord reads it back.
class CompactJsonSink final : public JsonStreamSink {
public:
  explicit CompactJsonSink(std::ostream& out) : JsonStreamSink(out, kRecordFormat, "") {}

  bool ReadsLabelEvents() const override { return false; }

  void Event(const Json& event) override {
    if (event.value(fields::kType, "") == events::kSection) return WholeSection(event);
    pieces_.clear();
    std::optional<std::uint64_t> seq;
    for (const auto& [key, value] : event.items()) {
      if (key == fields::kType) continue;
      if (key == fields::kSeq && value.is_number_unsigned()) {
        seq = value.get<std::uint64_t>();
        continue;
      }
      pieces_.push_back({key, key == fields::kVouchers ? VoucherTable(value) : Dump(value)});
    }
    Write(event.value(fields::kType, ""), seq);
  }

  void Record(const RecordEvent& event) override {
    if (const Json* whole = event.Whole()) return Event(*whole);
    // A label's changes are stated by the next section.
    if (event.Type() == events::kLabel) return;
    pieces_.resize(event.Fields().size());
    std::size_t i = 0;
    for (const auto& field : event.Fields()) {
      auto& [name, text] = pieces_[i++];
      value_.Clear();
      name = field.name;
      const auto* sql = name == fields::kSql ? std::get_if<std::string_view>(&field.value) : nullptr;
      if (const auto stated = sql ? statedSql_.find(*sql) : statedSql_.end(); stated != statedSql_.end()) {
        name = fields::kSqlOf;
        value_.Integer(static_cast<std::int64_t>(stated->second));
      } else {
        if (sql && statedSql_.size() < CompactBook::kSqlLimit) statedSql_.emplace(std::string(*sql), event.Seq());
        value_.Value(field.value);
      }
      text.assign(value_.View());
    }
    Write(event.Type(), event.Seq());
  }

  void Section(const SectionRecord& s) override {
    names_.clear();
    values_.clear();
    bool changedIsFresh = true;
    s.ChangedVars([&](std::string_view name, std::string_view value, bool changed, bool fresh) {
      changedIsFresh = changedIsFresh && changed == fresh;
      if (!fresh) return;
      names_.push_back(name);
      values_.push_back(value);
    });
    CompactBook::Shape* shape = RecentShape(s.section, s.lasting);
    const bool array = shape != nullptr && changedIsFresh;
    Separate();
    if (array) {
      json_.Char('[');
      json_.Integer(shape->index);
      for (std::size_t i = 0; i < values_.size(); ++i) {
        json_.Char(',');
        if (const int number = CompactBook::Number(*shape, i, values_[i]); number >= 0) {
          json_.Integer(number);
        } else {
          json_.String(values_[i]);
          book_.Learn(*shape, i, values_[i], true);
        }
      }
      // The extras as an object: the comma of its first member opens it; none, and the comma is taken back.
      json_.Char(',');
      const std::size_t extras = json_.Size();
      Extras(s, json_, false);
      if (json_.Size() == extras) {
        json_.Truncate(extras - 1);
      } else {
        json_.Overwrite(extras, '{');
        json_.Char('}');
      }
      json_.Char(']');
    } else {
      if (shape == nullptr) shape = Remember(s.section, s.lasting, book_.Make(book_.key));
      json_.Member("{\"type\":\"section\",\"section\":", s.section);
      json_.Member(",\"line\":", s.line);
      for (std::size_t i = 0; i < names_.size(); ++i) {
        json_.Raw(i == 0 ? ",\"vars\":{" : ",");
        json_.Key(names_[i]);
        json_.String(values_[i]);
        if (shape != nullptr) book_.Learn(*shape, i, values_[i]);
      }
      if (!names_.empty()) json_.Char('}');
      if (!changedIsFresh) {  // seldom: the names changed are read again
        changed_.clear();
        s.ChangedVars([&](std::string_view name, std::string_view, bool changed, bool) {
          if (changed) changed_.push_back(name);
        });
        json_.Raw(",\"changed\":");
        json_.Strings(changed_);
      }
      Extras(s, json_, true);
      json_.Member(",\"seq\":", static_cast<std::int64_t>(s.seq));
      json_.Char('}');
    }
    book_.line = s.line;
    book_.seq = s.seq;
    Written();
  }

private:
  // The shape of a section of this number stating the variables in names_, when it has one: the one the previous
  // section of the number had, if it stated the same names, or else the one its key finds (the key left in
  // book_.key). A name of a lasting record seen at the same place as the previous section's is that name.
  CompactBook::Shape* RecentShape(int section, bool lasting) {
    const auto recent =
        std::find_if(recent_.begin(), recent_.end(), [&](const Recent& r) { return r.section == section; });
    if (recent != recent_.end() && recent->shape != nullptr && names_.size() == recent->names.size()) {
      std::size_t i = 0;
      for (; i < names_.size(); ++i) {
        const std::string_view name = names_[i];
        std::string_view& seen = recent->seen[i];
        if (lasting && name.data() == seen.data() && name.size() == seen.size()) continue;
        if (name != recent->names[i]) break;
        seen = lasting ? name : std::string_view();
      }
      if (i == names_.size()) return recent->shape;
    }
    SectionKey(book_.key, section, names_);
    return Remember(section, lasting, book_.Find(book_.key));
  }
  CompactBook::Shape* Remember(int section, bool lasting, CompactBook::Shape* shape) {
    auto recent = std::find_if(recent_.begin(), recent_.end(), [&](const Recent& r) { return r.section == section; });
    if (recent == recent_.end()) recent = recent_.insert(recent_.end(), Recent{section, {}, {}, nullptr});
    recent->names.assign(names_.begin(), names_.end());
    if (lasting) {
      recent->seen.assign(names_.begin(), names_.end());
    } else {
      recent->seen.assign(names_.size(), std::string_view());
    }
    recent->shape = shape;
    return shape;
  }

  // A section handed over as a JSON object (a record read back): written as it is, and accounted for as a reader
  // of the record accounts for a section object.
  void WholeSection(const Json& e) {
    Separate();
    json_.Raw(Dump(e));
    Written();
    LearnSection(book_, e, names_);
    if (const auto labels = e.find(fields::kLabels); labels != e.end() && labels->is_object()) {
      for (const auto& [name, properties] : labels->items()) {
        LabelState& stated = book_.labels[name];
        stated.visible = properties.value(fields::kVisible, stated.visible);
        stated.left = properties.value(fields::kLeft, stated.left);
        stated.width = properties.value(fields::kWidth, stated.width);
        stated.alignment = properties.value(fields::kAlignment, stated.alignment);
      }
    }
    if (const auto row = e.find(fields::kMainRecNo); row != e.end()) {
      lastRecNo_ = row->is_number_integer() ? std::optional<int>(row->get<int>()) : std::nullopt;
    }
    book_.line = e.value(fields::kLine, book_.line + 1);
    book_.seq = e.value(fields::kSeq, book_.seq + 1);
  }

  // What a section states besides its variables, each as ",name:value": its line and seq unless they follow the
  // previous ones (an object states them itself), the labels' changed properties, the changed captions, the main
  // dataset's row when it moved.
  void Extras(const SectionRecord& s, JsonText& out, bool object) {
    if (!object && s.line != book_.line + 1) {
      out.Member(",\"line\":", s.line);
    }
    if (!object && s.seq != book_.seq + 1) {
      out.Member(",\"seq\":", static_cast<std::int64_t>(s.seq));
    }
    bool first = true;
    s.FreshLabels([&](std::string_view name, const LabelState& state) {
      auto stated = book_.labels.find(name);
      bool opened = false;
      LabelDelta(stated == book_.labels.end() ? nullptr : &stated->second, state,
                 [&](const char* property, int value, bool flag) {
                   if (!opened) {
                     out.Raw(first ? ",\"labels\":{" : ",");
                     first = false;
                     out.Key(name);
                     out.Char('{');
                   } else {
                     out.Char(',');
                   }
                   opened = true;
                   out.Key(property);
                   flag ? out.Raw(value != 0 ? "true" : "false") : out.Integer(value);
                 });
      if (opened) out.Char('}');
      if (stated == book_.labels.end()) {
        book_.labels.emplace(std::string(name), state);
      } else {
        stated->second = state;
      }
    });
    if (!first) out.Char('}');
    first = true;
    s.Captions([&](std::string_view object, std::string_view text, bool fresh) {
      if (!fresh) return;
      out.Raw(first ? ",\"captions\":{" : ",");
      first = false;
      out.Key(object);
      out.String(text);
    });
    if (!first) out.Char('}');
    if (s.mainRecNo != lastRecNo_) {
      out.Raw(",\"mainRecNo\":");
      s.mainRecNo ? out.Integer(*s.mainRecNo) : out.Raw("null");
      lastRecNo_ = s.mainRecNo;
    }
  }

  // An event other than a section, its fields in pieces_: an array of its shape when it has one and follows the
  // previous event, its values left out where they repeat the previous event of the shape; else an object.
  void Write(std::string_view type, std::optional<std::uint64_t> seq) {
    const std::size_t keyed = EventKey(book_.key, type, pieces_) ? 1 : 0;
    CompactBook::Shape* shape = book_.Find(book_.key);
    bool array = shape != nullptr && seq && *seq == book_.seq + 1;
    std::size_t end = keyed;  // past the last value that differs from the shape's previous event
    for (std::size_t i = keyed; array && i < pieces_.size(); ++i) {
      if (pieces_[i].second == shape->last[i]) continue;
      array = pieces_[i].second != "null";  // a null in an array stands for the value repeated
      end = i + 1;
    }
    Separate();
    if (array) {
      json_.Char('[');
      json_.Integer(shape->index);
      for (std::size_t i = keyed; i < end; ++i) {
        json_.Char(',');
        json_.Raw(pieces_[i].second == shape->last[i] ? std::string_view("null") : pieces_[i].second);
      }
      json_.Char(']');
    } else {
      if (shape == nullptr) shape = book_.Make(book_.key);
      json_.Raw("{\"type\":");
      json_.String(type);
      for (const auto& [name, value] : pieces_) {
        json_.Char(',');
        json_.Key(name);
        json_.Raw(value);
      }
      if (seq) {
        json_.Member(",\"seq\":", static_cast<std::int64_t>(*seq));
      }
      json_.Char('}');
    }
    if (shape != nullptr) {
      shape->last.resize(pieces_.size());
      for (std::size_t i = 0; i < pieces_.size(); ++i) shape->last[i] = pieces_[i].second;
    }
    if (seq) book_.seq = *seq;
    Written();
  }

  CompactBook book_;
  Pieces pieces_;
  std::vector<std::string_view> names_;  // a section's fresh variables
  std::vector<std::string_view> values_;
  std::vector<std::string_view> changed_;
  JsonText value_;  // an event's field
  // Per section number, the shape of the previous section of that number and the names it stated.
  struct Recent {
    int section;
    std::vector<std::string> names;
    std::vector<std::string_view> seen;  // where a lasting record holds them (none for another record)
    CompactBook::Shape* shape;
  };
  std::vector<Recent> recent_;
  // The statement texts stated so far (a run that builds texts without end stops adding them).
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
// section printed: 0 text, left; 1 amount, right); a width "N.M" (".M" alone too) also cuts the value to M columns.
// "{?label}" is a check mark: "X" when the label was visible as the section printed (a label the run never touched as
// the definition has it), else a blank; "{Name?label}" (width forms too) prints the value only then. In place of a
// variable a part may name a field of the main dataset's row as the section printed, "{Step_1.FIELD}" (a number or a
// date through a display mask: "{Step_1.FIELD:>14|#,##0.00}",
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
        if (const auto dot = w.find('.'); dot != std::string::npos) {
          part.cut = static_cast<std::size_t>(std::clamp(rtl::StrToIntDef(w.substr(dot + 1), 0), 0, 500));
          w.erase(dot);
        }
        part.width = static_cast<std::size_t>(std::clamp(rtl::StrToIntDef(w, 0), 0, 500));
      }
      if (part.forced != Part::Unforced) part.alignLabel.name.clear();  // a stated alignment outweighs the label's
      parts_.push_back(std::move(part));
    }
    slots_.resize(parts_.size());
  }

  // Forgets the addresses found in the previous run's store.
  void Forget() const {
    for (const auto& part : parts_) {
      part.found = nullptr;
      part.alignLabel.object = nullptr;
      part.showLabel.object = nullptr;
    }
  }

  // Appends the section's line and its end: the slots' blanks in one fill, then each value copied into its place.
  void Render(const SectionRecord& s, std::string& out) const {
    const std::span<const Part> parts(parts_);
    const std::span<Slot> slots(slots_);
    std::size_t size = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      slots[i] = SlotOf(s, parts[i]);
      size += slots[i].span;
    }
    const std::size_t at = out.size();
    out.resize(at + size + 1, ' ');
    char* line = out.data() + at;
    for (const Slot& slot : slots) {
      std::copy_n(slot.text.data(), slot.text.size(), line + slot.lead);
      line += slot.span;
    }
    *line = '\n';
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
      state = LabelState::Of(*object);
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
    std::size_t cut = 0;  // the most columns the value takes; 0: as long as it is
    bool definedVisible = false;
    mutable const std::string* found = nullptr;  // the variable's text in a lasting store, once found
    mutable std::string text;                    // a field's or a caption's text, reused from section to section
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

  // Where a part's text lands in the line: the blanks before it and the columns it takes, blanks after it included.
  struct Slot {
    std::string_view text;
    std::size_t lead = 0;
    std::size_t span = 0;
  };

  // The part's text as the section prints it: a literal or a check mark as it stands; a value in the part's width and
  // alignment, or blanks of the width while its label hides it.
  static Slot SlotOf(const SectionRecord& s, const Part& part) {
    std::string_view value;
    switch (part.kind) {
      case Part::Text:
        return {part.name, 0, part.name.size()};
      case Part::Check: {
        const LabelState* label = part.showLabel.Of(s);
        return {(label ? label->visible : part.definedVisible) ? "X" : " ", 0, 1};
      }
      case Part::Var: {
        const std::string* found = part.found;
        if (found == nullptr) {
          found = s.Var(part.name);
          if (s.lasting) part.found = found;
        }
        if (found != nullptr) value = *found;
        break;
      }
      case Part::Field: {
        part.text.clear();
        if (const rtl::Variant* field = s.MainField(part.name)) FieldText(*field, part.mask, part.text);
        value = part.text;
        break;
      }
      case Part::Caption: {
        std::optional<std::string> caption = s.Caption(part.name);
        part.text = caption ? std::move(*caption) : std::string();
        value = part.text;
        break;
      }
    }
    bool right = part.forced == Part::Right;
    if (!part.alignLabel.Empty()) {
      const LabelState* label = part.alignLabel.Of(s);
      right = label != nullptr && label->alignment == 1;
    }
    if (!part.showLabel.Empty()) {
      const LabelState* label = part.showLabel.Of(s);
      if (!(label ? label->visible : part.definedVisible)) value = {};
    }
    if (part.cut > 0) value = FirstCodePoints(value, part.cut);
    const std::size_t len = part.width > 0 ? CodePoints(value) : 0;
    const std::size_t pad = len < part.width ? part.width - len : 0;
    return {value, right ? pad : 0, value.size() + pad};
  }

  void Literal(std::string text) {
    if (text.empty()) return;
    Part part;
    part.name = std::move(text);
    parts_.push_back(std::move(part));
  }
  std::vector<Part> parts_;
  mutable std::vector<Slot> slots_;  // per part, where its text lands in the line being rendered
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
    printed_ = false;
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
      printed_ = true;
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
    printed_ = true;
    std::string& line = buffer_.Text();
    if (const SectionTemplate* found = TemplateOf(s.section)) {
      found->Render(s, line);
    } else {
      if (s.section == 1) return;  // the page header band without a template prints nothing here
      line += "§";
      line += std::to_string(s.section);
      const char* sep = " ";
      s.ChangedVars([&](std::string_view name, std::string_view value, bool changed, bool) {
        if (!changed) return;
        line.append(sep).append(name).append("=").append(value);
        sep = " | ";
      });
      line += '\n';
    }
    buffer_.Spill();
  }

  void End(const Json& trailer) override {
    const auto raised = trailer.find(fields::kException);
    if (!printed_ && (raised == trailer.end() || raised->is_null())) Line(kNadaImpresso);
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
  // Sections come in runs of the same one (the lines of a block): the last one found is kept at hand.
  const SectionTemplate* TemplateOf(int section) {
    if (!lastSection_ || *lastSection_ != section) {
      const auto it = templates_.find(section);
      lastTemplate_ = it == templates_.end() ? nullptr : &it->second;
      lastSection_ = section;
    }
    return lastTemplate_;
  }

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
  std::optional<int> lastSection_;
  const SectionTemplate* lastTemplate_ = nullptr;  // the template of lastSection_; null when it has none
  bool printed_ = false;                           // some section or voucher printed: the run is not empty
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
  bool ReadsLabelEvents() const override {
    return std::any_of(sinks_.begin(), sinks_.end(),
                       [](const RunSink* s) { return s->Detailed() && !s->PrintedOnly() && s->ReadsLabelEvents(); });
  }

private:
  std::vector<RunSink*> sinks_;
};

}  // namespace

std::unique_ptr<RunSink> MakeJsonStreamSink(std::ostream& out, JsonForm form) {
  if (form == JsonForm::Full) return std::make_unique<FullJsonSink>(out);
  return std::make_unique<CompactJsonSink>(out);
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
    // What the writer kept, and per shape what an array leaves out: a section's number and variables, another
    // event's type, field names and first value when it keys the shape.
    CompactBook book;
    struct Layout {
      bool section = false;
      int number = 0;
      std::string type;
      std::vector<std::string> names;
      bool keyed = false;
    };
    std::vector<Layout> layouts;
    Json replayed = Json::array();
    Json vars = Json::object();
    Json labels = Json::object();
    Json captions = Json::object();
    Json page = 0;
    Json pageNumber = 0;
    Json recNo = nullptr;
    std::map<std::uint64_t, std::string> sqlBySeq;
    Pieces pieces;
    std::vector<std::string_view> names;

    // A section in its object form (an array's, rebuilt, with `learned` set) as its full form.
    auto section = [&](const Json& e, bool learned) {
      Json changed = Json::array();
      if (const auto delta = e.find(fields::kVars); delta != e.end()) {
        for (const auto& [name, text] : delta->items()) {
          vars[name] = text;
          changed.push_back(name);
        }
      }
      const int number = e.value(fields::kSection, 0);
      if (!learned) {
        LearnSection(book, e, names);
        // A shape just made: what its arrays leave out.
        if (layouts.size() < book.shapes.size())
          layouts.push_back({true, number, {}, {names.begin(), names.end()}, false});
      }
      if (const auto named = e.find(fields::kChanged); named != e.end()) changed = *named;
      if (const auto delta = e.find(fields::kLabels); delta != e.end()) {
        for (const auto& [name, properties] : delta->items()) {
          for (const auto& [property, state] : properties.items()) labels[name][property] = state;
        }
      }
      if (const auto delta = e.find(fields::kCaptions); delta != e.end()) {
        for (const auto& [object, text] : delta->items()) captions[object] = text;
      }
      const int line = e.value(fields::kLine, book.line + 1);
      const std::uint64_t seq = e.value(fields::kSeq, book.seq + 1);
      Json full = {{fields::kType, events::kSection},     {fields::kSection, number}, {fields::kPage, page},
                   {fields::kPageNumber, pageNumber},     {fields::kLine, line},      {fields::kVars, vars},
                   {fields::kChanged, std::move(changed)}};
      if (!labels.empty()) full[fields::kLabels] = labels;
      if (!captions.empty()) full[fields::kCaptions] = captions;
      if (const auto row = e.find(fields::kMainRecNo); row != e.end()) recNo = *row;
      if (!recNo.is_null()) full[fields::kMainRecNo] = recNo;
      full[fields::kSeq] = seq;
      book.line = line;
      book.seq = seq;
      replayed.push_back(std::move(full));
    };

    // Another event in its object form as its full form.
    auto other = [&](const Json& e) {
      const std::string type = e.value(fields::kType, "");
      pieces.clear();
      for (const auto& [name, field] : e.items()) {
        if (name != fields::kType && name != fields::kSeq) pieces.emplace_back(name, Dump(field));
      }
      const bool keyed = EventKey(book.key, type, pieces);
      CompactBook::Shape* shape = book.Find(book.key);
      if (shape == nullptr && (shape = book.Make(book.key)) != nullptr) {
        Layout layout{false, 0, type, {}, keyed};
        for (const auto& [name, field] : pieces) layout.names.push_back(name);
        layouts.push_back(std::move(layout));
      }
      if (shape != nullptr) {
        shape->last.clear();
        for (const auto& [name, field] : pieces) shape->last.push_back(field);
      }
      if (const auto seq = e.find(fields::kSeq); seq != e.end()) book.seq = seq->get<std::uint64_t>();
      if (type == events::kPage) {
        page = e.value(fields::kPage, Json(0));
        pageNumber = e.value(fields::kPageNumber, Json(0));
      }
      if (const auto sql = e.find(fields::kSql); sql != e.end() && sql->is_string()) {
        sqlBySeq.emplace(e.value(fields::kSeq, std::uint64_t{0}), sql->get<std::string>());
      }
      const auto table = e.find(fields::kVouchers);
      const bool tabled = table != e.end() && table->is_object();
      if (!e.contains(fields::kSqlOf) && !tabled) return replayed.push_back(e);
      Json restored = Json::object();
      for (const auto& [name, field] : e.items()) {
        if (name == fields::kSqlOf) {
          const auto stated = sqlBySeq.find(field.get<std::uint64_t>());
          restored[fields::kSql] = stated == sqlBySeq.end() ? std::string() : stated->second;
        } else if (name == fields::kVouchers && tabled) {
          restored[name] = VoucherObjects(field);
        } else {
          restored[name] = field;
        }
      }
      replayed.push_back(std::move(restored));
    };

    for (const auto& e : value) {
      if (!e.is_array()) {
        e.value(fields::kType, "") == events::kSection ? section(e, false) : other(e);
        continue;
      }
      const auto index = e.at(0).get<std::size_t>();
      auto& shape = book.shapes.at(index);
      const Layout& layout = layouts.at(index);
      Json object = {{fields::kType, layout.section ? events::kSection : layout.type.c_str()}};
      if (layout.section) {
        object[fields::kSection] = layout.number;
        Json delta = Json::object();
        for (std::size_t i = 0; i < layout.names.size(); ++i) {
          const Json& stated = e.at(i + 1);
          std::string text;
          if (stated.is_number()) {
            text = shape.texts.at(i).at(stated.get<std::size_t>());
          } else {
            text = stated.get<std::string>();
            book.Learn(shape, i, text);
          }
          delta[layout.names[i]] = std::move(text);
        }
        if (!delta.empty()) object[fields::kVars] = std::move(delta);
        if (e.size() > layout.names.size() + 1) {
          for (const auto& [name, field] : e.back().items()) object[name] = field;
        }
        section(object, true);
        continue;
      }
      const std::size_t keyed = layout.keyed ? 1 : 0;
      for (std::size_t i = 0; i < layout.names.size(); ++i) {
        const std::size_t at = i + 1 - keyed;
        const bool stated = i >= keyed && at < e.size() && !e[at].is_null();
        object[layout.names[i]] = stated ? e[at] : Json::parse(shape.last.at(i));
      }
      object[fields::kSeq] = book.seq + 1;
      other(object);
    }
    out[key] = std::move(replayed);
  }
  return out;
}

}  // namespace host

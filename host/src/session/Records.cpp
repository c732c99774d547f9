// The light records of a run as JSON objects: an event with its fields, a section with the whole state it printed
// with, and what a section reports by default from its own walks.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "host/Events.h"
#include "host/Session.h"

namespace host {

// A whole event keeps only a pointer to the JSON, which must outlive the record; a string type
// member is copied into wholeType_, otherwise the type stays empty.
RecordEvent::RecordEvent(const Json& whole) : whole_(&whole) {
  if (const auto it = whole.find(fields::kType); it != whole.end() && it->is_string()) {
    wholeType_ = it->get<std::string>();
  }
  // type_ points into wholeType_, so it stays valid only while wholeType_ is left unchanged.
  type_ = wholeType_.c_str();
}

// Fields fill a fixed array of kCapacity slots; a full array, or a field added to a whole event,
// throws rather than dropping the field. Returns the record so calls can chain.
RecordEvent& RecordEvent::Put(const char* name, Value value) {
  if (whole_ != nullptr) throw std::logic_error("a whole event takes no further fields");
  if (count_ == kCapacity) throw std::length_error(std::string("too many fields in a ") + type_ + " event");
  fields_[count_++] = {name, value};
  return *this;
}

namespace {

// Declared first because arrays and values convert each other recursively.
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
  // Reached only when kind() is none of the listed kinds.
  return nullptr;
}

// A list of values as the JSON array of their values, dates as ISO texts.
Json VariantsToJson(std::span<const rtl::Variant> values) {
  Json out = Json::array();
  for (const auto& item : values) out.push_back(VariantToJson(item));
  return out;
}

// Builds the Json that JsonWriter::Value writes as text: a Json pointer is copied, a view becomes
// an owned string, a literal is parsed back from its text, and the other alternatives convert
// directly.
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

// A whole event is copied as it came; otherwise the type, then each field by name, where a
// repeated name keeps its last value.
Json RecordEvent::ToJson() const {
  if (whole_ != nullptr) return *whole_;
  Json out = {{fields::kType, type_}};
  for (const auto& field : Fields()) out[field.name] = ValueToJson(field.value);
  if (seq_ != 0) out[fields::kSeq] = seq_;  // numbered once recorded
  return out;
}

SectionRecord::~SectionRecord() = default;

// Walks every caption; each match under rtl::SameText replaces found, so the last one wins, and
// nullopt means there was no match.
std::optional<std::string> SectionRecord::Caption(std::string_view object) const {
  std::optional<std::string> found;
  Captions([&](std::string_view name, std::string_view text, bool) {
    if (rtl::SameText(name, object)) found.emplace(text);
  });
  return found;
}

// Keeps the variables flagged changed or fresh and passes both flags on, so a new variable can be
// told from a changed one.
void SectionRecord::ChangedVars(FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const {
  Vars([&](std::string_view name, std::string_view value, bool changed, bool fresh) {
    if (changed || fresh) visit(name, value, changed, fresh);
  });
}

// Keeps only the labels flagged fresh.
void SectionRecord::FreshLabels(FunctionRef<void(std::string_view, const LabelState&)> visit) const {
  Labels([&](std::string_view name, const LabelState& state, bool fresh) {
    if (fresh) visit(name, state);
  });
}

// The defaults: no main field and no label object, both reported as null.
const rtl::Variant* SectionRecord::MainField(std::string_view) const { return nullptr; }
const printframe::TnpqLabel* SectionRecord::LabelObject(std::string_view) const { return nullptr; }

// The same object FullJsonSink::Section streams: vars and changed always (changed gathered in the
// same Vars walk), labels and captions only when any exist, mainRecNo only when set, and seq
// always.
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

}  // namespace host

// The readable paged text form, written as the run goes: each section through its template (the report
// definition's text with the variables, fields, captions and label states filled in), pages and headings as lines,
// vouchers through their layouts' forms, the run's messages and error at the end.
#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "host/Events.h"
#include "host/Session.h"
#include "session/Columns.h"
#include "session/OutputBuffer.h"
#include "session/Sinks.h"

namespace host {

namespace {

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
  void Render(const SectionRecord& s, OutputBuffer& out) const {
    const std::span<const Part> parts(parts_);
    const std::span<Slot> slots(slots_);
    std::size_t size = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      slots[i] = SlotOf(s, parts[i]);
      size += slots[i].span;
    }
    char* line = out.Extend(size + 1);
    std::fill_n(line, size, ' ');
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
    if (const SectionTemplate* found = TemplateOf(s.section)) {
      found->Render(s, buffer_);
    } else {
      if (s.section == 1) return;  // the page header band without a template prints nothing here
      buffer_.Append("§");
      buffer_.Append(std::to_string(s.section));
      std::string_view sep = " ";
      s.ChangedVars([&](std::string_view name, std::string_view value, bool changed, bool) {
        if (!changed) return;
        buffer_.Append(sep);
        buffer_.Append(name);
        buffer_.Char('=');
        buffer_.Append(value);
        sep = " | ";
      });
      buffer_.Char('\n');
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
  const SectionTemplate* TemplateOf(int section) const {
    const auto it = templates_.find(section);
    return it == templates_.end() ? nullptr : &it->second;
  }

  void Page(std::int64_t number) {
    buffer_.Append("\n--- página ");
    buffer_.Append(std::to_string(number));
    buffer_.Append(" ---\n");
    buffer_.Spill();
  }
  void Line(std::string_view text) {
    buffer_.Append(text);
    buffer_.Char('\n');
    buffer_.Spill();
  }

  std::ostream& out_;
  OutputBuffer buffer_;
  const FormCatalog forms_;
  std::map<int, SectionTemplate> templates_;
  bool printed_ = false;  // some section or voucher printed: the run is not empty
};

}  // namespace

std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition) {
  return MakeTextSink(out, definition, FormCatalog::Standard());
}
std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition, FormCatalog forms) {
  return std::make_unique<TextSink>(out, definition, std::move(forms));
}

}  // namespace host

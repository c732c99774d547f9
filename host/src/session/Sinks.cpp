#include <algorithm>
#include <ostream>

#include "host/Events.h"
#include "host/Session.h"
#include "session/Columns.h"

namespace host {

RunSink::~RunSink() = default;

void MemorySink::Begin(const Json& header) {
  record_ = header;
  record_[fields::kEvents] = Json::array();
}
void MemorySink::Event(const Json& event) { record_[fields::kEvents].push_back(event); }
void MemorySink::End(const Json& trailer) {
  for (const auto& [key, value] : trailer.items()) record_[key] = value;
}

RunContext::RunContext(RunSink& sink) : sink_(sink) {}
RunContext::~RunContext() = default;

void RunContext::Emit(Json event) {
  event[fields::kSeq] = ++seq_;
  sink_.Event(event);
}

namespace {

// Text from the database need not be UTF-8: a byte that is not is written as U+FFFD, so the record stays JSON.
std::string Dump(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// {"deliverable": ..., header fields, "events": [ ...streamed... ], trailer fields}
class JsonStreamSink final : public RunSink {
public:
  explicit JsonStreamSink(std::ostream& out) : out_(out) {}
  void Begin(const Json& header) override {
    out_ << "{";
    bool first = true;
    for (const auto& [key, value] : header.items()) {
      out_ << (first ? "" : ",") << "\n  " << Dump(key) << ": " << Dump(value);
      first = false;
    }
    out_ << (first ? "" : ",") << "\n  " << Dump(fields::kEvents) << ": [";
    firstEvent_ = true;
  }
  void Event(const Json& event) override {
    out_ << (firstEvent_ ? "\n    " : ",\n    ") << Dump(event);
    firstEvent_ = false;
  }
  void End(const Json& trailer) override {
    out_ << "\n  ]";
    for (const auto& [key, value] : trailer.items()) out_ << ",\n  " << Dump(key) << ": " << Dump(value, 2);
    out_ << "\n}\n";
    out_.flush();
  }

private:
  std::ostream& out_;
  bool firstEvent_ = true;
};

// "{Name}", "{Name:N}" (left-aligned in N columns), "{Name:>N}" (right-aligned), or "{Name:N@label}" and
// "{Name@label}" (aligned as the label's alignment byte was when the section printed: 0 text, left; 1 amount,
// right). "{?label}" is a check mark: "X" when the label was visible as the section printed (a label the run never
// touched as the definition has it), else a blank; "{Name?label}" (width forms too) prints the value only then.
std::string Fill(const std::string& text, const Json& vars, const Json& labels,
                 const std::map<std::string, LabelDef, rtl::CaseInsensitiveLess>& definitionLabels) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto open = text.find('{', pos);
    const auto close = open == std::string::npos ? std::string::npos : text.find('}', open);
    if (close == std::string::npos) {
      out += text.substr(pos);
      break;
    }
    out += text.substr(pos, open - pos);
    std::string field = text.substr(open + 1, close - open - 1);
    const auto visibleLabel = [&](const std::string& label) {
      const auto defined = definitionLabels.find(label);
      bool visible = defined != definitionLabels.end() && defined->second.visible;
      for (const auto& [key, state] : labels.items()) {
        if (rtl::SameText(key, label)) visible = state.value("visible", visible);
      }
      return visible;
    };
    if (field.starts_with('?')) {
      out += visibleLabel(field.substr(1)) ? "X" : " ";
      pos = close + 1;
      continue;
    }
    bool shown = true;  // "{Name?label}": the value only while the label is visible
    if (const auto mark = field.find('?'); mark != std::string::npos) {
      shown = visibleLabel(field.substr(mark + 1));
      field.erase(mark);
    }
    bool right = false;
    if (const auto at = field.find('@'); at != std::string::npos) {
      const std::string label = field.substr(at + 1);
      field.erase(at);
      for (const auto& [key, state] : labels.items()) {
        if (rtl::SameText(key, label)) right = state.value(fields::kAlignment, 0) == 1;
      }
    }
    std::string name = field;
    std::size_t width = 0;
    if (const auto colon = field.find(':'); colon != std::string::npos) {
      name = field.substr(0, colon);
      std::string w = field.substr(colon + 1);
      if (!w.empty() && (w[0] == '>' || w[0] == '-' || w[0] == '<')) {
        right = w[0] == '>';
        w.erase(0, 1);
      }
      width = static_cast<std::size_t>(std::clamp(rtl::StrToIntDef(w, 0), 0, 500));
    }
    std::string value;
    for (const auto& [key, v] : vars.items()) {
      if (shown && rtl::SameText(key, name)) value = v.get<std::string>();
    }
    const std::size_t len = CodePoints(value);
    const std::string pad = len < width ? std::string(width - len, ' ') : std::string();
    out += right ? pad + value : value + pad;
    pos = close + 1;
  }
  return out;
}

class TextSink final : public RunSink {
public:
  TextSink(std::ostream& out, const ReportDefinition& definition, FormCatalog forms)
      : out_(out), definition_(definition), forms_(std::move(forms)) {}

  void Begin(const Json& header) override {
    out_ << header.value(fields::kDeliverable, "") << "  " << header.value(fields::kVersion, "") << "\n";
  }

  void Event(const Json& e) override {
    const std::string type = e.value(fields::kType, "");
    if (type == events::kPage) {
      out_ << "\n--- página " << e.value(fields::kPageNumber, 0) << " ---\n";
    } else if (type == events::kSection) {
      Section(e);
    } else if (type == events::kHeader) {
      out_ << e.value(fields::kText, "") << "\n";
    } else if (type == events::kLayout) {
      forms_.Print(out_, e);
    }
  }

  void End(const Json& trailer) override {
    if (const auto it = trailer.find(fields::kMessages); it != trailer.end() && !(*it)[fields::kEntries].empty()) {
      out_ << "\nMensagens" << ((*it).value(fields::kVisible, false) ? "" : " (lista oculta)") << ":\n";
      for (const auto& entry : (*it)[fields::kEntries]) out_ << "  " << entry.value(fields::kText, "") << "\n";
    }
    if (const auto it = trailer.find(fields::kException); it != trailer.end() && !it->is_null()) {
      out_ << "\nErro: " << it->value(fields::kMessage, "") << "\n";
    }
    out_.flush();
  }

private:
  void Section(const Json& e) {
    const int number = e.value(fields::kSection, 0);
    const auto def = definition_.sections.find(number);
    const Json vars = e.contains(fields::kVars) ? e[fields::kVars] : Json::object();
    if (def != definition_.sections.end() && !def->second.text.empty()) {
      out_ << Fill(def->second.text, vars, e.contains(fields::kLabels) ? e[fields::kLabels] : Json::object(),
                   definition_.labels)
           << "\n";
      return;
    }
    if (number == 1) return;  // the page header band without a template prints nothing here
    out_ << "§" << number;
    const char* sep = " ";
    for (const auto& name : e.value(fields::kChanged, Json::array())) {
      const std::string n = name.get<std::string>();
      out_ << sep << n << "=" << vars.value(n, "");
      sep = " | ";
    }
    out_ << "\n";
  }

  std::ostream& out_;
  const ReportDefinition& definition_;
  const FormCatalog forms_;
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
  void End(const Json& t) override {
    for (auto* s : sinks_) s->End(t);
  }
  bool Detailed() const override {
    for (auto* s : sinks_) {
      if (s->Detailed()) return true;
    }
    return false;
  }

private:
  std::vector<RunSink*> sinks_;
};

}  // namespace

std::unique_ptr<RunSink> MakeJsonStreamSink(std::ostream& out) { return std::make_unique<JsonStreamSink>(out); }
std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition) {
  return MakeTextSink(out, definition, FormCatalog::Standard());
}
std::unique_ptr<RunSink> MakeTextSink(std::ostream& out, const ReportDefinition& definition, FormCatalog forms) {
  return std::make_unique<TextSink>(out, definition, std::move(forms));
}
std::unique_ptr<RunSink> MakeTeeSink(std::vector<RunSink*> sinks) {
  return std::make_unique<TeeSink>(std::move(sinks));
}

}  // namespace host

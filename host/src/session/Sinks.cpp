#include <algorithm>
#include <ostream>

#include "host/Session.h"

namespace host {

RunSink::~RunSink() = default;

void MemorySink::Begin(const Json& header) {
  record_ = header;
  record_["events"] = Json::array();
}
void MemorySink::Event(const Json& event) { record_["events"].push_back(event); }
void MemorySink::End(const Json& trailer) {
  for (const auto& [key, value] : trailer.items()) record_[key] = value;
}

RunContext::RunContext(RunSink& sink) : sink_(sink) {}
RunContext::~RunContext() = default;

void RunContext::Emit(Json event) {
  event["seq"] = ++seq_;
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
    out_ << (first ? "" : ",") << "\n  \"events\": [";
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

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// "{Name}", "{Name:N}" (left-aligned in N columns), "{Name:>N}" (right-aligned), or "{Name:N@label}" and
// "{Name@label}" (aligned as the label's alignment byte was when the section printed: 0 text, left; 1 amount,
// right). "{?label}" is a check mark: "X" when the label was visible as the section printed (a label the run never
// touched as the definition has it), else a blank.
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
    if (field.starts_with('?')) {
      const std::string label = field.substr(1);
      const auto defined = definitionLabels.find(label);
      bool visible = defined != definitionLabels.end() && defined->second.visible;
      for (const auto& [key, state] : labels.items()) {
        if (rtl::SameText(key, label)) visible = state.value("visible", visible);
      }
      out += visible ? "X" : " ";
      pos = close + 1;
      continue;
    }
    bool right = false;
    if (const auto at = field.find('@'); at != std::string::npos) {
      const std::string label = field.substr(at + 1);
      field.erase(at);
      for (const auto& [key, state] : labels.items()) {
        if (rtl::SameText(key, label)) right = state.value("alignment", 0) == 1;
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
      if (rtl::SameText(key, name)) value = v.get<std::string>();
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
  TextSink(std::ostream& out, const ReportDefinition& definition) : out_(out), definition_(definition) {}

  void Begin(const Json& header) override {
    out_ << header.value("deliverable", "") << "  " << header.value("version", "") << "\n";
  }

  void Event(const Json& e) override {
    const std::string type = e.value("type", "");
    if (type == "page") {
      out_ << "\n--- página " << e.value("pageNumber", 0) << " ---\n";
    } else if (type == "section") {
      Section(e);
    } else if (type == "header") {
      out_ << e.value("text", "") << "\n";
    } else if (type == "layout") {
      Layout(e);
    }
  }

  void End(const Json& trailer) override {
    if (const auto it = trailer.find("messages"); it != trailer.end() && !(*it)["entries"].empty()) {
      out_ << "\nMensagens" << ((*it).value("visible", false) ? "" : " (lista oculta)") << ":\n";
      for (const auto& entry : (*it)["entries"]) out_ << "  " << entry.value("text", "") << "\n";
    }
    if (const auto it = trailer.find("exception"); it != trailer.end() && !it->is_null()) {
      out_ << "\nErro: " << it->value("message", "") << "\n";
    }
    out_.flush();
  }

private:
  void Section(const Json& e) {
    const int number = e.value("section", 0);
    const auto def = definition_.sections.find(number);
    const Json vars = e.contains("vars") ? e["vars"] : Json::object();
    if (def != definition_.sections.end() && !def->second.text.empty()) {
      out_ << Fill(def->second.text, vars, e.contains("labels") ? e["labels"] : Json::object(), definition_.labels)
           << "\n";
      return;
    }
    if (number == 1) return;  // the page header band without a template prints nothing here
    out_ << "§" << number;
    const char* sep = " ";
    for (const auto& name : e.value("changed", Json::array())) {
      const std::string n = name.get<std::string>();
      out_ << sep << n << "=" << vars.value(n, "");
      sep = " | ";
    }
    out_ << "\n";
  }

  // One block per voucher. A form with numbered boxes (captions CaptionValor1..11) reads as on paper: the text
  // above the title and the title, each box's caption beside its value (VALORn; box 1 is name and phone), the
  // observation, the complementary texts after their captions, and the row's other fields on a last line. Any
  // other source lists its captions and fields by name.
  void Layout(const Json& e) {
    const auto& vouchers = e["vouchers"];
    const Json captions = e.contains("captions") ? e["captions"] : Json::object();
    auto text = [](const Json& object, const std::string& name) {
      const auto it = object.find(name);
      return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    constexpr std::size_t kWidth = 100;
    // "| " lines, broken at line breaks and between words beyond the width.
    auto lines = [this](const std::string& value, const std::string& indent) {
      std::size_t start = 0;
      while (start <= value.size()) {
        std::size_t end = value.find('\n', start);
        if (end == std::string::npos) end = value.size();
        std::string line = value.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string current;
        std::size_t word = 0;
        while (word <= line.size()) {
          std::size_t space = line.find(' ', word);
          if (space == std::string::npos) space = line.size();
          const std::string piece = line.substr(word, space - word);
          if (!current.empty() && CodePoints(current) + 1 + CodePoints(piece) + indent.size() > kWidth) {
            out_ << "| " << indent << current << "\n";
            current.clear();
          }
          current += (current.empty() ? "" : " ") + piece;
          word = space + 1;
        }
        out_ << "| " << indent << current << "\n";
        start = end + 1;
      }
    };
    const bool form = captions.contains("CaptionValor1");
    int i = 0;
    for (const auto& voucher : vouchers) {
      out_ << "\n+--- " << e.value("name", "") << " — guia " << ++i << " de " << vouchers.size() << " ---\n";
      if (!form) {
        for (const auto& [name, caption] : captions.items()) {
          if (!caption.get<std::string>().empty()) out_ << "| " << name << ": " << caption.get<std::string>() << "\n";
        }
        for (const auto& [field, value] : voucher.items())
          out_ << "| " << field << ": " << value.get<std::string>() << "\n";
        out_ << "+---\n";
        continue;
      }
      std::vector<std::string> shown;  // fields printed in the form's places
      for (const char* heading : {"TextoAcimaTitulo", "TituloDARF"}) {
        if (const std::string h = text(captions, heading); !h.empty()) out_ << "| " << h << "\n";
      }
      for (int box = 1; box <= 11; ++box) {
        const std::string caption = text(captions, "CaptionValor" + std::to_string(box));
        std::string value;
        if (box == 1) {
          value = text(voucher, "VALOR1NOME");
          if (const std::string phone = text(voucher, "VALOR1TELEFONE"); !phone.empty()) value += "  " + phone;
          shown.insert(shown.end(), {"VALOR1NOME", "VALOR1TELEFONE"});
        } else {
          value = text(voucher, "VALOR" + std::to_string(box));
          shown.push_back("VALOR" + std::to_string(box));
        }
        if (caption.empty() && value.empty()) continue;
        std::string label = box < 10 ? " " : "";  // appended piece by piece (g++ 12 misreads a prepend here)
        label.append(std::to_string(box)).append(" ").append(caption);
        const std::size_t len = CodePoints(label);
        out_ << "| " << label << (value.empty() ? "" : std::string(len < 44 ? 44 - len : 1, ' ') + value) << "\n";
      }
      shown.push_back("OBSERVACAO");
      if (const std::string observation = text(voucher, "OBSERVACAO"); !observation.empty()) lines(observation, "");
      std::vector<std::string> complements;
      for (int n = 0; n <= 2; ++n) {
        const std::string field = "TEXTOCOMPL" + std::to_string(n);
        shown.push_back(field);
        const std::string complement = text(captions, "TextoCompl" + std::to_string(n)) + text(voucher, field);
        if (!complement.empty()) complements.push_back(complement);
      }
      if (!complements.empty()) {
        if (const std::string title = text(captions, "TituloTextoCompl"); !title.empty()) out_ << "| " << title << "\n";
        for (const auto& complement : complements) lines(complement, "  ");
      }
      std::string others;
      for (const auto& [field, value] : voucher.items()) {
        bool placed = false;
        for (const auto& name : shown) placed = placed || name == field;
        if (placed || !value.is_string() || value.get<std::string>().empty()) continue;
        others += (others.empty() ? "" : " · ") + field + " " + value.get<std::string>();
      }
      if (!others.empty()) out_ << "| (" << others << ")\n";
      out_ << "+---\n";
    }
  }

  std::ostream& out_;
  const ReportDefinition& definition_;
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
  return std::make_unique<TextSink>(out, definition);
}
std::unique_ptr<RunSink> MakeTeeSink(std::vector<RunSink*> sinks) {
  return std::make_unique<TeeSink>(std::move(sinks));
}

}  // namespace host

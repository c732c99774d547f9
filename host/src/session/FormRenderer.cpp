// Voucher forms and the one renderer that prints any voucher of the text form from its layout's form.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>

#include "host/Events.h"
#include "host/ServiceCoreLib.h"
#include "host/Session.h"
#include "session/Columns.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// A caption: the text the voucher source gives under a name, else a fixed text.
struct Caption {
  std::string from;
  std::string fixed;
};

// How a field's text is shown: as the record holds it, or raw digits through the host's mask of their kind.
enum class Mask { None, Inscription, Cep };

// One piece of a value: a field's text, or an X-mark of a field with its caption. The prefix goes before a
// field's text only when there is one; before a mark always.
struct Part {
  std::string field;
  std::string prefix;
  bool mark = false;
  std::string markCaption;
  Mask mask = Mask::None;
};

enum class Kind { Title, Box, Text, Block, Rest };

struct Item {
  Kind kind = Kind::Box;
  std::string number;  // a box's number ("" for none)
  Caption caption;
  std::vector<Part> value;
  bool alignRight = false;  // a box's value right-aligned in valueWidth columns
  std::size_t valueWidth = 0;
  std::string indent;       // free text (a block's texts take the block's unless they name their own)
  std::vector<Item> texts;  // a block's texts
};

struct Form {
  std::size_t width = 100;      // free text breaks between words beyond it
  std::size_t labelWidth = 44;  // a box's value starts after its label padded to this width
  std::size_t numberWidth = 2;  // box numbers right-aligned in this width
  std::vector<Item> items;
  std::set<std::string> placed;  // every field the form prints in a place of its own or leaves out on purpose
};

// What is wrong with a form; the catalog names the form when it reports it.
struct FormError {
  std::string reason;
};

[[noreturn]] void Invalid(std::string reason) { throw FormError{std::move(reason)}; }

// "inscricao": a CPF, CNPJ or CEI by its number of digits; "cep": eight digits as 00000-000.
Mask ParseMask(const std::string& name) {
  if (name.empty()) return Mask::None;
  if (name == "inscricao") return Mask::Inscription;
  if (name == "cep") return Mask::Cep;
  Invalid("\"mask\" é \"inscricao\" ou \"cep\"");
}

// The text shown for a field: display only, the record keeps what the voucher row holds.
std::string Masked(Mask mask, const std::string& text) {
  switch (mask) {
    case Mask::Inscription:
      return servicecore::FormatarInscrFederal(uicore::TipoInscrFederal(text), text, false);
    case Mask::Cep:
      return servicecore::FormatarCEP(text);
    case Mask::None:
      break;
  }
  return text;
}

std::string Text(const Json& object, const char* key, const std::string& fallback = {}) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_string()) Invalid(std::string("\"") + key + "\" não é um texto");
  return it->get<std::string>();
}

std::size_t Width(const Json& object, const char* key, std::size_t fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 500) {
    Invalid(std::string("\"") + key + "\" não é uma largura de 0 a 500");
  }
  return static_cast<std::size_t>(it->get<long long>());
}

std::vector<Part> ParseValue(const Json& item, Form& form) {
  std::vector<Part> parts;
  const auto it = item.find("value");
  if (it == item.end()) return parts;
  const Json list = it->is_array() ? *it : Json::array({*it});
  for (const auto& p : list) {
    Part part;
    if (p.is_string()) {
      part.field = p.get<std::string>();
    } else if (p.is_object() && (p.contains("field") != p.contains("mark"))) {
      part.mark = p.contains("mark");
      part.field = Text(p, part.mark ? "mark" : "field");
      part.prefix = Text(p, "prefix");
      part.markCaption = Text(p, "caption");
      part.mask = ParseMask(Text(p, "mask"));
    } else {
      Invalid("cada parte de \"value\" é o nome de um campo, {\"field\": ...} ou {\"mark\": ...}");
    }
    if (part.field.empty()) Invalid("parte de \"value\" sem campo");
    form.placed.insert(part.field);
    parts.push_back(std::move(part));
  }
  return parts;
}

Item ParseItem(const Json& j, Form& form, const std::string& inheritedIndent) {
  if (!j.is_object()) Invalid("cada item é um objeto");
  static const std::pair<const char*, Kind> kinds[] = {
      {"title", Kind::Title}, {"box", Kind::Box}, {"text", Kind::Text}, {"block", Kind::Block}, {"rest", Kind::Rest}};
  const std::string kind = Text(j, "kind");
  const auto* k = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& e) { return kind == e.first; });
  if (k == std::end(kinds)) Invalid("tipo de item desconhecido: \"" + kind + "\"");
  Item item;
  item.kind = k->second;
  item.caption = {Text(j, "captionFrom"), Text(j, "caption")};
  item.value = ParseValue(j, form);
  item.indent = Text(j, "indent", inheritedIndent);
  if (const auto n = j.find("number"); n != j.end()) item.number = n->is_string() ? n->get<std::string>() : n->dump();
  if (const std::string align = Text(j, "align", "left"); align == "right") {
    item.alignRight = true;
  } else if (align != "left") {
    Invalid("\"align\" é \"left\" ou \"right\"");
  }
  item.valueWidth = Width(j, "valueWidth", 0);
  if (item.kind == Kind::Block) {
    const auto texts = j.find("texts");
    if (texts == j.end() || !texts->is_array()) Invalid("um bloco lista seus textos em \"texts\"");
    for (const auto& t : *texts) {
      Json text = t;
      if (text.is_object() && !text.contains("kind")) text["kind"] = "text";
      item.texts.push_back(ParseItem(text, form, item.indent));
      if (item.texts.back().kind != Kind::Text) Invalid("um bloco só contém textos");
    }
  }
  return item;
}

Form ParseForm(const Json& j) {
  if (!j.is_object()) Invalid("o formulário é um objeto");
  Form form;
  form.width = Width(j, "width", form.width);
  form.labelWidth = Width(j, "labelWidth", form.labelWidth);
  form.numberWidth = Width(j, "numberWidth", form.numberWidth);
  const auto items = j.find("items");
  if (items == j.end() || !items->is_array()) Invalid("o formulário lista seus itens em \"items\"");
  for (const auto& item : *items) form.items.push_back(ParseItem(item, form, ""));
  // Fields the paper form has no place for (control fields), kept out of the rest line.
  if (const auto omit = j.find("omit"); omit != j.end()) {
    if (!omit->is_array()) Invalid("\"omit\" lista os nomes dos campos que o formulário deixa de fora");
    for (const auto& field : *omit) {
      if (!field.is_string() || field.get<std::string>().empty()) Invalid("\"omit\" lista nomes de campos");
      form.placed.insert(field.get<std::string>());
    }
  }
  return form;
}

std::string StringOf(const Json& object, const std::string& name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Prints the vouchers of one layout event through a form.
class Renderer {
public:
  Renderer(std::ostream& out, const Form& form, const Json& captions, const Json& voucher)
      : out_(out), form_(form), captions_(captions), voucher_(voucher) {}

  void Print() {
    for (const auto& item : form_.items) Print(item);
  }

private:
  std::string CaptionOf(const Item& item) const {
    if (!item.caption.from.empty()) {
      if (std::string text = StringOf(captions_, item.caption.from); !text.empty()) return text;
    }
    return item.caption.fixed;
  }

  std::string ValueOf(const Item& item) const {
    std::string value;
    for (const auto& part : item.value) {
      const std::string text = Masked(part.mask, StringOf(voucher_, part.field));
      if (part.mark) {
        value.append(part.prefix).append(text.empty() ? "[ ] " : "[X] ").append(part.markCaption);
      } else if (!text.empty()) {
        value.append(part.prefix).append(text);
      }
    }
    return value;
  }

  void Print(const Item& item) {
    switch (item.kind) {
      case Kind::Title:
        if (const std::string line = CaptionOf(item) + ValueOf(item); !line.empty()) out_ << "| " << line << "\n";
        break;
      case Kind::Box:
        Box(item);
        break;
      case Kind::Text:
        if (const std::string text = CaptionOf(item) + ValueOf(item); !text.empty()) Lines(text, item.indent);
        break;
      case Kind::Block: {
        std::vector<std::pair<std::string, const Item*>> texts;
        for (const auto& t : item.texts) {
          if (std::string text = CaptionOf(t) + ValueOf(t); !text.empty()) texts.emplace_back(std::move(text), &t);
        }
        if (texts.empty()) break;
        if (const std::string heading = CaptionOf(item); !heading.empty()) out_ << "| " << heading << "\n";
        for (const auto& [text, t] : texts) Lines(text, t->indent);
        break;
      }
      case Kind::Rest:
        Rest();
        break;
    }
  }

  // "NN caption" beside the value, at the value column.
  void Box(const Item& item) {
    const std::string caption = CaptionOf(item);
    std::string value = ValueOf(item);
    if (caption.empty() && value.empty()) return;
    std::string label;
    if (!item.number.empty()) {
      const std::size_t len = CodePoints(item.number);
      label.append(len < form_.numberWidth ? form_.numberWidth - len : 0, ' ').append(item.number).append(" ");
    }
    label.append(caption);
    if (item.alignRight && !value.empty() && CodePoints(value) < item.valueWidth) {
      value.insert(0, item.valueWidth - CodePoints(value), ' ');
    }
    const std::size_t len = CodePoints(label);
    out_ << "| " << label;
    if (!value.empty()) out_ << std::string(len < form_.labelWidth ? form_.labelWidth - len : 1, ' ') << value;
    out_ << "\n";
  }

  // "| " lines, broken at line breaks and between words beyond the form's width.
  void Lines(const std::string& value, const std::string& indent) {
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
        if (!current.empty() && CodePoints(current) + 1 + CodePoints(piece) + indent.size() > form_.width) {
          out_ << "| " << indent << current << "\n";
          current.clear();
        }
        current += (current.empty() ? "" : " ") + piece;
        word = space + 1;
      }
      out_ << "| " << indent << current << "\n";
      start = end + 1;
    }
  }

  // The row's fields the form has no place for, so that no value of the voucher goes unseen.
  void Rest() {
    std::string others;
    for (const auto& [field, value] : voucher_.items()) {
      if (form_.placed.contains(field) || !value.is_string() || value.get<std::string>().empty()) continue;
      others += (others.empty() ? "" : " · ") + field + " " + value.get<std::string>();
    }
    if (!others.empty()) out_ << "| (" << others << ")\n";
  }

  std::ostream& out_;
  const Form& form_;
  const Json& captions_;
  const Json& voucher_;
};

// A layout without a form: its captions, then each field, by name.
void PrintListing(std::ostream& out, const Json& captions, const Json& voucher) {
  for (const auto& [name, caption] : captions.items()) {
    if (caption.is_string() && !caption.get<std::string>().empty()) {
      out << "| " << name << ": " << caption.get<std::string>() << "\n";
    }
  }
  for (const auto& [field, value] : voucher.items()) {
    out << "| " << field << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
  }
}

}  // namespace

struct FormCatalog::Forms {
  std::map<std::string, Json, std::less<>> sources;  // as written, "basedOn" resolved
  std::map<std::string, Form, std::less<>> forms;

  // `where` names the form in an error: its layout, or its file.
  void Add(const std::string& layout, const Json& form, const std::string& where) {
    try {
      Json source = form;
      if (form.is_object() && form.contains("basedOn")) {
        const std::string base = Text(form, "basedOn");
        const auto it = sources.find(base);
        if (it == sources.end()) Invalid("\"basedOn\" nomeia um formulário desconhecido: \"" + base + "\"");
        source = it->second;
        for (const auto& [key, value] : form.items()) {
          if (key != "basedOn") source[key] = value;
        }
      }
      forms.insert_or_assign(layout, ParseForm(source));
      sources.insert_or_assign(layout, std::move(source));
    } catch (const FormError& e) {
      throw rtl::Exception("Formulário inválido: " + where + ": " + e.reason);
    }
  }
};

FormCatalog::FormCatalog() : forms_(std::make_unique<Forms>()) {}
FormCatalog::FormCatalog(FormCatalog&&) noexcept = default;
FormCatalog& FormCatalog::operator=(FormCatalog&&) noexcept = default;
FormCatalog::~FormCatalog() = default;

void FormCatalog::Add(const std::string& layout, const Json& form) { forms_->Add(layout, form, layout); }

bool FormCatalog::Has(std::string_view layout) const { return forms_->forms.contains(layout); }

// A form "basedOn" another is added after it, wherever the two stand in the folder.
FormCatalog FormCatalog::FromFolder(const std::string& folder) {
  std::map<std::string, std::pair<std::string, Json>> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    try {
      files[entry.path().stem().string()] = {entry.path().string(), Json::parse(in)};
    } catch (const Json::exception& e) {
      throw rtl::Exception("Formulário inválido: " + entry.path().string() + ": " + e.what());
    }
  }
  FormCatalog catalog;
  std::set<std::string> adding;  // the chain of "basedOn" being resolved, to refuse a cycle
  std::function<void(const std::string&)> add = [&](const std::string& name) {
    if (catalog.Has(name)) return;
    const auto& [path, json] = files.at(name);
    if (!adding.insert(name).second) {
      throw rtl::Exception("Formulário inválido: " + path + ": \"basedOn\" volta a este formulário");
    }
    if (const auto base = json.find("basedOn"); json.is_object() && base != json.end() && base->is_string()) {
      if (files.contains(base->get<std::string>())) add(base->get<std::string>());
    }
    catalog.forms_->Add(name, json, path);
    adding.erase(name);
  };
  for (const auto& [name, file] : files) add(name);
  return catalog;
}

FormCatalog FormCatalog::Standard() { return FromFolder(SourceDir() + "/host/reports/layouts"); }

void FormCatalog::Print(std::ostream& out, const Json& e) const {
  const std::string name = e.value(fields::kName, "");
  const Json none = Json::object();
  const auto captions = e.find(fields::kCaptions);
  const Json& captionsOf = captions != e.end() && captions->is_object() ? *captions : none;
  const auto vouchers = e.find(fields::kVouchers);
  if (vouchers == e.end() || !vouchers->is_array()) return;
  const auto form = forms_->forms.find(name);
  std::size_t i = 0;
  for (const auto& voucher : *vouchers) {
    out << "\n+--- " << name << " — guia " << ++i << " de " << vouchers->size() << " ---\n";
    if (form == forms_->forms.end()) {
      PrintListing(out, captionsOf, voucher);
    } else {
      Renderer(out, form->second, captionsOf, voucher).Print();
    }
    out << "+---\n";
  }
}

}  // namespace host

/*
 * Builds help texts from two JSON sources and prints a report's parameters with them. FromJson
 * adds the shared texts first and the definition's own "help" entries second, so a name present in
 * both keeps the definition's text. Names are matched ignoring case. PrintParameters looks each
 * parameter up through Find.
 */
#include "ParameterHelp.h"

#include <algorithm>
#include <fstream>

namespace nrwhost {

namespace {

// A missing or unopenable file yields an empty object, so the report simply has no help. A file
// that opens but does not parse raises.
host::Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) return host::Json::object();
  auto json = host::Json::parse(in, nullptr, false);
  if (json.is_discarded()) throw host::rtl::Exception("Arquivo JSON inválido: " + path);
  return json;
}

// Anything that is not an object is ignored. Each entry replaces the whole text, and a missing
// "meaning" or "form" becomes empty.
void Add(std::map<std::string, ParameterText, host::rtl::CaseInsensitiveLess>& texts, const host::Json& entries) {
  if (!entries.is_object()) return;
  for (const auto& [name, entry] : entries.items()) {
    texts[name] = ParameterText{entry.value("meaning", ""), entry.value("form", "")};
  }
}

}  // namespace

ParameterHelp ParameterHelp::FromJson(const host::Json& shared, const host::Json& definition) {
  ParameterHelp help;
  Add(help.texts_, shared);
  if (const auto it = definition.find("help"); it != definition.end()) Add(help.texts_, *it);
  return help;
}

ParameterHelp ParameterHelp::ForDeliverable(std::string_view deliverable) {
  const std::string folder = host::SourceDir() + "/host/reports/";
  return FromJson(ReadJson(folder + "parameters.json"), ReadJson(folder + std::string(deliverable) + ".json"));
}

const ParameterText* ParameterHelp::Find(const std::string& name) const {
  const auto it = texts_.find(name);
  return it == texts_.end() ? nullptr : &it->second;
}

void PrintParameters(std::ostream& out, const host::ReportDefinition& definition, const ParameterHelp& help) {
  if (definition.parameters.empty()) {
    out << "\nSem parâmetros.\n";
    return;
  }
  // Names are padded to the longest plus two spaces, and the second line is indented by width + 4.
  // For example, with a longest name of 12, "pImposto" (8) is followed by 6 spaces, and its
  // meaning starts in column 16, aligned with that indent.
  std::size_t width = 0;
  for (const auto& [name, value] : definition.parameters) width = std::max(width, name.size());
  const std::string indent(width + 4, ' ');
  out << "\nParâmetros (-p nome=valor):\n";
  for (const auto& [name, value] : definition.parameters) {
    const auto* text = help.Find(name);
    out << "  " << name << std::string(width - name.size() + 2, ' ')
        << (text != nullptr && !text->meaning.empty() ? text->meaning : "(sem descrição)") << "\n"
        << indent;
    if (text != nullptr && !text->form.empty()) out << "Forma: " << text->form << ". ";
    out << "Padrão: " << (value.empty() ? "vazio" : value) << ".\n";
  }
}

}  // namespace nrwhost

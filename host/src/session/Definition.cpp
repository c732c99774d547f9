/*
 * Reads a report's definition from a JSON file under the source directory and answers lookups on
 * it with defaults. ForDeliverable builds the path from SourceDir, and when the file cannot be
 * opened it returns a definition holding only the deliverable's name. FromJson fills each part
 * only from members that are present, so the rest keep their defaults. A JSON error while parsing
 * or reading is rethrown as an rtl::Exception naming the path.
 */
#include <fstream>

#include "host/Session.h"

namespace host {

std::string SourceDir() {
  // A set, non-empty environment variable overrides the directory compiled in.
  if (const char* dir = std::getenv("NRW_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
  return NRW_SOURCE_DIR;
}

int ReportDefinition::HeightOf(int section) const {
  const auto it = sections.find(section);
  // A section the definition does not list counts as one line high.
  return it == sections.end() ? 1 : it->second.height;
}

std::string ReportDefinition::Setting(std::string_view name, std::string_view fallback) const {
  const auto it = settings.find(std::string(name));
  // A missing setting or a non-string one, such as a number, gives the fallback.
  return it == settings.end() || !it->is_string() ? std::string(fallback) : it->get<std::string>();
}

ReportDefinition ReportDefinition::FromJson(const Json& json) {
  ReportDefinition d;
  d.deliverable = json.value("deliverable", "");
  d.action = json.value("action", "");
  if (const auto it = json.find("parameters"); it != json.end()) {
    for (const auto& [name, value] : it->items()) {
      // Non-string values keep their JSON text, so 5 becomes "5".
      d.parameters.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
  }
  if (const auto it = json.find("mainDataSet"); it != json.end()) {
    d.mainSql = it->value("sql", "");
    d.mainIndex = it->value("index", "");
    d.mainPageBy = it->value("pageBy", "");
    d.mainCountSql = it->value("countSql", "");
  }
  if (const auto it = json.find("queries"); it != json.end()) d.queriesReadForward = it->value("readForward", false);
  if (const auto it = json.find("page"); it != json.end()) {
    d.lines = it->value("lines", 60);
    // Only an explicit null turns the header off; a missing "header" or a false one leaves it on.
    d.header = !it->contains("header") || !(*it)["header"].is_null();
  }
  if (const auto it = json.find("sections"); it != json.end()) {
    for (const auto& [number, section] : it->items()) {
      SectionDef s;
      s.height = section.value("height", 1);
      s.text = section.value("text", "");
      // Section numbers arrive as object keys, so "10" is parsed into 10.
      d.sections[std::stoi(number)] = std::move(s);
    }
  }
  if (const auto it = json.find("labels"); it != json.end()) {
    for (const auto& [name, label] : it->items()) {
      LabelDef l;
      l.visible = label.value("visible", true);
      l.left = label.value("left", 0);
      l.width = label.value("width", 0);
      l.alignment = static_cast<std::uint8_t>(label.value("alignment", 0));
      d.labels[name] = l;
    }
  }
  if (const auto it = json.find("settings"); it != json.end()) d.settings = *it;
  return d;
}

ReportDefinition ReportDefinition::ForDeliverable(std::string_view deliverable) {
  const std::string path = SourceDir() + "/host/reports/" + std::string(deliverable) + ".json";
  std::ifstream in(path);
  if (!in) {
    ReportDefinition d;
    d.deliverable = std::string(deliverable);
    return d;
  }
  try {
    auto d = FromJson(Json::parse(in));
    // A file without "deliverable" takes the name it was looked up by.
    if (d.deliverable.empty()) d.deliverable = std::string(deliverable);
    return d;
  } catch (const Json::exception& e) {
    throw rtl::Exception("Definição de relatório inválida: " + path + ": " + e.what());
  }
}

}  // namespace host

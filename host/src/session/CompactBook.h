// What the compact form of the record has said so far, as its writer and its reader both keep it, and how both
// name the shapes of its events.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/Events.h"
#include "host/Session.h"

namespace host {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// What the compact form has said so far, as its writer and its reader both keep it: the shapes of the events, the
// texts each section shape's variables stated, the labels' states.
struct CompactBook {
  static constexpr std::size_t kShapeLimit = 4096;
  static constexpr std::size_t kTextLimit = 16384;       // texts numbered, over every section shape
  static constexpr std::size_t kTextsPerVariable = 256;  // and for each variable of a shape
  static constexpr std::size_t kSqlLimit = 4096;
  static constexpr int kMissesToGiveUp = 64;

  struct Shape {
    int index = 0;
    std::vector<std::string> last;  // an event's values as the previous event of the shape had them (JSON texts)
    std::vector<std::vector<std::string>> texts;  // a section's: per variable, the texts stated, by number
    std::vector<std::unordered_map<std::string, int, TextHash, std::equal_to<>>> numbers;
    std::vector<int> latest;  // per variable, the number last stated or found (-1: none)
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
      shape.latest.resize(variable + 1, -1);
      shape.misses.resize(variable + 1, 0);
    }
    if (texts >= kTextLimit || shape.texts[variable].size() >= kTextsPerVariable ||
        (!unknown && shape.numbers[variable].contains(text))) {
      return;
    }
    const int number = static_cast<int>(shape.texts[variable].size());
    shape.latest[variable] = number;
    shape.numbers[variable].emplace(std::string(text), number);
    shape.texts[variable].emplace_back(text);
    ++texts;
  }
  // The number of a text stated before for the variable, or -1. A variable whose numbers ran out and whose texts
  // have since been new ones again and again (amounts, keys) is no longer looked up but for its latest number: a
  // text stated in full reads the same.
  static int Number(Shape& shape, std::size_t variable, std::string_view text) {
    if (variable >= shape.numbers.size()) return -1;
    const int latest = shape.latest[variable];
    if (latest >= 0 && shape.texts[variable][static_cast<std::size_t>(latest)] == text) return latest;
    int& misses = shape.misses[variable];
    if (misses >= kMissesToGiveUp) return -1;
    const auto it = shape.numbers[variable].find(text);
    if (it == shape.numbers[variable].end()) {
      if (shape.texts[variable].size() >= kTextsPerVariable) ++misses;
      return -1;
    }
    misses = 0;
    shape.latest[variable] = it->second;
    return it->second;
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
inline void SectionKey(std::string& key, int section, std::span<const std::string_view> names) {
  key.assign("\x1d");
  key += std::to_string(section);
  for (const auto name : names) key.append("\x1f").append(name);
}

// A section stated as an object, as the writer and the reader of the compact form both account for it: the shape of
// its number and variables, found or made while there is room, learns the texts it states. `names` is scratch; it is
// left holding the names of the variables.
inline void LearnSection(CompactBook& book, const Json& e, std::vector<std::string_view>& names) {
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
inline bool EventKey(std::string& key, std::string_view type, const Pieces& pieces) {
  key.assign(type);
  for (const auto& [name, value] : pieces) key.append("\x1f").append(name);
  const bool keyed = !pieces.empty() && pieces.front().second.starts_with('"');
  if (keyed) key.append("\x1e").append(pieces.front().second);
  return keyed;
}

}  // namespace host

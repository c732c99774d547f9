/*
 * Refuses a run parameter whose name the report definition lacks, comparing names without regard
 * to case, and puts the nearest known name in the error. CheckParameterNames calls ClosestName,
 * which scores each candidate with EditDistance.
 */
#include "ParameterNames.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "Usage.h"

namespace nrwhost {

namespace {

// The unsigned char cast keeps bytes above 127, such as those of accented letters, from reaching
// std::tolower as negative values.
char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Levenshtein distance over one row of the table.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // row[j] holds the distance from the part of a read so far to the first j letters of b, starting
  // at 0..|b|, the cost from an empty prefix. For a="ab", b="ac" the row goes [0,1,2], [1,0,1],
  // [2,1,1], giving 1.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t substitution = diagonal + (Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string ClosestName(std::string_view name, const std::vector<std::pair<std::string, std::string>>& known) {
  std::string closest;
  // npos makes the first candidate always win, and the strict < below keeps the first of equal
  // distances.
  std::size_t best = std::string::npos;
  for (const auto& [candidate, value] : known) {
    const std::size_t distance = EditDistance(name, candidate);
    if (distance < best) {
      best = distance;
      closest = candidate;
    }
  }
  return closest;
}

void CheckParameterNames(const host::ReportDefinition& definition,
                         const std::vector<std::pair<std::string, std::string>>& parameters) {
  for (const auto& [name, value] : parameters) {
    const bool known = std::any_of(definition.parameters.begin(), definition.parameters.end(),
                                   [&](const auto& p) { return host::rtl::SameText(p.first, name); });
    if (known) continue;
    const std::string closest = ClosestName(name, definition.parameters);
    throw UsageError(
        "parâmetro desconhecido em " + definition.deliverable + ": " + name +
        (closest.empty() ? std::string(" (o relatório não tem parâmetros)") : " (o mais próximo é " + closest + ")"));
  }
}

}  // namespace nrwhost

// The names a run's parameters may take: those of the report's definition (host/reports/<Deliverable>.json). A name
// the report does not have would be ignored by the report without a word, so the runner refuses it and names the
// closest one the report has.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Session.h"

namespace nrwhost {

// The known name nearest to `name` by edit distance (insertions, deletions and substitutions of one letter, letters
// compared without regard to case); the first of equals in `known`'s order, "" when `known` is empty.
std::string ClosestName(std::string_view name, const std::vector<std::pair<std::string, std::string>>& known);

// Raises UsageError for the first parameter whose name (compared without regard to case, as the report reads it)
// the definition does not have: "parâmetro desconhecido em <Deliverable>: <name> (o mais próximo é <known>)".
void CheckParameterNames(const host::ReportDefinition& definition,
                         const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace nrwhost

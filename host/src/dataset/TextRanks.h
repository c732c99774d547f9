// The collation rank of each text of a column: a sort compares two texts as two whole numbers, and the collation
// key of a text is made once for every distinct text, not once per row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Table.h"

namespace host::uicore::dataset {

// For each of the column's first `rows` rows, the rank of its text among the column's distinct texts in the
// Portuguese collation (texts the collation holds equal share a rank); 0 for a row that holds no text.
std::vector<std::uint32_t> TextRanks(const Column& column, std::size_t rows);

}  // namespace host::uicore::dataset

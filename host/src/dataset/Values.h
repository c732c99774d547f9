// Value rules shared by the dataset's fields, order, key search and filter: typed storage, the comparison of two
// values and the Portuguese collation of texts.
#pragma once

#include <string>
#include <string_view>

#include "host/Table.h"
#include "host/UiCoreLib.h"

namespace host::uicore::dataset {

// The value as the field's type stores it: numbers, dates and booleans from their text forms (a blank text is
// null), integers rounded from floats (half away from zero). Raises EConvertError for a value the type cannot hold.
Variant Coerce(const Variant& value, TFieldType type);

// The value already has the storage form of the field's type: Coerce would give it back unchanged.
bool Stored(const Variant& v, TFieldType type) noexcept;

// A date text: ISO "YYYY-MM-DD[ HH:MM:SS]" or the Brazilian "dd/mm/yyyy[ hh:nn[:ss]]"; EConvertError otherwise.
TDateTime ParseDateText(std::string_view text);

// Order of two values: null first, then numbers (integers, floats, dates and booleans by their numeric value),
// then texts by the Portuguese collation, then arrays. Returns <0, 0 or >0.
int CompareValues(const Variant& a, const Variant& b);
int CompareCells(const Cell& a, const Cell& b);
// Equal as Variants are: the same kind and the same value (1 and 1.0 differ).
bool SameCells(const Cell& a, const Cell& b);

// Texts by the Portuguese collation (accents after their base letter, case after accents).
int CompareText(std::string_view a, std::string_view b);

// A text of digits, capital letters, spaces, hyphens, dots and slashes only (codes, keys and accounts): among such
// texts the collation order is the order of their bytes, so they compare without the collator.
bool ByteOrdered(std::string_view text) noexcept;

// Binary key of a text whose byte order is the collation order of CompareText. The key lives in `key`; both
// buffers are reused between calls.
std::string_view TextSortKey(std::string_view text, std::u16string& scratch, std::string& key);

}  // namespace host::uicore::dataset

// Rows of a few small tables that a host service reads once per connection and answers from while the tables read
// as they did (Database::TablesMark): the calculator's rules and rates, the injected failures, the IRRF minimums and
// the currency values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "host/Database.h"

namespace host {

template <class T>
struct KeptRowsSlot {
  bool loaded = false;
  std::uint64_t mark = 0;
  T rows;
};

// What `load(db)` makes of `tables`, kept in `slot` (memory kept with `db`), read again only when one of them may
// have changed. The reference holds until the next call for the same slot.
template <class T, class Load>
const T& KeptRows(Database& db, KeptRowsSlot<T>& slot, std::initializer_list<std::string_view> tables, Load&& load) {
  const std::uint64_t mark = db.TablesMark(tables);
  if (!slot.loaded || slot.mark != mark) {
    slot.loaded = false;
    slot.rows = std::forward<Load>(load)(db);
    slot.mark = mark;
    slot.loaded = true;
  }
  return slot.rows;
}

// The same, in the connection's slot for T.
template <class T, class Load>
const T& KeptRows(Database& db, std::initializer_list<std::string_view> tables, Load&& load) {
  return KeptRows(db, db.Kept<KeptRowsSlot<T>>(), tables, std::forward<Load>(load));
}

}  // namespace host

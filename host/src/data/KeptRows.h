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

// What `load(db)` makes of `tables`, read again only when one of them may have changed. The reference holds until
// the next call for the same T.
template <class T, class Load>
const T& KeptRows(Database& db, std::initializer_list<std::string_view> tables, Load&& load) {
  auto& slot = db.Kept<KeptRowsSlot<T>>();
  const std::uint64_t mark = db.TablesMark(tables);
  if (!slot.loaded || slot.mark != mark) {
    slot.loaded = false;
    slot.rows = std::forward<Load>(load)(db);
    slot.mark = mark;
    slot.loaded = true;
  }
  return slot.rows;
}

}  // namespace host

// For the tests of the handover receipts: how SQLite would run a statement a run recorded, so that a test can hold
// a statement to the index it must use.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace handovercore::testing {

// The detail lines of the statement's query plan, in order (its values unbound: the plan does not depend on them).
inline std::vector<std::string> PlanoDaConsulta(sqlite3* db, std::string_view sql) {
  const std::string texto = "explain query plan " + std::string(sql);
  sqlite3_stmt* preparada = nullptr;
  if (sqlite3_prepare_v2(db, texto.c_str(), -1, &preparada, nullptr) != SQLITE_OK) {
    sqlite3_finalize(preparada);
    throw std::runtime_error(sqlite3_errmsg(db));
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> dono(preparada, sqlite3_finalize);
  std::vector<std::string> linhas;
  while (sqlite3_step(preparada) == SQLITE_ROW) {
    linhas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(preparada, 3)));
  }
  return linhas;
}

}  // namespace handovercore::testing

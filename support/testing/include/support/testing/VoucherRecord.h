// Test support of the voucher plug-ins: the voucher rows a run's layouts printed, their text form through the
// standard voucher forms, and single values of the test database.
#pragma once

#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/Session.h"
#include "host/testing/Harness.h"

namespace support::testing {

using host::Json;
using host::testing::ReportRun;

// Every voucher row printed, in print order.
inline std::vector<Json> Guias(const ReportRun& run) {
  std::vector<Json> out;
  for (const auto& layout : run.Events("layout")) {
    for (const auto& v : layout["vouchers"]) out.push_back(v);
  }
  return out;
}

// The named field of every voucher printed, in print order ("?" where a row has no such field).
inline std::vector<std::string> Campo(const ReportRun& run, const std::string& campo) {
  std::vector<std::string> out;
  for (const auto& v : Guias(run)) out.push_back(v.value(campo, "?"));
  return out;
}

// Every voucher printed, as the text form prints it through the standard forms of host/reports/layouts.
inline std::string TextoGuias(const ReportRun& run) {
  const auto forms = host::FormCatalog::Standard();
  std::ostringstream out;
  for (const auto& layout : run.Events("layout")) forms.Print(out, layout);
  return out.str();
}

// The first column of the first row of a query on the test database as text ("NULL" for null, "" for no row).
inline std::string Escalar(host::Database& db, const std::string& sql) {
  std::string out;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &stmt, nullptr);
  if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "NULL";
  }
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace support::testing

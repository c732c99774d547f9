// Scale data for benchmarks: the sizes checked, the connection set for a bulk load, and the generator and the
// postings run in one transaction.
#include "host/Generate.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <string>

#include "Generator.h"
#include "Postings.h"

namespace host {

namespace {

using rtl::EDatabaseError;

// Journal off, syncs off and a large page cache while the data is written; the previous settings afterwards.
class LoadSettings {
public:
  explicit LoadSettings(Database& db) : db_(db) {
    journal_ = Pragma("journal_mode");
    synchronous_ = Pragma("synchronous");
    cacheSize_ = Pragma("cache_size");
    db_.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144");
  }
  ~LoadSettings() {
    try {
      db_.Exec(fmt::format("PRAGMA journal_mode={}; PRAGMA synchronous={}; PRAGMA cache_size={}", journal_,
                           synchronous_, cacheSize_));
    } catch (const rtl::Exception&) {
      // The data is written; a setting that cannot be restored only affects this connection.
    }
  }
  LoadSettings(const LoadSettings&) = delete;
  LoadSettings& operator=(const LoadSettings&) = delete;

private:
  // The value SQLite reports for a setting (a word or a number, never outside input).
  std::string Pragma(const char* name) {
    const std::string sql = fmt::format("PRAGMA {}", name);
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db_.Handle(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      if (text != nullptr) value = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
    if (value.empty() || value.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos) {
      throw EDatabaseError(fmt::format("PRAGMA {}: valor inesperado", name));
    }
    return value;
  }

  Database& db_;
  std::string journal_;
  std::string synchronous_;
  std::string cacheSize_;
};

}  // namespace

void GenerateScaleData(Database& db, const ScaleOptions& o) {
  if (o.establishments < 1 || o.establishments > 1000000) {
    throw rtl::Exception(fmt::format("Número de estabelecimentos inválido: {}.", o.establishments));
  }
  if (o.debitsPerKind < 0 || o.debitsPerKind > 100000000) {
    throw rtl::Exception(fmt::format("Número de débitos por tipo inválido: {}.", o.debitsPerKind));
  }
  LoadSettings settings(db);
  db.StartTransaction();
  try {
    generate::Generator(db, o).Run();
    GeneratePostings(db);
    db.Commit();
  } catch (...) {
    try {
      db.RollBack();
    } catch (const rtl::Exception&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

}  // namespace host

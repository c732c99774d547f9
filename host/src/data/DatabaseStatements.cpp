// The connection's statements: prepared once and kept by their text (the least recently used dropped beyond the
// cache's capacity), one statement per text, named markers rewritten to numbered ones, and values bound.
#include <fmt/format.h>
#include <sqlite3.h>

#include "data/DatabaseImpl.h"

namespace host {

using rtl::EDatabaseError;
using rtl::Variant;

// Looks the text up and, on a hit, moves its entry to the front, the most recently used end.
// splice relinks the node without copying it, so the index's iterators stay valid. A miss gives
// nullptr and changes nothing.
CachedStatement* Database::Impl::Find(std::string_view key) {
  const auto it = index.find(key);
  if (it == index.end()) return nullptr;
  cache.splice(cache.begin(), cache, it->second);
  return &*it->second;
}

// The cache is searched by key, while SQLite reads sql; the two differ when markers were
// rewritten. parameters is how many markers the statement must have.
CachedStatement& Database::Impl::Prepare(std::string_view key, std::string_view sql, int parameters) {
  if (Cached* cached = Find(key)) return *cached;
  // SQLite stops reading at a NUL byte: whatever follows it would be dropped without a word.
  if (sql.find('\0') != std::string_view::npos) {
    throw EDatabaseError(fmt::format("Caractere nulo na instrução: {}", key.substr(0, key.find('\0'))));
  }
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, &tail) !=
      SQLITE_OK) {
    Fail(key);
  }
  StatementPtr stmt(raw);
  ++prepared;
  if (!stmt) throw EDatabaseError(fmt::format("Instrução vazia: {}", key));
  // Only one statement per text: anything after it but blanks, comments and ";" is refused.
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  if (!rest.empty()) {
    sqlite3_stmt* next = nullptr;
    // Preparing the rest gives no statement for blanks and comments alone, so a second statement,
    // or an error in the rest, refuses the whole text. Finalizing nullptr does nothing.
    const int rc = sqlite3_prepare_v2(db, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
    sqlite3_finalize(next);
    if (rc != SQLITE_OK || next != nullptr) {
      throw EDatabaseError(fmt::format("Mais de uma instrução no mesmo texto: {}", key));
    }
  }
  // The caller's marker count must equal SQLite's own: a text with two named markers and one "?"
  // counts 2 against 3 and is refused.
  if (sqlite3_bind_parameter_count(stmt.get()) != parameters) {
    throw EDatabaseError(fmt::format("A instrução usa parâmetros que não são marcadores nomeados: {}", key));
  }
  return Keep(Cached{std::string(key), std::move(stmt), parameters, 0, {}});
}

// Adds the entry as the most recently used and, past kCacheCapacity, drops the least recently used
// one from the back. Callers first check that the key is not cached, since emplace would not
// replace an existing index entry.
CachedStatement& Database::Impl::Keep(Cached statement) {
  cache.push_front(std::move(statement));
  index.emplace(cache.front().key, cache.begin());
  if (cache.size() > kCacheCapacity) {
    // The dropped statement's re-preparations go into prepared first, so StatementsPrepared still
    // counts them once it is gone.
    prepared +=
        static_cast<std::uint64_t>(sqlite3_stmt_status(cache.back().stmt.get(), SQLITE_STMTSTATUS_REPREPARE, 0));
    index.erase(cache.back().key);
    cache.pop_back();
    // Each removal bumps the stamp that PrepareAt compares with, since an erased node ends any
    // iterator to it.
    ++cacheRemovals;
  }
  return cache.front();
}

// A caller running the same text again keeps a CachePosition and skips the lookup. The iterator is
// used only if no entry was removed since it was taken and it still holds this text. The text is
// prepared as given, without marker rewriting.
CachedStatement& Database::Impl::PrepareAt(CachePosition& position, std::string_view sql, int parameters) {
  if (position.found && position.removals == cacheRemovals && position.at->key == sql) {
    cache.splice(cache.begin(), cache, position.at);
    return *position.at;
  }
  Cached& entry = Prepare(sql, sql, parameters);
  // Read after Prepare, so the stamp includes any eviction Prepare made. The entry is at the front
  // whether it was found or added.
  position = {cache.begin(), cacheRemovals, true};
  return entry;
}

// Moves the statement out of the cache to the caller. Until it comes back through Home, the same
// text prepares a new statement. The index entry is erased while the node still holds its key.
CachedStatement Database::Impl::Take(std::string_view sql) {
  PrepareMarked(sql);  // now the most recently used
  const auto it = cache.begin();
  index.erase(it->key);
  CachedStatement taken = std::move(*it);
  cache.erase(it);
  ++cacheRemovals;
  return taken;
}

// The returned function hands a taken statement back. It does nothing once the Impl is gone or the
// statement is empty. Otherwise it resets the statement and clears its bindings, and keeps it only
// if the text was not cached meanwhile.
std::function<void(CachedStatement)> Database::Impl::Home() {
  return [home = std::weak_ptr<Impl*>(self)](Cached statement) {
    const std::shared_ptr<Impl*> impl = home.lock();
    if (!impl || !statement.stmt) return;
    sqlite3_reset(statement.stmt.get());
    sqlite3_clear_bindings(statement.stmt.get());
    if (!(*impl)->index.contains(statement.key)) (*impl)->Keep(std::move(statement));
  };
}

CachedStatement& Database::Impl::PrepareMarked(std::string_view sql) {
  // The lookup by the text as written comes first, so markers are rewritten only on a miss.
  if (Cached* cached = Find(sql)) return *cached;
  const MarkerRewrite rewrite = RewriteMarkers(sql);
  return Prepare(sql, rewrite.Sql, static_cast<int>(rewrite.Names.size()));
}

void Database::Impl::Bind(const Cached& entry, std::span<const Variant> values) {
  if (static_cast<int>(values.size()) != entry.parameters) {
    throw EDatabaseError(fmt::format("A instrução tem {} marcador(es) e recebeu {} valor(es): {}", entry.parameters,
                                     values.size(), entry.key));
  }
  sqlite3_stmt* stmt = entry.stmt.get();
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    const Variant& v = values[static_cast<std::size_t>(i)];
    int rc = SQLITE_OK;
    switch (v.kind()) {
      case Variant::Kind::Null:
        rc = sqlite3_bind_null(stmt, i + 1);
        break;
      case Variant::Kind::Integer:
        rc = sqlite3_bind_int64(stmt, i + 1, std::get<std::int64_t>(v.raw()));
        break;
      case Variant::Kind::Float:
        rc = sqlite3_bind_double(stmt, i + 1, std::get<double>(v.raw()));
        break;
      case Variant::Kind::Bool:
        rc = sqlite3_bind_int(stmt, i + 1, std::get<bool>(v.raw()) ? 1 : 0);
        break;
      case Variant::Kind::Text: {
        const auto& text = std::get<std::string>(v.raw());
        // The value outlives the run: the statement is reset and its bindings cleared before the call returns.
        rc = sqlite3_bind_text64(stmt, i + 1, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
      }
      case Variant::Kind::Date: {
        const std::string iso = rtl::DateToIso(std::get<rtl::TDateTime>(v.raw()));
        // SQLITE_TRANSIENT, since iso is destroyed when this case ends.
        rc = sqlite3_bind_text64(stmt, i + 1, iso.data(), iso.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case Variant::Kind::Array:
        throw EDatabaseError(fmt::format("Valor {} da instrução é uma lista: {}", i + 1, entry.key));
    }
    if (rc != SQLITE_OK) Fail(entry.key);
  }
}

std::size_t Database::CachedStatements() const noexcept { return impl_->cache.size(); }
// Adds the cached statements' re-preparations to the count of preparations and of evicted
// statements' re-preparations.
std::uint64_t Database::StatementsPrepared() const noexcept {
  std::uint64_t total = impl_->prepared;
  for (const auto& entry : impl_->cache) {
    total += static_cast<std::uint64_t>(sqlite3_stmt_status(entry.stmt.get(), SQLITE_STMTSTATUS_REPREPARE, 0));
  }
  return total;
}

}  // namespace host

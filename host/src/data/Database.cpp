// The host's SQLite connection: statement cache, binding, typed rows, transactions and the log of what ran.
#include "host/Database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <list>
#include <span>
#include <sstream>
#include <typeindex>
#include <unordered_map>

#include "data/ExactSum.h"
#include "data/RepeatedResults.h"
#include "data/SqlText.h"
#include "host/DataCoreLib.h"
#include "host/Events.h"
#include "host/Session.h"
#include "rtl/RtlInternal.h"

namespace host {

namespace {

using Json = Database::Json;
using rtl::EDatabaseError;
using rtl::Variant;
using uicore::TFieldDef;
using uicore::TFieldType;
using uicore::dataset::Column;

// Prepared statements kept at most; the least recently used one is dropped beyond this.
constexpr std::size_t kCacheCapacity = 256;

Database* g_current = nullptr;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a statement ready for its next run, whatever happened in this one.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

const char* KindName(StatementKind kind) {
  switch (kind) {
    case StatementKind::Open:
      return "open";
    case StatementKind::Refresh:
      return "refresh";
    case StatementKind::Direct:
      return "direct";
    case StatementKind::Lookup:
      return "lookup";
    case StatementKind::Service:
      return "service";
  }
  return "service";
}

// The values of a call: an array, nothing (Null) or a single value.
std::span<const Variant> ValuesOf(const Variant& values) {
  if (values.IsNull()) return {};
  if (values.IsArray()) return values.AsArray();
  return {&values, 1};
}

// Field type of a declared column type: its first word decides ("DOUBLE PRECISION", "VARCHAR(60)").
TFieldType TypeOfDeclaration(const char* declared) {
  if (declared == nullptr) return TFieldType::ftUnknown;
  // Longer than any known type name by one, so that a longer word matches none.
  char word[11];
  std::size_t length = 0;
  for (const char* p = declared; *p != '\0' && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
    if (length == sizeof word) return TFieldType::ftUnknown;
    word[length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  static constexpr std::pair<std::string_view, TFieldType> kTypes[] = {
      {"INTEGER", TFieldType::ftInteger},    {"INT", TFieldType::ftInteger},       {"SMALLINT", TFieldType::ftInteger},
      {"BIGINT", TFieldType::ftInteger},     {"TINYINT", TFieldType::ftInteger},   {"MEDIUMINT", TFieldType::ftInteger},
      {"DOUBLE", TFieldType::ftFloat},       {"REAL", TFieldType::ftFloat},        {"FLOAT", TFieldType::ftFloat},
      {"NUMERIC", TFieldType::ftFloat},      {"DECIMAL", TFieldType::ftFloat},     {"DATE", TFieldType::ftDate},
      {"TIMESTAMP", TFieldType::ftDateTime}, {"DATETIME", TFieldType::ftDateTime}, {"CHAR", TFieldType::ftString},
      {"VARCHAR", TFieldType::ftString},     {"TEXT", TFieldType::ftString},       {"NCHAR", TFieldType::ftString},
      {"NVARCHAR", TFieldType::ftString},    {"CHARACTER", TFieldType::ftString},  {"CLOB", TFieldType::ftString},
      {"BLOB", TFieldType::ftBlob}};
  const std::string_view name(word, length);
  for (const auto& [known, type] : kTypes) {
    if (known == name) return type;
  }
  return TFieldType::ftUnknown;
}

TFieldType TypeOfStorage(int storage) {
  switch (storage) {
    case SQLITE_INTEGER:
      return TFieldType::ftInteger;
    case SQLITE_FLOAT:
      return TFieldType::ftFloat;
    case SQLITE_TEXT:
      return TFieldType::ftString;
    case SQLITE_BLOB:
      return TFieldType::ftBlob;
    default:
      return TFieldType::ftUnknown;
  }
}

// Types a column with no declared type by its values: the type of its values when they agree, float for integers
// mixed with REALs, unknown (values kept as stored) for any other mix. The column stores the values of the first
// type it sees.
void InferType(TFieldType& type, unsigned char& state, Column& column, int storage) {
  if (storage == SQLITE_NULL) return;
  const TFieldType t = TypeOfStorage(storage);
  if (state == 0) {
    type = t;
    state = 1;
    column.Adopt(uicore::dataset::StorageOf(t));
  } else if (t != type) {
    const bool numeric = (t == TFieldType::ftFloat || t == TFieldType::ftInteger) &&
                         (type == TFieldType::ftFloat || type == TFieldType::ftInteger);
    type = numeric ? TFieldType::ftFloat : TFieldType::ftUnknown;
    if (!numeric) state = 2;
  }
}

std::string_view ValueText(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return {text == nullptr ? "" : text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

// A cell appended as the field type wants it: dates parsed from ISO text (an unparsable one raises at once), an
// integer in a float column as a double, everything else as stored (a blob as its bytes). `value` is the cell as
// the statement's current row holds it, `storage` its type. `Values` is a Column, or a SingleValue for a query read
// for its first row only.
template <class Values>
void ReadValue(Values& column, sqlite3_stmt* stmt, int col, sqlite3_value* value, TFieldType type, int storage) {
  if (storage == SQLITE_NULL) return column.AppendNull();
  if (type == TFieldType::ftDate || type == TFieldType::ftDateTime) {
    const std::string_view text = ValueText(value);
    rtl::TDateTime date;
    if (storage != SQLITE_TEXT || !rtl::TryIsoToDate(text, date)) {
      throw EDatabaseError(fmt::format("Data inválida na coluna {}: '{}'.", sqlite3_column_name(stmt, col), text));
    }
    return column.AppendDate(date);
  }
  switch (storage) {
    case SQLITE_INTEGER:
      if (type == TFieldType::ftFloat) return column.AppendFloat(static_cast<double>(sqlite3_value_int64(value)));
      return column.AppendInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
      return column.AppendFloat(sqlite3_value_double(value));
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      return column.AppendText(
          std::string_view(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    default:
      return column.AppendText(ValueText(value));
  }
}

// The one value of a cell read on its own, kept as a Column keeps it: of the kind it was read as.
struct SingleValue {
  Variant value;
  void AppendNull() { value = Variant(); }
  void AppendInteger(std::int64_t v) { value = v; }
  void AppendFloat(double v) { value = v; }
  void AppendDate(rtl::TDateTime v) { value = v; }
  void AppendText(std::string_view v) { value = Variant(v); }
};

// One item of a PegarValorCampo column list: NAME, ALIAS.NAME, AGG(NAME), AGG(DISTINCT NAME) or COUNT(*), AGG
// being SUM, COUNT, MIN, MAX, AVG or TOTAL.
bool IsLookupColumn(std::string_view raw) {
  const std::string item = rtl::Trim(raw);
  if (IsSqlIdentifier(item, true)) return true;
  const auto open = item.find('(');
  if (open == std::string::npos || item.back() != ')') return false;
  const std::string function = rtl::Trim(std::string_view(item).substr(0, open));
  std::string argument = rtl::Trim(std::string_view(item).substr(open + 1, item.size() - open - 2));
  static constexpr std::string_view kAggregates[] = {"SUM", "COUNT", "MIN", "MAX", "AVG", "TOTAL"};
  if (std::none_of(std::begin(kAggregates), std::end(kAggregates),
                   [&](std::string_view a) { return rtl::SameText(function, a); })) {
    return false;
  }
  if (argument == "*") return rtl::SameText(function, "COUNT");
  constexpr std::string_view kDistinct = "DISTINCT";
  if (argument.size() > kDistinct.size() && rtl::SameText(argument.substr(0, kDistinct.size()), kDistinct) &&
      std::isspace(static_cast<unsigned char>(argument[kDistinct.size()]))) {
    argument = rtl::Trim(std::string_view(argument).substr(kDistinct.size()));
  }
  return IsSqlIdentifier(argument, true);
}

// A prepared statement kept in the connection's cache.
struct CachedStatement {
  std::string key;  // the statement text as the caller wrote it
  StatementPtr stmt;
  int parameters = 0;  // distinct markers (or lifted literals)
  // Rows its last run returned: a statement run once per establishment or period returns about as many each
  // time, so the next result is sized for them at once instead of growing row by row.
  std::size_t lastRows = 0;
  // The columns of a result it gave that its reader has given back: the next run fills them again, in the memory
  // they hold, instead of allocating its own.
  std::vector<Column> spare;
};
using StatementCache = std::list<CachedStatement>;  // most recently used first

// The head of a lookup, "select <columns> from <table>", for the table and column texts as the caller wrote them,
// once both are checked, with its number of columns.
struct LookupHead {
  std::string table;
  std::string columns;
  std::string select;
  std::size_t count = 0;
  LiteralShape condition;  // the last condition, lifted
  std::string statement;   // the select with that condition
  // The cached statement it ran last; it stands for as long as no statement has left the cache since
  // (`cachedEpoch` is then the cache's epoch).
  StatementCache::iterator cached;
  std::uint64_t cachedEpoch = 0;
};

LookupHead CheckedLookupHead(std::string_view table, std::string_view columns) {
  if (!IsSqlIdentifier(rtl::Trim(table))) {
    throw EDatabaseError(fmt::format("PegarValorCampo: nome de tabela inválido: '{}'.", table));
  }
  std::size_t count = 0;
  for (std::size_t start = 0; start <= columns.size(); ++count) {
    const auto comma = std::min(columns.find(',', start), columns.size());
    if (!IsLookupColumn(columns.substr(start, comma - start))) {
      throw EDatabaseError(fmt::format("PegarValorCampo: coluna inválida: '{}'.", columns));
    }
    start = comma + 1;
  }
  return {std::string(table),
          std::string(columns),
          fmt::format("select {} from {}", rtl::Trim(columns), rtl::Trim(table)),
          count,
          {},
          {},
          {},
          0};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

struct Database::Impl {
  using Cached = CachedStatement;

  sqlite3* db = nullptr;
  std::string path;
  LogCallback log;
  RecordCallback recorder;
  int userCode = 1;
  int connectionKind = 2;
  int busyTimeoutMs = 0;
  bool readOnlyTransaction = false;
  StatementCache cache;
  std::unordered_map<std::string_view, StatementCache::iterator> index;
  // Moves on whenever a statement leaves the cache: what was kept of the cache before may no longer be in it.
  std::uint64_t cacheEpoch = 1;
  std::unique_ptr<datacore::TnDMConexao> conexao;
  std::unique_ptr<datacore::TnDMSQLDataSet> sqlDataSet;
  std::unordered_map<std::type_index, std::shared_ptr<void>> kept;
  RepeatedResults repeated{kCacheCapacity};

  // What TablesMark watches. Every event that may change what is read takes the next number of `events`: a
  // watched table keeps the number of its last written row, `lastChange` that of the last script run or commit
  // of another connection seen; a mark is the largest number that concerns its tables.
  struct Watched {
    std::string table;
    std::uint64_t lastWrite = 0;
  };
  std::vector<Watched> watched;
  std::uint64_t events = 0;
  std::uint64_t lastChange = 0;
  // The last event that may have changed any table: a row written, a statement executed, a transaction step.
  std::uint64_t lastAnyChange = 0;
  // Rows changed as the update hook saw them and as SQLite counts them: a DELETE without WHERE empties a table
  // without calling the hook, so rows counted and not seen make every mark change.
  std::int64_t hookedRows = 0;
  std::int64_t hookedSeen = 0;
  std::int64_t changesSeen = 0;
  // PRAGMA data_version: it moves when another connection commits. Inside a transaction nothing of theirs becomes
  // visible, so it is read there only once after each transaction step.
  StatementPtr dataVersionStmt;
  std::int64_t dataVersion = -1;
  bool transactionStepped = true;

  static void OnRowChange(void* self, int, const char*, const char* table, sqlite3_int64) {
    auto& impl = *static_cast<Impl*>(self);
    ++impl.hookedRows;
    impl.lastAnyChange = ++impl.events;
    for (auto& w : impl.watched) {
      if (sqlite3_stricmp(w.table.c_str(), table) == 0) w.lastWrite = ++impl.events;
    }
  }

  std::int64_t DataVersion() {
    if (!dataVersionStmt) {
      sqlite3_stmt* raw = nullptr;
      if (sqlite3_prepare_v3(db, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
        Fail("PRAGMA data_version");
      dataVersionStmt.reset(raw);
    }
    sqlite3_stmt* stmt = dataVersionStmt.get();
    ResetOnExit reset{stmt};
    if (sqlite3_step(stmt) != SQLITE_ROW) FailStep("PRAGMA data_version");
    return sqlite3_column_int64(stmt, 0);
  }

  std::uint64_t TablesMark(std::initializer_list<std::string_view> tables) {
    const std::int64_t changes = sqlite3_total_changes64(db);
    if (changes - changesSeen > hookedRows - hookedSeen) lastChange = ++events;
    changesSeen = changes;
    hookedSeen = hookedRows;
    if (transactionStepped || sqlite3_get_autocommit(db) != 0) {
      const std::int64_t version = DataVersion();
      if (version != dataVersion) lastChange = ++events;
      dataVersion = version;
      transactionStepped = false;
    }
    std::uint64_t mark = lastChange;
    for (const std::string_view table : tables) {
      auto it = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) {
        return w.table.size() == table.size() &&
               sqlite3_strnicmp(w.table.data(), table.data(), static_cast<int>(table.size())) == 0;
      });
      // A table watched from now on: what was read of it before is not known to be current.
      if (it == watched.end()) it = watched.insert(watched.end(), Watched{std::string(table), ++events});
      mark = std::max(mark, it->lastWrite);
    }
    return mark;
  }

  // A mark of everything this connection reads: it changes with every event that may change any table.
  std::uint64_t DataMark() { return std::max(TablesMark({}), lastAnyChange); }
  void Changed() noexcept { lastAnyChange = ++events; }
  // A statement or transaction step: it may change what any statement reads, and end a transaction, after which
  // another connection's commits become visible.
  void Stepped() noexcept {
    transactionStepped = true;
    Changed();
  }

  [[noreturn]] void Fail(std::string_view sql) const {
    throw EDatabaseError(fmt::format("{}\nInstrução: {}", sqlite3_errmsg(db), sql));
  }

  // A failed step: its message is taken before the transaction state is synchronised (the pragma that may run then
  // would replace it).
  [[noreturn]] void FailStep(std::string_view sql) {
    const std::string message = sqlite3_errmsg(db);
    SyncTransactionState();
    throw EDatabaseError(fmt::format("{}\nInstrução: {}", message, sql));
  }

  void Run(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
      sqlite3_free(error);
      throw EDatabaseError(fmt::format("{}\nInstrução: {}", message, sql));
    }
  }

  // After a failure SQLite may have ended the transaction by itself: query_only must not outlive it.
  void SyncTransactionState() noexcept {
    if (readOnlyTransaction && sqlite3_get_autocommit(db) != 0) {
      sqlite3_exec(db, "PRAGMA query_only=0", nullptr, nullptr, nullptr);
      readOnlyTransaction = false;
    }
  }

  // The cached statement for `key`, most recently used from now on; null when it is not cached.
  Cached* Find(std::string_view key) {
    const auto it = index.find(key);
    if (it == index.end()) return nullptr;
    cache.splice(cache.begin(), cache, it->second);
    return &*it->second;
  }

  // The cached statement for `key`, prepared from `sql` with `parameters` values when it is not cached yet.
  Cached& Prepare(std::string_view key, std::string_view sql, int parameters) {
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
    if (!stmt) throw EDatabaseError(fmt::format("Instrução vazia: {}", key));
    // Only one statement per text: anything after it but blanks, comments and ";" is refused.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (!rest.empty()) {
      sqlite3_stmt* next = nullptr;
      const int rc = sqlite3_prepare_v2(db, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
      sqlite3_finalize(next);
      if (rc != SQLITE_OK || next != nullptr) {
        throw EDatabaseError(fmt::format("Mais de uma instrução no mesmo texto: {}", key));
      }
    }
    if (sqlite3_bind_parameter_count(stmt.get()) != parameters) {
      throw EDatabaseError(fmt::format("A instrução usa parâmetros que não são marcadores nomeados: {}", key));
    }
    cache.push_front(Cached{std::string(key), std::move(stmt), parameters, 0, {}});
    index.emplace(cache.front().key, cache.begin());
    if (cache.size() > kCacheCapacity) {
      index.erase(cache.back().key);
      cache.pop_back();
      ++cacheEpoch;
    }
    return cache.front();
  }

  // The checked head of a lookup; the last few are kept, as lookups come in loops over a few tables.
  static constexpr std::size_t kLookupHeads = 16;
  std::vector<LookupHead> lookupHeads;  // most recently checked last

  LookupHead& HeadOf(std::string_view table, std::string_view columns) {
    const auto it = std::find_if(lookupHeads.begin(), lookupHeads.end(), [&](const LookupHead& head) {
      return head.table == table && head.columns == columns;
    });
    if (it != lookupHeads.end()) return *it;
    LookupHead head = CheckedLookupHead(table, columns);
    if (lookupHeads.size() == kLookupHeads) lookupHeads.erase(lookupHeads.begin());
    return lookupHeads.emplace_back(std::move(head));
  }

  // The cached statement for a lookup of `head` running `sql`: the one it ran last when that is still cached, else
  // found or prepared as any other.
  Cached& LookupStatement(LookupHead& head, std::string_view sql, int parameters) {
    if (head.cachedEpoch == cacheEpoch && head.cached->key == sql) {
      cache.splice(cache.begin(), cache, head.cached);
      return *head.cached;
    }
    Cached& entry = Prepare(sql, sql, parameters);
    head.cached = cache.begin();  // Prepare leaves the statement most recently used
    head.cachedEpoch = cacheEpoch;
    return entry;
  }

  // A statement with named markers, cached by its text as written.
  Cached& PrepareMarked(std::string_view sql) {
    if (Cached* cached = Find(sql)) return *cached;
    const MarkerRewrite rewrite = RewriteMarkers(sql);
    return Prepare(sql, rewrite.Sql, static_cast<int>(rewrite.Names.size()));
  }

  void Bind(const Cached& entry, std::span<const Variant> values) {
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
          rc = sqlite3_bind_text64(stmt, i + 1, iso.data(), iso.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
          break;
        }
        case Variant::Kind::Array:
          throw EDatabaseError(fmt::format("Valor {} da instrução é uma lista: {}", i + 1, entry.key));
      }
      if (rc != SQLITE_OK) Fail(entry.key);
    }
  }

  // Runs a query. `fixed` gives the field types of a dataset being refreshed; otherwise they come from the
  // declared column types, then from the first non-null value.
  QueryResult Query(Cached& entry, std::span<const Variant> values, std::size_t maxRows,
                    const std::vector<TFieldType>* fixed) {
    sqlite3_stmt* stmt = entry.stmt.get();
    ResetOnExit reset{stmt};
    Bind(entry, values);
    const int columns = sqlite3_column_count(stmt);
    if (fixed != nullptr && static_cast<int>(fixed->size()) != columns) {
      throw EDatabaseError(fmt::format("A instrução devolve {} coluna(s), o conjunto de dados tem {}: {}", columns,
                                       fixed->size(), entry.key));
    }
    // How each column is read, settled before the first row.
    struct ColumnRead {
      TFieldType type = TFieldType::ftUnknown;
      // Columns with no declared type are typed by their values: 0 none seen yet, 1 typed, 2 mixed (left unknown).
      unsigned char inferred = 0;
      bool byValue = false;
      // A refreshed column typed integer by the values of an earlier run (no declared type) may now bring REALs:
      // one with a fraction is refused rather than rounded into the integer field.
      bool wholeOnly = false;
    };
    QueryResult result;
    std::vector<ColumnRead> reads(static_cast<std::size_t>(columns));
    std::vector<Column> cells = std::move(entry.spare);
    entry.spare.clear();
    cells.resize(reads.size());
    result.Fields.reserve(reads.size());
    for (int c = 0; c < columns; ++c) {
      ColumnRead& read = reads[static_cast<std::size_t>(c)];
      const TFieldType declared = TypeOfDeclaration(sqlite3_column_decltype(stmt, c));
      read.type = fixed != nullptr ? (*fixed)[static_cast<std::size_t>(c)] : declared;
      read.byValue = fixed == nullptr && read.type == TFieldType::ftUnknown;
      read.wholeOnly = fixed != nullptr && declared == TFieldType::ftUnknown && read.type == TFieldType::ftInteger;
      result.Fields.push_back(TFieldDef{sqlite3_column_name(stmt, c), read.type, 0});
      Column& column = cells[static_cast<std::size_t>(c)];
      column.Restart(uicore::dataset::StorageOf(read.type));
      // A column typed by its values takes its storage form at its first value: it grows as it fills.
      if (!read.byValue) column.reserve(std::min(entry.lastRows, maxRows));
    }
    result.Rows = uicore::dataset::Table(std::move(cells));
    auto& rows = result.Rows;
    int rc = SQLITE_DONE;
    while (rows.RowCount() < maxRows && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        const auto u = static_cast<std::size_t>(c);
        ColumnRead& read = reads[u];
        Column& column = rows.ColumnAt(u);
        // The cell is read through its value: one call to the statement per cell, the rest on the value itself
        // (the connection is used by one thread at a time, as an unprotected value requires).
        sqlite3_value* value = sqlite3_column_value(stmt, c);
        const int storage = sqlite3_value_type(value);
        if (read.byValue && read.inferred != 2) InferType(result.Fields[u].DataType, read.inferred, column, storage);
        if (read.wholeOnly && storage == SQLITE_FLOAT) {
          const double real = sqlite3_value_double(value);
          if (real != std::trunc(real)) {
            throw EDatabaseError(fmt::format("A coluna {} do conjunto de dados é inteira e recebeu {}: {}",
                                             result.Fields[u].Name, real, entry.key));
          }
        }
        ReadValue(column, stmt, c, value, read.type, storage);
      }
      rows.RowAppended();
    }
    if (rows.RowCount() < maxRows && rc != SQLITE_DONE) FailStep(entry.key);
    entry.lastRows = rows.RowCount();
    // A column of integers and REALs is a float column: its integers read as doubles too.
    for (std::size_t c = 0; c < reads.size(); ++c) {
      Column& column = rows.ColumnAt(c);
      if (!reads[c].byValue || result.Fields[c].DataType != TFieldType::ftFloat ||
          column.GetStorage() == uicore::dataset::Storage::Float) {
        continue;
      }
      Column floats(uicore::dataset::Storage::Float);
      floats.reserve(column.size());
      for (std::size_t r = 0; r < column.size(); ++r) {
        const uicore::dataset::Cell cell = column.At(r);
        if (cell.IsNull()) {
          floats.AppendNull();
        } else {
          floats.AppendFloat(cell.kind == Variant::Kind::Integer ? static_cast<double>(cell.integer) : cell.real);
        }
      }
      column = std::move(floats);
    }
    return result;
  }

  // The first row of a query, its values typed as Query types them (by the declared type, else by the value), without
  // building a result: the first value, or with `wholeRow` an array of the row's values; Null when there is no row.
  // `rows` tells how many rows were read (0 or 1).
  Variant FirstRow(Cached& entry, std::span<const Variant> values, bool wholeRow, std::size_t& rows) {
    sqlite3_stmt* stmt = entry.stmt.get();
    ResetOnExit reset{stmt};
    Bind(entry, values);
    const int rc = sqlite3_step(stmt);
    rows = rc == SQLITE_ROW ? 1 : 0;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) FailStep(entry.key);
    entry.lastRows = rows;
    if (rows == 0) return Variant();
    const auto read = [stmt](int c) {
      SingleValue cell;
      sqlite3_value* value = sqlite3_column_value(stmt, c);
      ReadValue(cell, stmt, c, value, TypeOfDeclaration(sqlite3_column_decltype(stmt, c)), sqlite3_value_type(value));
      return std::move(cell.value);
    };
    if (!wholeRow) return read(0);
    const int columns = sqlite3_column_count(stmt);
    std::vector<Variant> row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) row.push_back(read(c));
    return Variant(std::move(row));
  }

  // Runs a query, or serves the result it gave last time when it runs again with the same values and nothing may
  // have changed since. Only statements that return rows and write nothing are served again.
  QueryResult Fetch(Cached& entry, std::span<const Variant> values, ReadShape shape) {
    sqlite3_stmt* stmt = entry.stmt.get();
    if (sqlite3_stmt_readonly(stmt) == 0 || sqlite3_column_count(stmt) == 0) {
      return Query(entry, values, shape.maxRows, shape.fixed);
    }
    repeated.At(DataMark());
    if (const QueryResult* kept = repeated.Find(entry.key, values, shape)) return *kept;
    QueryResult result = Query(entry, values, shape.maxRows, shape.fixed);
    repeated.Note(entry.key, values, shape, result);
    return result;
  }

  int Write(const Cached& entry, std::span<const Variant> values) {
    sqlite3_stmt* stmt = entry.stmt.get();
    ResetOnExit reset{stmt};
    Bind(entry, values);
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) FailStep(entry.key);
    return sqlite3_stmt_readonly(stmt) != 0 ? 0 : sqlite3_changes(db);
  }

  bool Logging() const noexcept { return recorder || log; }
  void Record(RecordEvent& event) const {
    if (recorder) {
      recorder(event);
    } else if (log) {
      log(event.ToJson());
    }
  }

  void LogTransaction(const char* op, bool done, const std::string* error = nullptr) const {
    if (!Logging()) return;
    RecordEvent event(events::kTransaction);
    event.Add(fields::kOp, op).Add(fields::kDone, done);
    if (error != nullptr) event.Add(fields::kError, *error);
    Record(event);
  }

  void LogStatement(StatementKind kind, std::string_view sql, std::span<const Variant> values, std::size_t rows,
                    const Json& args, const std::string* error = nullptr) const {
    if (!Logging()) return;
    RecordEvent event(events::kStatement);
    event.Add(fields::kKind, KindName(kind)).Add(fields::kSql, sql).Add(fields::kValues, values);
    if (error != nullptr) {
      event.Add(fields::kError, *error);
    } else {
      event.Add(fields::kRows, rows);
    }
    if (!args.is_null()) event.Add(fields::kArgs, args);
    Record(event);
  }

  void LogWrite(StatementKind kind, std::string_view sql, std::span<const Variant> values, int changes,
                const std::string* error = nullptr) const {
    if (!Logging()) return;
    RecordEvent event(events::kWrite);
    event.Add(fields::kKind, KindName(kind)).Add(fields::kSql, sql).Add(fields::kValues, values);
    if (error != nullptr) {
      event.Add(fields::kError, *error);
    } else {
      event.Add(fields::kChanges, changes);
    }
    Record(event);
  }
};

// ---------------------------------------------------------------------------------------------------------------

Database::Database(const std::string& path, Access access) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  const int flags = access == Access::ReadOnly    ? SQLITE_OPEN_READONLY
                    : access == Access::ReadWrite ? SQLITE_OPEN_READWRITE
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // A connection serves one thread at a time: SQLite need not lock it on every call.
  const int rc = sqlite3_open_v2(path.c_str(), &impl_->db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = impl_->db != nullptr ? sqlite3_errmsg(impl_->db) : sqlite3_errstr(rc);
    sqlite3_close_v2(impl_->db);
    throw EDatabaseError(fmt::format("Não foi possível abrir o banco de dados {}: {}", path, message));
  }
  sqlite3_extended_result_codes(impl_->db, 1);
  SetBusyTimeout(kDefaultBusyTimeoutMs);
  if (exactsum::Register(impl_->db) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(impl_->db);
    sqlite3_close_v2(impl_->db);
    throw EDatabaseError("Não foi possível registrar a soma exata: " + message);
  }
  sqlite3_update_hook(impl_->db, &Impl::OnRowChange, impl_.get());
  impl_->conexao = std::make_unique<datacore::TnDMConexao>(*this);
  impl_->sqlDataSet = std::make_unique<datacore::TnDMSQLDataSet>(*this);
}

Database::~Database() {
  if (g_current == this) g_current = nullptr;
  impl_->conexao.reset();
  impl_->index.clear();
  impl_->cache.clear();  // statements are finalized before the connection closes
  impl_->dataVersionStmt.reset();
  impl_->kept.clear();
  sqlite3_close_v2(impl_->db);
}

sqlite3* Database::Handle() const noexcept { return impl_->db; }
const std::string& Database::Path() const noexcept { return impl_->path; }

void Database::SetBusyTimeout(int milliseconds) {
  impl_->busyTimeoutMs = std::max(milliseconds, 0);
  sqlite3_busy_timeout(impl_->db, impl_->busyTimeoutMs);
}
int Database::BusyTimeout() const noexcept { return impl_->busyTimeoutMs; }

void Database::CopyTo(const std::string& path) const {
  sqlite3* target = nullptr;
  const auto closeTarget = [&target] { sqlite3_close_v2(target); };
  const auto fail = [&](std::string_view message) {
    const std::string text =
        fmt::format("Não foi possível copiar o banco de dados {} para {}: {}", impl_->path, path, message);
    closeTarget();
    throw EDatabaseError(text);
  };
  if (sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    fail(target != nullptr ? sqlite3_errmsg(target) : "sem memória");
  }
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", impl_->db, "main");
  if (backup == nullptr) fail(sqlite3_errmsg(target));
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) fail(sqlite3_errstr(stepped));
  if (finished != SQLITE_OK) fail(sqlite3_errmsg(target));
  closeTarget();
}

void Database::Exec(std::string_view script) {
  // A script may create, drop or refill any table, and begin or end transactions.
  impl_->lastChange = ++impl_->events;
  impl_->transactionStepped = true;
  const std::string text(script);
  char* error = nullptr;
  if (sqlite3_exec(impl_->db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(impl_->db);
    sqlite3_free(error);
    impl_->SyncTransactionState();
    throw EDatabaseError(message);
  }
}

void Database::ExecFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EDatabaseError("Arquivo não encontrado: " + path);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    Exec(text.str());
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(fmt::format("{}: {}", path, e.Message()));
  }
}

void Database::LoadSchema() {
  ExecFile(NRW_SOURCE_DIR "/host/schema/accounting.sql");
  ExecFile(NRW_SOURCE_DIR "/host/schema/standin.sql");
}

void Database::SetLog(LogCallback log) { impl_->log = std::move(log); }
void Database::SetRecorder(RecordCallback recorder) { impl_->recorder = std::move(recorder); }
void Database::Log(const Json& event) const {
  if (impl_->recorder) {
    RecordEvent record(event);
    impl_->recorder(record);
  } else if (impl_->log) {
    impl_->log(event);
  }
}
void Database::Log(RecordEvent& event) const { impl_->Record(event); }
bool Database::Logging() const noexcept { return impl_->Logging(); }

int Database::UserCode() const noexcept { return impl_->userCode; }
void Database::SetUserCode(int code) { impl_->userCode = code; }
int Database::ConnectionKind() const noexcept { return impl_->connectionKind; }
void Database::SetConnectionKind(int kind) { impl_->connectionKind = kind; }

QueryResult Database::Select(std::string_view sql, const Variant& values, StatementKind kind, std::size_t maxRows,
                             const Json& args) {
  const auto list = ValuesOf(values);
  try {
    auto& entry = impl_->PrepareMarked(sql);
    QueryResult result = impl_->Fetch(entry, list, {maxRows, nullptr});
    impl_->LogStatement(kind, sql, list, result.Rows.size(), args);
    return result;
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(kind, sql, list, 0, args, &e.Message());
    throw;
  }
}

std::unique_ptr<uicore::TnClientDataSet> Database::OpenDataSet(std::string_view sql, const Variant& values,
                                                               const Json& args) {
  QueryResult result = Select(sql, values, StatementKind::Open, std::numeric_limits<std::size_t>::max(), args);
  auto dataset = std::make_unique<uicore::TnClientDataSet>();
  dataset->Load(std::string(sql), std::move(result.Fields), std::move(result.Rows));
  return dataset;
}

void Database::Refresh(uicore::TnClientDataSet& dataset, const Variant& values) {
  const std::string& sql = dataset.CommandText();
  const auto list = ValuesOf(values);
  try {
    if (sql.empty()) throw EDatabaseError("O conjunto de dados não veio de uma instrução SQL.");
    std::vector<TFieldType> types;
    types.reserve(static_cast<std::size_t>(dataset.FieldCount()));
    for (int i = 0; i < dataset.FieldCount(); ++i) types.push_back(dataset.Fields(i).DataType());
    auto& entry = impl_->PrepareMarked(sql);
    QueryResult result = impl_->Fetch(entry, list, {std::numeric_limits<std::size_t>::max(), &types});
    const std::size_t rows = result.Rows.size();
    entry.spare = std::move(dataset.ReplaceRows(std::move(result.Rows)).Columns());
    impl_->LogStatement(StatementKind::Refresh, sql, list, rows, nullptr);
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(StatementKind::Refresh, sql, list, 0, nullptr, &e.Message());
    throw;
  }
}

rtl::Variant Database::Lookup(std::string_view table, std::string_view columns, std::string_view condition) {
  std::string_view sql;
  std::span<const Variant> values;
  try {
    LookupHead& head = impl_->HeadOf(table, columns);
    const std::string_view where = rtl::detail::TrimView(condition);
    if (where.empty()) {
      sql = head.select;
    } else {
      // A condition with the last one's text around its literals passed the same check.
      if (!head.condition.Relift(where)) {
        if (sqltext::HasTerminatorOrComment(where)) {
          throw EDatabaseError(fmt::format("PegarValorCampo: condição inválida: '{}'.", condition));
        }
        head.condition.Lift(where);
        head.statement = fmt::format("{} where {}", head.select, head.condition.Last().Sql);
      }
      sql = head.statement;
      values = head.condition.Last().Values;
    }
    auto& entry = impl_->LookupStatement(head, sql, static_cast<int>(values.size()));
    // Single values are not kept: a lookup seldom repeats its last run and costs little to run again.
    std::size_t rows = 0;
    Variant value = impl_->FirstRow(entry, values, head.count != 1, rows);
    impl_->LogStatement(StatementKind::Lookup, sql, values, rows, nullptr);
    return value;
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(StatementKind::Lookup, sql.empty() ? condition : sql, values, 0, nullptr, &e.Message());
    throw;
  }
}

int Database::Execute(std::string_view sql, const Variant& values, StatementKind kind) {
  impl_->Stepped();  // the statement may begin or end a transaction, or change a table without changing a row
  const auto list = ValuesOf(values);
  bool readOnly = false;
  try {
    auto& entry = impl_->PrepareMarked(sql);
    readOnly = sqlite3_stmt_readonly(entry.stmt.get()) != 0;
    const int changes = impl_->Write(entry, list);
    if (readOnly) {
      impl_->LogStatement(kind, sql, list, 0, nullptr);
    } else {
      impl_->LogWrite(kind, sql, list, changes);
    }
    return changes;
  } catch (const rtl::Exception& e) {
    impl_->LogWrite(kind, sql, list, 0, &e.Message());
    throw;
  }
}

int Database::ServiceWrite(std::string_view sql, const Variant& values) {
  // query_only is lifted only for the savepoint's life, then put back as it was.
  struct QueryOnlyLift {
    Impl& impl;
    bool lifted;
    ~QueryOnlyLift() {
      if (!lifted) return;
      if (sqlite3_get_autocommit(impl.db) == 0) {
        sqlite3_exec(impl.db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
      } else {
        impl.SyncTransactionState();  // the failure ended the read-only transaction: query_only stays off
      }
    }
  } lift{*impl_, InReadOnlyTransaction()};
  if (lift.lifted) impl_->Run("PRAGMA query_only=0");
  impl_->Run("SAVEPOINT nh_servico");
  try {
    const int changes = Execute(sql, values, StatementKind::Service);
    impl_->Run("RELEASE nh_servico");
    return changes;
  } catch (...) {
    impl_->Changed();
    if (sqlite3_get_autocommit(impl_->db) == 0) {
      sqlite3_exec(impl_->db, "ROLLBACK TO nh_servico", nullptr, nullptr, nullptr);
      sqlite3_exec(impl_->db, "RELEASE nh_servico", nullptr, nullptr, nullptr);
    }
    throw;
  }
}

void Database::StartTransactionRO() {
  impl_->Stepped();
  try {
    if (InTransaction()) throw EDatabaseError("Já existe uma transação aberta.");
    impl_->Run("BEGIN");
    impl_->Run("PRAGMA query_only=1");
    impl_->readOnlyTransaction = true;
  } catch (const EDatabaseError& e) {
    impl_->LogTransaction("StartTransactionRO", false, &e.Message());
    throw;
  }
  impl_->LogTransaction("StartTransactionRO", true);
}

void Database::StartTransaction() {
  impl_->Stepped();
  try {
    if (InTransaction()) throw EDatabaseError("Já existe uma transação aberta.");
    impl_->Run("PRAGMA query_only=0");
    impl_->Run("BEGIN IMMEDIATE");
    impl_->readOnlyTransaction = false;
  } catch (const EDatabaseError& e) {
    impl_->LogTransaction("StartTransaction", false, &e.Message());
    throw;
  }
  impl_->LogTransaction("StartTransaction", true);
}

void Database::Commit() { EndTransaction("Commit", "COMMIT"); }
void Database::CommitAll() { EndTransaction("CommitAll", "COMMIT"); }
void Database::RollBack() { EndTransaction("RollBack", "ROLLBACK"); }

void Database::EndTransaction(const char* op, const char* statement) {
  impl_->Stepped();  // a roll back undoes what was read since the writes it drops
  const bool open = InTransaction();
  if (open) {
    char* error = nullptr;
    if (sqlite3_exec(impl_->db, statement, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error != nullptr ? error : sqlite3_errmsg(impl_->db);
      sqlite3_free(error);
      impl_->SyncTransactionState();
      impl_->LogTransaction(op, false, &message);
      throw EDatabaseError(message);
    }
  }
  impl_->SyncTransactionState();
  impl_->LogTransaction(op, open);
}

bool Database::InTransaction() const noexcept { return sqlite3_get_autocommit(impl_->db) == 0; }
bool Database::InReadOnlyTransaction() const noexcept { return impl_->readOnlyTransaction && InTransaction(); }

datacore::TnDMConexao& Database::Conexao() { return *impl_->conexao; }
datacore::TnDMSQLDataSet& Database::SQLDataSet() { return *impl_->sqlDataSet; }
std::size_t Database::CachedStatements() const noexcept { return impl_->cache.size(); }
std::uint64_t Database::ServedAgain() const noexcept { return impl_->repeated.Served(); }
std::uint64_t Database::TablesMark(std::initializer_list<std::string_view> tables) { return impl_->TablesMark(tables); }
std::shared_ptr<void>& Database::KeptSlot(const std::type_info& type) { return impl_->kept[std::type_index(type)]; }

// ---------------------------------------------------------------------------------------------------------------

Database& CurrentDatabase() {
  if (g_current == nullptr) throw rtl::Exception("Nenhum banco de dados aberto.");
  return *g_current;
}

Database* FindCurrentDatabase() noexcept { return g_current; }

ScopedCurrentDatabase::ScopedCurrentDatabase(Database& db) : previous_(g_current) { g_current = &db; }
ScopedCurrentDatabase::~ScopedCurrentDatabase() { g_current = previous_; }

}  // namespace host

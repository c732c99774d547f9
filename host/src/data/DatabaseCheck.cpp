// Opening an existing accounting database for a run: the file is looked at before SQLite touches it, then its
// tables are held against the host's schema, so that a wrong file is refused with one line naming it before any
// report runs.
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "host/Database.h"

namespace host {

namespace {

constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::size_t kHeaderSize = 100;

[[noreturn]] void Invalid(const std::string& path, std::string_view problem) {
  throw rtl::Exception(fmt::format("Banco de dados inválido: {} {}.", path, problem));
}

std::uint32_t BigEndian(const unsigned char* bytes, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// The file itself: there, a regular file, readable, and the SQLite header with a length that matches it.
void CheckFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw rtl::Exception("Banco de dados não encontrado: " + path);
    throw rtl::Exception(fmt::format("Banco de dados ilegível: {} ({}).", path, std::strerror(errno)));
  }
  if (S_ISDIR(info.st_mode)) Invalid(path, "é uma pasta");
  if (!S_ISREG(info.st_mode)) Invalid(path, "não é um arquivo comum");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw rtl::Exception(fmt::format("Banco de dados ilegível: {} (sem permissão de leitura).", path));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0) Invalid(path, "está vazio");
  std::array<unsigned char, kHeaderSize> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  const auto read = static_cast<std::size_t>(in.gcount());
  if (read < kMagic.size() || std::string_view(reinterpret_cast<const char*>(header.data()), kMagic.size()) != kMagic)
    Invalid(path, "não é um arquivo do SQLite");
  if (read < kHeaderSize) Invalid(path, fmt::format("está truncado ({} bytes, nem o cabeçalho inteiro)", size));
  const std::uint32_t pageField = BigEndian(&header[16], 2);
  const std::uint64_t pageSize = pageField == 1 ? 65536 : pageField;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) Invalid(path, "tem um cabeçalho do SQLite danificado");
  // The page count of the header holds when it was written with the change counter it carries.
  const std::uint32_t pages = BigEndian(&header[28], 4);
  const bool pagesValid = pages != 0 && BigEndian(&header[24], 4) == BigEndian(&header[92], 4);
  const std::uint64_t expected = pagesValid ? pages * pageSize : (size + pageSize - 1) / pageSize * pageSize;
  if (size < expected) Invalid(path, fmt::format("está truncado ({} de {} bytes)", size, expected));
}

// Tables of a connection with their columns, names upper-cased.
using Tables = std::map<std::string, std::set<std::string>>;

Tables TablesOf(Database& db) {
  Tables tables;
  const auto rows = db.Select(
      "select upper(m.name), upper(c.name) from sqlite_schema m join pragma_table_info(m.name) c "
      "where m.type = 'table' and m.name not like 'sqlite!_%' escape '!'",
      rtl::Null);
  for (const auto& row : rows.Rows) tables[row[0].AsString()].insert(row[1].AsString());
  return tables;
}

Tables SchemaTables() {
  Database reference(":memory:");
  reference.LoadSchema();
  return TablesOf(reference);
}

// The first line of a database error (the statement follows on the next).
std::string FirstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

}  // namespace

std::unique_ptr<Database> Database::OpenAccounting(const std::string& path, Access access, int busyTimeoutMs) {
  CheckFile(path);
  auto db = std::make_unique<Database>(path, access == Access::Create ? Access::ReadWrite : access);
  db->SetBusyTimeout(busyTimeoutMs);
  Tables found;
  try {
    found = TablesOf(*db);
  } catch (const rtl::EDatabaseError& e) {
    const int code = sqlite3_errcode(db->Handle()) & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
      throw rtl::Exception(
          fmt::format("Banco de dados bloqueado por outro programa: {} (esperou {} ms).", path, db->BusyTimeout()));
    }
    Invalid(path, fmt::format("não pôde ser lido ({})", FirstLine(e.Message())));
  }
  for (const auto& [table, columns] : SchemaTables()) {
    const auto it = found.find(table);
    if (it == found.end()) Invalid(path, fmt::format("não tem a tabela {} do sistema", table));
    for (const auto& column : columns) {
      if (!it->second.contains(column)) Invalid(path, fmt::format("não tem a coluna {}.{} do sistema", table, column));
    }
  }
  return db;
}

}  // namespace host

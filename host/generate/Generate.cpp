// Scale data for benchmarks: registers, taxes, debits and their payments, written with prepared statements in one
// transaction. Amounts are computed in cents, so the payments of a settled debit add up to it exactly.
#include "host/Generate.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Postings.h"
#include "host/Session.h"

namespace host {

namespace {

using rtl::EDatabaseError;
using Cents = std::int64_t;

// ---------------------------------------------------------------------------------------------------------------
// Random numbers: splitmix64, fast and good enough for synthetic data.

class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0).
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32); }
  int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1))); }
  Cents Amount(Cents lo, Cents hi) { return lo + static_cast<Cents>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool Percent(int p) { return Below(100) < static_cast<std::uint32_t>(p); }
  template <typename Items>
  const auto& Pick(const Items& items) {
    return items[Below(static_cast<std::uint32_t>(items.size()))];
  }
  // Items with a `weight` member.
  template <typename Items>
  const auto& Weighted(const Items& items) {
    int total = 0;
    for (const auto& item : items) total += item.weight;
    int roll = static_cast<int>(Below(static_cast<std::uint32_t>(total)));
    for (const auto& item : items) {
      if (roll < item.weight) return item;
      roll -= item.weight;
    }
    return items.back();
  }

private:
  std::uint64_t state_;
};

// ---------------------------------------------------------------------------------------------------------------
// Dates as days since 1970-01-01; months as an index from January 2023 (0) on.

constexpr int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int y, m, d;
};

constexpr Civil CivilFromDays(int z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr int kFirstYear = 2023;
constexpr int kMonths = 36;                         // January 2023 to December 2025
constexpr int kAsOf = DaysFromCivil(2025, 12, 31);  // payments up to this day; debits due later are open

constexpr int YearOf(int month) { return kFirstYear + month / 12; }
constexpr int MonthOf(int month) { return month % 12 + 1; }
constexpr int LastDay(int y, int m) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}
// Day `day` of a month (the last day when the month is shorter).
constexpr int DayOf(int month, int day) {
  return DaysFromCivil(YearOf(month), MonthOf(month), std::min(day, LastDay(YearOf(month), MonthOf(month))));
}
constexpr int MonthStart(int month) { return DayOf(month, 1); }
constexpr int MonthEnd(int month) { return DayOf(month, 31); }

std::string IsoDate(int days) {
  const Civil c = CivilFromDays(days);
  return fmt::format("{:04}-{:02}-{:02}", c.y, c.m, c.d);
}

std::string MonthYear(int month) { return fmt::format("{:02}/{}", MonthOf(month), YearOf(month)); }

// ---------------------------------------------------------------------------------------------------------------
// Inscriptions with valid check digits.

int CnpjDigit(std::string_view digits) {
  static constexpr std::array<int, 13> kWeights = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int sum = 0;
  const std::size_t offset = kWeights.size() - digits.size();
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * kWeights[offset + i];
  const int rest = sum % 11;
  return rest < 2 ? 0 : 11 - rest;
}

// Root (8 digits) and establishment number (4 digits) plus the two check digits.
std::string Cnpj(std::int64_t root, int branch) {
  std::string s = fmt::format("{:08}{:04}", root, branch);
  s += static_cast<char>('0' + CnpjDigit(s));
  s += static_cast<char>('0' + CnpjDigit(s));
  return s;
}

int CpfDigit(std::string_view digits) {
  int sum = 0;
  const int first = static_cast<int>(digits.size()) + 1;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (first - static_cast<int>(i));
  const int rest = sum * 10 % 11;
  return rest == 10 ? 0 : rest;
}

std::string Cpf(Random& r) {
  std::string s = fmt::format("{:09}", r.Between(100000000, 999999998));
  if (s.find_first_not_of(s[0]) == std::string::npos) s[8] = s[8] == '9' ? '8' : static_cast<char>(s[8] + 1);
  s += static_cast<char>('0' + CpfDigit(s));
  s += static_cast<char>('0' + CpfDigit(s));
  return s;
}

// ---------------------------------------------------------------------------------------------------------------
// A prepared INSERT whose values are bound in column order, then run.

class Insert {
public:
  Insert(sqlite3* db, std::string table, std::initializer_list<const char*> columns)
      : db_(db), table_(std::move(table)), columns_(static_cast<int>(columns.size())) {
    std::string names;
    std::string marks;
    for (const char* column : columns) {
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
      }
      names += column;
      marks += '?';
    }
    const std::string sql = fmt::format("insert into {} ({}) values ({})", table_, names, marks);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      throw EDatabaseError(fmt::format("{}: {}", table_, sqlite3_errmsg(db_)));
    }
    stmt_.reset(stmt);
  }

  Insert& Int(std::int64_t v) {
    sqlite3_bind_int64(stmt_.get(), ++bound_, v);
    return *this;
  }
  Insert& Real(double v) {
    sqlite3_bind_double(stmt_.get(), ++bound_, v);
    return *this;
  }
  Insert& Money(Cents v) { return Real(static_cast<double>(v) / 100.0); }
  Insert& Text(std::string_view v) {
    sqlite3_bind_text(stmt_.get(), ++bound_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& Date(int days) { return Text(IsoDate(days)); }
  // A date with a time of day (seconds after midnight, not 0).
  Insert& DateTime(int days, int seconds) {
    return Text(fmt::format("{} {:02}:{:02}:{:02}", IsoDate(days), seconds / 3600, seconds / 60 % 60, seconds % 60));
  }
  Insert& Null() {
    sqlite3_bind_null(stmt_.get(), ++bound_);
    return *this;
  }
  Insert& Int(std::optional<std::int64_t> v) { return v ? Int(*v) : Null(); }
  Insert& Money(std::optional<Cents> v) { return v ? Money(*v) : Null(); }
  Insert& Text(const char* v) { return v != nullptr ? Text(std::string_view(v)) : Null(); }
  Insert& Real(std::optional<double> v) { return v ? Real(*v) : Null(); }

  void Run() {
    if (bound_ != columns_) {
      throw EDatabaseError(fmt::format("{}: {} valores para {} colunas", table_, bound_, columns_));
    }
    bound_ = 0;
    const int rc = sqlite3_step(stmt_.get());
    sqlite3_reset(stmt_.get());
    if (rc != SQLITE_DONE) throw EDatabaseError(fmt::format("{}: {}", table_, sqlite3_errmsg(db_)));
  }

private:
  struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
  };
  sqlite3* db_;
  std::string table_;
  int columns_;
  int bound_ = 0;
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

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

// ---------------------------------------------------------------------------------------------------------------
// The other companies named on social-security debits (the taxes and rules come from host/data/reference.sql).
constexpr const char* kOtherCompanies = R"SQL(
INSERT INTO OUTRAEMPRESA (CODIGOOUTEMP, NOMEOUTEMP) VALUES
    ( 1, 'Construtora Horizonte Ltda'),
    ( 2, 'Serviços Gerais Alfa Ltda'),
    ( 3, 'Limpeza e Conservação Brilho Ltda'),
    ( 4, 'Vigilância Patrimonial Sentinela Ltda'),
    ( 5, 'Transportes Rota Sul Ltda'),
    ( 6, 'Manutenção Predial Prumo Ltda'),
    ( 7, 'Informática Nuvem Azul Ltda'),
    ( 8, 'Engenharia Alicerce S.A.'),
    ( 9, 'Terceirização Apoio Total Ltda'),
    (10, 'Portaria e Recepção Bem-Vindo Ltda');


)SQL";

struct Town {
  const char* state;
  int code;  // IBGE
  const char* name;
  const char* areaCode;
  int postcode;  // first five digits
};

constexpr std::array<Town, 30> kTowns = {{
    {"SP", 3550308, "São Paulo", "11", 1310},      {"SP", 3509502, "Campinas", "19", 13025},
    {"SP", 3548500, "Santos", "13", 11013},        {"SP", 3543402, "Ribeirão Preto", "16", 14015},
    {"SP", 3552205, "Sorocaba", "15", 18035},      {"RJ", 3304557, "Rio de Janeiro", "21", 20040},
    {"RJ", 3303302, "Niterói", "21", 24020},       {"MG", 3106200, "Belo Horizonte", "31", 30180},
    {"MG", 3118601, "Contagem", "31", 32210},      {"MG", 3106705, "Betim", "31", 32600},
    {"MG", 3170206, "Uberlândia", "34", 38400},    {"MG", 3136702, "Juiz de Fora", "32", 36010},
    {"PR", 4106902, "Curitiba", "41", 80060},      {"PR", 4113700, "Londrina", "43", 86010},
    {"PR", 4115200, "Maringá", "44", 87013},       {"RS", 4314902, "Porto Alegre", "51", 90010},
    {"RS", 4305108, "Caxias do Sul", "54", 95020}, {"SC", 4205407, "Florianópolis", "48", 88010},
    {"SC", 4209102, "Joinville", "47", 89201},     {"SC", 4202404, "Blumenau", "47", 89010},
    {"BA", 2927408, "Salvador", "71", 40020},      {"PE", 2611606, "Recife", "81", 50030},
    {"CE", 2304400, "Fortaleza", "85", 60060},     {"GO", 5208707, "Goiânia", "62", 74015},
    {"DF", 5300108, "Brasília", "61", 70040},      {"ES", 3205309, "Vitória", "27", 29010},
    {"AM", 1302603, "Manaus", "92", 69005},        {"PA", 1501402, "Belém", "91", 66010},
    {"MS", 5002704, "Campo Grande", "67", 79002},  {"MT", 5103403, "Cuiabá", "65", 78005},
}};

struct Business {
  const char* prefix;
  const char* activity;
  const char* description;
  const char* unionActivity;
  const char* units[2];
};

constexpr std::array<Business, 10> kBusinesses = {{
    {"Padaria",
     "4721-1/02",
     "Padaria e confeitaria com predominância de revenda",
     "101",
     {"Administração", "Produção e Vendas"}},
    {"Metalúrgica", "2512-8/00", "Fabricação de esquadrias de metal", "214", {"Diretoria", "Produção"}},
    {"Comercial",
     "4744-0/99",
     "Comércio varejista de materiais de construção em geral",
     "305",
     {"Administração", "Loja"}},
    {"Supermercado",
     "4711-3/02",
     "Comércio varejista de mercadorias em geral, com predominância de produtos alimentícios - supermercados",
     "305",
     {"Administração", "Loja"}},
    {"Restaurante", "5611-2/01", "Restaurantes e similares", "410", {"Administração", "Salão e Cozinha"}},
    {"Construtora", "4120-4/00", "Construção de edifícios", "520", {"Escritório", "Obras"}},
    {"Transportadora",
     "4930-2/02",
     "Transporte rodoviário de carga, intermunicipal, interestadual e internacional",
     "615",
     {"Administração", "Operações"}},
    {"Farmácia",
     "4771-7/01",
     "Comércio varejista de produtos farmacêuticos, sem manipulação de fórmulas",
     "305",
     {"Administração", "Atendimento"}},
    {"Tecnologia",
     "6201-5/01",
     "Desenvolvimento de programas de computador sob encomenda",
     "730",
     {"Administração", "Desenvolvimento"}},
    {"Contabilidade", "6920-6/01", "Atividades de contabilidade", "730", {"Diretoria", "Departamento Pessoal"}},
}};

constexpr std::array<const char*, 24> kCompanyNames = {
    "Pão Dourado", "Vale do Aço", "Serra Verde",  "Horizonte",    "Boa Vista",      "Santa Luzia",
    "São Jorge",   "Nova Era",    "Bandeirantes", "Primavera",    "Estrela do Sul", "Rio Claro",
    "Alvorada",    "Ipê Amarelo", "Três Irmãos",  "Progresso",    "Aliança",        "Cristal",
    "Atlântico",   "Planalto",    "Sol Nascente", "Monte Alegre", "Bela Vista",     "Costa Azul"};
constexpr std::array<const char*, 6> kCompanySuffixes = {"Ltda", "Ltda", "Ltda", "S.A.", "ME", "EPP"};
constexpr std::array<const char*, 30> kFirstNames = {
    "Ana",     "Bruno",  "Carla",    "Daniel",  "Eduarda", "Felipe", "Gabriela", "Henrique", "Isabela", "João",
    "Karina",  "Lucas",  "Mariana",  "Nelson",  "Olívia",  "Paulo",  "Rafaela",  "Sérgio",   "Tatiane", "Vinícius",
    "Beatriz", "Carlos", "Fernanda", "Gustavo", "Juliana", "Marcos", "Patrícia", "Rodrigo",  "Simone",  "Thiago"};
constexpr std::array<const char*, 30> kSurnames = {
    "Silva", "Santos",  "Oliveira", "Souza",    "Rodrigues", "Ferreira",   "Alves",   "Pereira",   "Lima",   "Gomes",
    "Costa", "Ribeiro", "Martins",  "Carvalho", "Almeida",   "Lopes",      "Soares",  "Fernandes", "Vieira", "Barbosa",
    "Rocha", "Dias",    "Andrade",  "Moreira",  "Nunes",     "Nascimento", "Marques", "Machado",   "Mendes", "Freitas"};
constexpr std::array<const char*, 20> kStreets = {"Augusta",
                                                  "XV de Novembro",
                                                  "Sete de Setembro",
                                                  "Tiradentes",
                                                  "Getúlio Vargas",
                                                  "Brasil",
                                                  "das Flores",
                                                  "dos Andradas",
                                                  "Rio Branco",
                                                  "Marechal Deodoro",
                                                  "Dom Pedro II",
                                                  "Santos Dumont",
                                                  "Presidente Vargas",
                                                  "da Liberdade",
                                                  "da Independência",
                                                  "São João",
                                                  "Amazonas",
                                                  "Paraná",
                                                  "Bahia",
                                                  "Goiás"};
constexpr std::array<const char*, 12> kDistricts = {
    "Centro",   "Jardim América", "Vila Nova", "Boa Vista",     "Distrito Industrial", "Santa Cruz",
    "São José", "Bela Vista",     "Liberdade", "Jardim Europa", "Vila Operária",       "Cidade Nova"};
constexpr std::array<const char*, 5> kComplements = {"Loja 1", "Sala 804", "Galpão 2", "Conj. 1201", "Fundos"};

std::string PersonName(Random& r) {
  std::string name = fmt::format("{} {}", r.Pick(std::span(kFirstNames)), r.Pick(std::span(kSurnames)));
  if (r.Percent(60)) name += fmt::format(" {}", r.Pick(std::span(kSurnames)));
  return name;
}

// ---------------------------------------------------------------------------------------------------------------
// The generated registers.

enum class Regime { Presumed, Real, Simplified };

struct Employee {
  int code;
  Cents salary;
  int unit;  // 0 "01", 1 "02"
};

struct Company {
  int code;
  std::string name;
  Regime regime;
  int size;  // scale of its amounts, 1 to 20
  int business;
  std::int64_t cnpjRoot;
};

struct Estab {
  std::size_t company;  // index in the companies
  int code;
  int town;
  std::vector<Employee> staff;
  Cents payroll = 0;  // monthly salaries of the staff
};

const char* UnitCode(int unit) { return unit == 0 ? "01" : "02"; }

// ---------------------------------------------------------------------------------------------------------------
// Situations and payments.

struct Payment {
  int date;
  Cents principal;
  Cents fine;
  Cents interest;
  bool partial;
};

struct Forecast {
  Cents interest = 0;
  Cents fine = 0;
  Cents correction = 0;
  int date = 0;
};

enum class Situation { Open = 1, Partly = 2, Settled = 3 };

// Fine of 0,33% a day up to 20% and interest of 1% a month (or part of one) of a payment made `days` late.
Cents LateFine(Cents amount, int days) { return amount * std::min(days * 33, 2000) / 10000; }
Cents LateInterest(Cents amount, int days) { return amount * (1 + days / 30) / 100; }

// Decides whether a debit worth `value`, of the period starting `start` and due `due`, is open, partly paid or
// settled, and fills `payments` accordingly (empty when open).
Situation Settle(Random& r, int start, int due, Cents value, std::vector<Payment>& payments) {
  payments.clear();
  if (due > kAsOf || value < 1) return Situation::Open;
  const std::uint32_t roll = r.Below(100);
  Situation situation = roll < 60 ? Situation::Settled : roll < 72 ? Situation::Partly : Situation::Open;
  if (situation == Situation::Partly && value < 2) situation = Situation::Open;
  if (situation == Situation::Open) return situation;

  const bool settled = situation == Situation::Settled;
  const Cents total = settled ? value : std::clamp<Cents>(value * r.Between(10, 90) / 100, 1, value - 1);
  int count = settled ? (r.Percent(80) ? 1 : r.Percent(75) ? 2 : 3) : (r.Percent(75) ? 1 : 2);
  count = static_cast<int>(std::min<Cents>(count, total));

  int date = r.Percent(15) ? due + r.Between(1, 120) : due - r.Between(0, 4);
  Cents left = total;
  for (int i = 0; i < count; ++i) {
    if (i > 0) date += r.Between(1, 30);
    date = std::clamp(date, start, kAsOf);
    const int remaining = count - i - 1;
    Cents part = remaining == 0 ? left : std::clamp<Cents>(left * r.Between(30, 70) / 100, 1, left - remaining);
    left -= part;
    const int late = date - due;
    payments.push_back({date, part, late > 0 ? LateFine(part, late) : 0, late > 0 ? LateInterest(part, late) : 0,
                        !settled || remaining > 0});
  }
  return situation;
}

// The forecast store of some of the debits still owed at the reference day.
std::optional<Forecast> MakeForecast(Random& r, Situation situation, int due, Cents value, int correctionBp) {
  if (situation == Situation::Settled || due >= kAsOf || !r.Percent(15)) return std::nullopt;
  const int days = kAsOf - due;
  return Forecast{LateInterest(value, days), LateFine(value, days), value * correctionBp * (1 + days / 30) / 10000,
                  kAsOf};
}

void BindForecast(Insert& ins, const std::optional<Forecast>& f) {
  if (f) {
    ins.Money(f->interest).Money(f->fine).Money(f->correction).Date(f->date);
  } else {
    ins.Null().Null().Null().Null();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The generator.

class Generator {
public:
  Generator(Database& db, const ScaleOptions& o) : db_(db), options_(o), r_(o.seed) {}

  void Run() {
    db_.ExecFile(SourceDir() + "/host/data/reference.sql");
    db_.Exec(kOtherCompanies);
    References();
    Companies();
    Establishments();
    People();
    Federal();
    State();
    Municipal();
    Union();
    SocialSecurity();
    Fgts();
    Payroll();
  }

private:
  sqlite3* Handle() const { return db_.Handle(); }

  // Debits of one kind for one establishment: `debitsPerKind` spread evenly, the first ones taking the remainder.
  int CountFor(std::size_t estab) const {
    const auto n = static_cast<std::int64_t>(estabs_.size());
    const std::int64_t m = options_.debitsPerKind;
    return static_cast<int>(m / n + (static_cast<std::int64_t>(estab) < m % n ? 1 : 0));
  }
  // Month of the j-th of `count` debits, spread over `months` months.
  static int SlotMonth(int j, int count, int months) {
    return static_cast<int>(static_cast<std::int64_t>(j) * months / count);
  }
  const Company& CompanyOf(const Estab& e) const { return companies_[e.company]; }

  // Monthly series, first-quota due dates, activities and municipalities.
  void References() {
    Insert selic(Handle(), "NH_SELIC", {"DATA", "TAXA"});
    Insert currency(Handle(), "NH_VALORMOEDA", {"CODIGOMOEDA", "DATA", "VALOR"});
    Insert index(Handle(), "NH_INDICECORRECAO", {"DATA", "PERCENTUAL"});
    for (int month = 0; month < kMonths + 12; ++month) {
      selic.Date(MonthStart(month)).Real(0.90).Run();
      currency.Int(2).Date(MonthStart(month)).Real(0.90).Run();
      index.Date(MonthStart(month)).Real(0.40).Run();
    }
    // First-quota due dates of the quarterly taxes: the last day of the month after the quarter.
    Insert due(Handle(), "IMPOSTOVENCIMENTO",
               {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "PERIODOAPURACAOINICIAL", "VENCIMENTOQUOTA1"});
    for (const int tax : {2089, 2372}) {
      for (int quarter = 0; quarter < kMonths; quarter += 3) {
        due.Int(tax).Int(1).Date(MonthStart(quarter)).Date(MonthEnd(quarter + 3)).Run();
      }
    }
    Insert activity(Handle(), "ATIVFEDERAL", {"CODIGOATIVFEDERAL", "DESCRATIVFEDERAL"});
    for (const auto& b : kBusinesses) activity.Text(b.activity).Text(b.description).Run();
    Insert town(Handle(), "MUNICIPIO", {"SIGLAESTADO", "CODIGOMUNIC", "NOMEMUNIC"});
    for (const auto& t : kTowns) town.Text(t.state).Int(t.code).Text(t.name).Run();
  }

  void Companies() {
    const int count = std::max(1, options_.establishments / 10);
    Insert company(Handle(), "EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA", "LOGOTIPOEMPRESA"});
    Insert group(Handle(), "GRUPOEMPRESA", {"CODIGOGRUPOPROC", "CODIGOEMPRESAPROC"});
    Insert payroll(Handle(), "CFGEMPRESAFPA", {"CODIGOEMPRESA", "GERARDEBITOFOLHACTR"});
    Insert general(Handle(), "CFGEMPRESAGEM", {"CODIGOEMPRESA", "SOCIORESPCNPJ"});
    Insert partner(Handle(), "SOCIO", {"CODIGOEMPRESA", "CODIGOSOCIO", "NOMESOCIO", "TIPOINSCR", "INSCRFEDERAL"});
    Insert simplified(Handle(), "NH_SIMPLESNACIONAL", {"CODIGOEMPRESA", "DATAOPCAO", "DATAEXCLUSAO"});
    Insert account(Handle(), "PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "DESCRCONTA"});
    static constexpr std::array<std::pair<const char*, const char*>, 16> kAccounts = {
        {{"11101", "Caixa Geral"},
         {"11201", "Banco Conta Movimento"},
         {"21301", "IRRF a Recolher"},
         {"21302", "PIS a Recolher"},
         {"21303", "COFINS a Recolher"},
         {"21304", "IRPJ a Recolher"},
         {"21305", "CSLL a Recolher"},
         {"21306", "IPI a Recolher"},
         {"21307", "Retenções PIS/COFINS/CSLL a Recolher"},
         {"21310", "ICMS a Recolher"},
         {"21320", "ISS a Recolher"},
         {"21401", "Salários a Pagar"},
         {"21402", "INSS a Recolher"},
         {"21403", "FGTS a Recolher"},
         {"31501", "Multas Fiscais"},
         {"31502", "Juros sobre Tributos"}}};

    companies_.reserve(static_cast<std::size_t>(count));
    for (int code = 1; code <= count; ++code) {
      Company c;
      c.code = code;
      c.business = static_cast<int>(r_.Below(kBusinesses.size()));
      c.name = fmt::format("{} {} {}", kBusinesses[static_cast<std::size_t>(c.business)].prefix, r_.Pick(kCompanyNames),
                           r_.Pick(kCompanySuffixes));
      const std::uint32_t regime = r_.Below(10);
      c.regime = regime < 5 ? Regime::Presumed : regime < 8 ? Regime::Real : Regime::Simplified;
      c.size = 1 + r_.Between(0, 4) + (r_.Percent(20) ? r_.Between(0, 15) : 0);
      // 7919 is prime to 9 * 10^7: distinct roots for every company.
      c.cnpjRoot = 10000000 + static_cast<std::int64_t>(code) * 7919 % 90000000;

      company.Int(code).Text(c.name).Null().Run();
      group.Int(1).Int(code).Run();
      if (c.size >= 8) group.Int(2).Int(code).Run();
      payroll.Int(code).Text(r_.Percent(90) ? "1" : "0").Run();
      const int partners = r_.Between(1, 2);
      for (int p = 1; p <= partners; ++p) partner.Int(code).Int(p).Text(PersonName(r_)).Int(1).Text(Cpf(r_)).Run();
      general.Int(code);
      if (r_.Percent(90)) {
        general.Int(1);
      } else {
        general.Null();
      }
      general.Run();
      if (c.regime == Regime::Simplified) {
        simplified.Int(code).Date(DaysFromCivil(r_.Between(2010, 2022), 1, 1)).Null().Run();
      } else if (r_.Percent(10)) {
        simplified.Int(code).Date(DaysFromCivil(r_.Between(2010, 2018), 1, 1)).Date(DaysFromCivil(2022, 12, 31)).Run();
      }
      for (const auto& [number, name] : kAccounts) account.Int(code).Text(number).Text(name).Run();
      companies_.push_back(std::move(c));
    }
  }

  void Establishments() {
    Insert estab(Handle(), "ESTAB",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "INSCRFEDERAL", "TIPOINSCR", "DDDFONE",
                  "NUMEROFONE", "SIGLAESTADO", "CODIGOMUNIC", "CODIGOTIPOLOGRAD", "ENDERECOESTAB", "NUMENDERESTAB",
                  "COMPLENDERESTAB", "BAIRROENDERESTAB", "CEPENDERESTAB", "DATAINICIOATIV", "CODIGOATIVFEDERAL"});
    Insert settings(Handle(), "CFGESTABFPA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOESTABSIND", "CODIGOATIVSIND"});
    Insert unit(Handle(), "ORGANOGRAMA", {"CODIGOEMPRESA", "CODIGOESTAB", "CLASSIFORGAN", "DESCRORGAN"});
    Insert employee(Handle(), "FUNCIONARIO",
                    {"CODIGOEMPRESA", "CODIGOFUNCCONTR", "NOMEFUNC", "CODIGOESTAB", "CLASSIFORGAN"});

    const auto total = static_cast<std::size_t>(options_.establishments);
    const std::size_t perCompany = total / companies_.size();
    const std::size_t extra = total % companies_.size();
    estabs_.reserve(total);
    for (std::size_t ci = 0; ci < companies_.size(); ++ci) {
      const Company& c = companies_[ci];
      const Business& business = kBusinesses[static_cast<std::size_t>(c.business)];
      const int headTown = static_cast<int>(r_.Below(kTowns.size()));
      const int count = static_cast<int>(perCompany + (ci < extra ? 1 : 0));
      int nextEmployee = 1;
      for (int code = 1; code <= count; ++code) {
        Estab e;
        e.company = ci;
        e.code = code;
        // Branches mostly in the head office's town, the others anywhere.
        e.town = code == 1 || r_.Percent(60) ? headTown : static_cast<int>(r_.Below(kTowns.size()));
        const Town& town = kTowns[static_cast<std::size_t>(e.town)];
        const std::string name = code == 1 ? c.name : fmt::format("{} - Filial {}", c.name, town.name);
        const std::string shortName = fmt::format(
            "{} {}", business.prefix, code == 1 ? std::string("Matriz") : fmt::format("{} {}", town.name, code));
        estab.Int(c.code)
            .Int(code)
            .Text(name)
            .Text(shortName)
            .Text(Cnpj(c.cnpjRoot, code))
            .Int(2)
            .Text(town.areaCode)
            .Text(fmt::format("3{:07}", r_.Between(0, 9999999)))
            .Text(town.state)
            .Int(town.code)
            .Int(r_.Between(1, 6))
            .Text(r_.Pick(kStreets))
            .Int(r_.Percent(4) ? 0 : r_.Between(1, 4000))
            .Text(r_.Percent(40) ? r_.Pick(kComplements) : nullptr)
            .Text(r_.Pick(kDistricts))
            .Text(fmt::format("{:05}{:03}", town.postcode, r_.Between(0, 999)))
            .Date(DaysFromCivil(r_.Between(1990, 2022), r_.Between(1, 12), r_.Between(1, 28)))
            .Text(business.activity)
            .Run();
        settings.Int(c.code)
            .Int(code)
            .Text(fmt::format("{:05}", r_.Between(1, 99999)))
            .Text(business.unionActivity)
            .Run();
        for (int u = 0; u < 2; ++u) unit.Int(c.code).Int(code).Text(UnitCode(u)).Text(business.units[u]).Run();

        const int staff = 2 + r_.Between(0, 4) + c.size / 2;
        for (int s = 0; s < staff; ++s) {
          Employee w{nextEmployee++, r_.Percent(80) ? r_.Amount(141200, 450000) : r_.Amount(450000, 1800000),
                     r_.Percent(25) ? 0 : 1};
          employee.Int(c.code).Int(w.code).Text(PersonName(r_)).Int(code).Text(UnitCode(w.unit)).Run();
          e.payroll += w.salary;
          e.staff.push_back(w);
        }
        estabs_.push_back(std::move(e));
      }
    }
  }

  // Unions (one per municipality) and third parties.
  void People() {
    Insert union_(Handle(), "SINDICATO",
                  {"CODIGOSIND", "NOMESIND", "CODIGOENTID", "TIPOENTID", "NUMEROAGENCIA", "CODIGOTIPOLOGRAD",
                   "ENDERSIND", "NUMEROENDER", "COMPLENDER", "BAIRROSIND", "CEPSIND", "SIGLAESTADO", "CODIGOMUNIC",
                   "INSCRFEDERAL", "DDDFONE", "NUMEROFONE"});
    for (std::size_t i = 0; i < kTowns.size(); ++i) {
      const Town& t = kTowns[i];
      union_.Int(static_cast<std::int64_t>(i + 1))
          .Text(fmt::format("Sindicato dos Empregados no Comércio e Serviços de {}", t.name))
          .Text(fmt::format("{:03}.{:03}.000.{:05}-{}", r_.Between(1, 999), r_.Between(1, 999), r_.Between(1, 99999),
                            r_.Between(0, 9)))
          .Int(1)
          .Int(r_.Between(100, 9999))
          .Int(r_.Between(1, 2))
          .Text(r_.Pick(kStreets))
          .Text(fmt::format("{}", r_.Between(1, 3000)))
          .Text(r_.Percent(50) ? r_.Pick(kComplements) : nullptr)
          .Text("Centro")
          .Text(fmt::format("{:05}{:03}", t.postcode, r_.Between(0, 999)))
          .Text(t.state)
          .Int(t.code)
          .Text(Cnpj(1000000 + static_cast<std::int64_t>(i) * 37, 1))
          .Text(t.areaCode)
          .Text(fmt::format("3{:07}", r_.Between(0, 9999999)))
          .Run();
    }
    thirdParties_ = std::max(10, options_.establishments / 5);
    Insert third(Handle(), "TERCEIRO", {"CODIGOTERC", "NOMETERC", "APELIDOTERC", "CPFTERC"});
    for (int code = 1; code <= thirdParties_; ++code) {
      const std::string name = PersonName(r_);
      third.Int(code).Text(name).Text(name.substr(0, name.find(' ', name.find(' ') + 1))).Text(Cpf(r_)).Run();
    }
  }

  int UnionOf(const Estab& e) const { return e.town + 1; }
  int ThirdParty() { return r_.Between(1, thirdParties_); }

  // Payments of a debit: the credit tables share their first columns; the federal one adds the credit kind, the
  // payroll one has no fine or interest but the write-off date.
  enum class CreditShape { Federal, Standard, Payroll };
  void Credits(Insert& ins, CreditShape shape, int company, std::int64_t key, int estab) {
    int seq = 0;
    for (const Payment& p : payments_) {
      ins.Int(company).Int(key).Int(++seq).Int(estab).Date(p.date).Date(p.date).Money(p.principal);
      if (shape == CreditShape::Payroll) {
        ins.Text(p.partial ? "Parcial" : nullptr).Date(std::min(p.date + (r_.Percent(20) ? 1 : 0), kAsOf));
      } else {
        ins.Money(p.fine).Money(p.interest).Text(p.partial ? "Parcial" : p.fine > 0 ? "Pago com atraso" : nullptr);
        if (shape == CreditShape::Federal) {
          const std::uint32_t kind = r_.Below(100);
          ins.Int(kind < 85 ? 1 : kind < 95 ? 0 : kind < 98 ? 4 : 3);
        }
      }
      ins.Run();
    }
  }

  Insert CreditInsert(const char* table, const char* key, CreditShape shape) {
    switch (shape) {
      case CreditShape::Federal:
        return Insert(Handle(), table,
                      {"CODIGOEMPRESA", key, "SEQ", "CODIGOESTAB", "DATALCTOCTR", "DATAPAGAMENTO", "VALORCREDITO",
                       "VALORMULTA", "VALORJUROS", "OBSERVCREDITO", "TIPOCREDITO"});
      case CreditShape::Payroll:
        return Insert(Handle(), table,
                      {"CODIGOEMPRESA", key, "SEQ", "CODIGOESTAB", "DATALCTOCTR", "DATAPAGAMENTO", "VALORCREDITO",
                       "OBSERVCREDITO", "DATABAIXA"});
      case CreditShape::Standard:
        break;
    }
    return Insert(Handle(), table,
                  {"CODIGOEMPRESA", key, "SEQ", "CODIGOESTAB", "DATALCTOCTR", "DATAPAGAMENTO", "VALORCREDITO",
                   "VALORMULTA", "VALORJUROS", "OBSERVCREDITO"});
  }

  // The columns every debit table except the payroll one starts with; a due date with a time of day when
  // `dueSeconds` is not 0.
  static void Head(Insert& ins, int company, std::int64_t key, int estab, int tax, int variation, int start, int end,
                   int due, Cents value, int form, Situation situation, int dueSeconds = 0) {
    ins.Int(company).Int(key).Int(estab).Int(tax).Int(variation).Date(start).Date(end);
    if (dueSeconds != 0) {
      ins.DateTime(due, dueSeconds);
    } else {
      ins.Date(due);
    }
    ins.Money(value).Int(form).Int(static_cast<int>(situation));
  }

  // ---- federal

  enum class Period { Monthly, Quarterly, Yearly };
  struct FederalTax {
    int code;
    Period period;
    int dueDay;        // day of the month after the period (31: the last day)
    int rateBp;        // of the calculation base, in hundredths of a percent
    bool withheld;     // withheld at source: may fall below the collection limit
    const char* name;  // as the observations name it
    int weight;
  };
  static constexpr std::array<FederalTax, 10> kPresumed = {{
      {2089, Period::Quarterly, 31, 120, false, "IRPJ", 8},
      {2372, Period::Quarterly, 31, 108, false, "CSLL", 8},
      {8109, Period::Monthly, 25, 65, false, "PIS", 15},
      {2172, Period::Monthly, 25, 300, false, "COFINS", 15},
      {1708, Period::Monthly, 20, 150, true, "IRRF", 15},
      {561, Period::Monthly, 20, 850, true, "IRRF", 15},
      {588, Period::Monthly, 20, 1500, true, "IRRF", 8},
      {3208, Period::Monthly, 20, 1500, true, "IRRF", 5},
      {5952, Period::Monthly, 20, 465, false, "CSRF", 8},
      {8301, Period::Monthly, 25, 100, false, "PIS", 3},
  }};
  static constexpr std::array<FederalTax, 10> kReal = {{
      {2362, Period::Monthly, 31, 150, false, "IRPJ", 15},
      {2430, Period::Yearly, 30, 400, false, "IRPJ", 3},
      {5123, Period::Monthly, 25, 1000, false, "IPI", 15},
      {8109, Period::Monthly, 25, 165, false, "PIS", 12},
      {2172, Period::Monthly, 25, 760, false, "COFINS", 12},
      {561, Period::Monthly, 20, 850, true, "IRRF", 15},
      {1708, Period::Monthly, 20, 150, true, "IRRF", 12},
      {5952, Period::Monthly, 20, 465, false, "CSRF", 8},
      {3208, Period::Monthly, 20, 1500, true, "IRRF", 4},
      {8301, Period::Monthly, 25, 100, false, "PIS", 4},
  }};
  static constexpr std::array<FederalTax, 3> kSimplified = {{
      {6106, Period::Monthly, 20, 0, false, "Simples", 60},
      {561, Period::Monthly, 20, 850, true, "IRRF", 25},
      {588, Period::Monthly, 20, 1500, true, "IRRF", 15},
  }};

  static constexpr const char* kBelowLimit = "Abaixo do valor mínimo de recolhimento";

  // Open with no payment when below the collection limit; else as Settle decides.
  Situation Decide(int form, int start, int due, Cents value) {
    if (form == 1) {
      payments_.clear();
      return Situation::Open;
    }
    return Settle(r_, start, due, value, payments_);
  }

  // An invoice with tax withheld at source, linked to the federal debit that collects it.
  void Invoice(Insert& invoice, Insert& link, std::size_t company, std::int64_t debitKey,
               std::initializer_list<int> withheld) {
    const int code = companies_[company].code;
    const std::int64_t entry = ++invoiceKeys_[company];
    invoice.Int(code).Int(entry).Int(1000 + entry * 3 + r_.Between(0, 2)).Run();
    for (const int kind : withheld) link.Int(code).Int(entry).Int(debitKey).Int(kind).Run();
  }

  void Federal() {
    Insert debit(Handle(), "DEBITOFEDERAL",
                 {"CODIGOEMPRESA",  "CHAVEDEBITOFED", "CODIGOESTAB",    "CODIGOIMPOSTO",     "VARIACAOIMPOSTO",
                  "DATALCTOCTR",    "DATAFINAL",      "DATAVENCIMENTO", "VALORDEBITO",       "FORMADEBITO",
                  "SITUACAODEBITO", "OBSERVDEBITO",   "NUMEROREF",      "BASECALCULO",       "BASECALCULOACUM",
                  "ALIQUOTASF",     "NUMEROQUOTA",    "CHAVEACUM",      "INSCRFEDERAL",      "CHAVEORIGEM",
                  "FORMAPAGAMENTO", "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
    Insert credit = CreditInsert("CREDITOFEDERAL", "CHAVEDEBITOFED", CreditShape::Federal);
    Insert invoice(Handle(), "LCTOFISENTRETIDO", {"CODIGOEMPRESA", "CHAVELCTOFISENTRETIDO", "NUMERONF"});
    Insert link(Handle(), "LCTOFISENTRETIDODEBITOFED",
                {"CODIGOEMPRESA", "CHAVELCTOFISENTRETIDO", "CHAVEDEBITOFED", "TIPOIMPOSTORETIDO"});
    invoiceKeys_.assign(companies_.size(), 0);
    std::int64_t key = 0;

    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const std::span<const FederalTax> taxes = c.regime == Regime::Presumed ? std::span<const FederalTax>(kPresumed)
                                                : c.regime == Regime::Real   ? std::span<const FederalTax>(kReal)
                                                                             : std::span<const FederalTax>(kSimplified);
      const int count = CountFor(ei);
      for (int j = 0; j < count; ++j) {
        const int month = SlotMonth(j, count, kMonths);
        const FederalTax& tax = r_.Weighted(taxes);
        int start = MonthStart(month);
        int end = MonthEnd(month);
        int due = DayOf(month + 1, tax.dueDay);
        int quota = 0;
        const Cents base = r_.Amount(500000, 20000000) * c.size;
        Cents value = std::max<Cents>(base * tax.rateBp / 10000, 1000);
        std::optional<Cents> revenue12;
        std::optional<double> rate;
        std::string note;
        if (tax.period == Period::Quarterly) {
          const int quarter = month - month % 3;
          quota = month % 3 + 1;
          start = MonthStart(quarter);
          end = MonthEnd(quarter + 2);
          due = MonthEnd(quarter + 2 + quota);
          value = std::max<Cents>(value / 3, 1000);
          note = fmt::format("{} {}º trimestre {} - quota {}", tax.name, month % 12 / 3 + 1, YearOf(month), quota);
        } else if (tax.period == Period::Yearly) {
          const int january = month - month % 12;
          start = MonthStart(january);
          end = MonthEnd(january + 11);
          due = DayOf(january + 15, tax.dueDay);  // April of the next year
          note = fmt::format("Ajuste anual {}", YearOf(month));
        } else if (tax.code == 6106) {
          const int hundredths = r_.Between(400, 1120);
          rate = hundredths / 100.0;
          value = std::max<Cents>(base * hundredths / 10000, 1000);
          revenue12 = base * r_.Between(10, 12);
        }
        const char* origin = tax.code == 1708 && r_.Percent(50) ? "FI-IRRFRET2006" : nullptr;

        // Withheld taxes below the collection limit: pending (FORMADEBITO 1), or accumulated into the next
        // month's debit of the same tax (FORMADEBITO 2 on the debit that collects, CHAVEACUM on the other one).
        const bool below = tax.withheld && r_.Percent(4);
        const bool accumulate = below && r_.Percent(50) && j + 1 < count && month + 1 < kMonths;
        int form = 0;
        Cents small = 0;
        if (accumulate) {
          form = 2;
          small = r_.Amount(100, 999);
          value += small;
          note = fmt::format("Inclui {} de {} abaixo do limite", tax.name, MonthYear(month));
          start = MonthStart(month + 1);
          end = MonthEnd(month + 1);
          due = DayOf(month + 2, tax.dueDay);
        } else if (below) {
          form = 1;
          value = r_.Amount(100, 999);
          note = kBelowLimit;
        }

        const Situation situation = Decide(form, start, due, value);
        const std::int64_t debitKey = ++key;
        Head(debit, c.code, debitKey, e.code, tax.code, 1, start, end, due, value, form, situation);
        debit.Text(note.empty() ? nullptr : note.c_str())
            .Null()
            .Money(base)
            .Money(revenue12)
            .Real(rate)
            .Int(quota)
            .Null()
            .Null()
            .Text(origin)
            .Null();
        BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 0));
        debit.Run();
        Credits(credit, CreditShape::Federal, c.code, debitKey, e.code);
        if (origin != nullptr) Invoice(invoice, link, e.company, debitKey, {20});
        if (tax.code == 5952 && r_.Percent(60)) Invoice(invoice, link, e.company, debitKey, {24, 25, 26});

        if (accumulate) {
          // The month below the limit, paid through the debit above.
          const std::int64_t accumulatedKey = ++key;
          const int ownDue = DayOf(month + 1, tax.dueDay);
          Head(debit, c.code, accumulatedKey, e.code, tax.code, 1, MonthStart(month), MonthEnd(month), ownDue, small, 1,
               situation);
          debit.Text(kBelowLimit)
              .Null()
              .Money(small * 10000 / tax.rateBp)
              .Null()
              .Null()
              .Int(0)
              .Int(debitKey)
              .Null()
              .Text(origin)
              .Null();
          BindForecast(debit, std::nullopt);
          debit.Run();
          if (origin != nullptr) Invoice(invoice, link, e.company, accumulatedKey, {20});
          ++j;
        }
      }
    }
  }

  // ---- state

  void State() {
    Insert debit(Handle(), "DEBITOESTADUAL",
                 {"CODIGOEMPRESA", "CHAVEDEBITOEST", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                  "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO", "SITUACAODEBITO", "OBSERVDEBITO",
                  "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
    Insert credit = CreditInsert("CREDITOESTADUAL", "CHAVEDEBITOEST", CreditShape::Standard);
    std::int64_t key = 0;
    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const int count = CountFor(ei);
      for (int j = 0; j < count; ++j) {
        const int month = SlotMonth(j, count, kMonths);
        const bool regular = r_.Percent(85);
        const int start = MonthStart(month);
        const int due = DayOf(month + 1, regular ? 20 : 9);
        const int form = r_.Percent(2) ? 1 : 0;
        const Cents value = form == 1 ? r_.Amount(100, 999) : r_.Amount(50000, 2000000) * c.size;
        const Situation situation = Decide(form, start, due, value);
        const char* note = form == 1                                       ? kBelowLimit
                           : situation == Situation::Open && r_.Percent(5) ? "Aguardando deferimento do parcelamento"
                                                                           : nullptr;
        const std::int64_t debitKey = ++key;
        Head(debit, c.code, debitKey, e.code, regular ? 46 : 63, 1, start, MonthEnd(month), due, value, form,
             situation);
        debit.Text(note);
        BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 0));
        debit.Run();
        Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
      }
    }
  }

  // ---- municipal

  void Municipal() {
    Insert debit(Handle(), "DEBITOMUNICIPAL",
                 {"CODIGOEMPRESA", "CHAVEDEBITOMUN", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                  "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO", "SITUACAODEBITO", "OBSERVDEBITO",
                  "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
    Insert credit = CreditInsert("CREDITOMUNICIPAL", "CHAVEDEBITOMUN", CreditShape::Standard);
    std::int64_t key = 0;
    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const int count = CountFor(ei);
      for (int j = 0; j < count; ++j) {
        const int month = SlotMonth(j, count, kMonths);
        const std::uint32_t roll = r_.Below(100);
        const int tax = roll < 60 ? 9001 : roll < 90 ? 9002 : 9003;
        int start = MonthStart(month);
        int end = MonthEnd(month);
        int due = DayOf(month + 1, 10);
        std::string note;
        Cents value = r_.Amount(5000, 300000) * c.size;
        if (tax == 9003) {
          // Property tax of the year, in instalments due on the 15th from February to November.
          const int january = month - month % 12;
          start = MonthStart(january);
          end = MonthEnd(january + 11);
          due = DayOf(january + std::clamp(month % 12, 1, 10), 15);
          note = fmt::format("IPTU {} - parcela {}", YearOf(month), std::clamp(month % 12, 1, 10));
        } else if (tax == 9002) {
          note = fmt::format("ISS retido - NF {}", r_.Between(100, 99999));
        }
        const int form = tax != 9003 && r_.Percent(2) ? 1 : 0;
        if (form == 1) {
          value = r_.Amount(100, 999);
          note = kBelowLimit;
        }
        const Situation situation = Decide(form, start, due, value);
        auto forecast = form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 40);
        int dueSeconds = 0;
        if (situation == Situation::Open && form == 0 && tax != 9003 && due + 30 <= kAsOf && r_.Percent(5)) {
          // Re-issued by the municipal voucher: amount with fine, interest and correction, due at the issue date
          // and time of day.
          const int issued = std::min(due + r_.Between(10, 120), kAsOf);
          const int days = issued - due;
          const Forecast f{LateInterest(value, days), LateFine(value, days) / 2, value * 40 * (1 + days / 30) / 10000,
                           issued};
          value += f.interest + f.fine + f.correction;
          due = issued;
          dueSeconds = r_.Between(8 * 3600, 18 * 3600 - 1);
          forecast = f;
          note = "Reemitida com multa e juros";
        }
        const std::int64_t debitKey = ++key;
        Head(debit, c.code, debitKey, e.code, tax, 1, start, end, due, value, form, situation, dueSeconds);
        debit.Text(note.empty() ? nullptr : note.c_str());
        BindForecast(debit, forecast);
        debit.Run();
        Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
      }
    }
  }

  // ---- union contributions: 1 employer, 2 employees, 3 self-employed third parties

  void Union() {
    Insert debit(
        Handle(), "DEBITOSINDICAL",
        {"CODIGOEMPRESA", "CHAVEDEBITOSIND", "CODIGOESTAB",    "CODIGOIMPOSTO",     "VARIACAOIMPOSTO", "DATALCTOCTR",
         "DATAFINAL",     "DATAVENCIMENTO",  "VALORDEBITO",    "FORMADEBITO",       "SITUACAODEBITO",  "TIPODEBITO",
         "CODIGOSIND",    "CODIGOTERC",      "CAPITALEMPRESA", "RESULTEMPRESA",     "CAPITALESTAB",    "RESULTESTAB",
         "BASECONTRIB",   "FUNCCONTRIB",     "TOTALREM",       "TOTALFUNC",         "FUNCNAOCONTRIB",  "VALORREAL",
         "VALORINDEVIDO", "PREVVALORJUROS",  "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
    Insert credit = CreditInsert("CREDITOSINDICAL", "CHAVEDEBITOSIND", CreditShape::Standard);
    std::int64_t key = 0;
    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const int count = CountFor(ei);
      for (int j = 0; j < count; ++j) {
        const int month = SlotMonth(j, count, kMonths);
        const std::uint32_t roll = r_.Below(100);
        const int type = roll < 40 ? 1 : roll < 85 ? 2 : 3;
        const int start = MonthStart(month);
        const int due = type == 2 ? MonthEnd(month + 1) : MonthEnd(month);
        const std::int64_t debitKey = ++key;
        Cents value = 0;
        if (type == 1) {
          const Cents capital = r_.Amount(5000000, 50000000) * c.size;
          const Cents share = capital * r_.Between(20, 100) / 100;
          value = std::max<Cents>(share * 48 / 10000, 100);
          const Situation situation = Decide(0, start, due, value);
          Head(debit, c.code, debitKey, e.code, 7001, 1, start, MonthEnd(month), due, value, 0, situation);
          debit.Int(1).Int(UnionOf(e)).Null();
          debit.Money(capital).Money(capital * 72 / 10000).Money(share).Money(value).Money(share);
          debit.Null().Null().Null().Null();
          debit.Money(value).Money(0);
          BindForecast(debit, MakeForecast(r_, situation, due, value, 40));
          debit.Run();
        } else if (type == 2) {
          const int total = static_cast<int>(e.staff.size());
          const int notContributing = r_.Between(0, total / 3);
          const int contributing = std::max(1, total - notContributing);
          const Cents remuneration = e.payroll * contributing / total;
          value = std::max<Cents>(remuneration / 30, 100);
          const int form = r_.Percent(2) ? 1 : 0;
          if (form == 1) value = r_.Amount(100, 999);
          const Situation situation = Decide(form, start, due, value);
          Head(debit, c.code, debitKey, e.code, 7002, 1, start, MonthEnd(month), due, value, form, situation);
          debit.Int(2).Int(UnionOf(e)).Null();
          debit.Null().Null().Null().Null().Null();
          debit.Int(contributing).Money(remuneration).Int(total).Int(total - contributing);
          debit.Money(value).Money(0);
          BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 40));
          debit.Run();
        } else {
          const Cents base = r_.Amount(200000, 800000);
          value = base * 3 / 100;
          const Situation situation = Decide(0, start, due, value);
          Head(debit, c.code, debitKey, e.code, 7003, 1, start, MonthEnd(month), due, value, 0, situation);
          debit.Int(3).Int(UnionOf(e)).Int(ThirdParty());
          debit.Null().Null().Null().Null().Money(base);
          debit.Null().Null().Null().Null();
          debit.Money(value).Money(0);
          BindForecast(debit, MakeForecast(r_, situation, due, value, 40));
          debit.Run();
        }
        Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
      }
    }
  }

  // ---- social security

  struct GpsType {
    int type;
    int weight;
  };
  static constexpr std::array<GpsType, 10> kGpsTypes = {
      {{1, 380}, {2, 50}, {3, 40}, {4, 40}, {9, 30}, {10, 20}, {5, 280}, {6, 50}, {7, 90}, {8, 20}}};

  void SocialSecurity() {
    Insert debit(Handle(), "DEBITOGPS",
                 {"CODIGOEMPRESA",
                  "CHAVEDEBITOGPS",
                  "CODIGOESTAB",
                  "CODIGOIMPOSTO",
                  "VARIACAOIMPOSTO",
                  "DATALCTOCTR",
                  "DATAFINAL",
                  "DATAVENCIMENTO",
                  "VALORDEBITO",
                  "FORMADEBITO",
                  "SITUACAODEBITO",
                  "OBSERVDEBITO",
                  "TIPOGPS",
                  "CODIGOTERC",
                  "CLASSIFORGAN",
                  "CODIGOOUTEMP",
                  "VALORSEGURADO",
                  "VALOREMPRESA",
                  "TERCEIROS",
                  "VALORTERCEIRO",
                  "VALORDEDUCAO",
                  "VALORCOMPENSACAOMOBRA",
                  "VALORCOMPENSACAO",
                  "VALORSALCONTRIBFUNC",
                  "VALORSALCONTRIBDIR",
                  "VALORSALCONTRIBTERC",
                  "VALORREMUNERACAO",
                  "VALORSALCONTRIB",
                  "VALORCONTRIB",
                  "PREVVALORJUROS",
                  "PREVVALORMULTA",
                  "PREVVALORCORRECAO",
                  "DATAPREVISAO"});
    Insert credit = CreditInsert("CREDITOGPS", "CHAVEDEBITOGPS", CreditShape::Standard);
    std::int64_t key = 0;
    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const int count = CountFor(ei);
      for (int j = 0; j < count; ++j) {
        int month = SlotMonth(j, count, kMonths);
        const int type = r_.Weighted(kGpsTypes).type;
        const bool thirteenth = type == 2 || type == 6 || type == 8;
        if (thirteenth) month = month - month % 12 + 11;  // December of the year
        const int start = MonthStart(month);
        int due = DayOf(month + 1, 20);
        if (type == 2 || type == 6) due = DayOf(month, 20);
        if (type == 7 || type == 8) due = DayOf(month + 1, 15);
        const char* unit = UnitCode(r_.Percent(30) ? 0 : 1);

        int tax = 2100;
        int variation = 1;
        int form = 0;
        const char* note = nullptr;
        std::optional<Cents> insured, company, others, deduction, compensation, salaryStaff, salaryDirectors,
            salaryThird, remuneration, contributionSalary, contribution;
        std::optional<std::int64_t> third, otherCompany, entities;
        Cents value = 0;
        switch (type) {
          case 1:
          case 2:
          case 10: {
            const Cents staff = type == 10 ? e.payroll * r_.Between(3, 10) / 100 : e.payroll;
            const Cents directors = type == 1 && r_.Percent(50) ? r_.Amount(141200, 1500000) : 0;
            insured = staff * 9 / 100;
            company = (staff + directors) * 20 / 100;
            entities = 115;
            others = staff * 58 / 1000;
            deduction = r_.Percent(30) ? r_.Amount(0, staff / 100) : 0;
            compensation = 0;
            salaryStaff = staff;
            salaryDirectors = directors;
            salaryThird = 0;
            value = *insured + *company + *others - *deduction;
            if (type == 2) note = "13º salário";
            if (type == 10) note = "Diferença de dissídio coletivo";
            break;
          }
          case 3:
          case 4: {
            if (type == 3) tax = 2631;
            otherCompany = r_.Between(1, 10);
            company = r_.Amount(100000, 5000000) * 11 / 100;
            others = 0;
            deduction = 0;
            compensation = 0;
            value = *company;
            unit = nullptr;
            note = type == 3 ? "Retenção de 11% sobre nota fiscal de serviços" : "Retenção sobre serviços recebidos";
            break;
          }
          case 9: {
            form = r_.Percent(10) ? 1 : 0;
            company = form == 1 ? r_.Amount(100, 999) : r_.Amount(5000, 500000);
            others = 0;
            deduction = 0;
            compensation = 0;
            value = *company;
            note = form == 1 ? kBelowLimit : "Complemento de competência anterior";
            break;
          }
          case 5:
          case 6: {
            variation = 2;
            remuneration = type == 6 ? e.payroll * r_.Between(90, 100) / 100 : e.payroll;
            contributionSalary = remuneration;
            contribution = *remuneration * 9 / 100;
            deduction = 0;
            value = *contribution;
            if (type == 6) note = "13º salário - parte dos segurados";
            break;
          }
          default: {  // 7, 8: self-employed third parties
            tax = 1007;
            third = ThirdParty();
            remuneration = r_.Amount(100000, 1000000);
            contributionSalary = remuneration;
            contribution = *remuneration * 11 / 100;
            deduction = 0;
            value = *contribution;
            unit = nullptr;
            break;
          }
        }
        const Situation situation = Decide(form, start, due, value);
        const std::int64_t debitKey = ++key;
        Head(debit, c.code, debitKey, e.code, tax, variation, start, MonthEnd(month), due, value, form, situation);
        debit.Text(note).Int(type).Int(third).Text(unit).Int(otherCompany);
        debit.Money(insured).Money(company).Int(entities).Money(others).Money(deduction);
        debit.Money(compensation).Money(compensation);
        debit.Money(salaryStaff).Money(salaryDirectors).Money(salaryThird);
        debit.Money(remuneration).Money(contributionSalary).Money(contribution);
        BindForecast(debit, form == 1 ? std::nullopt : MakeForecast(r_, situation, due, value, 0));
        debit.Run();
        Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
      }
    }
  }

  // ---- FGTS and the amounts declared per employee

  void Fgts() {
    Insert debit(Handle(), "DEBITOFGTS",
                 {"CODIGOEMPRESA", "CHAVEDEBITOFGTS", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                  "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO", "SITUACAODEBITO", "OBSERVDEBITO",
                  "BASECALCULO", "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO"});
    Insert credit = CreditInsert("CREDITOFGTS", "CHAVEDEBITOFGTS", CreditShape::Standard);
    Insert declared(Handle(), "DEBITOFGTSFUNC",
                    {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOFUNCCONTR", "DATALCTOCTR", "VALORDEVIDO", "VALORADICDEVIDO",
                     "CHAVEDEBITOFGTS"});
    std::int64_t key = 0;
    struct Deposit {
      Cents due;
      Cents additional;
    };
    std::vector<Deposit> deposits;
    // 8% of each salary; now and then the additional deposit of a dismissal.
    const auto declare = [&](const Estab& e) {
      deposits.clear();
      for (const Employee& w : e.staff) {
        const Cents additional = r_.Below(200) == 0 ? w.salary * r_.Between(20, 200) / 100 * 40 / 100 : 0;
        deposits.push_back({w.salary * 8 / 100, additional});
      }
    };
    const auto writeDeclared = [&](const Estab& e, int month, std::optional<std::int64_t> gathered) {
      const int company = CompanyOf(e).code;
      for (std::size_t i = 0; i < e.staff.size(); ++i) {
        declared.Int(company)
            .Int(e.code)
            .Int(e.staff[i].code)
            .Date(MonthStart(month))
            .Money(deposits[i].due)
            .Money(deposits[i].additional)
            .Int(gathered)
            .Run();
      }
    };

    // Competences up to November 2025 are gathered into debits; December 2025 is declared, still to be gathered.
    constexpr int kGathered = kMonths - 1;
    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const int count = CountFor(ei);
      int previous = -1;
      for (int j = 0; j < count; ++j) {
        const int month = SlotMonth(j, count, kGathered);
        const int start = MonthStart(month);
        const int due = DayOf(month + 1, 7);
        const bool monthly = month != previous;  // the month's deposit; further ones are terminations
        previous = month;
        Cents value = 0;
        Cents base = 0;
        if (monthly) {
          declare(e);
          for (const Deposit& d : deposits) value += d.due + d.additional;
          base = e.payroll;
        } else {
          value = r_.Amount(5000, 500000);
          base = value * 100 / 8;
        }
        const Situation situation = Decide(0, start, due, value);
        const std::int64_t debitKey = ++key;
        Head(debit, c.code, debitKey, e.code, 115, 1, start, MonthEnd(month), due, value, 0, situation);
        debit.Text(monthly ? nullptr : "FGTS rescisório").Money(base);
        BindForecast(debit, MakeForecast(r_, situation, due, value, 0));
        debit.Run();
        Credits(credit, CreditShape::Standard, c.code, debitKey, e.code);
        if (monthly) writeDeclared(e, month, debitKey);
      }
      if (count > 0) {
        declare(e);
        writeDeclared(e, kGathered, std::nullopt);
      }
    }
  }

  // ---- payroll

  void Payroll() {
    Insert debit(Handle(), "DEBITOFOLHA",
                 {"CODIGOEMPRESA", "CHAVEDEBITOFOLHA", "CODIGOESTAB", "CODIGOFUNCCONTR", "DATALCTOCTR",
                  "DATAVENCIMENTO", "VALORDEBITO", "OBSERVDEBITO", "SITUACAODEBITO", "TIPOMOVIMENTO", "CHAVEACUM",
                  "PREVVALORJUROS", "PREVVALORMULTA", "PREVVALORCORRECAO", "DATAPREVISAO", "CLASSIFORGAN"});
    Insert credit = CreditInsert("CREDITOFOLHA", "CHAVEDEBITOFOLHA", CreditShape::Payroll);
    struct Movement {
      int type;
      int weight;
    };
    static constexpr std::array<Movement, 6> kMovements = {{{1, 60}, {3, 15}, {5, 8}, {8, 3}, {11, 8}, {4, 6}}};
    std::int64_t key = 0;
    for (std::size_t ei = 0; ei < estabs_.size(); ++ei) {
      const Estab& e = estabs_[ei];
      const Company& c = CompanyOf(e);
      const int count = CountFor(ei);
      for (int j = 0; j < count; ++j) {
        const int month = SlotMonth(j, count, kMonths);
        const Employee& w = e.staff[static_cast<std::size_t>(j) % e.staff.size()];
        const int type = r_.Weighted(kMovements).type;
        int posted = MonthEnd(month);
        int due = DayOf(month + 1, 5);
        Cents value = 0;
        const char* note = nullptr;
        switch (type) {
          case 1:
            value = w.salary * r_.Between(80, 92) / 100;
            break;
          case 3:
            posted = DayOf(month, 15);
            due = DayOf(month, 20);
            value = w.salary * 40 / 100;
            note = "Adiantamento quinzenal";
            break;
          case 5:
            posted = DayOf(month, r_.Between(1, 28));
            due = posted;
            value = w.salary * 133 / 100;
            note = "Férias";
            break;
          case 8:
            posted = DayOf(month, r_.Between(1, 28));
            due = posted + 10;
            value = w.salary * r_.Between(100, 400) / 100;
            note = "Rescisão sem justa causa";
            break;
          case 11: {
            const bool first = r_.Percent(50);
            posted = first ? DayOf(month - month % 12 + 10, 30) : DayOf(month - month % 12 + 11, 20);
            due = posted;
            value = w.salary / 2;
            note = first ? "13º salário - 1ª parcela" : "13º salário - 2ª parcela";
            break;
          }
          default:  // 4: meal and transport vouchers
            posted = DayOf(month, 10);
            due = posted;
            value = r_.Amount(5000, 30000);
            break;
        }
        // Vouchers accumulated into the month's pay: paid through it.
        const bool accumulate = type == 1 && j + 1 < count && r_.Percent(5);
        Cents vouchers = 0;
        if (accumulate) {
          vouchers = r_.Amount(5000, 30000);
          value += vouchers;
        }
        const Situation situation = Decide(0, posted, due, value);
        const std::int64_t debitKey = ++key;
        debit.Int(c.code).Int(debitKey).Int(e.code).Int(w.code).Date(posted).Date(due).Money(value).Text(note);
        debit.Int(static_cast<int>(situation)).Int(type).Null();
        BindForecast(debit, MakeForecast(r_, situation, due, value, 0));
        debit.Text(UnitCode(w.unit)).Run();
        Credits(credit, CreditShape::Payroll, c.code, debitKey, e.code);
        if (accumulate) {
          const std::string text = fmt::format("Vales acumulados na folha de {}", MonthYear(month));
          debit.Int(c.code).Int(++key).Int(e.code).Int(w.code).Date(DayOf(month, 10)).Date(DayOf(month, 10));
          debit.Money(vouchers).Text(text).Int(static_cast<int>(situation)).Int(4).Int(debitKey);
          BindForecast(debit, std::nullopt);
          debit.Text(UnitCode(w.unit)).Run();
          ++j;
        }
      }
    }
  }

  Database& db_;
  const ScaleOptions& options_;
  Random r_;
  std::vector<Company> companies_;
  std::vector<Estab> estabs_;
  std::vector<std::int64_t> invoiceKeys_;
  int thirdParties_ = 0;
  std::vector<Payment> payments_;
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
    Generator(db, o).Run();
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

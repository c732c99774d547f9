// The scale-data generator: sizes, registers, situations against payments, dates and repeatability.
#include "host/Generate.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Database.h"
#include "host/UiCoreLib.h"

namespace host {
namespace {

// Runs the query and returns the first column of its first row as text. A prepare error is
// recorded as a test failure but does not stop the test: the statement stays null, no row is read,
// and the result is empty. The result is also empty when there is no row or the value is NULL.
// sqlite3_finalize accepts the null statement as a no-op.
std::string Text(Database& db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db.Handle());
  std::string out;
  if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr) {
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return out;
}

// Maps an empty result to -1 so that a missing row or a NULL can never pass for a real count, zero
// included. Text that is not a number makes std::stoll throw.
std::int64_t Int(Database& db, const std::string& sql) {
  const std::string text = Text(db, sql);
  return text.empty() ? -1 : std::stoll(text);
}

// Collects the first column of every row in order. NULL values become empty strings, so the vector
// has one entry per row returned.
std::vector<std::string> Column(Database& db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  std::vector<std::string> out;
  while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt, 0);
    out.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  return out;
}

// Builds a fresh in-memory database with the schema and runs the generator over it. The seed
// defaults to 7, so tests that pass no seed still see the same data on every run.
std::unique_ptr<Database> Generated(int establishments, int debits, std::uint64_t seed = 7) {
  auto db = Database::Open(":memory:");
  db->LoadSchema();
  GenerateScaleData(*db, {establishments, debits, seed});
  return db;
}

// Describes one debit family so that the queries below can be built by name. hasForm and
// hasAccrual tell whether the debit table has the FORMADEBITO and CHAVEACUM columns, and queries
// name those columns only where the flag is set.
struct DebitTable {
  const char* debit;
  const char* credit;
  const char* key;
  bool hasForm;     // FORMADEBITO
  bool hasAccrual;  // CHAVEACUM
};
// The seven debit families. Only the federal and payroll tables carry CHAVEACUM, and only the
// payroll table lacks FORMADEBITO.
constexpr std::array<DebitTable, 7> kDebitTables = {{
    {"DEBITOFEDERAL", "CREDITOFEDERAL", "CHAVEDEBITOFED", true, true},
    {"DEBITOESTADUAL", "CREDITOESTADUAL", "CHAVEDEBITOEST", true, false},
    {"DEBITOMUNICIPAL", "CREDITOMUNICIPAL", "CHAVEDEBITOMUN", true, false},
    {"DEBITOSINDICAL", "CREDITOSINDICAL", "CHAVEDEBITOSIND", true, false},
    {"DEBITOGPS", "CREDITOGPS", "CHAVEDEBITOGPS", true, false},
    {"DEBITOFGTS", "CREDITOFGTS", "CHAVEDEBITOFGTS", true, false},
    {"DEBITOFOLHA", "CREDITOFOLHA", "CHAVEDEBITOFOLHA", false, true},
}};

// Each case pairs the options with the company count they must yield. For example, 1, 3 and 19
// establishments stay in one company, while 25 establishments make two. The debit count applies to
// each debit table, not to the sum of all of them.
TEST(GenerateScaleData, SizesOfCompaniesEstablishmentsAndDebits) {
  struct Case {
    int establishments, debits, companies;
  };
  for (const Case c : {Case{1, 0, 1}, Case{3, 2, 1}, Case{19, 40, 1}, Case{25, 500, 2}}) {
    SCOPED_TRACE(testing::Message() << c.establishments << " establishments, " << c.debits << " debits");
    auto db = Generated(c.establishments, c.debits);
    EXPECT_EQ(Int(*db, "select count(*) from EMPRESA"), c.companies);
    EXPECT_EQ(Int(*db, "select count(*) from ESTAB"), c.establishments);
    // Exactly one head office, establishment 1, per company.
    EXPECT_EQ(Int(*db, "select count(*) from ESTAB where CODIGOESTAB = 1"), c.companies);
    // Establishments numbered 1..n within each company, spread evenly.
    EXPECT_EQ(Int(*db,
                  "select count(*) from (select CODIGOEMPRESA from ESTAB group by 1 having max(CODIGOESTAB) <> "
                  "count(*))"),
              0);
    // Establishments are spread evenly: company sizes differ by at most one. For example, 25
    // establishments over two companies give 13 and 12.
    EXPECT_LE(Int(*db, "select max(n) - min(n) from (select count(*) n from ESTAB group by CODIGOEMPRESA)"), 1);
    // Each establishment gets two organisational units and one configuration row, and each company
    // gets one company configuration row.
    EXPECT_EQ(Int(*db, "select count(*) from ORGANOGRAMA"), 2 * c.establishments);
    EXPECT_EQ(Int(*db, "select count(*) from CFGESTABFPA"), c.establishments);
    EXPECT_EQ(Int(*db, "select count(*) from CFGEMPRESAFPA"), c.companies);
    // These reference tables have fixed sizes, whatever the options. Thirds and employees are only
    // bounded from below.
    EXPECT_EQ(Int(*db, "select count(*) from IMPOSTO"), 27);
    EXPECT_EQ(Int(*db, "select count(*) from IMPOSTOGRUPO"), 24);
    EXPECT_EQ(Int(*db, "select count(*) from IMPOSTOVENCIMENTO"), 24);
    EXPECT_EQ(Int(*db, "select count(*) from SINDICATO"), 30);
    EXPECT_GE(Int(*db, "select count(*) from TERCEIRO"), 10);
    EXPECT_GE(Int(*db, "select count(*) from FUNCIONARIO"), 2 * c.establishments);
    EXPECT_EQ(Int(*db, "select count(*) from NH_SELIC"), 48);
    // Every debit table holds exactly the requested number of rows.
    for (const auto& t : kDebitTables) {
      EXPECT_EQ(Int(*db, std::string("select count(*) from ") + t.debit), c.debits) << t.debit;
    }
    // With no debits, the dependent tables stay empty: per-employee FGTS amounts and credits.
    if (c.debits == 0) {
      EXPECT_EQ(Int(*db, "select count(*) from DEBITOFGTSFUNC"), 0);
      EXPECT_EQ(Int(*db, "select count(*) from CREDITOFEDERAL"), 0);
    }
  }
}

// One generated data set, 25 establishments (two companies) and 700 debits per table, built once
// for the whole suite. Every test in the suite shares it, so none of them may write to it.
class GeneratedData : public testing::Test {
protected:
  // One data set for the suite: the checks only read it.
  static void SetUpTestSuite() { db_ = Generated(25, 700); }
  static void TearDownTestSuite() { db_.reset(); }
  static Database& db() { return *db_; }
  // static inline lets the suite-wide instance live in the class without a separate definition.
  // The instance is reset in TearDownTestSuite.
  static inline std::unique_ptr<Database> db_;
};

// The count of 55 is the 25 establishments plus the 30 unions that the size test fixes.
TEST_F(GeneratedData, InscriptionsCarryValidCheckDigits) {
  const auto cnpjs = Column(db(), "select INSCRFEDERAL from ESTAB union all select INSCRFEDERAL from SINDICATO");
  ASSERT_EQ(cnpjs.size(), 55u);
  for (const auto& cnpj : cnpjs) EXPECT_TRUE(uicore::ValidarCNPJ(cnpj, false)) << cnpj;
  const auto cpfs = Column(db(), "select CPFTERC from TERCEIRO union all select INSCRFEDERAL from SOCIO");
  ASSERT_FALSE(cpfs.empty());
  for (const auto& cpf : cpfs) EXPECT_TRUE(uicore::ValidarCPF(cpf, false)) << cpf;
  // Branches share the head office's root and number themselves after it; no two establishments share a CNPJ.
  EXPECT_EQ(Int(db(),
                "select count(*) from ESTAB e join ESTAB h on h.CODIGOEMPRESA = e.CODIGOEMPRESA and "
                "h.CODIGOESTAB = 1 where substr(e.INSCRFEDERAL, 1, 8) <> substr(h.INSCRFEDERAL, 1, 8) or "
                "cast(substr(e.INSCRFEDERAL, 9, 4) as integer) <> e.CODIGOESTAB"),
            0);
  // All 25 establishment CNPJs are distinct. Characters 1 to 8 are the company root, and
  // characters 9 to 12 carry the establishment number.
  EXPECT_EQ(Int(db(), "select count(distinct INSCRFEDERAL) from ESTAB"), 25);
}

// For every debit table, each row's establishment must exist. Every table except the payroll one
// must also name an existing tax and variation. The left join with an IS NULL filter counts the
// dangling references.
TEST_F(GeneratedData, DebitsPointAtExistingRegisters) {
  for (const auto& t : kDebitTables) {
    SCOPED_TRACE(t.debit);
    const std::string from = std::string(" from ") + t.debit + " d ";
    EXPECT_EQ(Int(db(), "select count(*)" + from +
                            "left join ESTAB e using (CODIGOEMPRESA, CODIGOESTAB) where e.CODIGOEMPRESA is null"),
              0);
    if (std::string(t.debit) != "DEBITOFOLHA") {
      EXPECT_EQ(
          Int(db(), "select count(*)" + from +
                        "left join IMPOSTO i using (CODIGOIMPOSTO, VARIACAOIMPOSTO) where i.DESCRIMPOSTO is null"),
          0);
    }
    // Keys are unique over all companies.
    EXPECT_EQ(Int(db(), std::string("select count(distinct ") + t.key + ")" + from), 700);
  }
  // Each payroll debit names an employee who exists and belongs to the debit's own establishment.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOFOLHA d left join FUNCIONARIO f using (CODIGOEMPRESA, "
                "CODIGOFUNCCONTR) where f.NOMEFUNC is null or f.CODIGOESTAB <> d.CODIGOESTAB"),
            0);
  // A payroll debit is charged to its employee's organisational unit.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOFOLHA d left join FUNCIONARIO f using (CODIGOEMPRESA, CODIGOFUNCCONTR) "
                "left join ORGANOGRAMA o on o.CODIGOEMPRESA = d.CODIGOEMPRESA and o.CODIGOESTAB = d.CODIGOESTAB and "
                "o.CLASSIFORGAN = d.CLASSIFORGAN where d.CLASSIFORGAN is not f.CLASSIFORGAN or o.DESCRORGAN is null"),
            0);
  // A GPS debit may leave its organisational unit empty. When it sets one, that unit must exist in
  // the debit's establishment.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOGPS d left join ORGANOGRAMA o using (CODIGOEMPRESA, CODIGOESTAB, "
                "CLASSIFORGAN) where d.CLASSIFORGAN is not null and o.DESCRORGAN is null"),
            0);
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOSINDICAL d left join SINDICATO s using (CODIGOSIND) "
                "where s.NOMESIND is null"),
            0);
  // SQLite compares booleans as 0 and 1. So this counts the union debits where a third party is
  // present without TIPODEBITO = 3, or missing with it.
  EXPECT_EQ(Int(db(), "select count(*) from DEBITOSINDICAL where (TIPODEBITO = 3) <> (CODIGOTERC is not null)"), 0);
  // The same rule for GPS debits: a third party is present exactly for kinds 7 and 8. All ten GPS
  // kinds and all three union debit types must occur.
  EXPECT_EQ(Int(db(), "select count(*) from DEBITOGPS where (TIPOGPS in (7, 8)) <> (CODIGOTERC is not null)"), 0);
  EXPECT_EQ(Int(db(), "select count(distinct TIPOGPS) from DEBITOGPS"), 10);
  EXPECT_EQ(Int(db(), "select count(distinct TIPODEBITO) from DEBITOSINDICAL"), 3);
  // GPS kinds 5 and 6 always use tax variation 2.
  EXPECT_EQ(Int(db(), "select count(*) from DEBITOGPS where TIPOGPS in (5, 6) and VARIACAOIMPOSTO <> 2"), 0);
  // Company social-security amounts add up.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOGPS where TIPOGPS in (1, 2, 10) and "
                "round((VALORSEGURADO + VALOREMPRESA + VALORTERCEIRO - VALORDEDUCAO - VALORDEBITO) * 100) <> 0"),
            0);
  // Invoices with tax withheld are linked to federal debits that exist.
  EXPECT_GT(Int(db(), "select count(*) from LCTOFISENTRETIDODEBITOFED"), 0);
  // Every link row must reach both a federal debit and a withheld-tax invoice of the same company.
  EXPECT_EQ(Int(db(),
                "select count(*) from LCTOFISENTRETIDODEBITOFED l left join DEBITOFEDERAL d using "
                "(CODIGOEMPRESA, CHAVEDEBITOFED) left join LCTOFISENTRETIDO f using (CODIGOEMPRESA, "
                "CHAVELCTOFISENTRETIDO) where d.CODIGOESTAB is null or f.NUMERONF is null"),
            0);
}

// Credits are summed per debit in whole cents to avoid floating-point comparisons. For example,
// credits of 100,00 and 23,45 give 12345, which matches a due amount of 123,45 and so situation 3.
TEST_F(GeneratedData, PaymentsMatchTheSituations) {
  for (const auto& t : kDebitTables) {
    SCOPED_TRACE(t.debit);
    const std::string key = t.key;
    // The subquery gives, per company and key, PAID in cents and N, the number of credit rows.
    // Debits without credits get NULL from the left join.
    const std::string paid = std::string("(select CODIGOEMPRESA, ") + key +
                             ", sum(cast(round(VALORCREDITO * 100) as integer)) PAID, count(*) N from " + t.credit +
                             " group by 1, 2) c using (CODIGOEMPRESA, " + key + ")";
    const std::string debit = std::string(" from ") + t.debit + " d left join " + paid;
    const std::string due = "cast(round(d.VALORDEBITO * 100) as integer)";
    // For tables without CHAVEACUM, the condition "1" makes every debit its own.
    const std::string own = t.hasAccrual ? "d.CHAVEACUM is null" : "1";
    // Debits accumulated into another one are paid through it; every other one as its situation says.
    EXPECT_EQ(Int(db(), "select count(*)" + debit + " where " + own + " and not (" +
                            "(d.SITUACAODEBITO = 1 and c.PAID is null) or "
                            "(d.SITUACAODEBITO = 2 and c.PAID > 0 and c.PAID < " +
                            due +
                            ") or "
                            "(d.SITUACAODEBITO = 3 and c.PAID = " +
                            due + "))"),
              0);
    // Accumulated debits must have no credits of their own.
    EXPECT_EQ(Int(db(), "select count(*)" + debit + " where not " + own + " and c.PAID is not null"), 0);
    EXPECT_EQ(Int(db(), std::string("select count(*) from ") + t.credit + " where VALORCREDITO <= 0"), 0);
    // All three situations appear in every table, and at least one debit is paid in several
    // instalments.
    EXPECT_EQ(Int(db(), std::string("select count(distinct SITUACAODEBITO) from ") + t.debit), 3);
    EXPECT_GT(Int(db(), "select count(*)" + debit + " where c.N > 1"), 0);
    // Nothing is paid after the reference day, so nothing due after it is paid at all.
    EXPECT_EQ(Int(db(), std::string("select count(*) from ") + t.credit + " where DATAPAGAMENTO > '2025-12-31'"), 0);
    // A debit due after the reference day must have no payment at all.
    EXPECT_EQ(Int(db(), "select count(*)" + debit + " where d.DATAVENCIMENTO > '2025-12-31' and c.PAID is not null"),
              0);
    // Each payment is dated on or after its debit's competence and is booked to the same
    // establishment.
    EXPECT_EQ(Int(db(), std::string("select count(*) from ") + t.credit + " p join " + t.debit + " d using " +
                            "(CODIGOEMPRESA, " + key + ") where p.DATAPAGAMENTO < d.DATALCTOCTR or " +
                            "p.CODIGOESTAB <> d.CODIGOESTAB"),
              0);
  }
  // Below the collection limit: a share of the debits, under 10,00, never paid on their own.
  EXPECT_GT(Int(db(), "select count(*) from DEBITOFEDERAL where FORMADEBITO = 1"), 0);
  // Both federal and state debits must include some below the collection limit.
  EXPECT_GT(Int(db(), "select count(*) from DEBITOESTADUAL where FORMADEBITO = 1"), 0);
  // Skips the tables without a FORMADEBITO column. Debits below the limit must be under 10 and
  // unpaid (situation 1), unless they are accumulated into another debit.
  for (const auto& t : kDebitTables) {
    if (!t.hasForm) continue;
    const std::string own = t.hasAccrual ? "CHAVEACUM is null" : "1";
    EXPECT_EQ(Int(db(), std::string("select count(*) from ") + t.debit +
                            " where FORMADEBITO = 1 and (VALORDEBITO >= 10 or (SITUACAODEBITO <> 1 and " + own + "))"),
              0)
        << t.debit;
  }
  // Accumulated debits point at a debit of the same company that collects them.
  EXPECT_GT(Int(db(), "select count(*) from DEBITOFOLHA where CHAVEACUM is not null"), 0);
  // The target of an accumulation must have FORMADEBITO 2 and a larger amount. IS NOT 2 also
  // counts accumulations whose target is missing, because the left join then yields NULL.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOFEDERAL a left join DEBITOFEDERAL t on t.CODIGOEMPRESA = "
                "a.CODIGOEMPRESA and t.CHAVEDEBITOFED = a.CHAVEACUM where a.CHAVEACUM is not null and "
                "(t.FORMADEBITO is not 2 or t.VALORDEBITO <= a.VALORDEBITO)"),
            0);
  // Payroll accumulations must point at a debit with TIPOMOVIMENTO 1 in the same situation as the
  // accumulated one.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOFOLHA a left join DEBITOFOLHA t on t.CODIGOEMPRESA = "
                "a.CODIGOEMPRESA and t.CHAVEDEBITOFOLHA = a.CHAVEACUM where a.CHAVEACUM is not null and "
                "(t.TIPOMOVIMENTO is not 1 or t.SITUACAODEBITO <> a.SITUACAODEBITO)"),
            0);
}

// For each FGTS debit, the sum of its employees' amounts due and additional amounts must equal the
// debit amount, compared in cents.
TEST_F(GeneratedData, FgtsAmountsPerEmployeeAddUpToTheirDebit) {
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOFGTS d join (select CODIGOEMPRESA, CHAVEDEBITOFGTS, "
                "sum(cast(round((VALORDEVIDO + VALORADICDEVIDO) * 100) as integer)) S from DEBITOFGTSFUNC "
                "where CHAVEDEBITOFGTS is not null group by 1, 2) f using (CODIGOEMPRESA, CHAVEDEBITOFGTS) "
                "where f.S <> cast(round(d.VALORDEBITO * 100) as integer)"),
            0);
  // At least one employee row must be gathered into a debit.
  EXPECT_GT(Int(db(), "select count(distinct CHAVEDEBITOFGTS) from DEBITOFGTSFUNC"), 0);
  // Gathered rows share their debit's competence and establishment; December 2025 is still to be gathered.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOFGTSFUNC f join DEBITOFGTS d using (CODIGOEMPRESA, "
                "CHAVEDEBITOFGTS) where f.DATALCTOCTR <> d.DATALCTOCTR or f.CODIGOESTAB <> d.CODIGOESTAB"),
            0);
  // group_concat(distinct) yields the single date only when all ungathered rows share it. A second
  // date would show up after a comma.
  EXPECT_EQ(Text(db(), "select group_concat(distinct DATALCTOCTR) from DEBITOFGTSFUNC where CHAVEDEBITOFGTS is null"),
            "2025-12-01");
  // IS NOT is NULL-safe, so an employee row with no matching employee also counts as a mismatch.
  EXPECT_EQ(Int(db(),
                "select count(*) from DEBITOFGTSFUNC f left join FUNCIONARIO e using (CODIGOEMPRESA, "
                "CODIGOFUNCCONTR) where e.CODIGOESTAB is not f.CODIGOESTAB"),
            0);
}

TEST_F(GeneratedData, EveryDateIsValidAndInTheGeneratedYears) {
  // Every DATE column of every table: ISO text, a real day, a time of day only when not midnight.
  const auto columns = Column(db(),
                              "select m.name || '.' || c.name from sqlite_master m, pragma_table_info(m.name) c "
                              "where m.type = 'table' and upper(c.type) = 'DATE'");
  // More than 40 columns are expected, so a broken lookup cannot pass by checking nothing.
  ASSERT_GT(columns.size(), 40u);
  for (const auto& qualified : columns) {
    const std::string table = qualified.substr(0, qualified.find('.'));
    const std::string x = qualified.substr(qualified.find('.') + 1);
    // A value passes if it is NULL, equals its own date() form, or equals its own datetime() form
    // with a time other than midnight. For example, '2024-03-15' passes as a plain day and
    // '2024-03-15 14:30:00' passes with its time. '2024-03-15 00:00:00' fails both forms.
    EXPECT_EQ(Int(db(), "select count(*) from " + table + " where not (" + x + " is null or " + x + " is date(" + x +
                            ", '+0 days') or (" + x + " is datetime(" + x + ", '+0 days') and time(" + x +
                            ") <> '00:00:00'))"),
              0)
        << qualified;
  }
  // Some municipal due dates must carry a time: 19 characters, as in 'YYYY-MM-DD HH:MM:SS'.
  EXPECT_GT(Int(db(), "select count(*) from DEBITOMUNICIPAL where length(DATAVENCIMENTO) = 19"), 0);
  for (const auto& t : kDebitTables) {
    SCOPED_TRACE(t.debit);
    const std::string from = std::string(" from ") + t.debit;
    // The comparison yields 1 or 0, which Text returns as "1" or "0".
    EXPECT_EQ(Text(db(), "select min(DATALCTOCTR) >= '2023-01-01' and max(DATALCTOCTR) <= '2025-12-31'" + from), "1");
    // No debit falls due before its competence. Every table except the payroll one also has a
    // final date no earlier than its competence.
    EXPECT_EQ(Int(db(), "select count(*)" + from + " where DATAVENCIMENTO < DATALCTOCTR"), 0);
    if (std::string(t.debit) != "DEBITOFOLHA") {
      EXPECT_EQ(Int(db(), "select count(*)" + from + " where DATAFINAL < DATALCTOCTR"), 0);
    }
    // Competences over the three years.
    EXPECT_EQ(Int(db(), "select count(distinct substr(DATALCTOCTR, 1, 4))" + from), 3);
  }
}

// The fingerprint joins establishment names and inscriptions, the GPS total and its situations in
// row order, and the payroll credit total. Equal seeds must match, and seed 43 must differ from
// seed 42.
TEST(GenerateScaleData, SameSeedSameData) {
  const std::string fingerprint =
      "select (select group_concat(NOMEESTAB || INSCRFEDERAL, '|') from ESTAB) || (select total(VALORDEBITO) || "
      "group_concat(SITUACAODEBITO, '') from DEBITOGPS) || (select total(VALORCREDITO) from CREDITOFOLHA)";
  auto a = Generated(12, 200, 42);
  auto b = Generated(12, 200, 42);
  auto c = Generated(12, 200, 43);
  EXPECT_EQ(Text(*a, fingerprint), Text(*b, fingerprint));
  EXPECT_NE(Text(*a, fingerprint), Text(*c, fingerprint));
}

// Out-of-range sizes must raise the exact message. They must also leave no transaction open and no
// company rows behind, so the checks run before anything is written.
TEST(GenerateScaleData, RejectsSizesOutOfRange) {
  Database db(":memory:");
  db.LoadSchema();
  struct Case {
    ScaleOptions options;
    const char* message;
  };
  // Zero and 1000001 establishments are rejected, and so are negative debit counts.
  for (const Case& c : {Case{{0, 10, 1}, "Número de estabelecimentos inválido: 0."},
                        Case{{1000001, 10, 1}, "Número de estabelecimentos inválido: 1000001."},
                        Case{{10, -1, 1}, "Número de débitos por tipo inválido: -1."}}) {
    try {
      GenerateScaleData(db, c.options);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Checked after every case, so a failed case cannot leave state behind that hides the next
    // one.
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Int(db, "select count(*) from EMPRESA"), 0);
  }
}

TEST(GenerateScaleData, RestoresTheConnectionSettings) {
  // A file database named after the process id, so that concurrent runs do not share it. It is
  // removed before use in case an earlier run left it.
  const auto path = std::filesystem::temp_directory_path() / ("generate_test_" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  {
    Database db(path.string());
    db.LoadSchema();
    // Sets non-default values first, so the test can tell whether the generator restores them or
    // leaves its own. Synchronous FULL reads back as 2.
    db.Exec("PRAGMA synchronous=FULL; PRAGMA cache_size=-4000");
    // The journal mode is captured rather than assumed, since its default depends on the
    // connection.
    const std::string journal = Text(db, "PRAGMA journal_mode");
    GenerateScaleData(db, {4, 20, 1});
    EXPECT_EQ(Text(db, "PRAGMA journal_mode"), journal);
    EXPECT_EQ(Text(db, "PRAGMA synchronous"), "2");
    EXPECT_EQ(Text(db, "PRAGMA cache_size"), "-4000");
    EXPECT_FALSE(db.InTransaction());
  }
  {
    // Committed: another connection sees the rows.
    Database again(path.string());
    // A second connection on the same file sees the 20 FGTS debits, so the generator committed its
    // work.
    EXPECT_EQ(Int(again, "select count(*) from DEBITOFGTS"), 20);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace host

// The plug-ins' data layer: queries into datasets, refresh, release, lookups, processing groups and the host's
// tax-group, IRRF and currency services.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/KeptInclusions.h"
#include "host/LedgerCoreLib.h"
#include "host/ServiceCoreLib.h"

namespace host {
namespace {

using datacore::DataSetPtr;
using rtl::EConvertError;
using rtl::EDatabaseError;
using rtl::Null;
using rtl::VarArrayOf;
using rtl::Variant;

// Each test gets a fresh in-memory database holding small tables of establishments, GPS credits,
// processing groups, tax groups, IRRF minimums and currency values, and records every log event
// into events; the datacore and ledger calls below take no database, yet their events arrive
// through db's log, so current_ is what links them to db.
class DataCore : public ::testing::Test {
protected:
  // db and events are declared before current_, so db already exists when current_(db) runs and is
  // destroyed only after current_.
  DataCore() : current_(db) {
    // The rows are chosen for the tests: company 1 has two establishments and the others one each,
    // group 7 lists companies 3, 1 and 12 out of order (12 has no establishment), and the tax
    // group '10' sits beside '1' and its subgroups.
    db.Exec(R"(
      create table ESTAB (CODIGOEMPRESA INTEGER not null, CODIGOESTAB INTEGER not null, NOMEESTAB VARCHAR,
                          INSCRFEDERAL VARCHAR, DATAINICIOATIV DATE, primary key (CODIGOEMPRESA, CODIGOESTAB));
      insert into ESTAB values (1, 1, 'Matriz Um', '11222333000181', '2001-02-03'), (1, 2, 'Filial Dois', null, null),
                               (2, 1, 'Matriz Dois', '99888777000166', null), (3, 1, 'Matriz Três', null, null);
      create table CREDITOGPS (CODIGOEMPRESA INTEGER, CHAVEDEBITOGPS INTEGER, SEQ INTEGER,
                               VALORCREDITO DOUBLE PRECISION);
      insert into CREDITOGPS values (1, 10, 1, 0.1), (1, 10, 2, 0.2), (1, 11, 1, 5);
      create table GRUPOEMPRESA (CODIGOGRUPOPROC INTEGER not null, CODIGOEMPRESAPROC INTEGER not null);
      insert into GRUPOEMPRESA values (7, 3), (7, 1), (7, 12), (8, 2);
      create table IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO VARCHAR not null primary key, DESCRGRUPOIMPOSTO VARCHAR);
      insert into IMPOSTOGRUPO values ('1', 'Federais'), ('1.01', 'IRPJ'), ('1.02', 'IRRF'), ('10', 'Outros'),
                                      ('2', 'Estaduais'), ('4.02', 'GPS');
      create table NH_IRRFMINIMO (DATAINICIO DATE not null primary key, VALOR DOUBLE PRECISION not null);
      insert into NH_IRRFMINIMO values ('2020-01-01', 10.0), ('2024-03-01', 12.5);
      create table NH_VALORMOEDA (CODIGOMOEDA INTEGER not null, DATA DATE not null, VALOR DOUBLE PRECISION,
                                  primary key (CODIGOMOEDA, DATA));
      insert into NH_VALORMOEDA values (5, '2024-03-01', 1.0375);
    )");
    // The log is installed after the setup statements, so events holds only what a test itself
    // runs, and events.front() is that test's first call.
    db.SetLog([this](const Database::Json& e) { events.push_back(e); });
  }

  Database db{":memory:"};
  std::vector<Database::Json> events;

private:
  ScopedCurrentDatabase current_;
};

// Opens a dataset through ExecutarSQL, reads and edits it, and checks what is logged when it
// opens.
TEST_F(DataCore, ExecutarSQLOpensAnEditableDataset) {
  // The marker is written in two cases, yet both spellings are one parameter, so two values fill
  // it and :pMais; with {1, 1} the condition is company 1 or company 1 + 1 = 2, which gives three
  // rows.
  const std::string sql =
      "select CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, DATAINICIOATIV from ESTAB "
      "where CODIGOEMPRESA = :pCodigoEmpresa or CODIGOEMPRESA = :PCODIGOEMPRESA + :pMais order by 1, 2";
  // The logged args are these flags in order, without the null pointer, as checked at the end of
  // this test.
  DataSetPtr ds = datacore::ExecutarSQL(sql, VarArrayOf({1, 1}), true, false, -1, "", nullptr, true);
  ASSERT_TRUE(ds);
  EXPECT_EQ(ds->CommandText(), sql);
  EXPECT_EQ(ds->RecordCount(), 3);
  // Field names are matched regardless of case.
  EXPECT_EQ(ds->FieldByName("nomeestab").AsString(), "Matriz Um");
  // The DATE column's text '2001-02-03' is read back as a date value.
  EXPECT_EQ(ds->FieldByName("DataInicioAtiv").AsDateTime(), rtl::EncodeDate(2001, 2, 3));
  ds->Edit();
  ds->FieldByName("NOMEESTAB").SetAsString("Editado");
  // Post changes the dataset's row only; the query below shows the table still holds the old name.
  ds->Post();
  EXPECT_EQ(ds->FieldByName("NOMEESTAB").AsString(), "Editado");
  EXPECT_EQ(db.Select("select NOMEESTAB from ESTAB where CODIGOEMPRESA = 1 and CODIGOESTAB = 1", Null).Rows[0][0],
            Variant("Matriz Um"));  // edits stay in memory

  // The cast picks the overload that takes a TParams pointer; "where 0" gives no rows, but the
  // five columns still come from the statement.
  DataSetPtr none = datacore::ExecutarSQL("select * from ESTAB where 0", static_cast<const datacore::TParams*>(nullptr),
                                          true, false, -1, "", nullptr, true);
  EXPECT_TRUE(none->IsEmpty());
  EXPECT_EQ(none->FieldCount(), 5);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front()["kind"], "open");
  EXPECT_EQ(events.front()["args"].dump(), R"([true,false,-1,"",true])");
}

// RefreshSQL runs the dataset's query again with new values, keeping the dataset object, its
// fields, its index order and its filter.
TEST_F(DataCore, RefreshSQLRerunsIntoTheSameDataset) {
  DataSetPtr ds =
      datacore::ExecutarSQL("select CODIGOESTAB, NOMEESTAB from ESTAB where CODIGOEMPRESA = :pCodigoEmpresa",
                            VarArrayOf({1}), false, true, -1, "", nullptr, true);
  // Sorting on NOMEESTAB puts "Filial Dois" before "Matriz Um", so First and Last differ.
  ds->SetIndexFieldNames("NOMEESTAB");
  ds->First();
  EXPECT_EQ(ds->FieldByName("NOMEESTAB").AsString(), "Filial Dois");
  ds->Last();
  // Kept to prove that the refresh fills this same object and field rather than new ones.
  auto* const object = ds.get();
  uicore::TField* const field = &ds->FieldByName("CODIGOESTAB");
  // Compared at the end: three refreshes must add no prepared statements.
  const std::size_t cached = db.CachedStatements();

  // Company 2 has one establishment; the cursor is on record 1 afterwards even though it stood on
  // Last.
  datacore::RefreshSQL(*ds, VarArrayOf({2}), true);
  EXPECT_EQ(ds.get(), object);
  EXPECT_EQ(&ds->FieldByName("CODIGOESTAB"), field);
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(ds->FieldByName("NOMEESTAB").AsString(), "Matriz Dois");

  datacore::RefreshSQL(*ds, VarArrayOf({1}), true);
  EXPECT_EQ(ds->GetIndexFieldNames(), "NOMEESTAB");
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(ds->FieldByName("NOMEESTAB").AsString(), "Filial Dois");  // still in index order
  // The filter leaves only CODIGOESTAB = 1, so the refresh below yields one visible record.
  ds->SetFilter("CODIGOESTAB = 1");
  ds->SetFiltered(true);
  datacore::RefreshSQL(*ds, VarArrayOf({1}), true);
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(db.CachedStatements(), cached);

  // Two values for a query with one marker are refused.
  EXPECT_THROW(datacore::RefreshSQL(*ds, VarArrayOf({1, 2}), true), EDatabaseError);
  // A dataset built in memory has no query to run again, so RefreshSQL refuses it.
  uicore::TnClientDataSet memory;
  memory.FieldDefs().push_back({"A", uicore::TFieldType::ftInteger, 0});
  memory.CreateDataSet();
  EXPECT_THROW(datacore::RefreshSQL(memory, Null, true), EDatabaseError);
}

// A computed column is typed by the values of the first run. When that run brought whole numbers only and a refresh
// brings an amount with cents, the refresh must not round it into the integer field: it is refused and the dataset
// keeps the rows it had; whole REALs still fit.
TEST_F(DataCore, RefreshDoesNotRoundAmountsIntoAColumnTypedByEarlierValues) {
  // The first run, key 10 and seq 1, reads credit 0.1, which is not above 1, so VALOR comes from
  // the literal 0.
  DataSetPtr whole = datacore::ExecutarSQL(
      "select CHAVEDEBITOGPS, case when VALORCREDITO > 1 then VALORCREDITO * 10 else 0 end as VALOR from CREDITOGPS "
      "where CHAVEDEBITOGPS = :pChave and SEQ = :pSeq",
      VarArrayOf({10, 1}), false, true, -1, "", nullptr, true);
  ASSERT_EQ(whole->FieldByName("VALOR").DataType(), uicore::TFieldType::ftInteger);  // only the literal 0 seen
  // Key 11 has credit 5, giving 5 * 10 = 50.0, a whole REAL that the integer field holds.
  datacore::RefreshSQL(*whole, VarArrayOf({11, 1}), true);
  EXPECT_EQ(whole->FieldByName("VALOR").AsFloat(), 50.0);
  // Now 1.25 * 10 = 12.5, which the integer field cannot hold without rounding.
  db.Exec("update CREDITOGPS set VALORCREDITO = 1.25 where CHAVEDEBITOGPS = 11");
  EXPECT_THROW(datacore::RefreshSQL(*whole, VarArrayOf({11, 1}), true), EDatabaseError);
  EXPECT_EQ(whole->RecordCount(), 1);
  EXPECT_EQ(whole->FieldByName("VALOR").AsFloat(), 50.0);
  // Releases the dataset and clears the variable.
  datacore::DestruirSQL(whole);
}

// SQLite keeps what it is given: a blank text or a REAL in an INTEGER column, a text that is no number in a DOUBLE
// one. A query reads the values as stored; a dataset stores them in its fields' types, and refuses one its field
// cannot hold.
TEST_F(DataCore, DatasetsStoreStrayValuesInTheirFieldTypes) {
  // Row 2 puts a comma-decimal text in F, row 3 a blank text in N, row 4 a REAL in N.
  db.Exec(
      "create table S (N INTEGER, F DOUBLE PRECISION);"
      "insert into S values (1, 1.5), (12, '2,5'), (' ', null), (2.5, 3)");
  const std::string sql = "select N, F, case when N = 1 then 1 when N = 12 then 'x' else 1.5 end as M from S";
  // A plain Select returns the stored values untouched, with no conversion.
  const auto raw = db.Select(sql, Null);
  ASSERT_EQ(raw.Rows.size(), 4u);
  EXPECT_EQ(raw.Rows[2][0], Variant(" "));
  EXPECT_EQ(raw.Rows[3][0], Variant(2.5));
  EXPECT_EQ(raw.Rows[1][1], Variant("2,5"));
  EXPECT_EQ(raw.Rows[0][2], Variant(1));  // integers, texts and REALs in one computed column: each as stored
  EXPECT_EQ(raw.Rows[1][2], Variant("x"));
  EXPECT_EQ(raw.Fields[2].DataType, uicore::TFieldType::ftUnknown);

  // Traced against expected: '2,5' in F becomes 2.5, the blank in N becomes Null, 2.5 in N becomes
  // 3 and 3 in F becomes 3.0, while M keeps 1, "x" and 1.5.
  DataSetPtr ds = datacore::ExecutarSQL(sql, Null, false, true, -1, "", nullptr, true);
  const std::vector<std::vector<Variant>> expected = {{1, 1.5, 1}, {12, 2.5, "x"}, {Null, Null, 1.5}, {3, 3.0, 1.5}};
  EXPECT_EQ(ds->VisibleRows(), expected);

  // 'doze' cannot be stored in the integer field N.
  db.Exec("insert into S values ('doze', null)");
  try {
    datacore::RefreshSQL(*ds, Null, true);
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    // The message names the field that refused the value.
    EXPECT_NE(e.Message().find("'N'"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(ds->VisibleRows(), expected);  // left as it was
}

TEST_F(DataCore, DestruirSQLFreesAndClears) {
  // Counts the objects still alive; a dataset adds one while open.
  const auto live = [] { return rtl::LiveObjectsSince(0).size(); };
  const std::size_t before = live();
  DataSetPtr ds = datacore::ExecutarSQL("select 1 as UM", Null, true, false, -1, "", nullptr, true);
  EXPECT_EQ(live(), before + 1);
  datacore::DestruirSQL(ds);
  EXPECT_FALSE(ds);
  EXPECT_EQ(live(), before);
  // A second release of the cleared variable does not raise.
  datacore::DestruirSQL(ds);  // an empty variable is accepted
  EXPECT_EQ(events.back().dump(), R"({"type":"release","sql":"select 1 as UM"})");
}

// ExecutarSQLDireto writes only inside a read-write transaction, and the write does not end it.
TEST_F(DataCore, ExecutarSQLDiretoWritesOnlyInAReadWriteTransaction) {
  auto& conexao = datacore::nDMConexao();
  // A read-only transaction with id 1: the update is refused.
  conexao.StartTransactionRO(1);
  EXPECT_THROW(datacore::ExecutarSQLDireto("update ESTAB set NOMEESTAB = 'X'"), EDatabaseError);
  conexao.CommitAll(1);
  // The same id opens a read-write transaction; Commit with that id ends it below.
  conexao.StartTransaction(1, true, false);
  datacore::ExecutarSQLDireto("update ESTAB set NOMEESTAB = 'Novo' where CODIGOEMPRESA = 3");
  EXPECT_TRUE(conexao.GetInTransaction());
  conexao.Commit(1);
  EXPECT_FALSE(conexao.GetInTransaction());
  // The lookup after the commit sees the new name.
  EXPECT_EQ(datacore::nDMSQLDataSet().PegarValorCampo("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = 3"), Variant("Novo"));
  EXPECT_EQ(events.at(4)["type"], "write");
  // Company 3 has one establishment, so one row changed.
  EXPECT_EQ(events.at(4)["changes"], 1);
}

// PegarValorCampo returns one column as a value, several as an array, and Null when there is no
// row or the column is null.
TEST_F(DataCore, PegarValorCampoForms) {
  auto& sql = datacore::nDMSQLDataSet();
  // Table and column names match regardless of case, and the leading blank of the condition is
  // trimmed.
  EXPECT_EQ(sql.PegarValorCampo("Estab", "NomeEstab", " CodigoEmpresa = 2"), Variant("Matriz Dois"));
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "INSCRFEDERAL, NOMEESTAB", "CODIGOEMPRESA = 1 and CODIGOESTAB = 1"),
            VarArrayOf({"11222333000181", "Matriz Um"}));
  // Aggregates are accepted as columns.
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "Count(*)", "CODIGOEMPRESA = 1"), Variant(2));
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "DATAINICIOATIV", "CODIGOEMPRESA = 1 and CODIGOESTAB = 1"),
            Variant(rtl::EncodeDate(2001, 2, 3)));
  EXPECT_EQ(sql.PegarValorCampo("CREDITOGPS", "SUM(VALORCREDITO)", " CHAVEDEBITOGPS = 10"), Variant(0.3));
  // A sum over no rows is Null, not zero.
  EXPECT_TRUE(sql.PegarValorCampo("CREDITOGPS", "SUM(VALORCREDITO)", " CHAVEDEBITOGPS = 99").IsNull());
  EXPECT_TRUE(sql.PegarValorCampo("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = 99").IsNull());
  EXPECT_TRUE(sql.PegarValorCampo("ESTAB", "INSCRFEDERAL", "CODIGOEMPRESA = 3").IsNull());
  // An empty condition leaves out the where clause, so the whole table is read.
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "max(CODIGOEMPRESA)", ""), Variant(3));
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "count(distinct CODIGOEMPRESA)", ""), Variant(3));
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "NOMEESTAB", "NOMEESTAB = 'Matriz Três' and INSCRFEDERAL is null"),
            Variant("Matriz Três"));

  // Conditions that differ only in their literals share one prepared statement (the one of the lookups above).
  const std::size_t cached = db.CachedStatements();
  // Keys 10 to 19 differ only in their literal, which is lifted into ?1, so all ten reuse the
  // statement already cached by the lookup above.
  for (int key = 10; key < 20; ++key) {
    sql.PegarValorCampo("CREDITOGPS", "SUM(VALORCREDITO)", " CHAVEDEBITOGPS = " + uicore::ValorParaSQL(key));
  }
  EXPECT_EQ(db.CachedStatements(), cached);
  EXPECT_EQ(events.back()["sql"], "select SUM(VALORCREDITO) from CREDITOGPS where CHAVEDEBITOGPS = ?1");
  // The lifted literal of the last run, 19, is what is logged as its value.
  EXPECT_EQ(events.back()["values"].dump(), "[19]");
}

// A looked-up value is typed as a query types the same column: by its declared type (an integer stored in a float
// column reads as a float, a date column's text as a date, a text that is no date raising), else by the value.
TEST_F(DataCore, PegarValorCampoTypesAValueAsAQueryDoes) {
  // SOLTO has no declared type, so its values are typed by what is stored; DATA holds a date, a
  // date and time, a text that is no date and an integer.
  db.Exec(R"(
    create table TIPOS (K INTEGER, VALOR DOUBLE PRECISION, DATA DATE, SOLTO);
    insert into TIPOS values (1, 5, '2024-03-01', 7), (2, 2.5, '2024-03-01 10:30:00', 'texto'),
                             (3, null, 'x', x'00ff'), (4, 1, 45000, 2.5);
  )");
  // Each case gives the columns, the key and the expected result; VALOR 5 stored as integer reads
  // as 5.0, and DATA for keys 3 and 4 is refused.
  const struct {
    const char* columns;
    int key;
    Variant value;  // a string "raises": refused
  } cases[] = {
      {"VALOR", 1, Variant(5.0)},
      {"VALOR", 3, Null},
      {"SUM(VALOR)", 1, Variant(5.0)},
      {"DATA", 1, Variant(rtl::EncodeDate(2024, 3, 1))},
      {"DATA", 2, Variant(rtl::EncodeDateTime(2024, 3, 1, 10, 30, 0))},
      {"DATA", 3, Variant("raises")},
      {"DATA", 4, Variant("raises")},
      {"SOLTO", 1, Variant(7)},
      {"SOLTO", 2, Variant("texto")},
      {"SOLTO", 3, Variant(std::string("\x00\xff", 2))},
      {"max(SOLTO)", 4, Variant(2.5)},
      {"VALOR, SOLTO, DATA", 1, VarArrayOf({5.0, 7, rtl::EncodeDate(2024, 3, 1)})},
      {"K, SOLTO", 9, Null},
  };
  auto& sql = datacore::nDMSQLDataSet();
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} | {}", c.columns, c.key));
    const std::string condition = fmt::format("K = {}", c.key);
    const std::string select = fmt::format("select {} from TIPOS where {}", c.columns, condition);
    // A case that is refused must also be refused by a plain Select of the same columns, so lookup
    // and query agree.
    if (c.value == Variant("raises")) {
      EXPECT_THROW(sql.PegarValorCampo("TIPOS", c.columns, condition), EDatabaseError);
      EXPECT_THROW(db.Select(select, Null), EDatabaseError);
      continue;
    }
    const Variant value = sql.PegarValorCampo("TIPOS", c.columns, condition);
    EXPECT_EQ(value, c.value);
    const auto rows = db.Select(select, Null).Rows;
    // A comma means several columns, whose result is compared with the whole first row as an
    // array.
    const bool whole = std::string_view(c.columns).find(',') != std::string_view::npos;
    EXPECT_EQ(value, rows.empty() ? Null : whole ? Variant(rows.Row(0)) : rows.front().front());
  }
}

// A lookup whose statement left the cache between two runs prepares it again; one whose table was made anew reads
// it as it is now.
TEST_F(DataCore, PegarValorCampoOutlivesItsStatementLeavingTheCacheAndItsTableChanging) {
  // Checks that a lookup prepares its statement again after it has left the cache, and that it
  // reads a table made anew with its new column types.
  auto& sql = datacore::nDMSQLDataSet();
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = 2"), Variant("Matriz Dois"));
  // The loop runs 257 different statements, one more than the cache holds, which pushes the
  // lookup's statement out.
  const std::size_t capacity = 256;
  for (std::size_t i = 0; i <= capacity; ++i) db.Select(fmt::format("select {}", i), Null);
  EXPECT_EQ(db.CachedStatements(), capacity);
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = 3"), Variant("Matriz Três"));
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "NOMEESTAB", "CODIGOEMPRESA = 1"), Variant("Matriz Um"));
  EXPECT_EQ(events.back()["sql"], "select NOMEESTAB from ESTAB where CODIGOEMPRESA = ?1");

  EXPECT_EQ(sql.PegarValorCampo("CREDITOGPS", "VALORCREDITO", "CHAVEDEBITOGPS = 11"), Variant(5.0));
  // VALORCREDITO is now a DATE column, so the same lookup must return a date instead of 5.0.
  db.Exec(R"(
    drop table CREDITOGPS;
    create table CREDITOGPS (CHAVEDEBITOGPS INTEGER, VALORCREDITO DATE);
    insert into CREDITOGPS values (11, '2024-03-01');
  )");
  EXPECT_EQ(sql.PegarValorCampo("CREDITOGPS", "VALORCREDITO", "CHAVEDEBITOGPS = 11"),
            Variant(rtl::EncodeDate(2024, 3, 1)));
}

// Table names must be identifiers, columns names or aggregates of names, and conditions may hold
// no statement separator, comment or parameter of their own.
TEST_F(DataCore, PegarValorCampoRefusesWhatIsNoNameOrCondition) {
  auto& sql = datacore::nDMSQLDataSet();
  const struct {
    const char* table;
    const char* columns;
    const char* condition;
  } bad[] = {
      {"ESTAB; drop table ESTAB", "NOMEESTAB", ""},
      {"ESTAB E", "NOMEESTAB", ""},
      {"ESTAB", "NOMEESTAB from ESTAB; drop table ESTAB --", ""},
      {"ESTAB", "(select 1)", ""},
      {"ESTAB", "lower(NOMEESTAB)", ""},
      {"ESTAB", "SUM(*)", ""},
      {"ESTAB", "", ""},
      {"ESTAB", "NOMEESTAB,", ""},
      {"ESTAB", "NOMEESTAB", "1 = 1; drop table ESTAB"},
      {"ESTAB", "NOMEESTAB", "1 = 1 -- and CODIGOEMPRESA = 2"},
      {"ESTAB", "NOMEESTAB", "CODIGOEMPRESA = ?"},
      {"ESTAB", "NOMEESTAB", "CODIGOEMPRESA = :p"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(std::string(b.table) + " | " + b.columns + " | " + b.condition);
    EXPECT_THROW(sql.PegarValorCampo(b.table, b.columns, b.condition), EDatabaseError);
  }
  // The table still has all four rows: none of the refused texts ran.
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "Count(*)", ""), Variant(4));
  // ValorParaSQL quotes the text with its quote doubled; it is lifted as one value and matches no
  // name.
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "NOMEESTAB", "NOMEESTAB = " + uicore::ValorParaSQL("x'; drop table ESTAB --")),
            Null);
  EXPECT_EQ(sql.PegarValorCampo("ESTAB", "Count(*)", ""), Variant(4));
}

// Lookups in a loop build their conditions alike: each one runs as its own lifting gives, whatever came before it,
// and one that only begins like the last one is checked as any other.
TEST_F(DataCore, PegarValorCampoLiftsEachConditionAsItsOwn) {
  // Each lookup is logged with the SQL and values that LiftLiterals gives for its own trimmed
  // condition, whatever the previous one was.
  auto& sql = datacore::nDMSQLDataSet();
  const struct {
    const char* condition;
    // Cases of interest: '1' and 2.0 still match the integer columns, 1e0 lifts as a float, "2.5"
    // and "25" only begin like the "2" before them, and 'Matriz Três' followed directly by "and"
    // still lifts.
    Variant value;  // Null: no row; a string "raises": refused
  } cases[] = {
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 2", Variant("Filial Dois")},
      {"CODIGOEMPRESA = 2 and CODIGOESTAB = 1", Variant("Matriz Dois")},
      {" CODIGOEMPRESA = 3 and CODIGOESTAB = 1 ", Variant("Matriz Três")},
      {"CODIGOEMPRESA = '1' and CODIGOESTAB = 2.0", Variant("Filial Dois")},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 2; delete from ESTAB", Variant("raises")},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 2 -- or 1 = 1", Variant("raises")},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = CODIGOEMPRESA", Variant("Matriz Um")},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 1e0", Variant("Matriz Um")},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 1", Variant("Matriz Um")},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 1 or CODIGOEMPRESA = 2", Variant("Matriz Um")},
      // A literal that begins as the last one did is read again: it may go on beyond it.
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 2", Variant("Filial Dois")},
      {"CODIGOEMPRESA = 12 and CODIGOESTAB = 2", Null},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 2.5", Null},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 25", Null},
      {"CODIGOEMPRESA = 1 and CODIGOESTAB = 2", Variant("Filial Dois")},
      {"CODIGOEMPRESA = 2 and CODIGOESTAB = 1", Variant("Matriz Dois")},
      {"NOMEESTAB = 'Matriz' and CODIGOEMPRESA = 2", Null},
      {"NOMEESTAB = 'Matriz''' and CODIGOEMPRESA = 2", Null},
      {"NOMEESTAB = 'Matriz Dois' and CODIGOEMPRESA = 2", Variant("Matriz Dois")},
      {"NOMEESTAB = 'Matriz Três'", Variant("Matriz Três")},
      {"NOMEESTAB = 'it''s'", Null},
      {"NOMEESTAB = 'it'", Null},
      {"NOMEESTAB = 'Matriz Três' and CODIGOEMPRESA = 3", Variant("Matriz Três")},
      {"NOMEESTAB = 'Matriz Três'and CODIGOEMPRESA = 3", Variant("Matriz Três")},
      {"CODIGOEMPRESA = 3", Variant("Matriz Três")},
      {"CODIGOEMPRESA = 3x", Variant("raises")},
      {"CODIGOEMPRESA = 2", Variant("Matriz Dois")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    if (c.value == Variant("raises")) {
      EXPECT_THROW(sql.PegarValorCampo("ESTAB", "NOMEESTAB", c.condition), EDatabaseError);
      continue;
    }
    EXPECT_EQ(sql.PegarValorCampo("ESTAB", "NOMEESTAB", c.condition), c.value);
    // Rebuilds the expected lifting independently, so the test checks the log against LiftLiterals
    // rather than a copy of the SQL.
    const LiftedLiterals lifted = LiftLiterals(rtl::Trim(c.condition));
    EXPECT_EQ(events.back()["sql"], "select NOMEESTAB from ESTAB where " + lifted.Sql);
    // The logged values are JSON, so each lifted value is added by its kind as an integer, a float
    // or a text.
    Database::Json values = Database::Json::array();
    for (const Variant& v : lifted.Values) {
      if (v.kind() == Variant::Kind::Integer) values.push_back(v.AsInt64());
      if (v.kind() == Variant::Kind::Float) values.push_back(v.AsFloat());
      if (v.kind() == Variant::Kind::Text) values.push_back(v.AsString());
    }
    EXPECT_EQ(events.back()["values"], values);
  }
}

// The companies of processing group 7 come back sorted as "1;3;12", including 12, which has no
// establishment, so members come from GRUPOEMPRESA; a list narrows them to its ranges and codes.
TEST_F(DataCore, EmpresasGrupoCalculo) {
  EXPECT_EQ(datacore::EmpresasGrupoCalculo(0, "", true), "");
  // A group of 0 or below gives an empty text whatever the list.
  EXPECT_EQ(datacore::EmpresasGrupoCalculo(-1, "1", true), "");
  EXPECT_EQ(datacore::EmpresasGrupoCalculo(7, "", true), "1;3;12");
  // The range 2-5 takes 3 and the code 12 takes 12; company 1 is left out.
  EXPECT_EQ(datacore::EmpresasGrupoCalculo(7, " 2-5 ; 12 ", true), "3;12");
  EXPECT_EQ(datacore::EmpresasGrupoCalculo(7, "2", true), "");
  EXPECT_EQ(datacore::EmpresasGrupoCalculo(9, "", true), "");
  // A list outside the grammar raises a conversion error rather than reaching the SQL.
  EXPECT_THROW(datacore::EmpresasGrupoCalculo(7, "1;drop table X", true), EConvertError);
}

// MontarLikeInclusion turns a list of tax-group codes into a condition taking each code and its
// subgroups, with " and " in front when asked.
TEST_F(DataCore, MontarLikeInclusionBuildsGroupConditions) {
  using ledgercore::MontarLikeInclusion;
  // Blanks around items and empty items are skipped; a list with no items gives an empty text,
  // even with the prefix asked for.
  const struct {
    const char* column;
    const char* groups;
    bool andPrefix;
    const char* expected;
  } cases[] = {
      {"I.CODIGOGRUPOIMPOSTO", "1", true, " and (I.CODIGOGRUPOIMPOSTO = '1' or I.CODIGOGRUPOIMPOSTO like '1.%')"},
      {"CODIGOGRUPOIMPOSTO", " 1.02 ; ;4.02;", false,
       "(CODIGOGRUPOIMPOSTO = '1.02' or CODIGOGRUPOIMPOSTO like '1.02.%' or CODIGOGRUPOIMPOSTO = '4.02' or "
       "CODIGOGRUPOIMPOSTO like '4.02.%')"},
      {"C", "", true, ""},
      {"C", " ; ", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MontarLikeInclusion(c.column, c.groups, c.andPrefix), c.expected) << c.groups;
  }
  // A group takes in its subgroups, not the groups that merely start with the same digits.
  const auto names = db.Select("select CODIGOGRUPOIMPOSTO from IMPOSTOGRUPO where " +
                                   MontarLikeInclusion("CODIGOGRUPOIMPOSTO", "1", false) + " order by 1",
                               Null);
  ASSERT_EQ(names.Rows.size(), 3u);
  EXPECT_EQ(names.Rows[2][0], Variant("1.02"));

  // The message quotes the bad item: the whole text, or the item of a list that is no group code.
  for (const char* hostile : {"1' or '1'='1", "9' or 'a'<>'", "1-", "a-b", "--", "1..2", ".1", "1.", "1%", "1_", "ção",
                              "1 2", "1;drop table X"}) {
    SCOPED_TRACE(hostile);
    // A list is quoted by its bad item: "1;drop table X" quotes only "drop table X"; every other
    // text here is one item and is quoted whole.
    const std::string item = std::string(hostile).starts_with("1;") ? std::string(hostile + 2) : hostile;
    try {
      MontarLikeInclusion("CODIGOGRUPOIMPOSTO", hostile, true);
      FAIL() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Grupo de imposto inválido: '" + item + "'.");
    }
  }
  // The column must be an identifier, optionally prefixed by one table name.
  EXPECT_THROW(MontarLikeInclusion("C; drop table X", "1", true), EConvertError);
  EXPECT_THROW(MontarLikeInclusion("", "1", true), EConvertError);
  // The table still holds its six rows after all the refused texts.
  EXPECT_EQ(db.Select("select count(*) from IMPOSTOGRUPO", Null).Rows[0][0], Variant(6));
}

// A list of thousands of items, as a user may select every tax group or company, runs: the builders keep the depth
// of the condition far below the database's limit of 1000 instead of nesting one level per item, and select the
// same rows a short list would.
TEST_F(DataCore, LongListsStayWithinTheDepthOfAnExpression) {
  // 3001 tax groups of which only 1.01 exists, and 3000 ranges and 3000 codes of which only the
  // final "2" is a company.
  std::string groups = "1.01";
  std::string ranges;
  std::string codes;
  for (int i = 0; i < 3000; ++i) {
    groups += fmt::format(";9.{}", i);
    // Ranges run 12-13, 22-23, up to 29992-29993 and codes 15, 25, up to 29995, so none reach
    // companies 1 or 3.
    ranges += fmt::format("{}-{};", 10 * i + 12, 10 * i + 13);
    codes += fmt::format("{};", 10 * i + 15);
  }
  const auto names = db.Select("select CODIGOGRUPOIMPOSTO from IMPOSTOGRUPO where 1 = 1" +
                                   ledgercore::MontarLikeInclusion("CODIGOGRUPOIMPOSTO", groups, true) + " order by 1",
                               Null);
  ASSERT_EQ(names.Rows.size(), 1u);
  EXPECT_EQ(names.Rows[0][0], Variant("1.01"));
  const auto estabs = db.Select("select CODIGOEMPRESA from ESTAB where 1 = 1" +
                                    uicore::FilterInterval("CODIGOEMPRESA", ranges + codes + "2", 1, true, 0),
                                Null);
  ASSERT_EQ(estabs.Rows.size(), 1u);
  // Company 2 has one establishment, read as a 64-bit integer.
  EXPECT_EQ(estabs.Rows[0][0], Variant(std::int64_t{2}));
}

// A list asked for again and again, as a report asks for its list of codes once per establishment, is parsed once on
// the connection and its condition built once per set of columns; a text outside the grammar raises every time.
TEST_F(DataCore, ListsAreParsedOnceAndKept) {
  // KeptInclusionWork counts parses of list texts and builds of conditions on the connection.
  std::string codes;
  // Multiples of 3 from 30000 down to 3, then a range in front and a repeated 3 at the end.
  for (int i = 10000; i >= 1; --i) codes += std::to_string(3 * i) + ";";  // unsorted, as typed
  codes = "40000-40010;" + codes + "3";
  const auto before = KeptInclusionWork(db);
  const std::string condition = uicore::FilterInterval("CODIGOEMPRESA", codes, 1, true, 0);
  for (int value = 0; value < 300; ++value) {
    EXPECT_EQ(uicore::FilterInterval("CODIGOEMPRESA", codes, 1, true, 0), condition);
    // Among 0 to 299 the positive multiples of 3 are listed; the range check can only hold for the
    // shifted values below.
    const bool listed = (value > 0 && value % 3 == 0) || (value >= 40000 && value <= 40010);
    EXPECT_EQ(uicore::CheckInInclusion(Variant(value), codes, 1), listed) << value;
    // value + 40000 falls in 40000-40010 only for value 0 to 10; above that it is neither in the
    // range nor a listed multiple, which end at 30000.
    EXPECT_EQ(uicore::CheckInInclusion(Variant(value + 40000), codes, 1), value <= 10) << value;
  }
  // 30000.5 is no code, while 30000.0 equals 3 * 10000.
  EXPECT_FALSE(uicore::CheckInInclusion(Variant(30000.5), codes, 1));
  EXPECT_TRUE(uicore::CheckInInclusion(Variant(30000.0), codes, 1));
  // Without the prefix the condition is the earlier one minus its first five characters, " and ",
  // with the column renamed; this is the second build.
  EXPECT_EQ(uicore::FilterInterval("E.CODIGOEMPRESA", codes, 1, false, 0),
            rtl::StringReplace(condition.substr(5), "CODIGOEMPRESA", "E.CODIGOEMPRESA", rtl::ReplaceFlags::All));
  auto work = KeptInclusionWork(db);
  // 901 uses of one list text: one parse, and one build per column and prefix.
  EXPECT_EQ(work.parses - before.parses, 1u);
  EXPECT_EQ(work.builds - before.builds, 2u);

  // The text ending in ";x" is new: it is parsed once, and both calls raise.
  for (int i = 0; i < 2; ++i)
    EXPECT_THROW(uicore::FilterInterval("CODIGOEMPRESA", codes + ";x", 1, true, 0), EConvertError);
  EXPECT_EQ(KeptInclusionWork(db).parses - work.parses, 1u);
}

// Checks the tax-group name lookup, the IRRF minimum by the date it starts, and currency values by
// month.
TEST_F(DataCore, HostServices) {
  EXPECT_EQ(ledgercore::TnGrupoImposto::GetNomeByCodigo("1.02"), "IRRF");
  // "1.2" finds nothing: the codes are compared as texts.
  EXPECT_EQ(ledgercore::TnGrupoImposto::GetNomeByCodigo("1.2"), "");  // codes are texts: "1.2" is not "1.02"
  EXPECT_EQ(ledgercore::TnGrupoImposto::GetNomeByCodigo("9' or '1'='1"), "");

  using ledgercore::PegarValorMinimoRecolhimentoTabelaIRRF;
  // Before the first start, 2020-01-01, the value is 10.0; from 2024-03-01 it is 12.5.
  EXPECT_EQ(PegarValorMinimoRecolhimentoTabelaIRRF(rtl::EncodeDate(2019, 12, 31)), 10.0);
  EXPECT_EQ(PegarValorMinimoRecolhimentoTabelaIRRF(rtl::EncodeDate(2024, 2, 29)), 10.0);
  EXPECT_EQ(PegarValorMinimoRecolhimentoTabelaIRRF(rtl::EncodeDate(2024, 3, 1)), 12.5);
  // A time of day does not change which row is in force.
  EXPECT_EQ(PegarValorMinimoRecolhimentoTabelaIRRF(rtl::EncodeDateTime(2030, 1, 1, 9, 0, 0)), 12.5);
  db.Exec("delete from NH_IRRFMINIMO");
  // With no rows left the minimum is still 10.0.
  EXPECT_EQ(PegarValorMinimoRecolhimentoTabelaIRRF(rtl::EncodeDate(2024, 3, 1)), 10.0);

  EXPECT_EQ(servicecore::PegarValorMoeda(5, rtl::EncodeDate(2024, 3, 1)), 1.0375);
  // Any day of March 2024 finds the value stored for 2024-03-01.
  EXPECT_EQ(servicecore::PegarValorMoeda(5, rtl::EncodeDate(2024, 3, 17)), 1.0375);  // the month counts
  try {
    servicecore::PegarValorMoeda(5, rtl::EncodeDate(2024, 4, 1));
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    // The message gives the currency and the month as MM/YYYY.
    EXPECT_EQ(e.Message(), "Valor da moeda 5 não encontrado para 04/2024.");
  }
}

}  // namespace
}  // namespace host

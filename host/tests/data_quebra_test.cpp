// Group-break engine: headings and totals per level, captions, exact sums, page breaks and the cursor left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/DataCoreLib.h"

namespace {

using host::datacore::TnQuebra;
using host::rtl::EDatabaseError;
using host::rtl::FloatToStr;
using host::rtl::Null;
using host::rtl::Variant;
using namespace host::uicore;

using Rows = std::vector<std::vector<Variant>>;

// EMPRESA, ESTAB, FUNC (text), VALOR, PAGO
std::unique_ptr<TnClientDataSet> Open(Rows rows) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->Load("select * from T",
           {{"EMPRESA", TFieldType::ftInteger},
            {"ESTAB", TFieldType::ftInteger},
            {"FUNC", TFieldType::ftString},
            {"VALOR", TFieldType::ftFloat},
            {"PAGO", TFieldType::ftFloat}},
           std::move(rows));
  return ds;
}

// Runs the engine over every row as a list does and returns what it fired, one line per event.
struct Lista {
  TnClientDataSet& ds;
  TnQuebra quebra;
  std::vector<std::string> log;
  int titulos = 0;

  explicit Lista(TnClientDataSet& d) : ds(d) {
    quebra.OnCabecalhoQuebra.Set(nullptr, [this](const std::string& caption) { log.push_back("H " + caption); });
    quebra.OnTotalQuebra.Set(nullptr,
                             [this](const std::string& caption, bool page, const TnDoubleArray& totals, int count) {
                               std::string line = "T " + caption + " n=" + std::to_string(count);
                               for (double t : totals) line += " " + FloatToStr(t);
                               if (page) line += " PAGE";
                               log.push_back(line);
                             });
  }

  void Levels(int depth) {
    quebra.AddQuebra("Empresa", &ds.FieldByName("EMPRESA"), [this] {
      ++titulos;
      return std::string(" ");
    });
    if (depth >= 2) {
      quebra.AddQuebra("Filial", &ds.FieldByName("ESTAB"), [this] {
        ++titulos;
        return "Filial: " + ds.FieldByName("ESTAB").AsString();
      });
    }
    if (depth >= 3) {
      quebra.AddQuebra("Funcionário", &ds.FieldByName("FUNC"),
                       [this] { return "Funcionário: " + ds.FieldByName("FUNC").AsString(); });
    }
  }

  void Walk() {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      quebra.IniciarBloco();
      log.push_back("row " + ds.FieldByName("FUNC").AsString());
      const int recNo = ds.RecNo();
      quebra.FinalizarBloco();
      ASSERT_EQ(ds.RecNo(), recNo);
      ASSERT_FALSE(ds.Eof());
    }
  }
};

TEST(Quebra, HeadingsAndTotalsPerLevelOuterToInner) {
  // Company 2 reuses establishment 1: its groups are new groups although the establishment key is the same.
  auto ds = Open({
      {1, 1, "ana", 0.1, 1.0},
      {1, 1, "ana", 0.2, Null},
      {1, 1, "bia", 5.0, 2.5},
      {1, 2, "bia", 7.0, 7.0},
      {2, 1, "ana", 1.0, 0.5},
  });
  Lista run(*ds);
  run.quebra.AddTotalizador(&ds->FieldByName("VALOR"));
  run.Levels(3);
  run.quebra.AddTotalizador(&ds->FieldByName("PAGO"));  // totals come in the order the totalisers were added
  run.Walk();

  const std::vector<std::string> expected = {
      // A blank company caption opens a heading event with it and totals under the level's name.
      "H  ", "H Filial: 1", "H Funcionário: ana", "row ana", "row ana",
      // Exact decimal sums (0.1 + 0.2 is 0.3); a null amount counts 0 and the row still counts.
      "T Funcionário: ana n=2 0,3 1", "H Funcionário: bia", "row bia", "T Funcionário: bia n=1 5 2,5",
      "T Filial: 1 n=3 5,3 3,5", "H Filial: 2", "H Funcionário: bia", "row bia", "T Funcionário: bia n=1 7 7",
      "T Filial: 2 n=1 7 7", "T Empresa n=4 12,3 10,5", "H  ", "H Filial: 1", "H Funcionário: ana", "row ana",
      "T Funcionário: ana n=1 1 0,5", "T Filial: 1 n=1 1 0,5", "T Empresa n=1 1 0,5"};
  EXPECT_EQ(run.log, expected);
  // Caption functions run once per group opened, on its first row.
  EXPECT_EQ(run.titulos, 5);
}

TEST(Quebra, TotalisersReadTheRowAsEditedBeforeTheBlockEnds) {
  auto ds = Open({{1, 1, "ana", 10.0, Null}, {1, 1, "ana", 20.0, Null}});
  Lista run(*ds);
  run.quebra.AddTotalizador(&ds->FieldByName("PAGO"));
  run.Levels(1);
  bool first = true;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    ds->Edit();
    ds->FieldByName("PAGO").SetAsFloat(first ? ds->FieldByName("VALOR").AsFloat() : 0.0);
    ds->Post();
    first = false;
    run.quebra.IniciarBloco();
    run.quebra.FinalizarBloco();
  }
  EXPECT_EQ(run.log, (std::vector<std::string>{"H  ", "T Empresa n=2 10"}));
}

TEST(Quebra, PageBreakAfterTheTotalsOfItsLevelAndEveryOtherClosingThere) {
  struct Case {
    const char* pageField;  // "" none
    std::vector<std::string> totals;
  };
  // Rows (1,1) (1,2) (2,1) under company and establishment levels.
  const std::vector<Case> cases = {
      {"", {"T Filial: 1 n=1", "T Filial: 2 n=1", "T Empresa n=2", "T Filial: 1 n=1", "T Empresa n=1"}},
      // Company: not when only the establishment changes; after the company total; never at the end.
      {"EMPRESA", {"T Filial: 1 n=1", "T Filial: 2 n=1", "T Empresa n=2 PAGE", "T Filial: 1 n=1", "T Empresa n=1"}},
      // Establishment: when it changes, and when the company changes after the company total, not between the two.
      {"ESTAB", {"T Filial: 1 n=1 PAGE", "T Filial: 2 n=1", "T Empresa n=2 PAGE", "T Filial: 1 n=1", "T Empresa n=1"}},
      // A field that is no level (deeper than the levels printed) never breaks, although it changes at every row.
      {"FUNC", {"T Filial: 1 n=1", "T Filial: 2 n=1", "T Empresa n=2", "T Filial: 1 n=1", "T Empresa n=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageField);
    auto ds = Open({{1, 1, "ana", Null, Null}, {1, 2, "bia", Null, Null}, {2, 1, "caio", Null, Null}});
    Lista run(*ds);
    run.Levels(2);
    run.quebra.SetFieldQuebraPagina(*c.pageField == '\0' ? nullptr : &ds->FieldByName(c.pageField));
    run.Walk();
    std::vector<std::string> totals;
    for (const std::string& line : run.log) {
      if (line.starts_with("T ")) totals.push_back(line);
    }
    EXPECT_EQ(totals, c.totals);
  }
}

TEST(Quebra, FieldsMustBeGivenAndOfOneDataset) {
  auto ds = Open({{1, 1, "ana", 1.0, 1.0}});
  auto other = Open({{1, 1, "ana", 1.0, 1.0}});
  TnQuebra quebra;
  quebra.AddQuebra("Empresa", &ds->FieldByName("EMPRESA"), nullptr);
  EXPECT_THROW(quebra.AddTotalizador(nullptr), EDatabaseError);
  EXPECT_THROW(quebra.AddTotalizador(&other->FieldByName("VALOR")), EDatabaseError);
  EXPECT_THROW(quebra.SetFieldQuebraPagina(&other->FieldByName("ESTAB")), EDatabaseError);
  EXPECT_NO_THROW(quebra.SetFieldQuebraPagina(nullptr));
}

}  // namespace

// The shared fine and interest calculator: the federal, union and rule-row rules, failure injection, its record,
// the forecast store and the shared instance's lifetime.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "host/Database.h"
#include "host/LedgerCoreLib.h"
#include "host/Session.h"

namespace host::ledgercore {
namespace {

using Json = Database::Json;
using rtl::TDateTime;

// Takes day, month and year in that order and passes them to rtl::EncodeDate, which expects the
// year first.
TDateTime D(int day, int month, int year) { return rtl::EncodeDate(year, month, day); }

// Each test gets its own in-memory database. Every event the database logs is kept in `events`.
// current_ makes the database current for as long as the fixture lives. The shared calculator is
// destroyed before and after each test so no settings carry over. db must stay declared before
// current_, because members are built in declaration order and current_ is built from db.
class LedgerMultaJuro : public ::testing::Test {
protected:
  LedgerMultaJuro() : current_(db) {
    db.LoadSchema();
    db.SetLog([this](const Json& e) { events.push_back(e); });
    DestroyControleMultaJuro();
    events.clear();
  }
  ~LedgerMultaJuro() override { DestroyControleMultaJuro(); }

  // A fresh calculator fed as the report plug-ins feed it; `kind` nullopt leaves the kind unset.
  TnCtrDMControleMultaJuro& Feed(std::optional<std::string> kind, TDateTime due, TDateTime limit, double amount,
                                 int tax = 1, int variation = 0) {
    // Destroying first means each case starts from a new instance. Otherwise a kind left over from
    // the previous case would survive a nullopt kind.
    DestroyControleMultaJuro();
    ControleMultaJuro().SetCodigoEmpresa(1);
    ControleMultaJuro().SetCodigoEstab(1);
    ControleMultaJuro().SetCodigoImposto(tax);
    ControleMultaJuro().SetVariacaoImposto(variation);
    ControleMultaJuro().SetDataVencimento(due);
    ControleMultaJuro().SetDataLimite(limit);
    ControleMultaJuro().SetValorDebito(amount);
    if (kind) ControleMultaJuro().SetTipoCalculo(*kind);
    return ControleMultaJuro();
  }

  // Keeps only the events of type "calculator": the calculator's own record of creation, setters,
  // results and errors.
  std::vector<Json> Calculator() const {
    std::vector<Json> out;
    for (const auto& e : events) {
      if (e["type"] == "calculator") out.push_back(e);
    }
    return out;
  }

  // Returns the message of an rtl::Exception, or "(nothing raised)". Other exception types are not
  // caught and fail the test.
  std::string Raised(const std::function<void()>& call) {
    try {
      call();
    } catch (const rtl::Exception& e) {
      return e.Message();
    }
    return "(nothing raised)";
  }

  Database db{":memory:"};
  std::vector<Json> events;

private:
  ScopedCurrentDatabase current_;
};

// ---------------------------------------------------------------------------------------------------------------
TEST_F(LedgerMultaJuro, FederalAndSocialSecurityKindsFollowTheDailyFineAndTheSelicSum) {
  // Monthly Selic rates, keyed by the first day of each month.
  db.Exec(
      "insert into NH_SELIC (DATA, TAXA) values ('2023-12-01', 0.89), ('2024-01-01', 0.97), ('2024-02-01', 0.80), "
      "('2024-03-01', 0.83), ('2024-04-01', 0.89), ('2024-05-01', 0.83)");
  // Worked cases for 1000. One day late costs 0,33 %, which gives 3,30. 1234,56 x 0,33 % = 4,074,
  // rounded to 4,07. Sixty days reach 19,80 %, while 61 days would give 20,13 % and are capped at
  // 20 %. Interest is the Selic of the months after the due month up to the one before the limit
  // month, plus 1 %. For example, February's 0,80 + 1 gives 1,80 %, which is 18,00.
  const struct {
    const char* name;
    TDateTime due;
    TDateTime limit;
    double amount;
    double fine;
    double finePerc;
    double interest;
    double interestPerc;
  } cases[] = {
      {"one day late", D(10, 1, 2024), D(11, 1, 2024), 1000, 3.30, 0.33, 0, 0},
      {"one day late, rounded", D(10, 1, 2024), D(11, 1, 2024), 1234.56, 4.07, 0.33, 0, 0},
      {"60 days: below the cap, Selic of February + 1", D(10, 1, 2024), D(10, 3, 2024), 1000, 198.00, 19.80, 18.00,
       1.80},
      {"61 days: the cap", D(10, 1, 2024), D(11, 3, 2024), 1000, 200.00, 20.00, 18.00, 1.80},
      {"Selic of February to April + 1", D(10, 1, 2024), D(15, 5, 2024), 1000, 200.00, 20.00, 35.20, 3.52},
      {"across the year: January's rate + 1", D(20, 12, 2023), D(5, 2, 2024), 1000, 155.10, 15.51, 19.70, 1.97},
      {"next day in the next month: 1 % only", D(31, 1, 2024), D(1, 2, 2024), 1000, 3.30, 0.33, 10.00, 1.00},
      {"months without a rate add nothing", D(10, 6, 2024), D(10, 9, 2024), 1000, 200.00, 20.00, 10.00, 1.00},
      {"limit equal to the due date: not late", D(10, 1, 2024), D(10, 1, 2024), 1000, 0, 0, 0, 0},
      {"limit before the due date: not late", D(10, 1, 2024), D(5, 1, 2024), 1000, 0, 0, 0, 0},
      {"no limit date: not late", D(10, 1, 2024), TDateTime{}, 1000, 0, 0, 0, 0},
      {"time of day left out", rtl::EncodeDateTime(2024, 1, 10, 23, 0, 0), rtl::EncodeDateTime(2024, 1, 11, 1, 0, 0),
       1000, 3.30, 0.33, 0, 0},
  };
  // An unset kind, FEDERAL, INSS, GPS, padded lower-case " federal " and an unknown kind must all
  // give the same federal results.
  const std::optional<std::string> kinds[] = {std::nullopt, "FEDERAL", "INSS", "GPS", " federal ", "OUTRO"};
  for (const auto& c : cases) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(c.name) + " / " + kind.value_or("(not set)"));
      auto& calc = Feed(kind, c.due, c.limit, c.amount);
      // Starts the percentages at -1, so a call that fails to write its output parameter is
      // noticed.
      double finePerc = -1;
      double interestPerc = -1;
      EXPECT_DOUBLE_EQ(calc.ValorMulta(finePerc), c.fine);
      EXPECT_DOUBLE_EQ(finePerc, c.finePerc);
      EXPECT_DOUBLE_EQ(calc.ValorJuro(interestPerc), c.interest);
      EXPECT_DOUBLE_EQ(interestPerc, c.interestPerc);
      EXPECT_DOUBLE_EQ(calc.ValorMulta(), c.fine);
      EXPECT_DOUBLE_EQ(calc.ValorJuro(), c.interest);
      EXPECT_DOUBLE_EQ(calc.ValorCorrecao(), 0.0);
    }
  }
}

// 73 days is 21 in January, 29 in February and 23 in March. One day gives 12 / 365 % of 1000 =
// 0,3288, rounded to 0,33.
TEST_F(LedgerMultaJuro, AnnualInterestIsTwelvePercentProratedByTheDaysLate) {
  // 73 days: 12 x 73 / 365 = 2,4 %.
  EXPECT_DOUBLE_EQ(Feed("FEDERAL", D(10, 1, 2024), D(23, 3, 2024), 1000).ValorJuroAnual(), 24.00);
  EXPECT_DOUBLE_EQ(Feed(std::nullopt, D(10, 1, 2024), D(11, 1, 2024), 1000).ValorJuroAnual(), 0.33);
  EXPECT_DOUBLE_EQ(Feed(std::nullopt, D(10, 1, 2024), D(10, 1, 2024), 1000).ValorJuroAnual(), 0.0);
}

// The index for the due month, January's 9,99, never counts. One day late takes no index. The
// 30-day case takes February's 0,50, which is 5,00. Sixty-one days take February and March, 0,75
// %, which is 7,50.
TEST_F(LedgerMultaJuro, UnionContributionTakesTenPercentMonthlyInterestAndTheCorrectionIndex) {
  db.Exec(
      "insert into NH_INDICECORRECAO (DATA, PERCENTUAL) values ('2024-01-01', 9.99), ('2024-02-01', 0.50), "
      "('2024-03-01', 0.25)");
  // The GRCS kind starts at a 10 % fine and 1 % interest for the first month of up to 30 days.
  // Each further month adds 2 % fine and 1 % interest. For example, 61 days give 14 % (140) and 3
  // % (30).
  const struct {
    const char* name;
    TDateTime due;
    TDateTime limit;
    double fine;
    double finePerc;
    double interest;
    double interestPerc;
    double correction;
  } cases[] = {
      {"1 day", D(10, 1, 2024), D(11, 1, 2024), 100, 10, 10, 1, 0},
      {"30 days: still 10 %, one month", D(10, 1, 2024), D(9, 2, 2024), 100, 10, 10, 1, 5.00},
      {"31 days: a further month", D(10, 1, 2024), D(10, 2, 2024), 120, 12, 20, 2, 5.00},
      {"61 days: two further months", D(10, 1, 2024), D(11, 3, 2024), 140, 14, 30, 3, 7.50},
      {"not late", D(10, 1, 2024), D(10, 1, 2024), 0, 0, 0, 0, 0},
      {"no index rows for the months", D(10, 6, 2024), D(10, 7, 2024), 100, 10, 10, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& calc = Feed("GRCS", c.due, c.limit, 1000);
    double finePerc = -1;
    double interestPerc = -1;
    EXPECT_DOUBLE_EQ(calc.ValorMulta(finePerc), c.fine);
    EXPECT_DOUBLE_EQ(finePerc, c.finePerc);
    EXPECT_DOUBLE_EQ(calc.ValorJuro(interestPerc), c.interest);
    EXPECT_DOUBLE_EQ(interestPerc, c.interestPerc);
    EXPECT_DOUBLE_EQ(calc.ValorCorrecao(), c.correction);
  }
}

// Rule rows match on tax, variation and kind, with NULL meaning any. The most specific match
// supplies PERCMULTADIA. With no match, the federal daily fine of 0,33 % applies.
TEST_F(LedgerMultaJuro, TheMostSpecificRuleRowWins) {
  db.Exec(
      "insert into NH_MULTAJURO (CODIGOIMPOSTO, VARIACAOIMPOSTO, TIPOCALCULO, PERCMULTADIA) values "
      "(5, null, null, 1), (5, 2, null, 2), (null, null, 'MUNICIPAL', 3), (5, null, 'MUNICIPAL', 4), "
      "(9, null, '', 5), (null, 3, null, 6)");
  const struct {
    int tax;
    int variation;
    std::optional<std::string> kind;
    double finePerc;
  } cases[] = {
      {5, 2, "MUNICIPAL", 2},    // tax + variation before tax + kind
      {5, 1, "MUNICIPAL", 4},    // tax + kind before tax alone
      {5, 1, "ESTADUAL", 1},     // tax alone
      {5, 3, "ESTADUAL", 1},     // tax before variation
      {6, 3, "MUNICIPAL", 6},    // variation before kind
      {5, 2, std::nullopt, 2},   // the variation row takes any kind
      {6, 0, "municipal", 3},    // kind alone, compared in upper case
      {6, 0, "ESTADUAL", 0.33},  // no row: the federal rule
      {9, 0, std::nullopt, 5},   // '' names "no kind set"
      {9, 0, "FEDERAL", 0.33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tax << "/" << c.variation << " " << c.kind.value_or("(not set)"));
    double finePerc = -1;
    Feed(c.kind, D(10, 1, 2024), D(11, 1, 2024), 1000, c.tax, c.variation).ValorMulta(finePerc);
    EXPECT_DOUBLE_EQ(finePerc, c.finePerc);
  }
}

// 10 January to 24 February is 45 days. So 6 x 45 / 365 = 0,7397 %, which is 7,40.
TEST_F(LedgerMultaJuro, ARuleRowReplacesThePartsItFillsIn) {
  db.Exec(
      "insert into NH_MULTAJURO (CODIGOIMPOSTO, TIPOCALCULO, PERCMULTADIA, PERCMULTAMAX, PERCJUROMES, PERCCORRECAOMES, "
      "PERCJUROANUAL) values (8, 'ESTADUAL', 1, 10, 2, 0.5, 6), (7, null, null, null, 1.5, null, null)");
  db.Exec("insert into NH_SELIC (DATA, TAXA) values ('2024-02-01', 0.80)");

  // Full row, 45 days late: fine min(45, 10) %, interest 2 x 2 months, correction 0,5 x 2, annual 6 x 45 / 365.
  auto& full = Feed("ESTADUAL", D(10, 1, 2024), D(24, 2, 2024), 1000, 8);
  EXPECT_DOUBLE_EQ(full.ValorMulta(), 100.00);
  EXPECT_DOUBLE_EQ(full.ValorJuro(), 40.00);
  EXPECT_DOUBLE_EQ(full.ValorCorrecao(), 10.00);
  EXPECT_DOUBLE_EQ(full.ValorJuroAnual(), 7.40);

  // Interest only, 61 days late: the federal fine and annual interest stay; 1,5 % x 3 months replaces the Selic.
  auto& partial = Feed("FEDERAL", D(10, 1, 2024), D(11, 3, 2024), 1000, 7);
  // Sixty-one days: the federal fine is capped at 200. The annual interest is 12 x 61 / 365 =
  // 2,0055 %, which is 20,05. The row's NULL columns leave the federal rules in place, and only
  // PERCJUROMES replaces the Selic sum.
  EXPECT_DOUBLE_EQ(partial.ValorMulta(), 200.00);
  EXPECT_DOUBLE_EQ(partial.ValorJuro(), 45.00);
  EXPECT_DOUBLE_EQ(partial.ValorCorrecao(), 0.0);
  EXPECT_DOUBLE_EQ(partial.ValorJuroAnual(), 20.05);
}

TEST_F(LedgerMultaJuro, InjectedFailuresRaiseTheirTexts) {
  // A rule row with ERRO set makes every result call for that tax raise the row's text.
  db.Exec("insert into NH_MULTAJURO (CODIGOIMPOSTO, ERRO) values (20, 'Regra do imposto 20 indisponível.')");
  auto& ruled = Feed("FEDERAL", D(10, 1, 2024), D(11, 2, 2024), 1000, 20);
  double perc = 7;
  EXPECT_EQ(Raised([&] { ruled.ValorMulta(perc); }), "Regra do imposto 20 indisponível.");
  // A failed call leaves the percentage output untouched.
  EXPECT_EQ(perc, 7);
  EXPECT_EQ(Raised([&] { ruled.ValorJuro(perc); }), "Regra do imposto 20 indisponível.");
  EXPECT_EQ(Raised([&] { ruled.ValorCorrecao(); }), "Regra do imposto 20 indisponível.");
  EXPECT_EQ(Raised([&] { ruled.ValorJuroAnual(); }), "Regra do imposto 20 indisponível.");
  // The last calculator event records which call failed and its error text.
  const auto logged = Calculator().back();
  EXPECT_EQ(logged["op"], "ValorJuroAnual");
  EXPECT_EQ(logged["error"], "Regra do imposto 20 indisponível.");

  // A failure of one result call only: the others are still computed.
  db.Exec("insert into NH_FALHA (SERVICO, MENSAGEM) values ('ValorJuro', 'Taxa de juros indisponível.')");
  // An NH_FALHA row named after one service fails only that call. The fine and the correction on
  // the same instance are still computed.
  auto& calc = Feed("FEDERAL", D(10, 1, 2024), D(11, 1, 2024), 1000, 1);
  EXPECT_DOUBLE_EQ(calc.ValorMulta(), 3.30);
  EXPECT_EQ(Raised([&] { calc.ValorJuro(); }), "Taxa de juros indisponível.");
  EXPECT_DOUBLE_EQ(calc.ValorCorrecao(), 0.0);

  // No due date.
  auto& noDue = Feed("FEDERAL", TDateTime{}, D(11, 1, 2024), 1000, 1);
  // A missing due date raises in each result call shown here.
  EXPECT_EQ(Raised([&] { noDue.ValorMulta(); }), "Data de vencimento não informada.");
  EXPECT_EQ(Raised([&] { noDue.ValorCorrecao(); }), "Data de vencimento não informada.");
  EXPECT_EQ(Raised([&] { noDue.ValorJuroAnual(); }), "Data de vencimento não informada.");
}

// Each result call looks for a failure row of its own name: that call raises the row's message, the others compute.
TEST_F(LedgerMultaJuro, EachResultCallHasItsOwnInjectedFailure) {
  // Each round replaces the single failure row and then runs all four calls. Only the call named
  // in the row may raise.
  auto& calc = Feed("GRCS", D(10, 1, 2024), D(11, 3, 2024), 1000, 1);
  const std::pair<const char*, std::function<void()>> calls[] = {{"ValorMulta", [&] { calc.ValorMulta(); }},
                                                                 {"ValorJuro", [&] { calc.ValorJuro(); }},
                                                                 {"ValorCorrecao", [&] { calc.ValorCorrecao(); }},
                                                                 {"ValorJuroAnual", [&] { calc.ValorJuroAnual(); }}};
  for (const auto& [failing, ignored] : calls) {
    db.Exec(fmt::format("delete from NH_FALHA; insert into NH_FALHA values ('{}', 'Falha simulada.')", failing));
    for (const auto& [name, call] : calls) {
      EXPECT_EQ(Raised(call), name == std::string_view(failing) ? "Falha simulada." : "(nothing raised)")
          << failing << " / " << name;
    }
  }
}

// The rule, failure and rate rows are read once, not per call, and read again as soon as one of their tables is
// written (here by the connection's own statements, as a plug-in or another service would write).
TEST_F(LedgerMultaJuro, RulesAndRatesAreReadOnceAndAgainAfterTheirTablesChange) {
  // The debit row gives GravarPrevisao a row to write in each round.
  db.Exec(
      "insert into NH_SELIC (DATA, TAXA) values ('2024-02-01', 0.80), ('2024-03-01', 0.83);"
      "insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO) "
      "values (1, 100, 1, 1, 0)");
  // Counts the statements whose SQL mentions an NH_ table, that is, the reads of rules, failures
  // and rates.
  const auto ruleReads = [&] {
    return std::count_if(events.begin(), events.end(), [](const Json& e) {
      return e["type"] == "statement" && e["sql"].get<std::string>().find(" NH_") != std::string::npos;
    });
  };
  auto& calc = Feed("FEDERAL", D(10, 1, 2024), D(11, 4, 2024), 1000);
  // The calls run inside a read-only transaction, and the count starts from there, so only reads
  // made by the calls are counted.
  db.StartTransactionRO();
  events.clear();
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(calc.ValorMulta(), 200.0);
    EXPECT_DOUBLE_EQ(calc.ValorJuro(), 26.3);  // 0,80 + 0,83 + 1
    calc.GravarPrevisao("DEBITOFEDERAL", "CHAVEDEBITOFED", 1, 1, 100, D(11, 4, 2024), 26.3, 200, 0);
  }
  // Three rounds, each with three calls, yet three reads in all: once for failures, once for rules
  // and once for Selic rates.
  EXPECT_EQ(ruleReads(), 3) << "failures, rules and Selic rates, once each";
  db.Commit();

  const struct {
    const char* write;
    const char* raised;  // what ValorJuro raises afterwards, or nothing
    double juro;
  } cases[] = {
      {"insert into NH_SELIC (DATA, TAXA) values ('2024-01-01', 5)", nullptr, 26.3},  // the due month adds nothing
      {"update NH_SELIC set TAXA = 1.2 where DATA = '2024-03-01'", nullptr, 30.0},
      {"insert into NH_MULTAJURO (CODIGOIMPOSTO, PERCJUROMES) values (1, 2)", nullptr, 80.0},  // 2 % x 4 months
      {"insert into NH_FALHA (SERVICO, MENSAGEM) values ('ValorJuro', 'Sem taxa.')", "Sem taxa.", 0},
      {"delete from NH_FALHA", nullptr, 80.0},
      {"delete from NH_MULTAJURO", nullptr, 30.0},
  };
  // Each write must be picked up by the next ValorJuro call. Rates change 26,3 to 30,0, a rule row
  // gives 80, and a failure row raises. Deleting the failure and rule rows falls back to the
  // updated Selic sum.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write);
    db.Execute(c.write);
    if (c.raised != nullptr) {
      EXPECT_EQ(Raised([&] { calc.ValorJuro(); }), c.raised);
    } else {
      EXPECT_DOUBLE_EQ(calc.ValorJuro(), c.juro);
    }
  }
}

// The shared calculator outlives connections: on each one it reads that connection's rules, also on a connection
// opened where the one it ran on last was.
TEST_F(LedgerMultaJuro, TheSharedCalculatorReadsTheRulesOfTheConnectionItRunsOn) {
  // 10 January to 11 April is 92 days, so the federal fine is capped at 20 %, which is 200.
  auto& calc = Feed("FEDERAL", D(10, 1, 2024), D(11, 4, 2024), 1000);  // 92 days late
  EXPECT_DOUBLE_EQ(calc.ValorMulta(), 200.0);
  std::optional<Database> other;
  for (const double perDay : {0.1, 0.2}) {
    SCOPED_TRACE(perDay);
    // The previous connection is closed before the next one opens, so each new connection takes
    // the place of the one the calculator used last. Per-day 0,1 % gives 9,2 % (92) and 0,2 %
    // gives 18,4 % (184).
    other.reset();
    other.emplace(":memory:");
    other->LoadSchema();
    other->Exec(fmt::format("insert into NH_MULTAJURO (CODIGOIMPOSTO, PERCMULTADIA) values (1, {})", perDay));
    ScopedCurrentDatabase current(*other);
    EXPECT_DOUBLE_EQ(calc.ValorMulta(), 1000 * perDay * 92 / 100);
  }
  // Once the inner scope ends, the fixture's database is current again and its rules apply.
  EXPECT_DOUBLE_EQ(calc.ValorMulta(), 200.0);
}

TEST_F(LedgerMultaJuro, LogsEveryCallAndUsesTheDueDateWrittenLast) {
  auto& calc = Feed("INSS", D(10, 1, 2024), D(21, 1, 2024), 1000);
  // The direct write replaces the due date set before. The fine therefore counts one day, 20 to 21
  // January, and gives 3,30 instead of eleven days.
  calc.DataVencimento = D(20, 1, 2024);  // written directly, as some callers do
  double perc = 0;
  const double fine = calc.ValorMulta(perc);
  EXPECT_DOUBLE_EQ(fine, 3.30);

  // Settings that are recorded only.
  calc.SetDataApuracao(D(31, 12, 2023));
  calc.SetCodigoTabFeriado(3);
  calc.setFormaCalcINSS(0);
  calc.SetDeclaradoGFIP(2);
  calc.SetCodigoEmpresa(99);
  calc.SetCodigoEstab(99);
  // Those settings, company and establishment included, do not change the result.
  EXPECT_DOUBLE_EQ(calc.ValorMulta(), fine);

  std::vector<std::string> ops;
  // Each entry is the operation plus its JSON value, with null when the event has none. Creation
  // logs null, and setters log their argument in ISO form for dates.
  for (const auto& e : Calculator()) ops.push_back(e["op"].get<std::string>() + " " + e.value("value", Json()).dump());
  const std::vector<std::string> expected = {
      "Create null",
      "SetCodigoEmpresa 1",
      "SetCodigoEstab 1",
      "SetCodigoImposto 1",
      "SetVariacaoImposto 0",
      "SetDataVencimento \"2024-01-10\"",
      "SetDataLimite \"2024-01-21\"",
      "SetValorDebito 1000.0",
      "SetTipoCalculo \"INSS\"",
      "ValorMulta 3.3",
      "SetDataApuracao \"2023-12-31\"",
      "SetCodigoTabFeriado 3",
      "setFormaCalcINSS 0",
      "SetDeclaradoGFIP 2",
      "SetCodigoEmpresa 99",
      "SetCodigoEstab 99",
      "ValorMulta 3.3",
  };
  EXPECT_EQ(ops, expected);
  const auto result = Calculator().back();
  EXPECT_EQ(result["percentual"], 0.33);
  // The result record carries the percentage and the due date actually used, the one written
  // directly.
  EXPECT_EQ(result["dataVencimento"], "2024-01-20");
}

// ---------------------------------------------------------------------------------------------------------------
TEST_F(LedgerMultaJuro, GravarPrevisaoWritesTheDebitRowOfEachTableUnderTheReadOnlyTransaction) {
  // Each debit table gets four rows that differ from the target (company 1, key 100, establishment
  // 1) in just one of the three. Only the target may receive the forecast.
  const struct {
    const char* table;
    const char* key;
    const char* columns;  // further NOT NULL columns
    const char* values;
  } tables[] = {
      {"DEBITOFEDERAL", "CHAVEDEBITOFED", ", CODIGOIMPOSTO, VARIACAOIMPOSTO", ", 1, 0"},
      {"DEBITOESTADUAL", "CHAVEDEBITOEST", ", CODIGOIMPOSTO, VARIACAOIMPOSTO", ", 1, 0"},
      {"DEBITOMUNICIPAL", "CHAVEDEBITOMUN", ", CODIGOIMPOSTO, VARIACAOIMPOSTO", ", 1, 0"},
      {"DEBITOSINDICAL", "CHAVEDEBITOSIND", ", CODIGOIMPOSTO, VARIACAOIMPOSTO, TIPODEBITO", ", 1, 0, 1"},
      {"DEBITOGPS", "CHAVEDEBITOGPS", ", CODIGOIMPOSTO, VARIACAOIMPOSTO, TIPOGPS", ", 1, 0, 1"},
      {"DEBITOFGTS", "CHAVEDEBITOFGTS", ", CODIGOIMPOSTO, VARIACAOIMPOSTO", ", 1, 0"},
      {"DEBITOFOLHA", "CHAVEDEBITOFOLHA", "", ""},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.table);
    db.Exec(
        fmt::format("insert into {0} (CODIGOEMPRESA, {1}, CODIGOESTAB{2}) values (1, 100, 1{3}), "
                    "(1, 101, 1{3}), (2, 100, 1{3}), (1, 102, 2{3})",
                    t.table, t.key, t.columns, t.values));
    events.clear();
    db.StartTransactionRO();
    // Arguments run table, key column, company, establishment, key value, forecast date, interest,
    // fine and correction, in the order read back below.
    ControleMultaJuro().GravarPrevisao(t.table, t.key, 1, 1, 100, D(15, 3, 2024), 12.5, 3.3, 1.25);
    // Writing the forecast leaves the read-only transaction in place.
    EXPECT_TRUE(db.InReadOnlyTransaction());
    db.Commit();

    const auto rows = db.Select(fmt::format("select CODIGOEMPRESA, {0}, CODIGOESTAB, PREVVALORJUROS, PREVVALORMULTA, "
                                            "PREVVALORCORRECAO, DATAPREVISAO from {1} order by 1, 2, 3",
                                            t.key, t.table),
                                rtl::Null)
                          .Rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][3].AsFloat(), 12.5);
    EXPECT_EQ(rows[0][4].AsFloat(), 3.3);
    EXPECT_EQ(rows[0][5].AsFloat(), 1.25);
    EXPECT_EQ(rtl::DateToIso(rows[0][6].AsDateTime()), "2024-03-15");
    // The other three rows must keep a NULL forecast.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_TRUE(rows[i][3].IsNull()) << "row " << i;

    int writes = 0;
    for (const auto& e : events) {
      if (e["type"] == "write") {
        ++writes;
        EXPECT_EQ(e["kind"], "service");
        EXPECT_EQ(e["changes"], 1);
        // The single write is logged as a service write of one row. Its values come in the order
        // interest, fine, correction, date, company, establishment, key.
        EXPECT_EQ(e["values"], Json::parse(R"([12.5, 3.3, 1.25, "2024-03-15", 1, 1, 100])"));
      }
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Calculator().back()["op"], "GravarPrevisao");
    EXPECT_EQ(Calculator().back()["changes"], 1);
  }
}

TEST_F(LedgerMultaJuro, GravarPrevisaoRaisesForAMissingRowABadTableAndAnInjectedFailure) {
  db.Exec(
      "insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO) "
      "values (1, 100, 1, 1, 0)");
  auto& calc = ControleMultaJuro();
  const auto store = [&](const char* table, const char* key, int estab) {
    return Raised([&] { calc.GravarPrevisao(table, key, 1, estab, 100, D(15, 3, 2024), 1, 2, 3); });
  };
  db.StartTransactionRO();
  // Establishment 2 has no matching row, so the call raises and writes nothing, and the
  // transaction stays read-only.
  EXPECT_EQ(store("DEBITOFEDERAL", "CHAVEDEBITOFED", 2), "Débito não encontrado para gravar a previsão.");
  EXPECT_TRUE(db.InReadOnlyTransaction());
  db.Commit();

  // Each of these pairs is rejected with a message that quotes the table and key as given. They
  // cover a non-debit table, a key from another table, statement text in the table name, an
  // expression in the key, and empty names.
  const struct {
    const char* table;
    const char* key;
  } bad[] = {
      {"ESTAB", "CODIGOESTAB"},
      {"DEBITOFEDERAL", "CHAVEDEBITOEST"},
      {"DEBITOFEDERAL; delete from DEBITOFEDERAL", "CHAVEDEBITOFED"},
      {"DEBITOFEDERAL", "CHAVEDEBITOFED = CHAVEDEBITOFED or 1"},
      {"", ""},
  };
  events.clear();
  for (const auto& b : bad) {
    EXPECT_EQ(store(b.table, b.key, 1),
              fmt::format("Tabela ou campo chave inválido para gravar a previsão: {}.{}.", b.table, b.key));
  }
  // Names are compared without regard to case.
  EXPECT_EQ(store("debitofederal", "ChaveDebitoFed", 1), "(nothing raised)");

  db.Exec("insert into NH_FALHA (SERVICO, MENSAGEM) values ('GravarPrevisao', 'Falha ao gravar a previsão.')");
  // A failure row named GravarPrevisao makes the call raise even for a valid table and key.
  EXPECT_EQ(store("DEBITOFEDERAL", "CHAVEDEBITOFED", 1), "Falha ao gravar a previsão.");

  int writes = 0;
  for (const auto& e : events) writes += e["type"] == "write" ? 1 : 0;
  EXPECT_EQ(writes, 1);  // only the call with lower-case names wrote
  EXPECT_EQ(Calculator().back()["error"], "Falha ao gravar a previsão.");
}

// ---------------------------------------------------------------------------------------------------------------
TEST_F(LedgerMultaJuro, OneSharedHostOwnedInstanceUntilDestroyed) {
  // ControleMultaJuro returns the shared instance, creating it when none exists. Serial identifies
  // the instance across fetches.
  auto& first = ControleMultaJuro();
  const auto serial = first.Serial();
  EXPECT_TRUE(IsHostOwned(first));
  first.SetDataVencimento(D(10, 1, 2024));
  first.SetDataLimite(D(11, 1, 2024));
  first.SetValorDebito(1000);
  // Fetched anew, the same instance with the settings made before.
  EXPECT_EQ(ControleMultaJuro().Serial(), serial);
  EXPECT_DOUBLE_EQ(ControleMultaJuro().ValorMulta(), 3.30);

  DestroyControleMultaJuro();
  // After destruction, no live object created since just before the instance carries its serial.
  for (const auto* live : rtl::LiveObjectsSince(serial - 1)) EXPECT_NE(live->Serial(), serial);
  // A second destroy with no instance must do nothing and log nothing, since the record below has
  // only one Destroy.
  DestroyControleMultaJuro();  // nothing left to free

  auto& second = ControleMultaJuro();
  EXPECT_NE(second.Serial(), serial);
  EXPECT_TRUE(IsHostOwned(second));
  // The new instance has a new serial and none of the old settings, so it lacks a due date.
  EXPECT_EQ(Raised([&] { second.ValorMulta(); }), "Data de vencimento não informada.");

  std::vector<std::string> lifecycle;
  for (const auto& e : Calculator()) {
    if (e["op"] == "Create" || e["op"] == "Destroy") lifecycle.push_back(e["op"]);
  }
  EXPECT_EQ(lifecycle, (std::vector<std::string>{"Create", "Destroy", "Create"}));
}

}  // namespace
}  // namespace host::ledgercore

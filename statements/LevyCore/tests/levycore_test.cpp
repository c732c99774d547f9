// The levy core's variants that the statement plug-ins choose between: the calculator's call orders, the paid-amount
// lookups with the balance rule, and the statement filters.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LevyCore/Debit.h"
#include "LevyCore/Groups.h"
#include "LevyCore/Statement.h"
#include "host/Session.h"
#include "host/testing/Harness.h"
#include "support/Query.h"
#include "support/testing/QueryPlan.h"

namespace {

using host::Json;
using host::rtl::EncodeDate;
using host::rtl::Variant;
using levycore::FineInterest;
using levycore::PaidLookup;

// Fixture for the levy core's building blocks: every event the database logs lands in `events`,
// and `report` gives FineInterest a report to work on, built over `sink`.
class LevyCoreTest : public host::testing::HostTest {
protected:
  LevyCoreTest() {
    // Each logged Json event is appended as it happens; tests clear `events` before the step they
    // check, so the vector holds only that step's calls.
    db.SetLog([this](const Json& e) { events.push_back(e); });
  }
  // Unhooks the log before the members, `events` among them, are destroyed, so a late log call
  // cannot reach a destroyed vector.
  ~LevyCoreTest() override { db.SetLog(nullptr); }

  // Returns the calculator calls in order, skipping other event types and Create; the four setters
  // whose argument matters get "=value" from the event's value dumped as JSON, e.g.
  // "SetCodigoEmpresa=3" or "setFormaCalcINSS=0".
  std::vector<std::string> CalculatorOps() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.value("type", "") != "calculator" || e.value("op", "") == "Create") continue;
      std::string op = e.value("op", "");
      if (op == "SetCodigoEmpresa" || op == "SetCodigoEstab" || op == "SetDeclaradoGFIP" || op == "setFormaCalcINSS") {
        op += "=" + e.at("value").dump();
      }
      out.push_back(op);
    }
    return out;
  }

  std::vector<Json> events;
  host::NullSink sink;
  host::RunContext context{sink};
  host::ReportDefinition definition;
  // Declared after `context` and `definition` because it is built from both, and members are
  // initialized in declaration order.
  host::printframe::TnrwReport report{context, definition};
};

// The company order sets the due date before the limit date; the third-party order sets the limit
// first and adds SetDeclaradoGFIP=2. In the third-party cases the setFormaCalcINSS sent before
// ValorMulta is 0 for a due date of 30/11/2008 and 1 from 01/12/2008; the one before ValorJuro is
// 1 in every case.
TEST_F(LevyCoreTest, CalculatorOrdersOfTheStatementsByCompanyAndOfThirdParties) {
  const struct {
    FineInterest::Ordem ordem;
    int empresa;
    host::rtl::TDateTime vencimento;
    std::vector<std::string> ops;
  } cases[] = {
      {FineInterest::Ordem::Empresa,
       3,
       EncodeDate(2024, 3, 10),
       {"SetCodigoEmpresa=3", "SetCodigoEstab=3", "SetCodigoImposto", "SetVariacaoImposto", "SetDataVencimento",
        "SetDataLimite", "SetDataApuracao", "setFormaCalcINSS=1", "SetValorDebito", "ValorMulta", "setFormaCalcINSS=1",
        "ValorJuro"}},
      {FineInterest::Ordem::Terceiro,
       0,
       EncodeDate(2008, 11, 30),
       {"SetCodigoEmpresa=0", "SetCodigoEstab=0", "SetCodigoImposto", "SetVariacaoImposto", "SetDataLimite",
        "SetDataVencimento", "SetDataApuracao", "SetDeclaradoGFIP=2", "setFormaCalcINSS=0", "SetValorDebito",
        "ValorMulta", "setFormaCalcINSS=1", "ValorJuro"}},
      {FineInterest::Ordem::Terceiro,
       0,
       EncodeDate(2008, 12, 1),
       {"SetCodigoEmpresa=0", "SetCodigoEstab=0", "SetCodigoImposto", "SetVariacaoImposto", "SetDataLimite",
        "SetDataVencimento", "SetDataApuracao", "SetDeclaradoGFIP=2", "setFormaCalcINSS=1", "SetValorDebito",
        "ValorMulta", "setFormaCalcINSS=1", "ValorJuro"}},
  };
  // One calculator object serves every case; clearing `events` per case keeps each comparison to
  // that case's calls.
  const FineInterest multaJuros(report, true);
  for (const auto& c : cases) {
    events.clear();
    FineInterest::Debito debito;
    debito.CodigoEmpresa = c.empresa;
    debito.CodigoEstab = c.empresa;
    debito.CodigoImposto = 2100;
    debito.VariacaoImposto = 1;
    debito.DataVencimento = debito.VencimentoCalculo = c.vencimento;
    debito.DataLimite = EncodeDate(2024, 6, 30);
    debito.Saldo = 1000;
    const auto valores = multaJuros.CalcularDebito(debito, c.ordem, "texto");
    EXPECT_EQ(CalculatorOps(), c.ops);
    // A fine of 20% on a balance of 1000 gives 200.
    EXPECT_EQ(valores.PercMulta, 20);  // the federal cap, well past the due date
    EXPECT_EQ(valores.Multa, 200);
  }

  // Nothing left to pay, or paid above the amount: no fine or interest, and the calculator is not asked.
  for (const double saldo : {0.0, 0.004, -30.0}) {
    events.clear();
    FineInterest::Debito debito;
    debito.DataVencimento = debito.VencimentoCalculo = EncodeDate(2024, 3, 10);
    debito.DataLimite = EncodeDate(2024, 6, 30);
    // A balance of 0.004 counts as settled, like the difference of 0.004 the balance rule below
    // treats as closed.
    debito.Saldo = saldo;
    const auto valores = multaJuros.CalcularDebito(debito, FineInterest::Ordem::Empresa, "texto");
    EXPECT_TRUE(CalculatorOps().empty()) << saldo;
    EXPECT_EQ(valores.Multa + valores.Juros + valores.PercMulta + valores.PercJuros, 0) << saldo;
  }
}

TEST_F(LevyCoreTest, PaidAmountsByCompanyKeyAndDateOrOfAnyDateAndTheBalanceRule) {
  // Company 1, key 7 has two credits whose posting and payment dates fall on opposite sides of
  // 31/03: posted 30/03 and paid 02/04 (10), posted 05/04 and paid 20/03 (20). Company 2 shares
  // the key; key 9 sits on the zero date.
  Exec(R"sql(
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
VALUES (1, 7, 1, 1, '2024-03-30', '2024-04-02', 10), (1, 7, 2, 1, '2024-04-05', '2024-03-20', 20),
       (2, 7, 1, 1, '2024-03-01', '2024-03-01', 5), (1, 9, 1, 1, '1899-12-29', '1899-12-29', 3);
)sql");
  const auto marco = EncodeDate(2024, 3, 31);
  using support::Kind;
  // PorData bounds by posting date: only the credit posted 30/03 counts, so 10. PorDataPagamento
  // bounds by payment date: only the one paid 20/03, so 20. PorChave ignores dates: 10 + 20 = 30.
  EXPECT_EQ(PaidLookup(Kind::GPSEmpresa, PaidLookup::Creditos::PorData).Pago(1, 7, marco).AsFloat(), 10);
  EXPECT_EQ(PaidLookup(Kind::GPSFuncionario, PaidLookup::Creditos::PorDataPagamento).Pago(1, 7, marco).AsFloat(), 20);
  EXPECT_EQ(PaidLookup(Kind::GPSEmpresa, PaidLookup::Creditos::PorChave).Pago(1, 7, marco).AsFloat(), 30);
  // The company is part of the key: company 2's credit under key 7 is 5 and never mixes with
  // company 1's 30.
  EXPECT_EQ(PaidLookup(Kind::GPSEmpresa, PaidLookup::Creditos::PorChave).Pago(2, 7, marco).AsFloat(), 5);
  // A key with no credits gives null rather than zero, and a kind that does not read these credits
  // gives null as well.
  EXPECT_TRUE(PaidLookup(Kind::GPSEmpresa, PaidLookup::Creditos::PorData).Pago(1, 8, marco).IsNull());
  EXPECT_TRUE(PaidLookup(Kind::Federal, PaidLookup::Creditos::PorData).Pago(1, 7, marco).IsNull());
  // Any date bounds the credits, the day before the zero date as well.
  PaidLookup antigos(Kind::GPSEmpresa, PaidLookup::Creditos::PorDataPagamento);
  // The credit dated on the zero date counts up to that same day and not up to the day before.
  EXPECT_EQ(antigos.Pago(1, 9, EncodeDate(1899, 12, 29)).AsFloat(), 3);
  EXPECT_TRUE(antigos.Pago(1, 9, EncodeDate(1899, 12, 28)).IsNull());

  // EmAberto(debit, paid): a null payment leaves even a zero debit open; a difference of 0.004
  // closes, 0.006 stays open; paying 9.99 of 10 stays open, paying 10.004 of 10 closes.
  const struct {
    double debito;
    Variant pago;
    bool aberto;
  } balances[] = {{0, Variant(), true},
                  {10, Variant(10.0), false},
                  {100.004, Variant(100.0), false},
                  {100.006, Variant(100.0), true},
                  {10, Variant(9.99), true},
                  {10, Variant(10.004), false}};
  for (const auto& b : balances) EXPECT_EQ(levycore::EmAberto(b.debito, b.pago), b.aberto) << b.debito;
}

// The sum paid on a debit up to a date is answered from an index of the payments alone, for every kind: one seek per
// debit, without reading the payment rows.
TEST_F(LevyCoreTest, PaidAmountsUpToADateAreReadFromAnIndexOnly) {
  using support::Kind;
  // All nine debit kinds, so each kind's lookup statement is checked on its own.
  for (const Kind kind : {Kind::Federal, Kind::Estadual, Kind::Municipal, Kind::SindicalEmpresa, Kind::GPSEmpresa,
                          Kind::SindicalFuncionario, Kind::SindicalTerceiro, Kind::GPSFuncionario, Kind::FGTS}) {
    events.clear();
    // No credits exist, so each lookup returns null; its statement is still logged and is what the
    // plan is taken from.
    EXPECT_TRUE(PaidLookup(kind, PaidLookup::Creditos::PorData).Pago(1, 7, EncodeDate(2024, 3, 31)).IsNull());
    ASSERT_FALSE(events.empty());
    const std::string sql = events.back().value("sql", "");  // the statement as the host runs it
    const auto plano = support::testing::PlanoDaConsulta(db.Handle(), sql);
    // The check passes if any line of the planner's plan for that statement names a covering
    // index.
    EXPECT_TRUE(std::ranges::any_of(
        plano, [](const std::string& p) { return p.find("USING COVERING INDEX") != std::string::npos; }))
        << sql << "\n"
        << ::testing::PrintToString(plano);
  }
}

TEST_F(LevyCoreTest, StatementFiltersComeOnlyFromTheHostBuilders) {
  levycore::StatementBuilder sql("select 1 from DEBITOFEDERAL D join IMPOSTO I on 1 = 1 where 1 = 1");
  // Blank values ("  " and " ") add no condition, so the text stays as built.
  sql.AddGroupCondition("I.CODIGOGRUPOIMPOSTO", "  ").AddCodeFilter("D.CODIGOEMPRESA", " ", 1, "\r\n");
  EXPECT_EQ(sql.Text(), "select 1 from DEBITOFEDERAL D join IMPOSTO I on 1 = 1 where 1 = 1");
  // " 1;3-5 " is trimmed and split on ';' into an equality and a between, joined by or, with the
  // given line break after it; the group "1.01" matches itself or any code under it through like
  // '1.01.%'.
  sql.AddCodeFilter("D.CODIGOEMPRESA", " 1;3-5 ", 1, "\r\n").AddGroupCondition("I.CODIGOGRUPOIMPOSTO", "1.01");
  EXPECT_EQ(sql.Text(),
            "select 1 from DEBITOFEDERAL D join IMPOSTO I on 1 = 1 where 1 = 1 and (D.CODIGOEMPRESA = 1 or "
            "D.CODIGOEMPRESA between 3 and 5)\r\n and (I.CODIGOGRUPOIMPOSTO = '1.01' or I.CODIGOGRUPOIMPOSTO like "
            "'1.01.%')");
  // The built text runs against the database as it stands.
  EXPECT_NO_THROW(db.Select(sql.Text(), host::rtl::Null));
  // Values that do not parse as codes or group codes throw EConvertError and never reach the
  // statement text.
  EXPECT_THROW(sql.AddCodeFilter("D.CODIGOESTAB", "1 or 1 = 1", 1), host::rtl::EConvertError);
  EXPECT_THROW(sql.AddGroupCondition("I.CODIGOGRUPOIMPOSTO", "1') or ('1"), host::rtl::EConvertError);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The walks of the statements by company and of third parties, over a report with a short page.

namespace {

// Fixture for the walks: six lines a page, no header, and sections 8, 9, 11 and 13 defined, so six
// sections fill a page as the group test's expected pages show; logged data events go to
// `dataEvents`.
class WalkTest : public host::testing::HostTest {
protected:
  WalkTest() {
    definition.lines = 6;
    definition.header = false;
    for (int section : {8, 9, 11, 13}) definition.sections[section] = host::SectionDef{1, ""};
    db.SetLog([this](const Json& e) { dataEvents.push_back(e); });
  }
  ~WalkTest() override { db.SetLog(nullptr); }

  // Counts logged events of `type`, and of `kind` too when one is given.
  int DataEvents(std::string_view type, std::string_view kind = {}) const {
    int n = 0;
    for (const auto& e : dataEvents) n += e.value("type", "") == type && (kind.empty() || e.value("kind", "") == kind);
    return n;
  }

  // What the report printed: "<section> RTexto" per section, "|" where a new page began.
  std::vector<std::string> Printed() const {
    std::vector<std::string> out;
    bool first = true;
    for (const auto& e : sink.Record().at("events")) {
      const std::string type = e.value("type", "");
      // std::exchange returns the old flag and clears it, so the first page adds no "|" and the
      // marks fall only between pages.
      if (type == "page" && !std::exchange(first, false)) out.emplace_back("|");
      if (type != "section") continue;
      const auto& vars = e.at("vars");
      // A section without RTexto still shows as "<section> " with empty text.
      out.push_back(std::to_string(e.value("section", 0)) + " " +
                    (vars.contains("RTexto") ? vars.at("RTexto").get<std::string>() : std::string()));
    }
    return out;
  }

  std::vector<Json> dataEvents;
  host::MemorySink sink;
  host::RunContext context{sink};
  host::ReportDefinition definition;
  host::printframe::TnrwReport report{context, definition};
};

// A statement by group: the group's heading before its first block, its lines, its total and the separator.
class GroupStatement final : public levycore::TaxGroupSteps {
public:
  GroupStatement(levycore::StatementPrinter& printer, std::map<std::string, int> lines)
      : printer_(printer), lines_(std::move(lines)) {}
  levycore::TaxGroupWalk* walk = nullptr;

  // Groups missing from `lines_` print nothing, which is how group 1.01 stays silent in the first
  // test.
  void ImprimirGrupo() override {
    const auto it = lines_.find(walk->CodigoGrupo());
    if (it == lines_.end()) return;
    // The second AbrirGrupo on the same group must not repeat the heading, which the expected
    // output checks.
    walk->AbrirGrupo();
    walk->AbrirGrupo();  // a second block of the group: no second heading
    for (int i = 0; i < it->second; ++i) printer_.Texto("linha");
  }
  void CabecalhoGrupo() override { printer_.Texto("Grupo: " + walk->CodigoGrupo() + " - " + walk->DescrGrupo()); }
  void TotalGrupo() override { printer_.Texto("*** Total " + walk->CodigoGrupo()); }

private:
  levycore::StatementPrinter& printer_;
  std::map<std::string, int> lines_;
};

constexpr levycore::TaxGroupWalk::Layout kGrupos{
    {"select I.CODIGOGRUPOIMPOSTO ,I.DESCRGRUPOIMPOSTO from IMPOSTOGRUPO I ", "I.CODIGOGRUPOIMPOSTO",
     " order by I.CODIGOGRUPOIMPOSTO "},
    11,
    13,
    11,
    true};

TEST_F(WalkTest, TaxGroupsAreHeadedOnceOnAFreshPageAndClosedWithTheirTotalAndSeparator) {
  Exec(
      "INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES ('1', 'Federais'), ('1.01', 'IRPJ'), "
      "('2', 'Estaduais'), ('5', 'GPS');");
  // Every text line goes to section 8, the section most entries of the expected output carry.
  levycore::StatementPrinter printer(report, 8);
  {
    // Group 1 and its separator fill the page: group 2's heading asks for a new page. Group 1.01 prints nothing.
    // Group 2 fills its page without the separator, which no longer fits; group 5 starts a new page again.
    GroupStatement statement(printer, {{"1", 3}, {"2", 4}, {"5", 1}});
    // An empty group filter walks all four groups.
    levycore::TaxGroupWalk walk(report, kGrupos, "");
    statement.walk = &walk;
    walk.Run(statement);
    EXPECT_TRUE(walk.AlgumGrupoImpresso());
  }
  // Page 1: heading, three lines, total and separator, six sections. Page 2: heading, four lines
  // and total, six again, with no room for the separator. Group 5 then opens page 3.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"8 Grupo: 1 - Federais", "8 linha", "8 linha", "8 linha",
                                                 "8 *** Total 1", "13 *** Total 1", "|", "8 Grupo: 2 - Estaduais",
                                                 "8 linha", "8 linha", "8 linha", "8 linha", "8 *** Total 2", "|",
                                                 "8 Grupo: 5 - GPS", "8 linha", "8 *** Total 5", "13 *** Total 5"}));
  int pageEnds = 0, overflows = 0;
  for (const auto& e : sink.Record().at("events")) {
    pageEnds += e.value("type", "") == "pageEnd";
    overflows += e.value("type", "") == "pageBreak";
  }
  // Both page ends come from the walk's new pages; no section overflowed a page.
  EXPECT_EQ(pageEnds, 2);
  EXPECT_EQ(overflows, 0);
  std::vector<int> progress;
  for (const auto& e : sink.Record().at("events")) {
    // Progress is packed as step × 10 + count: 14, 24, 34, 44 are steps 1 to 4 of 4, one per group
    // row, group 1.01 included.
    if (e.value("type", "") == "progress") progress.push_back(e.value("i", 0) * 10 + e.value("count", 0));
  }
  EXPECT_EQ(progress, (std::vector<int>{14, 24, 34, 44}));
  // The groups query is released exactly once.
  EXPECT_EQ(DataEvents("release"), 1);
}

TEST_F(WalkTest, TaxGroupHeadingLeavesAPendingPageEndAloneAndGroupsComeOnlyThroughTheHostBuilder) {
  Exec(
      "INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES ('1', 'A'), ('1.01', 'B'), ('2', 'C');");
  levycore::StatementPrinter printer(report, 8);
  GroupStatement statement(printer, {{"1", 0}, {"1.01", 0}, {"2", 0}});
  {
    // The filter " 1 " picks group 1 and its subgroup 1.01 but not group 2.
    levycore::TaxGroupWalk walk(report, kGrupos, " 1 ");
    statement.walk = &walk;
    // Six lines fill the page, and a page end is then left pending before the walk starts.
    for (int i = 0; i < 6; ++i) printer.Texto("cheia");
    report.SetCSLIsPageEnd(true);
    walk.Run(statement);
  }
  int pageEnds = 0;
  for (const auto& e : sink.Record().at("events")) pageEnds += e.value("type", "") == "pageEnd";
  EXPECT_EQ(pageEnds, 1);  // the one asked for before the walk
  const auto printed = Printed();
  // After the six filler lines, one new page and then the two groups: the heading did not add a
  // page end of its own.
  EXPECT_EQ(std::vector<std::string>(printed.begin() + 6, printed.end()),
            (std::vector<std::string>{"|", "8 Grupo: 1 - A", "8 *** Total 1", "13 *** Total 1", "8 Grupo: 1.01 - B",
                                      "8 *** Total 1.01", "13 *** Total 1.01"}));
  // A filter that is not a group code throws when the walk is built.
  EXPECT_THROW(levycore::TaxGroupWalk(report, kGrupos, "1' or '1' = '1"), host::rtl::EConvertError);
}

class PartyStatement final : public support::ThirdPartySteps {
public:
  PartyStatement(levycore::StatementPrinter& printer, levycore::CpfTerceiro cpf) : printer_(printer), cpf_(cpf) {}
  support::ThirdPartyWalk* walk = nullptr;

  void ImprimirTerceiro() override {
    // Carregar takes the statement text and the party's code as its parameter; the open and
    // refresh counts below show one query opened and then re-run per party.
    auto& ds = walk->Carregar([] { return std::string("select CHAVEDEBITOGPS from DEBITOGPS where CODIGOTERC = :t"); },
                              Variant(walk->CodigoTerceiro()));
    // A party with no debits prints nothing, not even its heading: party 5 never appears.
    if (ds.IsEmpty()) return;
    levycore::ImprimirCabecalhoTerceiro(*walk, printer_, cpf_);
    // One line per debit key under the heading.
    for (ds.First(); !ds.Eof(); ds.Next()) printer_.Texto(ds.Fields(0).AsString());
  }

private:
  levycore::StatementPrinter& printer_;
  levycore::CpfTerceiro cpf_;
};

TEST_F(WalkTest, ThirdPartiesAreHeadedWithTheirCpfAndReadThroughOneQuery) {
  // A hundred lines a page, so no page break disturbs the expected lines.
  definition.lines = 100;
  Exec(R"sql(
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
  (3, 'Carla Autônoma', 'Carla', '12345678909'), (4, 'Davi Sem CPF', 'Davi', NULL), (5, 'Elisa', 'E', '1');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO,
                       TIPOGPS, CODIGOTERC) VALUES (1, 31, 1, 1007, 1, 10, 7, 3), (1, 41, 1, 1007, 1, 10, 8, 4);
)sql");
  for (const auto cpf : {levycore::CpfTerceiro::Sempre, levycore::CpfTerceiro::QuandoInformado}) {
    // Clears the printed record and the data events so each CPF mode is checked alone.
    sink.Record() = host::Json::object();
    dataEvents.clear();
    auto main = db.OpenDataSet("select CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC from TERCEIRO order by 1",
                               host::rtl::Null, host::Json());
    levycore::StatementPrinter printer(report, 8);
    {
      support::ThirdPartyWalk walk(report, main.get());
      PartyStatement statement(printer, cpf);
      statement.walk = &walk;
      walk.Run(statement);
    }
    const bool always = cpf == levycore::CpfTerceiro::Sempre;
    // Sempre prints "CPF: " even when the CPF is null (party 4); QuandoInformado drops it then.
    // Each heading is followed by a blank section.
    EXPECT_EQ(Printed(),
              (std::vector<std::string>{
                  "8 GPS - Terceiro: 3  Carla Autônoma    CPF: 12345678909", "8 ", "8 31",
                  always ? "8 GPS - Terceiro: 4  Davi Sem CPF    CPF: " : "8 GPS - Terceiro: 4  Davi Sem CPF", "8 ",
                  "8 41"}));
    int progress = 0;
    for (const auto& e : sink.Record().at("events")) progress += e.value("type", "") == "progress";
    // Three parties need one open and two refreshes of the parties' query; the main dataset is the
    // other open.
    EXPECT_EQ(DataEvents("statement", "open"), 2);  // the main dataset and the parties' query
    EXPECT_EQ(DataEvents("statement", "refresh"), 2);
    EXPECT_EQ(DataEvents("release"), 1);
    // One progress step per party row, party 5 included though it printed nothing.
    EXPECT_EQ(progress, 3);
  }
}

}  // namespace

namespace {

TEST_F(WalkTest, EstablishmentHeadingsAreFoundByKeyInTheMainDataSet) {
  Exec(
      "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB) VALUES (2, 1, 'Beta', 'B1'), "
      "(1, 3, 'Alfa Sul', 'A3'), (1, 1, 'Alfa', 'A1');");
  // In no particular order: the search puts it in key order.
  auto main = db.OpenDataSet("select CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB from ESTAB order by 3 desc",
                             host::rtl::Null, host::Json());
  // The main dataset comes ordered by name, descending, so the lookup cannot rely on row order.
  levycore::EstablishmentLookup estabs(*main);
  using Codigo = levycore::EstablishmentLookup::Codigo;
  // Codigo picks which code heads the description, padded to four digits: company 1 gives "0001",
  // establishment 3 gives "0003"; name and nickname follow.
  EXPECT_EQ(estabs.DescricaoFilial(1, 3, Codigo::Empresa), "0001  Alfa Sul - A3");
  EXPECT_EQ(estabs.DescricaoFilial(1, 3, Codigo::Estab), "0003  Alfa Sul - A3");
  EXPECT_EQ(estabs.DescricaoFilial(2, 1, Codigo::Empresa), "0002  Beta - B1");
  // A company and establishment pair absent from the dataset gives an empty string.
  EXPECT_EQ(estabs.DescricaoFilial(2, 3, Codigo::Empresa), "");
}

}  // namespace

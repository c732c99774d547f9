// WagePaymentsList through its built library: the period, the breaks with their headings, totals and page ends, the
// order of the lines, the debit amount counted once per debit and the situation of each payment, the sub-list of
// accumulated debits, the warnings, what the run releases, and the count of the rows the host takes for both payroll
// lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// Company 1 (head office and a branch, two units), company 2 (an individual's inscription), payroll settings of
// companies 1, 3 and 4 (3 and 4 generate no payroll debits in the tax control).
constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda'), (2, 'Beto Souza');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL) VALUES
  (1, 1, 'Alfa Matriz', '34567890000130'), (1, 2, 'Alfa Norte', '34567890000210'), (2, 1, 'Beto Souza', '12345678909');
INSERT INTO ORGANOGRAMA (CODIGOEMPRESA, CODIGOESTAB, CLASSIFORGAN, DESCRORGAN) VALUES
  (1, 1, '01', 'Administração'), (1, 1, '02', 'Produção'), (1, 2, '01', 'Vendas'), (2, 1, '01', 'Geral');
INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC) VALUES
  (1, 1, 'Zeca'), (1, 2, 'Ana'), (1, 3, 'Caio'), (2, 1, 'Rita');
INSERT INTO CFGEMPRESAFPA (CODIGOEMPRESA, GERARDEBITOFOLHACTR) VALUES (1, '1'), (3, '0'), (4, '0');
)sql";

constexpr const char* kAviso = "Empresa configurada para Não gerar Débito da Folha no Controle de Tributos";

class WagePaymentsListTest : public host::testing::HostTest {
protected:
  WagePaymentsListTest() { Exec(kCadastros); }

  // A payroll debit: company, key, establishment, employee, unit, due date, amount, movement type, situation and
  // the debit it was accumulated into.
  void Debito(int empresa, int chave, int estab, int func, const char* organ, const char* venc, double valor,
              int tipo = 1, int situacao = 3, const char* acum = "NULL") {
    Exec(
        "INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, CLASSIFORGAN, "
        "DATALCTOCTR, DATAVENCIMENTO, VALORDEBITO, SITUACAODEBITO, TIPOMOVIMENTO, CHAVEACUM) VALUES (" +
        std::to_string(empresa) + ", " + std::to_string(chave) + ", " + std::to_string(estab) + ", " +
        std::to_string(func) + ", '" + organ + "', '2024-01-31', '" + venc + "', " + std::to_string(valor) + ", " +
        std::to_string(situacao) + ", " + std::to_string(tipo) + ", " + acum + ")");
  }
  // A payment; the write-off date may be NULL.
  void Pagamento(int empresa, int chave, int seq, const char* data, double valor, const char* baixa = nullptr) {
    const std::string dataBaixa = baixa == nullptr ? "NULL" : "'" + std::string(baixa) + "'";
    Exec(
        "INSERT INTO CREDITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, SEQ, CODIGOESTAB, DATAPAGAMENTO, VALORCREDITO, "
        "DATABAIXA) VALUES (" +
        std::to_string(empresa) + ", " + std::to_string(chave) + ", " + std::to_string(seq) + ", 1, '" + data + "', " +
        std::to_string(valor) + ", " + dataBaixa + ")");
  }

  // Company 1: debits 101 (branch 1, unit 01, Zeca), 102 (branch 1, unit 02, Ana, advance), 103 (branch 2, Caio);
  // company 2: 201 (Rita). One payment each.
  void DuasEmpresas() {
    Debito(1, 101, 1, 1, "01", "2024-02-05", 100);
    Debito(1, 102, 1, 2, "02", "2024-02-10", 200, 3);
    Debito(1, 103, 2, 3, "01", "2024-02-05", 300);
    Debito(2, 201, 1, 1, "01", "2024-02-05", 400);
    Pagamento(1, 101, 1, "2024-02-05", 100, "2024-02-05");
    Pagamento(1, 102, 1, "2024-02-10", 200, "2024-02-10");
    Pagamento(1, 103, 1, "2024-02-05", 300, "2024-02-05");
    Pagamento(2, 201, 1, "2024-02-05", 400, "2024-02-05");
  }

  ReportRun Listar(Params params, const std::function<void(host::RunRequest&)>& adjust = {}) {
    Params all = {{"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    auto run = Run("WagePaymentsList", std::move(all), adjust);
    EXPECT_TRUE(run.record["leaks"].empty()) << run.record["leaks"].dump();
    return run;
  }
};

bool Detalhe(int section) { return section == 9 || section == 14 || section == 16; }

// Headings, detail lines (key and situation), totals and page ends, in the order printed.
Strings Trace(const ReportRun& run) {
  Strings out;
  for (const auto& e : run.record.at("events")) {
    const std::string type = e.value("type", "");
    if (type == "pageEnd") out.push_back("pageEnd");
    if (type != "section") continue;
    const int section = e.value("section", 0);
    if (section == 8) out.push_back("8 " + run.Var(e, "R0"));
    if (Detalhe(section)) out.push_back(std::to_string(section) + " " + run.Var(e, "R1") + " " + run.Var(e, "R6"));
    if (section == 10) {
      out.push_back("10 " + run.Var(e, "R2") + " | " + run.Var(e, "R1") + " | " + run.Var(e, "R3") + " | " +
                    run.Var(e, "R4"));
    }
  }
  return out;
}

Strings Chaves(const ReportRun& run) {
  Strings out;
  for (const auto& e : run.Events("section")) {
    if (Detalhe(e.value("section", 0))) out.push_back(run.Var(e, "R1"));
  }
  return out;
}

Strings Secoes(const ReportRun& run) {
  Strings out;
  for (const auto& e : run.Events("section")) out.push_back(std::to_string(e.value("section", 0)));
  return out;
}

// ---------------------------------------------------------------------------------------------------------------

TEST_F(WagePaymentsListTest, NothingHappensWithoutPayments) {
  Debito(1, 101, 1, 1, "01", "2024-02-05", 100);
  const auto run = Listar({{"pDataInicial", "10/02/2024"}, {"pDataFinal", "01/02/2024"}});
  EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_TRUE(run.Events("section").empty());
  EXPECT_EQ(run.Events("statement").size(), 1u);  // the host's main dataset only
  EXPECT_TRUE(run.Messages().empty());
}

// The host reads the main dataset one company at a time: the run records the same events, row numbers, counts and
// page ends as when it holds every row.
TEST_F(WagePaymentsListTest, ReadByCompanyAsWhenHeldWhole) {
  DuasEmpresas();
  Debito(2, 202, 1, 1, "01", "2024-02-07", 50);
  Pagamento(2, 202, 1, "2024-02-07", 20, "2024-02-07");
  Pagamento(2, 202, 2, "2024-02-08", 30, "2024-02-08");
  const auto inteiro = [](host::RunRequest& r) { r.definition.mainPageBy.clear(); };
  for (const Params& params : {Params{{"pQuebra", "3"}, {"pOrdenar", "5"}},
                               Params{{"pQuebra", "0"}, {"pQuebraPagina", "0"}, {"pDebitoAcumulado", "2"}},
                               Params{{"pQuebra", "1"}, {"pOrdenar", "1"}, {"pQuebraPagina", "1"}}}) {
    const auto porEmpresa = Listar(params);
    const auto todo = Listar(params, inteiro);
    ASSERT_FALSE(porEmpresa.outcome.raised) << porEmpresa.outcome.exceptionMessage;
    EXPECT_EQ(porEmpresa.record["events"], todo.record["events"]) << params.front().second;
    EXPECT_EQ(porEmpresa.Events("progress").back().dump(), todo.Events("progress").back().dump());
  }
}

// The count the host takes before the first company, for either payroll list, with or without a period and a company
// filter, comes to the rows listed (a difference would end the run): a payment outside the period, one without its
// debit and a debit accumulated into another are in neither.
TEST_F(WagePaymentsListTest, CountComesToTheRowsListedWithOrWithoutPeriodAndCompany) {
  DuasEmpresas();
  Debito(1, 104, 1, 1, "01", "2024-02-06", 5, 1, 1, "101");
  Debito(2, 202, 1, 1, "01", "2024-03-06", 6, 1, 1);
  Pagamento(1, 101, 2, "2024-03-05", 10);
  Pagamento(2, 299, 1, "2024-02-05", 10);
  const Params fevereiro = {{"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}};
  const Params aberto = {{"pDataInicial", ""}, {"pDataFinal", ""}};
  const auto com = [](Params params, std::pair<std::string, std::string> mais) {
    params.push_back(std::move(mais));
    return params;
  };
  const struct {
    const char* lista;
    Params params;
    int rows;
  } cases[] = {
      {"WagePaymentsList", fevereiro, 4},
      {"WagePaymentsList", aberto, 5},
      {"WagePaymentsList", com(aberto, {"pCodigoEmpresa", "2"}), 1},
      {"WagePaymentsList", com(fevereiro, {"pCodigoEmpresa", "1"}), 3},
      {"WagePaymentsList", {{"pDataInicial", ""}, {"pDataFinal", "29/02/2024"}}, 4},
      {"WageDuesList", fevereiro, 4},
      {"WageDuesList", aberto, 5},
      {"WageDuesList", com(aberto, {"pCodigoEmpresa", "2"}), 2},
      {"WageDuesList", {{"pDataInicial", "01/03/2024"}, {"pDataFinal", ""}}, 1},
  };
  for (const auto& c : cases) {
    const auto run = Run(c.lista, c.params);
    ASSERT_FALSE(run.outcome.raised) << c.lista << ": " << run.outcome.exceptionMessage;
    EXPECT_EQ(static_cast<int>(Chaves(run).size()), c.rows) << c.lista;
    ASSERT_FALSE(run.Events("progress").empty()) << c.lista;
    EXPECT_EQ(run.Events("progress").back()["count"], c.rows) << c.lista;
  }
}

TEST_F(WagePaymentsListTest, PeriodIsCheckedAndShown) {
  Debito(1, 101, 1, 1, "01", "2024-02-05", 100);
  Pagamento(1, 101, 1, "2024-02-05", 100);

  // The host's dataset holds nothing for an inverted period; one that ignores the period shows the check.
  auto semPeriodo = [](host::RunRequest& r) {
    for (auto* sql : {&r.definition.mainSql, &r.definition.mainCountSql}) {
      sql->replace(sql->find(" where ("), 8, " where 1 = 1 or (");
    }
  };
  const auto invertido = Listar({{"pDataInicial", "10/02/2024"}, {"pDataFinal", "09/02/2024"}}, semPeriodo);
  EXPECT_TRUE(invertido.outcome.raised);
  EXPECT_EQ(invertido.outcome.exceptionMessage, "A data inicial deve ser inferior a data final.");
  EXPECT_TRUE(invertido.Events("section").empty());
  EXPECT_TRUE(invertido.Messages().empty());

  struct Case {
    const char* inicial;
    const char* final;
    const char* periodo;
  };
  const Case cases[] = {
      {"01/02/2024", "29/02/2024", "Período: 01/02/2024 a 29/02/2024, pela data de pagamento   Emitido em: "},
      // an open end is no inverted period
      {"01/02/2024", "", "Período: 01/02/2024 a __/__/____, pela data de pagamento   Emitido em: "},
      {"", "29/02/2024", "Período: __/__/____ a 29/02/2024, pela data de pagamento   Emitido em: "},
  };
  for (const auto& c : cases) {
    const auto run = Listar({{"pDataInicial", c.inicial}, {"pDataFinal", c.final}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    const auto cabecalho = run.Sections(1);
    ASSERT_EQ(cabecalho.size(), 1u);
    EXPECT_TRUE(run.Var(cabecalho[0], "RP").starts_with(c.periodo)) << run.Var(cabecalho[0], "RP");
  }
}

// Each break level: its headings, its totals (the company's without a heading) and the sections of the detail line
// and of the column headings under the page header.
TEST_F(WagePaymentsListTest, BreakLevels) {
  DuasEmpresas();
  struct Case {
    const char* quebra;
    Strings trace;
    int colunas;
  };
  const Case cases[] = {
      {"0",
       {"9 101 Quitado", "9 102 Quitado", "9 103 Quitado", "10 Total Empresa | 3 | 600,00 | 600,00", "pageEnd",
        "9 201 Quitado", "10 Total Empresa | 1 | 400,00 | 400,00"},
       12},
      {"1",
       {"8 Filial: 1 - Alfa Matriz", "9 101 Quitado", "9 102 Quitado",
        "10 Total Filial: 1 - Alfa Matriz | 2 | 300,00 | 300,00", "8 Filial: 2 - Alfa Norte", "9 103 Quitado",
        "10 Total Filial: 2 - Alfa Norte | 1 | 300,00 | 300,00", "10 Total Empresa | 3 | 600,00 | 600,00", "pageEnd",
        "8 Filial: 1 - Beto Souza", "9 201 Quitado", "10 Total Filial: 1 - Beto Souza | 1 | 400,00 | 400,00",
        "10 Total Empresa | 1 | 400,00 | 400,00"},
       12},
      {"2",
       {"8 Filial: 1 - Alfa Matriz",
        "8 Organograma: 01 - Administração",
        "9 101 Quitado",
        "10 Total Organograma: 01 - Administração | 1 | 100,00 | 100,00",
        "8 Organograma: 02 - Produção",
        "9 102 Quitado",
        "10 Total Organograma: 02 - Produção | 1 | 200,00 | 200,00",
        "10 Total Filial: 1 - Alfa Matriz | 2 | 300,00 | 300,00",
        "8 Filial: 2 - Alfa Norte",
        "8 Organograma: 01 - Vendas",
        "9 103 Quitado",
        "10 Total Organograma: 01 - Vendas | 1 | 300,00 | 300,00",
        "10 Total Filial: 2 - Alfa Norte | 1 | 300,00 | 300,00",
        "10 Total Empresa | 3 | 600,00 | 600,00",
        "pageEnd",
        "8 Filial: 1 - Beto Souza",
        "8 Organograma: 01 - Geral",
        "9 201 Quitado",
        "10 Total Organograma: 01 - Geral | 1 | 400,00 | 400,00",
        "10 Total Filial: 1 - Beto Souza | 1 | 400,00 | 400,00",
        "10 Total Empresa | 1 | 400,00 | 400,00"},
       12},
  };
  for (const auto& c : cases) {
    const auto run = Listar({{"pQuebra", c.quebra}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Trace(run), c.trace) << "pQuebra " << c.quebra;
    EXPECT_EQ(run.Sections(c.colunas).size(), 2u) << "pQuebra " << c.quebra;  // one per page
  }

  // The deepest level is the employee (3) or the movement type (4), never both; other values break as far as the
  // unit and print the standard line.
  struct Deep {
    const char* quebra;
    Strings headings;  // company 1's, below its unit headings
    int detalhe;
    int colunas;
  };
  const Deep deep[] = {
      {"3", {"Funcionário: 1 - Zeca", "Funcionário: 2 - Ana", "Funcionário: 3 - Caio"}, 14, 13},
      {"4",
       {"Tipo Movimento: 1 - Cálculo Normal", "Tipo Movimento: 3 - Adiantamento Salarial",
        "Tipo Movimento: 1 - Cálculo Normal"},
       16,
       15},
      {"7", {}, 9, 12},
      {"99999999999", {}, 9, 12},
  };
  for (const auto& c : deep) {
    const auto run = Listar({{"pQuebra", c.quebra}, {"pCodigoEmpresa", "1"}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    Strings headings;
    for (const auto& e : run.Sections(8)) {
      const std::string r0 = run.Var(e, "R0");
      if (r0.rfind("Filial", 0) != 0 && r0.rfind("Organograma", 0) != 0) headings.push_back(r0);
    }
    EXPECT_EQ(headings, c.headings) << "pQuebra " << c.quebra;
    EXPECT_EQ(run.Sections(c.detalhe).size(), 3u) << "pQuebra " << c.quebra;
    EXPECT_EQ(run.Sections(c.colunas).size(), 1u) << "pQuebra " << c.quebra;
    EXPECT_EQ(run.Sections(8).size(), c.headings.size() + 5) << "pQuebra " << c.quebra;  // 2 branches, 3 units
  }
  // Negative, empty and non-numeric values are the company alone.
  for (const char* quebra : {"-1", "", "abc"}) {
    const auto run = Listar({{"pQuebra", quebra}});
    ASSERT_FALSE(run.outcome.raised) << quebra << ": " << run.outcome.exceptionMessage;
    EXPECT_EQ(Trace(run), cases[0].trace) << quebra;
  }
}

// The page ends after the totals of the page level and of every level closing with it, never between them; a level
// that does not break never ends a page, but a new company always starts one, its header naming it.
TEST_F(WagePaymentsListTest, PageEndsAtTheChosenLevel) {
  DuasEmpresas();
  auto totaisEPaginas = [](const ReportRun& run) {
    Strings out;
    for (const auto& linha : Trace(run)) {
      if (linha.rfind("10 ", 0) == 0) out.push_back(linha.substr(3, linha.find(" |") - 3));
      if (linha == "pageEnd") out.push_back(linha);
    }
    return out;
  };
  const Strings porFilial = {
      "Total Filial: 1 - Alfa Matriz", "pageEnd",      "Total Filial: 2 - Alfa Norte", "Total Empresa", "pageEnd",
      "Total Filial: 1 - Beto Souza",  "Total Empresa"};
  EXPECT_EQ(totaisEPaginas(Listar({{"pQuebra", "1"}, {"pQuebraPagina", "1"}})), porFilial);
  const Strings semPagina = {"Total Filial: 1 - Alfa Matriz",
                             "Total Filial: 2 - Alfa Norte",
                             "Total Empresa",
                             "pageEnd",
                             "Total Filial: 1 - Beto Souza",
                             "Total Empresa"};
  for (const char* pagina : {"3", "4", "9"}) {
    EXPECT_EQ(totaisEPaginas(Listar({{"pQuebra", "1"}, {"pQuebraPagina", pagina}})), semPagina) << pagina;
  }
  // A new page repeats the column headings under the page header, with the new company's inscription.
  const auto run = Listar({});
  Strings paginas;
  for (const auto& e : run.Sections(1)) paginas.push_back(run.Var(e, "RI"));
  EXPECT_EQ(paginas, (Strings{"CNPJ: 34567890000130  -  Alfa Ltda", "CPF: 12345678909  -  Beto Souza"}));
  EXPECT_EQ(Secoes(run).at(1), "12");
}

TEST_F(WagePaymentsListTest, OrderOfTheLinesInsideTheDeepestGroup) {
  // Keys against employee code, name, posting and due dates, movement type and write-off date.
  Debito(1, 101, 1, 3, "01", "2024-02-01", 10, 3);  // Caio
  Debito(1, 102, 1, 1, "01", "2024-02-03", 10, 1);  // Zeca
  Debito(1, 103, 1, 2, "01", "2024-02-02", 10, 1);  // Ana
  Pagamento(1, 101, 1, "2024-02-05", 10, "2024-02-06");
  Pagamento(1, 102, 1, "2024-02-05", 10, "2024-02-07");
  Pagamento(1, 103, 1, "2024-02-05", 10, "2024-02-05");
  struct Case {
    const char* ordenar;
    Strings chaves;
  };
  const Case cases[] = {
      {"0", {"102", "103", "101"}},   // employee code
      {"1", {"103", "101", "102"}},   // name
      {"3", {"101", "103", "102"}},   // due date
      {"5", {"103", "102", "101"}},   // movement type, write-off date
      {"6", {"103", "102", "101"}},   // movement type, due date
      {"8", {"101", "102", "103"}},   // key
      {"12", {"101", "102", "103"}},  // no order of its own: the key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Chaves(Listar({{"pOrdenar", c.ordenar}})), c.chaves) << "pOrdenar " << c.ordenar;
  }
}

TEST_F(WagePaymentsListTest, DetailLine) {
  Debito(1, 101, 1, 9, "01", "2024-02-05", 1234.5, 5, 2);  // an employee the register does not know
  Pagamento(1, 101, 1, "2024-02-06", 1000);                // not written off
  const auto run = Listar({});
  const auto linhas = run.Sections(9);
  ASSERT_EQ(linhas.size(), 1u);
  const Json esperado = {{"R1", "101"},
                         {"R2", "9"},
                         {"R3", "Débito Acumulado"},
                         {"R4", "05/02/2024"},
                         {"R5", "Férias Normais"},
                         {"R6", "Pagamento Parcial"},
                         {"R7", "06/02/2024"},
                         {"R8", ""},
                         {"R9", "1.234,50"},
                         {"R10", "1.000,00"}};
  for (const auto& [name, value] : esperado.items()) EXPECT_EQ(run.Var(linhas[0], name), value) << name;
  // One progress step per line.
  EXPECT_EQ(run.Events("progress").size(), 1u);
}

// The debit amount enters the totals once per debit, on its first payment in the list's order, however its
// payments are placed; each payment's situation compares the debit with the payments of that debit so far.
TEST_F(WagePaymentsListTest, EachDebitCountsOnceAndItsSituationFollowsItsPayments) {
  Debito(1, 101, 1, 1, "01", "2024-02-05", 300);
  Debito(1, 102, 1, 2, "01", "2024-02-05", 50);
  Debito(1, 103, 1, 3, "01", "2024-02-05", 0.8, 1, 2);
  Debito(1, 104, 1, 3, "01", "2024-02-05", 70, 1, 1);  // open
  Debito(2, 101, 1, 1, "01", "2024-02-05", 1000);      // same key, another company
  Pagamento(1, 101, 1, "2024-02-01", 100, "2024-02-01");
  Pagamento(1, 101, 2, "2024-02-10", 120, "2024-02-20");
  Pagamento(1, 101, 3, "2024-02-15", 80, "2024-02-25");
  Pagamento(1, 102, 1, "2024-02-12", 50, "2024-02-12");
  Pagamento(1, 103, 1, "2024-02-12", 0.7, "2024-02-12");  // 0,70 + 0,10 is 0,80 in cents
  Pagamento(1, 103, 2, "2024-02-13", 0.1, "2024-02-13");
  Pagamento(1, 104, 1, "2024-02-13", 10, "2024-02-13");
  Pagamento(2, 101, 1, "2024-02-01", 400, "2024-02-01");

  const Strings adjacentes = {"9 101 Pagamento Parcial",
                              "9 101 Pagamento Parcial",
                              "9 101 Quitado",
                              "9 102 Quitado",
                              "9 103 Pagamento Parcial",
                              "9 103 Quitado",
                              "9 104 Aberto",
                              "10 Total Empresa | 7 | 420,80 | 360,80",
                              "pageEnd",
                              "9 101 Pagamento Parcial",
                              "10 Total Empresa | 1 | 1.000,00 | 400,00"};
  EXPECT_EQ(Trace(Listar({{"pOrdenar", "8"}})), adjacentes);
  // By write-off date, 102 and 103 fall between the payments of 101.
  const Strings intercalados = {"9 101 Pagamento Parcial",
                                "9 102 Quitado",
                                "9 103 Pagamento Parcial",
                                "9 103 Quitado",
                                "9 104 Aberto",
                                "9 101 Pagamento Parcial",
                                "9 101 Quitado",
                                "10 Total Empresa | 7 | 420,80 | 360,80",
                                "pageEnd",
                                "9 101 Pagamento Parcial",
                                "10 Total Empresa | 1 | 1.000,00 | 400,00"};
  EXPECT_EQ(Trace(Listar({{"pOrdenar", "5"}})), intercalados);
}

// A group of many debits, each paid twice with its payments apart: every debit's amount counts once and its second
// payment settles it, however many debits the group holds.
TEST_F(WagePaymentsListTest, EachDebitCountsOnceInAGroupOfManyDebits) {
  constexpr int kDebitos = 150;
  for (int i = 0; i < kDebitos; ++i) {
    const int chave = 1000 + i * 37;  // keys spread apart, some sharing their low bits
    Debito(1, chave, 1, 1, "01", "2024-02-05", 10);
    Pagamento(1, chave, 1, "2024-02-01", 4, "2024-02-01");
    Pagamento(1, chave, 2, "2024-02-10", 6, "2024-02-20");
  }
  const Strings trace = Trace(Listar({{"pOrdenar", "5"}}));
  ASSERT_EQ(trace.size(), 2u * kDebitos + 1);
  for (int i = 0; i < kDebitos; ++i) {
    const std::string chave = std::to_string(1000 + i * 37);
    EXPECT_EQ(trace[static_cast<std::size_t>(i)], "9 " + chave + " Pagamento Parcial");
    EXPECT_EQ(trace[static_cast<std::size_t>(kDebitos + i)], "9 " + chave + " Quitado");
  }
  EXPECT_EQ(trace.back(), "10 Total Empresa | 300 | 1.500,00 | 1.500,00");
}

// Under every payment of a debit, the debits accumulated into it, once for each payment of theirs or of that debit.
TEST_F(WagePaymentsListTest, AccumulatedDebitsUnderEachPayment) {
  Debito(1, 101, 1, 1, "01", "2024-02-05", 300);
  Debito(1, 110, 1, 1, "01", "2024-01-10", 40, 4, 3, "101");
  Debito(1, 111, 1, 2, "01", "2024-01-12", 60, 4, 3, "101");
  Debito(1, 102, 1, 2, "01", "2024-02-05", 50);
  Pagamento(1, 101, 1, "2024-02-05", 200, "2024-02-05");
  Pagamento(1, 101, 2, "2024-02-06", 100, "2024-02-08");
  Pagamento(1, 102, 1, "2024-02-06", 50);

  const auto run = Listar({{"pDebitoAcumulado", "2"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const Strings subLista = {"9", "17", "18", "18", "18", "18", "11"};
  Strings esperado = {"1", "12"};
  for (int i = 0; i < 2; ++i) esperado.insert(esperado.end(), subLista.begin(), subLista.end());
  esperado.insert(esperado.end(), {"9", "10", "11"});
  EXPECT_EQ(Secoes(run), esperado);
  const auto linhas = run.Sections(18);
  ASSERT_EQ(linhas.size(), 8u);
  Strings primeira;
  for (const char* name : {"R1", "R2", "R3", "R4", "R5", "R6", "R7"}) primeira.push_back(run.Var(linhas[0], name));
  EXPECT_EQ(primeira, (Strings{"110", "1", "Zeca", "31/01/2024", "10/01/2024", "05/02/2024", "40,00"}));
  EXPECT_EQ(run.Var(linhas[2], "R1"), "111");
  EXPECT_EQ(run.Var(linhas[3], "R6"), "08/02/2024");
  // Accumulated debits are never totals: the totals are those of the payments listed.
  EXPECT_EQ(run.Var(run.Sections(10).at(0), "R3"), "350,00");

  // A detail line that fills the page is followed by a separator before its sub-list (header 3, headings 2, line 1).
  const auto cheia = Listar({{"pDebitoAcumulado", "2"}}, [](host::RunRequest& r) { r.definition.lines = 6; });
  const Strings secoes = Secoes(cheia);
  EXPECT_EQ(Strings(secoes.begin(), secoes.begin() + 9), (Strings{"1", "12", "9", "1", "12", "11", "1", "12", "17"}));

  for (const char* valor : {"1", "3", "258", "abc", ""}) {
    const auto sem = Listar({{"pDebitoAcumulado", valor}});
    EXPECT_TRUE(sem.Sections(17).empty()) << valor;
    EXPECT_TRUE(sem.Sections(18).empty()) << valor;
  }
}

TEST_F(WagePaymentsListTest, WarningsForCompaniesThatGenerateNoPayrollDebits) {
  DuasEmpresas();
  const std::string aviso3 = std::string("Empresa 0003: ") + kAviso;
  const std::string aviso4 = std::string("Empresa 0004: ") + kAviso;
  EXPECT_EQ(Listar({}).Messages(), (Strings{aviso3, aviso4}));
  EXPECT_EQ(Listar({{"pCodigoEmpresa", "1-3"}}).Messages(), (Strings{aviso3}));
  EXPECT_TRUE(Listar({{"pCodigoEmpresa", "2"}}).Messages().empty());

  const auto invalido = Listar({{"pCodigoEmpresa", "1;x"}});
  EXPECT_TRUE(invalido.outcome.raised);
  EXPECT_EQ(invalido.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(invalido.Messages().empty());
}

// A failure after the warnings were collected still lists them and releases everything; one before it lists none.
TEST_F(WagePaymentsListTest, FailuresEndTheRunCleanly) {
  DuasEmpresas();
  // The sub-list's query fails: the employee register is gone (the main dataset does without it).
  Exec("DROP TABLE FUNCIONARIO");
  auto semFuncionario = [](host::RunRequest& r) {
    auto& sql = r.definition.mainSql;
    sql.replace(sql.find("F.NOMEFUNC"), 10, "'' as NOMEFUNC");
    const std::string join =
        " left join FUNCIONARIO F on F.CODIGOEMPRESA = D.CODIGOEMPRESA and F.CODIGOFUNCCONTR = D.CODIGOFUNCCONTR";
    sql.erase(sql.find(join), join.size());
  };
  const auto run = Listar({{"pDebitoAcumulado", "2"}}, semFuncionario);
  EXPECT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionClass, "EDatabaseError");
  EXPECT_TRUE(run.outcome.exceptionMessage.starts_with("no such table: funcionario\n")) << run.outcome.exceptionMessage;
  EXPECT_EQ(run.Messages().size(), 2u);
  EXPECT_EQ(run.Sections(9).size(), 1u);

  auto semColuna = [&](host::RunRequest& r) {
    semFuncionario(r);
    auto& sql = r.definition.mainSql;
    sql.erase(sql.find(", 0.0 as VALORDEBITOEDITADO"), 26);
  };
  const auto semMapa = Listar({}, semColuna);
  EXPECT_TRUE(semMapa.outcome.raised);
  EXPECT_EQ(semMapa.outcome.exceptionClass, "EDatabaseError");
  EXPECT_TRUE(semMapa.Messages().empty());
  EXPECT_TRUE(semMapa.Events("section").empty());
}

TEST_F(WagePaymentsListTest, ScreenHooks) {
  const host::Plugin plugin(host::Plugin::Resolve("WagePaymentsList"));
  host::MemorySink sink;
  host::RunContext context(sink);
  const host::ReportDefinition definition;
  host::printframe::TnrwReport report(context, definition);
  auto instance = plugin.ClassDll()->Create(report);
  auto& item = report.GetParams().Param("pQuebra");
  instance->DoParamEnter(nullptr, item);
  instance->DoParamExit(nullptr, item);
  instance->DoParamChange(nullptr, item);  // not its own: the inherited handling runs
  EXPECT_EQ(instance->Versao(), "[versao: 1.0.0.0]");
  const auto events = sink.Record().value("events", Json::array());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].value("hook", ""), "DoParamChange");
}

}  // namespace

// WageDuesList through its built library: the detail line and the group total of debits, the order table, the
// sub-list of accumulated debits with the separator after it, and the parameter screen's rule tying the sub-list to
// the company-only grouping. The breaks, pages, warnings and the count of the rows it shares with the payments list
// are tested there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL) VALUES (1, 1, 'Alfa Matriz', '34567890000130');
INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC) VALUES (1, 1, 'Zeca'), (1, 2, 'Ana');
INSERT INTO CFGEMPRESAFPA (CODIGOEMPRESA, GERARDEBITOFOLHACTR) VALUES (3, '0');
)sql";

class WageDuesListTest : public host::testing::HostTest {
protected:
  WageDuesListTest() { Exec(kCadastros); }

  void Debito(int chave, int func, const char* lcto, const char* venc, double valor, int tipo = 1, int situacao = 1,
              const char* acum = "NULL") {
    Exec(
        "INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, CLASSIFORGAN, "
        "DATALCTOCTR, DATAVENCIMENTO, VALORDEBITO, SITUACAODEBITO, TIPOMOVIMENTO, CHAVEACUM) VALUES (1, " +
        std::to_string(chave) + ", 1, " + std::to_string(func) + ", '01', " + lcto + ", '" + venc + "', " +
        std::to_string(valor) + ", " + std::to_string(situacao) + ", " + std::to_string(tipo) + ", " + acum + ")");
  }

  ReportRun Listar(Params params, const std::function<void(host::RunRequest&)>& adjust = {}) {
    Params all = {{"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    auto run = Run("WageDuesList", std::move(all), adjust);
    EXPECT_TRUE(run.record["leaks"].empty()) << run.record["leaks"].dump();
    return run;
  }
};

Strings Secoes(const ReportRun& run) {
  Strings out;
  for (const auto& e : run.Events("section")) out.push_back(std::to_string(e.value("section", 0)));
  return out;
}

Strings Chaves(const ReportRun& run) {
  Strings out;
  for (const auto& e : run.Sections(9)) out.push_back(run.Var(e, "R1"));
  return out;
}

// ---------------------------------------------------------------------------------------------------------------

TEST_F(WageDuesListTest, NothingHappensWithoutDebits) {
  const auto run = Listar({{"pDataInicial", "10/02/2024"}, {"pDataFinal", "01/02/2024"}});
  EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_TRUE(run.Events("section").empty());
  EXPECT_EQ(run.Events("statement").size(), 1u);
  EXPECT_TRUE(run.Messages().empty());
}

TEST_F(WageDuesListTest, DetailLinesAndTotal) {
  Debito(101, 1, "'2024-01-31'", "2024-02-05", 1234.5, 5, 2);
  Debito(102, 9, "NULL", "2024-02-10", 100.25, 3, 1);  // an unknown employee, no posting date
  const auto run = Listar({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto linhas = run.Sections(9);
  ASSERT_EQ(linhas.size(), 2u);
  auto variaveis = [&](const Json& e) {
    Strings out;
    for (const char* name : {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"}) out.push_back(run.Var(e, name));
    return out;
  };
  EXPECT_EQ(variaveis(linhas[0]), (Strings{"101", "1", "Zeca", "31/01/2024", "05/02/2024", "Férias Normais",
                                           "Pagamento Parcial", "1.234,50"}));
  EXPECT_EQ(variaveis(linhas[1]),
            (Strings{"102", "9", "Débito Acumulado", "", "10/02/2024", "Adiantamento Salarial", "Aberto", "100,25"}));
  const auto totais = run.Sections(10);
  ASSERT_EQ(totais.size(), 1u);
  EXPECT_EQ(run.Var(totais[0], "R0"), "Quantidade de Registros:");
  EXPECT_EQ(run.Var(totais[0], "R1"), "2");
  EXPECT_EQ(run.Var(totais[0], "R2"), "Total Empresa");
  EXPECT_EQ(run.Var(totais[0], "R3"), "1.334,75");
  EXPECT_EQ(run.Sections(1).size(), 1u);
  EXPECT_EQ(run.Messages().size(), 1u);
}

TEST_F(WageDuesListTest, OrderOfTheLines) {
  Debito(101, 2, "'2024-01-03'", "2024-02-01", 10, 3);  // Ana
  Debito(102, 1, "'2024-01-01'", "2024-02-03", 10, 1);  // Zeca
  Debito(103, 2, "'2024-01-02'", "2024-02-02", 10, 1);  // Ana
  struct Case {
    const char* ordenar;
    Strings chaves;
  };
  const Case cases[] = {
      {"0", {"102", "101", "103"}},  // employee code, then key
      {"1", {"101", "103", "102"}},  // name, then key
      {"2", {"102", "103", "101"}},  // posting date
      {"5", {"103", "102", "101"}},  // movement type, due date
      {"7", {"101", "102", "103"}},  // key, employee code
      {"9", {"101", "102", "103"}},  // no order of its own (no write-off date here)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Chaves(Listar({{"pOrdenar", c.ordenar}})), c.chaves) << "pOrdenar " << c.ordenar;
  }
}

// The accumulated debits print once each under their debit with 3 (not 2); the separator for a detail line that no
// longer fits comes after the sub-list.
TEST_F(WageDuesListTest, AccumulatedDebitsAfterTheirDebit) {
  Debito(101, 1, "'2024-01-31'", "2024-02-05", 300);
  Debito(110, 1, "'2024-01-10'", "2024-01-10", 40, 4, 3, "101");
  Debito(111, 2, "'2024-01-12'", "2024-01-12", 60, 4, 3, "101");
  Debito(102, 2, "'2024-01-31'", "2024-02-05", 50);

  const auto run = Listar({{"pDebitoAcumulado", "3"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Secoes(run), (Strings{"1", "12", "9", "17", "18", "18", "11", "9", "10", "11"}));
  const auto linhas = run.Sections(18);
  Strings primeira;
  for (const char* name : {"R1", "R2", "R3", "R4", "R5", "R6"}) primeira.push_back(run.Var(linhas.at(0), name));
  EXPECT_EQ(primeira, (Strings{"110", "1", "Zeca", "10/01/2024", "10/01/2024", "40,00"}));
  EXPECT_EQ(run.Var(linhas.at(1), "R1"), "111");
  EXPECT_EQ(run.Var(run.Sections(10).at(0), "R3"), "350,00");  // accumulated debits are in their debit's amount

  EXPECT_TRUE(Listar({{"pDebitoAcumulado", "2"}}).Sections(18).empty());

  // Page header (3), column headings (2), the detail line and the sub-list (6) take 11 lines: on a page of 12 the
  // next detail line still fits; on a page of 11 it does not, and a separator follows the sub-list's (on the next
  // page).
  auto pagina = [](int linhas) { return [linhas](host::RunRequest& r) { r.definition.lines = linhas; }; };
  const Strings cabe = {"1", "12", "9", "17", "18", "18", "11"};
  const Strings naoCabe = {"1", "12", "9", "17", "18", "18", "11", "1", "12", "11"};
  auto inicio = [](const ReportRun& r) {
    const Strings all = Secoes(r);
    const auto fim = std::find(all.begin() + 3, all.end(), "9");
    return Strings(all.begin(), fim);
  };
  EXPECT_EQ(inicio(Listar({{"pDebitoAcumulado", "3"}}, pagina(12))), cabe);
  EXPECT_EQ(inicio(Listar({{"pDebitoAcumulado", "3"}}, pagina(11))), naoCabe);
}

// The screen: the sub-list only for the company alone.
TEST_F(WageDuesListTest, ScreenRuleForTheSubList) {
  const host::Plugin plugin(host::Plugin::Resolve("WageDuesList"));
  host::MemorySink sink;
  host::RunContext context(sink);
  struct Case {
    const char* item;
    const char* quebra;
    const char* antes;
    bool habilitado;
    const char* depois;
  };
  const Case cases[] = {
      {"pQuebra", "2", "3", false, "1"},
      {"PQUEBRA", "0", "1", true, "1"},
      {"pQuebra", "abc", "3", true, "3"},  // no whole number reads as 0
      {"pOrdenar", "2", "3", true, "3"},   // other items change nothing
  };
  for (const auto& c : cases) {
    const auto definition = host::ReportDefinition::ForDeliverable("WageDuesList");
    host::printframe::TnrwReport report(context, definition);
    auto& params = report.GetParams();
    for (const auto& [name, value] : definition.parameters) host::HostAccess::SetInput(params.Param(name), value);
    host::HostAccess::ConfigureScreen(params);
    host::HostAccess::SetInput(params.Param("pQuebra"), c.quebra);
    host::HostAccess::SetInput(params.Param("pDebitoAcumulado"), c.antes);
    auto instance = plugin.ClassDll()->Create(report);
    instance->DoParamChange(nullptr, params.Param(c.item));
    auto* acumulado = params.EdFindFieldControl("pDebitoAcumulado");
    ASSERT_NE(acumulado, nullptr);
    EXPECT_EQ(acumulado->Enabled, c.habilitado) << c.item << " " << c.quebra;
    EXPECT_EQ(params.GetValues("pDebitoAcumulado"), c.depois) << c.item << " " << c.quebra;
  }

  // A screen without the sub-list's control.
  host::ReportDefinition semControle = host::ReportDefinition::ForDeliverable("WageDuesList");
  std::erase_if(semControle.parameters, [](const auto& p) { return p.first == "pDebitoAcumulado"; });
  host::printframe::TnrwReport report(context, semControle);
  for (const auto& [name, value] : semControle.parameters)
    host::HostAccess::SetInput(report.GetParams().Param(name), value);
  host::HostAccess::ConfigureScreen(report.GetParams());
  host::HostAccess::SetInput(report.GetParams().Param("pQuebra"), "2");
  auto instance = plugin.ClassDll()->Create(report);
  instance->DoParamChange(nullptr, report.GetParams().Param("pQuebra"));
  EXPECT_EQ(report.GetParams().EdFindFieldControl("pDebitoAcumulado"), nullptr);
  EXPECT_EQ(report.GetParams().GetValues("pDebitoAcumulado"), "");
  instance->DoParamEnter(nullptr, report.GetParams().Param("pQuebra"));
  instance->DoParamExit(nullptr, report.GetParams().Param("pQuebra"));
  EXPECT_EQ(instance->Versao(), "[versao: 1.0.0.0]");
  EXPECT_TRUE(sink.Record().value("events", Json::array()).empty());  // nothing inherited
}

}  // namespace

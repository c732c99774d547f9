// The voucher run: companies and groups, layouts by model, the hand-over, the message carry-over, the simple-national
// rejection and the clean-up.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "Textos.h"
#include "support/LayoutGuia.h"

namespace nationaltaxvoucher {
namespace {

constexpr std::string_view kLayoutDesenhado = support::kLayoutsFederal[0];
using Strings = std::vector<std::string>;

class RunTest : public VoucherTest {
protected:
  // "company/group" of each layout printed.
  static Strings Impressoes(const ReportRun& run) {
    Strings out;
    for (const auto& l : Layouts(run)) {
      out.push_back(l["params"].value("pControleCustoEmpresa", "") + "/" + l["params"].value("CodigoGrupoImposto", ""));
    }
    return out;
  }
};

TEST_F(RunTest, CompaniesThenGroupsWithTheHandOver) {
  Empresa(1);
  Empresa(2, "Metalúrgica Vale do Aço S.A.", "45987321000160");
  Incluir({.chave = 1, .imposto = 2362, .empresa = 1});
  Incluir({.chave = 2, .imposto = 1708, .empresa = 1});
  Incluir({.chave = 3, .imposto = 2362, .empresa = 2});
  Incluir({.chave = 4, .imposto = 1708, .empresa = 2, .dataFinal = "2024-02-29"});
  Incluir({.chave = 5, .imposto = 1708, .empresa = 2, .dataFinal = "2024-03-31"});
  db.SetUserCode(42);
  const auto run = Imprimir({{"pImposto", " 1.01; 1.02;;"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Impressoes(run), (Strings{"1/1.01", "1/1.02", "2/1.01", "2/1.02"}));
  const auto layouts = Layouts(run);
  EXPECT_EQ(layouts[3]["vouchers"].size(), 2u);  // the voucher rows are emptied after each print
  const Json& last = layouts[3]["params"];
  EXPECT_EQ(last["Action"], "LevyRunNational");
  EXPECT_EQ(last["InscrFederal"], "45.987.321/0001-60");
  EXPECT_EQ(last["CodigoUsuario"], "42");
  EXPECT_EQ(last["CodigoImposto"], "1708");
  EXPECT_EQ(last["CodigoImpostoApiBaixaAuto"], "1708");
  EXPECT_EQ(last["Assunto"], "Guia IRRF");
  EXPECT_EQ(layouts[0]["params"]["Assunto"], "Guia IRPJ");
  // Each print hands over the same origin.
  EXPECT_EQ(layouts[0]["params"]["pReferClientDataSet"], last["pReferClientDataSet"]);
  EXPECT_EQ(run.record["values"].value("pImposto", ""), " 1.01; 1.02;;");
  EXPECT_TRUE(run.record["leaks"].empty()) << run.record["leaks"].dump();
  // The stored debit-key filter of the host run is forgotten.
  const auto idents = run.Events("ident");
  ASSERT_EQ(idents.size(), 1u);
  EXPECT_EQ(idents[0]["section"], "actLevyRunNational");
  EXPECT_EQ(idents[0]["key"], "pChaveDebitoFed");
}

TEST_F(RunTest, LayoutByModel) {
  Empresa(1);
  Incluir({.chave = 1});
  const struct {
    std::string modelo, layout;
  } cases[] = {{"1", "VoucherLayoutNationalDrawn"},
               {"", "VoucherLayoutNationalDrawn"},
               {"x", "VoucherLayoutNationalDrawn"},
               {"2", "VoucherLayoutNationalOverlay"},
               {"3", "VoucherLayoutNationalFanfold"},
               {"7", ""},
               {"0", ""}};
  for (const auto& c : cases) {
    const auto run = Imprimir({{"pModelo", c.modelo}, {"pQtdPaginas", "2"}, {"pLinhaDivisoria", "1"}});
    EXPECT_FALSE(run.outcome.raised) << c.modelo;
    EXPECT_TRUE(run.record["leaks"].empty());
    EXPECT_EQ(run.record["values"].value("pImposto", ""), "1.99");
    const auto layouts = Layouts(run);
    if (c.layout.empty()) {
      EXPECT_TRUE(layouts.empty()) << c.modelo;
      EXPECT_TRUE(run.Events("statement").empty()) << c.modelo;
      continue;
    }
    ASSERT_EQ(layouts.size(), 1u) << c.modelo;
    EXPECT_EQ(layouts[0]["name"], c.layout);
    const bool overlay = c.modelo == "2";
    EXPECT_EQ(layouts[0]["params"]["pQtdPaginas"], overlay ? "" : "2");
    EXPECT_EQ(layouts[0]["params"]["pLinhaDivisoria"], overlay ? "" : "1");
    EXPECT_EQ(layouts[0]["params"]["pModelo"], c.modelo);
  }
}

// A layout name without a module ends the run silently; a module that is no layout is an invalid cast.
TEST_F(RunTest, MissingOrForeignLayoutModule) {
  Empresa(1);
  Incluir({.chave = 1});
  host::printframe::UnregisterModule(kLayoutDesenhado);
  const auto missing = Imprimir({});
  EXPECT_FALSE(missing.outcome.raised);
  EXPECT_TRUE(Layouts(missing).empty());

  host::printframe::RegisterModule(kLayoutDesenhado,
                                   [] { return std::make_unique<host::printframe::TnDMPowerParam>(); });
  const auto foreign = Imprimir({});
  EXPECT_TRUE(foreign.outcome.raised);
  EXPECT_EQ(foreign.outcome.exceptionClass, "EInvalidCast");
  EXPECT_TRUE(foreign.record["leaks"].empty()) << foreign.record["leaks"].dump();
  EXPECT_EQ(foreign.record["values"].value("pImposto", ""), "1.99");
  host::printframe::RegisterStandardModules();
}

// The processing group's companies win over pCodigoEmpresa; a group without companies leaves the choice to it;
// neither gives every company.
TEST_F(RunTest, CompanyList) {
  for (int empresa = 1; empresa <= 3; ++empresa) {
    Empresa(empresa, "Empresa " + std::to_string(empresa), "3456789000013" + std::to_string(empresa - 1));
    Incluir({.chave = empresa, .empresa = empresa});
  }
  Exec("insert into GRUPOEMPRESA (CODIGOGRUPOPROC, CODIGOEMPRESAPROC) values (5, 2), (5, 3)");
  const struct {
    std::string grupo, empresas;
    Strings expected;
  } cases[] = {
      {"5", "1", {"2/1.99", "3/1.99"}},          {"9", "1;3", {"1/1.99", "3/1.99"}},       {"", " 2 ", {"2/1.99"}},
      {"x", "", {"1/1.99", "2/1.99", "3/1.99"}}, {"", "", {"1/1.99", "2/1.99", "3/1.99"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Impressoes(Imprimir({{"pCodigoGrupoProc", c.grupo}, {"pCodigoEmpresa", c.empresas}})), c.expected)
        << c.grupo << "|" << c.empresas;
  }
  const auto bad = Imprimir({{"pCodigoEmpresa", "1 or 1=1"}});
  EXPECT_EQ(bad.outcome.exceptionClass, "EConvertError");
}

// A company whose establishments are not adjacent in the list (order by name) is processed once, at its first
// appearance: its vouchers never print twice.
TEST_F(RunTest, CompanyComingBackInTheListPrintsOnce) {
  Empresa(1, "A Padaria", "34567890000130");
  Estab(1, 2, "C Padaria filial", "34567890000210");
  Empresa(2, "B Metalúrgica", "45987321000160");
  Incluir({.chave = 1, .empresa = 1});
  Incluir({.chave = 2, .empresa = 1, .estab = 2});
  Incluir({.chave = 3, .empresa = 2});
  for (const char* ordem : {"1", "3", "4", "5"}) {
    const auto run = Imprimir({{"pOrdem", ordem}});
    EXPECT_EQ(Impressoes(run), (Strings{"1/1.99", "2/1.99"})) << ordem;
    EXPECT_EQ(Guias(run).size(), 3u) << ordem;
  }
}

// A company that opts for the simplified regime stops the run at group 1.91: what was printed before stays.
TEST_F(RunTest, SimplifiedRegimeOptantStopsTheRun) {
  Empresa(1);
  Empresa(2, "Optante", "56741209000160");
  Exec("insert into NH_SIMPLESNACIONAL (CODIGOEMPRESA, DATAOPCAO, DATAEXCLUSAO) values (2, '2019-01-01', NULL)");
  for (int empresa = 1; empresa <= 2; ++empresa) {
    Incluir({.chave = empresa * 10 + 1, .imposto = 2362, .empresa = empresa});
    Incluir({.chave = empresa * 10 + 2, .imposto = 6106, .empresa = empresa, .baseAcum = 1000, .aliquota = 4});
  }
  const Params params = {{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/03/2024"}, {"pImposto", "1.01;1.91"}};
  const auto run = Run("NationalTaxVoucher", params);
  EXPECT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionMessage,
            "Empresa optante pelo Simples Nacional, para gerar a guia de recolhimento acesse: \r\n"
            "https://www8.receita.fazenda.gov.br/SimplesNacional/.");
  EXPECT_EQ(Impressoes(run), (Strings{"1/1.01", "1/1.91", "2/1.01"}));
  EXPECT_EQ(run.record["values"].value("pImposto", ""), "1.01;1.91");
  EXPECT_TRUE(run.record["leaks"].empty());

  // The portal address is a setting of the report definition.
  const auto other = Run("NationalTaxVoucher", params, [](host::RunRequest& r) {
    r.definition.settings["enderecoPortalSimplesNacional"] = "https://portal.example/SimplesNacional/";
  });
  EXPECT_EQ(other.outcome.exceptionMessage,
            "Empresa optante pelo Simples Nacional, para gerar a guia de recolhimento acesse: \r\n"
            "https://portal.example/SimplesNacional/.");
}

// Warnings of every printed group come back once at the end, before the DCTFWeb notices, although each layout
// print empties the list.
TEST_F(RunTest, MessagesCarriedOverTheLayoutPrints) {
  Empresa(1);
  Incluir({.chave = 1, .imposto = 2362, .vencimento = "2024-02-20"});
  Incluir({.chave = 2, .vencimento = "2024-02-20"});
  Incluir({.chave = 3, .imposto = 561});
  Exec("insert into NH_FALHA (SERVICO, MENSAGEM) values ('ValorMulta', 'Regra de multa indisponível.')");
  const auto run = Imprimir({{"pImposto", "1.01;1.99;1.02"}, {"pCalculaMultaJuros", "1"}, {"pDataBase", "21/03/2024"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Impressoes(run), (Strings{"1/1.01", "1/1.99"}));
  EXPECT_EQ(run.Messages(),
            (Strings{"Regra de multa indisponível.",
                     "Emissão da DARF para os códigos 0561/0588/1889/3533/3562/0610/0473 a partir da Competência "
                     "05/2023, deve ser feita exclusivamente na DCTFWeb."}));
  EXPECT_TRUE(run.record["messages"]["visible"].get<bool>());
  for (const auto& entry : run.record["messages"]["entries"]) EXPECT_EQ(entry["kind"], 0);
}

// A layout that keeps the calling run's message list and notes what the handed-over origin holds when it prints.
TEST_F(RunTest, LayoutThatKeepsTheMessageListAndSeesNoHook) {
  struct Seen {
    std::vector<int> rows;
    std::vector<bool> hooked;
  };
  class ProbeLayout final : public host::printframe::TnDMReport {
  public:
    explicit ProbeLayout(std::shared_ptr<Seen> seen)
        : TnDMReport(std::string(kLayoutDesenhado), "pReferClientDataSet"), seen_(std::move(seen)) {}
    void Imprimir(host::printframe::TnrwReport&) override {
      const auto ref = host::rtl::StrToInt64Def(Report().GetParams().GetValues("pReferClientDataSet"), 0);
      auto* source = dynamic_cast<host::printframe::TnVoucherSource*>(host::rtl::ObjectFromRef(ref));
      seen_->rows.push_back(source ? source->VoucherDataSet().RecordCount() : -1);
      seen_->hooked.push_back(source && source->VoucherDataSet().OnNewRecord.Assigned());
    }

  private:
    std::shared_ptr<Seen> seen_;
  };
  auto seen = std::make_shared<Seen>();
  host::printframe::RegisterModule(kLayoutDesenhado, [seen] { return std::make_unique<ProbeLayout>(seen); });
  Empresa(1);
  Incluir({.chave = 1, .imposto = 2362, .vencimento = "2024-02-20"});
  Incluir({.chave = 2, .vencimento = "2024-03-25"});  // not overdue: no second warning
  Exec("insert into NH_FALHA (SERVICO, MENSAGEM) values ('ValorMulta', 'Regra de multa indisponível.')");
  const auto run = Imprimir({{"pImposto", "1.01;1.99"}, {"pCalculaMultaJuros", "1"}, {"pDataBase", "21/03/2024"}});
  host::printframe::RegisterStandardModules();
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(seen->rows, (std::vector<int>{1, 1}));
  // The new-record hook of the origin is gone once Gerar has ended.
  EXPECT_EQ(seen->hooked, (std::vector<bool>{false, false}));
  EXPECT_EQ(run.Messages(), Strings{"Regra de multa indisponível."});
}

}  // namespace
}  // namespace nationaltaxvoucher

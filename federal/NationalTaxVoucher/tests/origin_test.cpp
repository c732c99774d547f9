// Selection of the debits, limits, DCTFWeb rules, inscriptions, loaders and the statements of the origin.
#include <gtest/gtest.h>

#include <set>

#include "Fixture.h"
#include "Textos.h"
#include "host/DataCoreLib.h"
#include "host/KeptInclusions.h"

namespace nationaltaxvoucher {
namespace {

namespace nt = plugins::NationalTaxVoucher;
using Strings = std::vector<std::string>;

// The messages as the user reads them, written out: a changed text must fail here.
const std::string kDarf =
    "Emissão da DARF para os códigos 0561/0588/1889/3533/3562/0610/0473 a partir da Competência 05/2023, deve ser "
    "feita exclusivamente na DCTFWeb.";
const std::string kPis =
    "Emissão da DARF PIS código 8301 a partir da Competência 01/2024, deve ser feita exclusivamente na DCTFWeb.";

class OriginTest : public VoucherTest {};

// Every statement text of the run prepares against the schema (the date column in place of %s).
TEST_F(OriginTest, StatementsPrepareAgainstTheSchema) {
  for (const std::string_view sql :
       {nt::kSqlEmpresas, nt::kSqlDebitosIPI, nt::kSqlDebitos, nt::kSqlEmpreendimentos, nt::kSqlSomaCreditos}) {
    for (const char* coluna : {"D.DATAFINAL", "D.DATAVENCIMENTO"}) {
      const std::string text = host::rtl::StringReplace(sql, "%s", coluna);
      const auto markers = host::datacore::MarkerNames(text);
      host::rtl::VariantArray values(markers.size(), host::rtl::Variant(1));
      EXPECT_NO_THROW(db.Select(text, values.empty() ? host::rtl::Variant() : host::rtl::Variant(values))) << text;
    }
  }
  EXPECT_NO_THROW(db.Select(std::string(nt::kSqlEstabelecimentos) + std::string(nt::kSqlEstabelecimentosEmpresa) + "1",
                            host::rtl::Null));
  EXPECT_NO_THROW(db.Select(std::string(nt::kSqlCodigoEmpresaGrupo) + "1", host::rtl::Null));
  const std::string notas =
      host::rtl::StringReplace(nt::kSqlNotasDebito, "%s", "D.DATAFINAL") + std::string(nt::kSqlNotasDebitoOrdem);
  EXPECT_NO_THROW(db.Select(notas, host::rtl::VarArrayOf({1, 1, 1})));
}

TEST_F(OriginTest, SelectsByPeriodGroupAndTheFiltersOfTheScreen) {
  Empresa(1);
  Incluir({.chave = 1, .dataFinal = "2024-01-31", .vencimento = "2024-02-20", .situacao = 1});
  Incluir({.chave = 2, .dataFinal = "2024-03-31", .vencimento = "2024-04-20", .situacao = 2});
  Incluir({.chave = 3, .dataFinal = "2023-12-31", .vencimento = "2024-01-20", .situacao = 3});
  Incluir({.chave = 4, .imposto = 6913, .dataFinal = "2024-02-29", .vencimento = "2024-03-20"});
  Incluir({.chave = 5, .imposto = 1150, .dataFinal = "2024-01-31"});  // another group
  const struct {
    Params params;
    Strings expected;
  } cases[] = {
      {{}, {"k1", "k4", "k2"}},
      {{{"pOrdem", "2"}}, {"k1", "k2", "k4"}},
      // By default the settled debit (k3) gets no voucher.
      {{{"pTipoData", "2"}}, {"k1", "k4"}},
      {{{"pSituacao", "1"}}, {"k1", "k4"}},
      {{{"pSituacao", "2;3"}, {"pTipoData", "2"}}, {"k3"}},
      {{{"pChaveDebitoFed", "2-4"}}, {"k4", "k2"}},
      {{{"pCodigoImposto", "6913"}, {"pVariacaoImposto", "1"}}, {"k4"}},
      {{{"pCodigoImposto", " 6913 "}, {"pVariacaoImposto", ""}}, {"k1", "k4", "k2"}},
      {{{"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}}, {"k4"}},
      {{{"pImposto", "1.04"}}, {"k5"}},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Campo(run, "VALOR5"), c.expected)
        << c.params.size() << " " << (c.params.empty() ? "" : c.params[0].second);
    EXPECT_TRUE(run.record["leaks"].empty());
  }
}

// Screen texts reach the statement only as validated items: a non-numeric code is a conversion error, a quote in a
// situation stays a quoted value.
TEST_F(OriginTest, ParameterTextNeverChangesTheStatement) {
  Empresa(1);
  Incluir({.chave = 1});
  const struct {
    Params params;
    bool raises;
  } cases[] = {
      {{{"pCodigoImposto", "6912 or 1=1"}, {"pVariacaoImposto", "1"}}, true},
      {{{"pCodigoImposto", "6912"}, {"pVariacaoImposto", "1)--"}}, true},
      {{{"pChaveDebitoFed", "1; drop table DEBITOFEDERAL"}}, true},
      {{{"pImposto", "1.03"}, {"pCodigoEstab", "1 or 1=1"}}, true},
      {{{"pSituacao", "1' or '1'='1"}}, false},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    EXPECT_EQ(run.outcome.raised, c.raises) << c.params[0].second;
    if (c.raises) {
      EXPECT_EQ(run.outcome.exceptionClass, "EConvertError") << run.outcome.exceptionMessage;
    }
    EXPECT_TRUE(Guias(run).empty());
    EXPECT_TRUE(run.record["leaks"].empty());
  }
  EXPECT_EQ(Valor("select count(*) from DEBITOFEDERAL"), "1");
}

TEST_F(OriginTest, DebitsBelowTheCollectionLimit) {
  Empresa(1);
  Incluir({.chave = 1, .valor = 5, .forma = 0});
  Incluir({.chave = 2, .valor = 5, .forma = 1});
  Incluir({.chave = 3, .valor = 15, .forma = 1});
  Incluir({.chave = 4, .valor = 5, .forma = 2});
  const std::pair<std::string, Strings> cases[] = {
      {"0", {"k1", "k3"}}, {"1", {"k1", "k4"}}, {"2", {"k2"}}, {"7", {"k1", "k4"}}, {"", {"k1", "k3"}}};
  for (const auto& [inferior, expected] : cases) {
    EXPECT_EQ(Campo(Imprimir({{"pImpInferior", inferior}}), "VALOR5"), expected) << inferior;
  }
}

// Group 1.02: tax withheld on invoices keeps the limit of 10,00; any other origin takes the IRRF table's minimum
// (a decimal amount, written with a point).
TEST_F(OriginTest, WithholdingGroupTakesTheIrrfMinimumForOtherOrigins) {
  Exec("insert into NH_IRRFMINIMO (DATAINICIO, VALOR) values ('2024-01-01', 20.5)");
  Empresa(1);
  Incluir({.chave = 1, .imposto = 1708, .valor = 15, .forma = 1, .origem = "FI-IRRFRET2006"});
  Incluir({.chave = 2, .imposto = 1708, .valor = 5, .forma = 1, .origem = "FI-IRRFRETSAI"});
  Incluir({.chave = 3, .imposto = 1708, .valor = 15, .forma = 0});
  Incluir({.chave = 4, .imposto = 1708, .valor = 25, .forma = 1});
  Incluir({.chave = 5, .imposto = 1708, .valor = 25, .forma = 0, .origem = ""});
  Incluir({.chave = 6, .imposto = 1708, .valor = 20.25, .forma = 1});
  const std::pair<std::string, Strings> cases[] = {{"0", {"k1", "k4", "k5"}}, {"2", {"k2", "k6"}}, {"1", {"k3", "k5"}}};
  for (const auto& [inferior, expected] : cases) {
    auto got = Campo(Imprimir({{"pImposto", "1.02"}, {"pImpInferior", inferior}}), "VALOR5");
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << inferior;
  }
  bool found = false;
  for (const auto& e : Imprimir({{"pImposto", "1.02"}, {"pImpInferior", "0"}}).Events("statement")) {
    const std::string sql = e.value("sql", "");
    if (sql.find(" Union all ") == std::string::npos) continue;
    found = true;
    EXPECT_NE(sql.find(" and D.CHAVEORIGEM in ('FI-IRRFRET2006', 'FI-IRRFRETSAI') "), std::string::npos);
    EXPECT_NE(sql.find(" and D.VALORDEBITO >= 20.5"), std::string::npos);
  }
  EXPECT_TRUE(found);
}

// A DCTFWeb-only code named on the screen stops the run before any debit is read when the period reaches the
// cut-over, at its start or at its end; other codes pass whatever the period.
TEST_F(OriginTest, DctfWebCodeOnTheScreenIsRejectedFromTheCutOver) {
  Empresa(1);
  const struct {
    std::string codigo, inicio, fim, message;
  } cases[] = {
      {"561", "01/04/2023", "30/04/2023", ""},    {"561", "01/04/2023", "01/05/2023", kDarf},
      {"588", "01/05/2023", "31/05/2023", kDarf}, {"473", "01/01/2024", "31/01/2024", kDarf},
      {"0561", "01/01/2024", "31/01/2024", ""},   {"8109", "01/01/2024", "31/03/2024", ""},
      {"8301", "01/12/2023", "31/12/2023", ""},   {"8301", "01/12/2023", "01/01/2024", kPis},
      {"8301", "01/01/2024", "31/01/2024", kPis},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir({{"pCodigoImposto", c.codigo},
                               {"pVariacaoImposto", "1"},
                               {"pDataInicial", c.inicio},
                               {"pDataFinal", c.fim},
                               {"pImposto", "1.02;1.06"}});
    EXPECT_EQ(run.outcome.exceptionMessage, c.message) << c.codigo << " " << c.inicio << "-" << c.fim;
    if (c.message.empty()) continue;
    EXPECT_TRUE(StatementKinds(run, " select distinct ES.").empty());
    EXPECT_EQ(run.record["values"].value("pImposto", ""), "1.02;1.06");
    EXPECT_TRUE(run.record["leaks"].empty());
  }
}

// Debits of DCTFWeb-only codes found through a group are passed over, one by one, with the notice at the end; a
// group whose debits were all passed over prints nothing.
TEST_F(OriginTest, DctfWebDebitsArePassedOverWithTheNoticesAtTheEnd) {
  Empresa(1);
  Incluir({.chave = 1, .imposto = 561, .dataFinal = "2023-04-30", .vencimento = "2023-05-31"});
  Incluir({.chave = 2, .imposto = 561, .dataFinal = "2023-04-30", .vencimento = "2023-06-01"});
  Incluir({.chave = 3, .imposto = 8301, .dataFinal = "2023-05-31", .vencimento = "2024-01-01"});

  auto byDue = Imprimir(
      {{"pImposto", "1.02;1.06"}, {"pTipoData", "2"}, {"pDataInicial", "01/05/2023"}, {"pDataFinal", "31/01/2024"}});
  EXPECT_EQ(Campo(byDue, "VALOR5"), Strings{"k1"});
  EXPECT_EQ(byDue.Messages(), (Strings{kDarf, kPis}));
  EXPECT_EQ(Layouts(byDue).size(), 1u);
  EXPECT_TRUE(byDue.record["messages"]["visible"].get<bool>());

  auto byPeriod = Imprimir({{"pImposto", "1.02;1.06"}, {"pDataInicial", "01/04/2023"}, {"pDataFinal", "31/05/2023"}});
  EXPECT_EQ(Campo(byPeriod, "VALOR5"), (Strings{"k1", "k2", "k3"}));
  EXPECT_TRUE(byPeriod.Messages().empty());
  EXPECT_FALSE(byPeriod.record["messages"]["visible"].get<bool>());
}

// IPI vouchers carry each establishment's own inscription and code; the other groups print the head office's on
// every voucher, "0" when the company has no head office.
TEST_F(OriginTest, InscriptionAndEstablishmentOfEachVoucher) {
  Empresa(1);
  Estab(1, 2, "Filial", "34567890000210");
  Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Sem matriz')");
  Estab(2, 2, "Sem matriz - filial", "45987321000240");
  Incluir({.chave = 1, .imposto = 5123, .estab = 1});
  Incluir({.chave = 2, .imposto = 5123, .estab = 2, .vencimento = "2024-02-25"});
  Incluir({.chave = 3, .estab = 2});
  Incluir({.chave = 4, .empresa = 2, .estab = 2});

  const auto onlyTwo = Imprimir({{"pImposto", "1.03"}, {"pCodigoEstab", " 2 "}, {"pCodigoEmpresa", "1"}});
  const auto guias = Guias(onlyTwo);
  ASSERT_EQ(guias.size(), 1u);
  EXPECT_EQ(guias[0]["VALOR3"], "34.567.890/0002-10");
  EXPECT_EQ(guias[0]["INSCRFEDERAL"], "34567890000210");
  EXPECT_EQ(guias[0]["CodigoEstab"], "2");
  EXPECT_EQ(guias[0]["CODIGOIMPOSTO"], "5123");
  EXPECT_EQ(guias[0]["DATAVENCIMENTO"], "25/02/2024");

  const auto ipi = Imprimir({{"pImposto", "1.03"}, {"pCodigoEmpresa", "1"}});
  EXPECT_EQ(Campo(ipi, "INSCRFEDERAL"), (Strings{"34567890000130", "34567890000210"}));
  EXPECT_EQ(Campo(ipi, "CodigoEstab"), (Strings{"1", "2"}));

  const auto others = Imprimir({});
  EXPECT_EQ(Campo(others, "INSCRFEDERAL"), (Strings{"34567890000130", "0"}));
  EXPECT_EQ(Campo(others, "VALOR3"), (Strings{"34.567.890/0001-30", "00.000.000/0000-00"}));
  EXPECT_EQ(Campo(others, "CodigoEstab"), (Strings{"1", "1"}));
  EXPECT_EQ(Campo(others, "CODIGOIMPOSTO"), (Strings{"", ""}));
}

// A CEI prints the inscription of the partner answering for the company; a stored kind that is no CPF, CNPJ or CEI
// prints the inscription as it stands.
TEST_F(OriginTest, InscriptionByKind) {
  Empresa(1, "Com sócio", "123456789012", 3);
  Exec("insert into CFGEMPRESAGEM (CODIGOEMPRESA, SOCIORESPCNPJ) values (1, 7)");
  Exec("insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, TIPOINSCR, INSCRFEDERAL) values (1, 7, 1, '12345678909')");
  Empresa(2, "Sem sócio", "123456789012", 3);
  Empresa(3, "Tipo vazio", "34567890000130", 0);
  Empresa(4, "Tipo fora", "34567890000130", 9);
  Empresa(5, "CPF", "12345678909", 1);
  for (int empresa = 1; empresa <= 5; ++empresa) Incluir({.chave = empresa, .empresa = empresa});
  const auto run = Imprimir({});
  EXPECT_EQ(Campo(run, "VALOR3"),
            (Strings{"123.456.789-09", "00.000.00000/00", "34567890000130", "34567890000130", "123.456.789-09"}));
  EXPECT_EQ(Campo(run, "TIPOINSCR"), (Strings{"3", "3", "0", "9", "1"}));
  // The hand-over takes the unformatted inscription for a CEI, the printed one otherwise.
  std::vector<std::string> handOver;
  for (const auto& layout : Layouts(run)) handOver.push_back(layout["params"]["InscrFederal"]);
  EXPECT_EQ(handOver, (Strings{"123456789012", "123456789012", "34567890000130", "34567890000130", "123.456.789-09"}));
}

TEST_F(OriginTest, NetValuesSubtractThePaidCreditsWithoutWriting) {
  Empresa(1);
  Incluir({.chave = 1, .valor = 100});
  Incluir({.chave = 2, .valor = 80});
  Exec(R"(insert into CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, VALORCREDITO) values
          (1, 1, 1, 30), (1, 1, 2, 20))");
  EXPECT_EQ(Campo(Imprimir({{"pListarValorLiquido", "1"}}), "VALOR7"), (Strings{"50,00", "80,00"}));
  EXPECT_EQ(Campo(Imprimir({{"pListarValorLiquido", "0"}}), "VALOR7"), (Strings{"100,00", "80,00"}));
  EXPECT_EQ(Valor("select VALORDEBITO from DEBITOFEDERAL where CHAVEDEBITOFED = 1"), "100.0");
}

// Net of their credits, a debit paid in full or beyond has nothing to pay: no voucher (no 0,00 or negative one),
// and the run says which debits were left out.
TEST_F(OriginTest, NetValuesLeaveOutDebitsTheCreditsCover) {
  Empresa(1);
  Incluir({.chave = 1, .valor = 100});
  Incluir({.chave = 2, .valor = 80});
  Incluir({.chave = 3, .valor = 60});
  Exec(R"(insert into CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, VALORCREDITO) values
          (1, 1, 1, 30), (1, 2, 1, 80), (1, 3, 1, 50), (1, 3, 2, 20))");
  const auto run = Imprimir({{"pListarValorLiquido", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "VALOR7"), (Strings{"70,00"}));
  EXPECT_EQ(run.Messages(),
            (Strings{"Débito 2 da empresa 0001 (código 6912, vencimento 20/02/2024) sem DARF: os créditos pagos cobrem "
                     "o débito.",
                     "Débito 3 da empresa 0001 (código 6912, vencimento 20/02/2024) sem DARF: os créditos pagos cobrem "
                     "o débito."}));
  EXPECT_TRUE(run.record["leaks"].empty()) << run.record["leaks"].dump();
  // Without net values every debit prints in full and nothing is said.
  const auto bruto = Imprimir({{"pListarValorLiquido", "0"}});
  EXPECT_EQ(Campo(bruto, "VALOR7"), (Strings{"100,00", "80,00", "60,00"}));
  EXPECT_TRUE(bruto.Messages().empty());
}

// The debit statement is opened once per call and run again for the next establishment; every dataset is
// released, also when a statement fails.
TEST_F(OriginTest, StatementReusedForTheNextEstablishmentAndReleasedOnFailure) {
  Empresa(1);
  Estab(1, 2, "Filial", "34567890000210");
  Incluir({.chave = 1, .estab = 1});
  Incluir({.chave = 2, .estab = 2});
  const auto run = Imprimir({});
  EXPECT_EQ(StatementKinds(run, "select D.CHAVEDEBITOFED"), (Strings{"open", "refresh"}));
  EXPECT_EQ(Campo(run, "VALOR5"), (Strings{"k1", "k2"}));

  Exec("drop table CREDITOFEDERAL");
  const auto failed = Imprimir({{"pListarValorLiquido", "1"}, {"pImposto", " 1.99 "}});
  EXPECT_TRUE(failed.outcome.raised);
  EXPECT_EQ(failed.outcome.exceptionClass, "EDatabaseError");
  EXPECT_TRUE(failed.record["leaks"].empty()) << failed.record["leaks"].dump();
  EXPECT_EQ(failed.record["values"].value("pImposto", ""), " 1.99 ");
  EXPECT_TRUE(Layouts(failed).empty());
}

// Ten thousand keys, as a user may paste them, select the debits they name in every establishment: the host parses
// the list once for the whole run, and the debit statement, which does not carry it, is prepared once and run again
// for each establishment.
TEST_F(OriginTest, TenThousandKeysParsedOnceForEveryEstablishment) {
  Empresa(1);
  for (int estab = 2; estab <= 6; ++estab) Estab(1, estab, "Filial", "3456789000" + std::to_string(estab) + "210");
  for (const auto& [chave, estab] : {std::pair{1, 1}, {5000, 2}, {7, 3}, {9999, 4}, {10001, 5}, {10000, 6}}) {
    Incluir({.chave = chave, .estab = estab});
  }
  std::string chaves;
  for (int chave = 1; chave <= 10000; ++chave) {
    if (chave != 5000) chaves += std::to_string(chave) + ";";
  }
  const auto antes = host::KeptInclusionWork(db);
  const auto preparadas = db.StatementsPrepared();
  const auto run = Imprimir({{"pChaveDebitoFed", chaves}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "VALOR5"), (Strings{"k1", "k7", "k9999", "k10000"}));

  EXPECT_EQ(host::KeptInclusionWork(db).parses - antes.parses, 2u);  // the keys and the situations
  EXPECT_EQ(StatementKinds(run, "select D.CHAVEDEBITOFED"),
            (Strings{"open", "refresh", "refresh", "refresh", "refresh", "refresh"}));
  std::set<std::string> textos;
  for (const auto& e : run.Events("statement")) {
    const std::string sql = e.value("sql", "");
    EXPECT_LT(sql.size(), 2000u) << sql.substr(0, 200);
    textos.insert(sql);
  }
  EXPECT_LE(db.StatementsPrepared() - preparadas, textos.size());
}

}  // namespace
}  // namespace nationaltaxvoucher

// The levy core's variants that the statement plug-ins choose between: the calculator's call orders, the paid-amount
// lookups with the balance rule, and the statement filters.
#include <string>
#include <vector>

#include "LevyCore/Debit.h"
#include "LevyCore/Statement.h"
#include "host/Session.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::rtl::EncodeDate;
using host::rtl::Variant;
using levycore::FineInterest;
using levycore::PaidLookup;

class LevyCoreTest : public host::testing::HostTest {
protected:
  LevyCoreTest() {
    db.SetLog([this](const Json& e) { events.push_back(e); });
  }
  ~LevyCoreTest() override { db.SetLog(nullptr); }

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
  host::printframe::TnrwReport report{context, definition};
};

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
    EXPECT_EQ(valores.PercMulta, 20);  // the federal cap, well past the due date
    EXPECT_EQ(valores.Multa, 200);
  }
}

TEST_F(LevyCoreTest, PaidAmountsByCompanyKeyAndDateOrByKeyAloneAndTheBalanceRule) {
  Exec(R"sql(
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
VALUES (1, 7, 1, 1, '2024-03-30', '2024-04-02', 10), (1, 7, 2, 1, '2024-04-05', '2024-03-20', 20),
       (2, 7, 1, 1, '2024-03-01', '2024-03-01', 5), (1, 9, 1, 1, '1899-12-29', '1899-12-29', 3);
)sql");
  const auto marco = EncodeDate(2024, 3, 31);
  using support::Kind;
  EXPECT_EQ(PaidLookup(Kind::GPSEmpresa, PaidLookup::Bound::UpToDate, true).Pago(1, 7, marco).AsFloat(), 10);
  EXPECT_EQ(PaidLookup(Kind::GPSFuncionario, PaidLookup::Bound::UpToDate, false).Pago(1, 7, marco).AsFloat(), 20);
  EXPECT_EQ(PaidLookup(Kind::GPSEmpresa, PaidLookup::Bound::KeyOnly, false).Pago(9, 7, marco).AsFloat(), 35);
  EXPECT_TRUE(PaidLookup(Kind::GPSEmpresa, PaidLookup::Bound::UpToDate, true).Pago(1, 8, marco).IsNull());
  EXPECT_TRUE(PaidLookup(Kind::Federal, PaidLookup::Bound::UpToDate, true).Pago(1, 7, marco).IsNull());
  // Any date bounds the credits, the day before the zero date as well.
  PaidLookup antigos(Kind::GPSEmpresa, PaidLookup::Bound::UpToDate, false);
  EXPECT_EQ(antigos.Pago(1, 9, EncodeDate(1899, 12, 29)).AsFloat(), 3);
  EXPECT_TRUE(antigos.Pago(1, 9, EncodeDate(1899, 12, 28)).IsNull());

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

TEST_F(LevyCoreTest, StatementFiltersComeOnlyFromTheHostBuilders) {
  levycore::StatementBuilder sql("select 1 from DEBITOFEDERAL D join IMPOSTO I on 1 = 1 where 1 = 1");
  sql.AddGroupCondition("I.CODIGOGRUPOIMPOSTO", "  ").AddCodeFilter("D.CODIGOEMPRESA", " ", 1, "\r\n");
  EXPECT_EQ(sql.Text(), "select 1 from DEBITOFEDERAL D join IMPOSTO I on 1 = 1 where 1 = 1");
  sql.AddCodeFilter("D.CODIGOEMPRESA", " 1;3-5 ", 1, "\r\n").AddGroupCondition("I.CODIGOGRUPOIMPOSTO", "1.01");
  EXPECT_NO_THROW(db.Select(sql.Text(), host::rtl::Null));
  EXPECT_NE(sql.Text().find("\r\n and ("), std::string::npos);
  EXPECT_THROW(sql.AddCodeFilter("D.CODIGOESTAB", "1 or 1 = 1", 1), host::rtl::EConvertError);
  EXPECT_THROW(sql.AddGroupCondition("I.CODIGOGRUPOIMPOSTO", "1') or ('1"), host::rtl::EConvertError);
}

}  // namespace

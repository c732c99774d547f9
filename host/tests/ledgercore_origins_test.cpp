// The union and social-security voucher origins, their hand-over to the voucher layouts, the registered-debit
// gathering of the social-security origin and the automatic-settlement filters of the parameter module.
#include <gtest/gtest.h>

#include <utility>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/LedgerCoreLib.h"
#include "host/Session.h"

namespace host::ledgercore {
namespace {

using rtl::TDateTime;
using Strings = std::vector<std::string>;

// Takes day, month, year in that order and hands them to EncodeDate, which wants year first, so
// D(31, 1, 2024) is 31 January 2024.
TDateTime D(int day, int month, int year) { return rtl::EncodeDate(year, month, day); }

// A layout printed for a bare report; its "layout" event.
Json PrintThrough(const char* layoutName, const char* handOver, const rtl::TObject& object) {
  // Registers the standard print modules so that CreateModule below can find the layout by name.
  printframe::RegisterStandardModules();
  MemorySink sink;
  sink.Begin(Json::object());
  RunContext context(sink);
  ReportDefinition definition;
  printframe::TnrwReport report(context, definition);
  auto module = printframe::CreateModule(layoutName);
  // A reference dynamic_cast throws std::bad_cast if the named module is not a TnDMReport, which
  // stops the test at once.
  auto& layout = dynamic_cast<printframe::TnDMReport&>(*module);
  // The object goes over as its reference turned into a decimal string under the hand-over
  // parameter's name, so the layout must look it up by that number.
  layout.Report().GetParams().SetValues(handOver, rtl::IntToStr(rtl::ObjectRef(object)));
  layout.Imprimir(report);
  // Returns the first "layout" event only; an empty Json means the layout wrote none, and the
  // indexing in the callers then fails.
  for (const auto& e : sink.Record()["events"]) {
    if (e["type"] == "layout") return e;
  }
  return Json();
}

TEST(UnionOrigin, ItsRowsReachTheUnionLayoutsThroughTheOriginReference) {
  TnOrigemGRCS origem;
  auto& ds = origem.VoucherDataSet();
  // Gerar on its own gathers nothing here and reports false; the rows below are filled in by hand.
  EXPECT_FALSE(origem.Gerar());
  // 61 fields, from field 0 up to the box 48 issue date at index 60.
  ASSERT_EQ(ds.FieldCount(), 61);
  EXPECT_EQ(ds.Fields(0).FieldName(), "DescrImposto");
  EXPECT_EQ(ds.Fields(8).FieldName(), "Valor3CPFCNPJEstab");  // no box 2
  EXPECT_EQ(ds.Fields(60).FieldName(), "Valor48DataEmissao");
  EXPECT_NE(ds.FindField("Valor25SiglaEstdoEstab"), nullptr);
  EXPECT_NE(ds.FindField("Valor32AtunomoLiberal"), nullptr);

  ds.Append();
  // An integer, a date and a string are stored, so the check below covers how each type is
  // printed.
  ds.FieldByName("Valor4DataVencimento").SetAsString("31/01/2024");
  ds.FieldByName("Valor31NumeroEstabEmp").SetAsInteger(3);
  ds.FieldByName("Valor48DataEmissao").SetAsDateTime(D(15, 4, 2024));
  ds.FieldByName("Valor43ValorMulta").SetAsString("Erro");
  ds.Post();

  // Both union layouts must print the same row from the same hand-over.
  for (const char* name : {"VoucherLayoutUnionDrawn", "VoucherLayoutUnionFanfold"}) {
    const Json printed = PrintThrough(name, "pReferGRCS", origem);
    ASSERT_EQ(printed["vouchers"].size(), 1u) << name;
    const Json& voucher = printed["vouchers"][0];
    EXPECT_EQ(voucher["Valor4DataVencimento"], "31/01/2024");
    EXPECT_EQ(voucher["Valor31NumeroEstabEmp"], "3");
    // The date stored as 15 April 2024 prints as dd/mm/yyyy.
    EXPECT_EQ(voucher["Valor48DataEmissao"], "15/04/2024");
    // A text value in a money box is passed through as it is, not converted.
    EXPECT_EQ(voucher["Valor43ValorMulta"], "Erro");
    EXPECT_EQ(voucher["Valor44ValorJuros"], "");  // a field the row does not reach
  }
}

TEST(PensionOrigin, AddsTheVoucherInHandWithItsTotalAndReachesThePensionLayoutsThroughItsDataset) {
  TnOrigemGPS origem;
  // Like the union origin, Gerar alone yields no voucher; vouchers come only from Adicionar.
  EXPECT_FALSE(origem.Gerar());
  origem.Nome = "Padaria Pão Dourado Ltda";
  origem.Identificador = "34.567.890/0001-30";
  origem.CodigoPagamento = "2100";
  origem.ValorINSS = 1234.5;
  origem.SetValorOutras(0.1);
  origem.SetValorMultaJuros(0.2);
  origem.SetCompet("13/2024");
  origem.Data = D(20, 1, 2025);
  // Each Adicionar appends one voucher row from the origin's current values.
  origem.Adicionar();
  origem.Data = TDateTime{};
  origem.Adicionar();  // the items stay: a second voucher of the same items, undated
  ASSERT_EQ(origem.VoucherDataSet().RecordCount(), 2);

  for (const char* name : {"VoucherLayoutPensionDrawn", "VoucherLayoutPensionOverlay", "VoucherLayoutPensionFanfold"}) {
    // Unlike the union case, the dataset itself is handed over, not the origin.
    const Json printed = PrintThrough(name, "pReferClientDataSet", origem.VoucherDataSet());
    ASSERT_EQ(printed["vouchers"].size(), 2u) << name;
    const Json& voucher = printed["vouchers"][0];
    EXPECT_EQ(voucher["NOME"], "Padaria Pão Dourado Ltda");
    EXPECT_EQ(voucher["DATAVENCIMENTO"], "20/01/2025");
    EXPECT_EQ(voucher["COMPETENCIA"], "13/2024");
    EXPECT_EQ(voucher["VALORINSS"], "1.234,50");
    EXPECT_EQ(voucher["VALOROUTRAS"], "0,10");
    EXPECT_EQ(voucher["VALORMULTAJUROS"], "0,20");
    // 1.234,50 + 0,10 + 0,20 = 1.234,80, printed with a dot for thousands and a comma for
    // decimals.
    EXPECT_EQ(voucher["VALORTOTAL"], "1.234,80");
    EXPECT_EQ(voucher["CODIGOEMPRESA"], "");  // typed in: no registered debit behind it
    EXPECT_EQ(printed["vouchers"][1]["DATAVENCIMENTO"], "");
  }
}

TEST(SettlementFilters, TheParameterModuleKeepsAndRecordsThem) {
  Database db(":memory:");
  ScopedCurrentDatabase current(db);
  std::vector<Json> events;
  // Every logged database event is kept, so the test can count what the module recorded.
  db.SetLog([&](const Json& e) { events.push_back(e); });
  printframe::TnDMPowerParam module;
  module.AddFiltroBaixaAutomatica(datacore::TFiltroBaixaAutomatica::CreateRelatorio(
                                      "LevyRunUnion", 2, 3, 7001, 1, D(31, 1, 2024), D(1, 1, 2024), D(1, 1, 2024)),
                                  nullptr);
  ASSERT_EQ(module.FiltrosBaixaAutomatica().size(), 1u);
  EXPECT_EQ(module.FiltrosBaixaAutomatica()[0]->CodigoEstab, 3);
  // Exactly one event is logged, and it is not a write to a table.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["type"], "baixaAutomatica");
  EXPECT_EQ(events[0]["relatorio"], "LevyRunUnion");
  EXPECT_EQ(events[0]["dataVencimento"], "2024-01-31");
  // A null filter is refused with an exception and not stored.
  EXPECT_THROW(module.AddFiltroBaixaAutomatica(nullptr, nullptr), rtl::Exception);
}

// ---------------------------------------------------------------------------------------------------------------
// The registered-debit gathering.
class PensionDebits : public ::testing::Test {
protected:
  // Members are built in the order they are declared, so db exists before current_ makes it the
  // current database.
  PensionDebits() : current_(db) {
    db.LoadSchema();
    db.Exec(R"sql(
      insert into TIPOLOGRADOURO values (1, 'Rua');
      insert into MUNICIPIO values ('SP', 3550308, 'São Paulo');
      insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, DDDFONE, NUMEROFONE,
                         SIGLAESTADO, CODIGOMUNIC, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB,
                         BAIRROENDERESTAB, CEPENDERESTAB) values
        (1, 1, 'Padaria Pão Dourado Ltda', '34567890000130', 2, '11', '32145678', 'SP', 3550308, 1, 'Augusta',
         1520, 'Loja 1', 'Consolação', '01304001'),
        (2, 1, 'Metalúrgica Vale do Aço S.A.', '45987321000160', 2, null, null, 'SP', 3550308, 1, 'Norte', 0,
         null, null, null);
      insert into TERCEIRO (CODIGOTERC, NOMETERC, CPFTERC) values (1, 'Carlos Eduardo Monteiro', '28374651946');
      insert into DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                             DATAFINAL, DATAVENCIMENTO, VALORDEBITO, VALORTERCEIRO, FORMADEBITO, SITUACAODEBITO,
                             TIPOGPS, CODIGOTERC, OBSERVDEBITO) values
        (1, 1402, 1, 2100, 1, '2024-02-01', '2024-02-29', '2024-03-20', 1000.00, 100.00, 0, 1, 1, null, 'Folha'),
        (1, 1401, 1, 2100, 1, '2024-01-01', '2024-01-31', '2024-02-20', 500.00, 0, 0, 3, 1, null, null),
        (1, 1403, 1, 2100, 1, '2023-12-01', '2023-12-31', '2023-12-20', 800.00, 50.00, 0, 2, 2, null, null),
        (1, 1404, 1, 1007, 1, '2024-02-01', '2024-02-29', '2024-03-15', 282.40, null, 0, 1, 7, 1, null),
        (1, 1405, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-19', 9.80, null, 0, 1, 9, null, null),
        (1, 1406, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-19', 70.00, null, 2, 1, 1, null, null),
        (2, 2401, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-19', 300.00, null, 0, 1, 1, null, null);
      insert into CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, VALORCREDITO) values
        (1, 1401, 1, 500.00), (1, 1403, 1, 300.00), (1, 1403, 2, 100.00);
    )sql");
    // The log is attached after the fixture's inserts, so events holds only what the test itself
    // causes.
    db.SetLog([this](const Json& e) { events.push_back(e); });
    // Called again in the destructor, so whatever it clears is cleared before and after each test.
    DestroyControleMultaJuro();
    params.SetValues("pDataInicial", "01/12/2023");
    origem.SetDataFinal("31/03/2024");
    // The origin reads its filters from params, so the values set in a test take effect at the
    // next Gerar.
    origem.SetnpqPowerParam(&params);
  }
  ~PensionDebits() override {
    // Undoes the transaction opened by Gerar, together with any forecasts that run stored.
    db.RollBack();
    DestroyControleMultaJuro();
  }

  bool Gerar() {
    // The origin refuses to run outside a writable transaction (see the refusal test), so the
    // wrapper opens one first.
    db.StartTransaction();
    return origem.Gerar();
  }

  Strings Column(const char* field) {
    Strings out;
    auto& ds = origem.VoucherDataSet();
    // Walks the vouchers from first to last, so the expected lists follow the dataset's order.
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(field).AsString());
    return out;
  }

  Strings Warnings() const {
    Strings out;
    for (const auto& item : origem.Avisos().Itens()) out.push_back(item.Texto);
    return out;
  }

  Json Forecast(int key) {
    // A NULL column reads back as "", which is how the rollback checks tell that nothing is
    // stored.
    const auto r =
        db.Select("select PREVVALORMULTA, PREVVALORJUROS, DATAPREVISAO from DEBITOGPS where CHAVEDEBITOGPS = :k", key);
    return {r.Rows[0][0].AsString(), r.Rows[0][1].AsString(), r.Rows[0][2].AsString()};
  }

  Database db{":memory:"};
  std::vector<Json> events;
  printframe::TnpqPowerParam params;
  TnOrigemGPSCtr origem;

private:
  ScopedCurrentDatabase current_;
};

TEST_F(PensionDebits, OneVoucherPerDebitToPayWithWarningsForThoseItPassesOver) {
  ASSERT_TRUE(Gerar());
  // 1401 is fully paid, 1405 is under the minimum and 1406 is left out; the rest follow their due
  // dates, and company 2 comes last.
  EXPECT_EQ(Column("CHAVEDEBITOGPS"), (Strings{"1403", "1404", "1402", "2401"}));  // accumulated 1406 left out
  // 1403 is a TIPOGPS 2 debit ending in December, and it shows as competence 13/2023.
  EXPECT_EQ(Column("COMPETENCIA"), (Strings{"13/2023", "02/2024", "02/2024", "03/2024"}));
  // 1403: 800,00 less 400,00 paid; the other entities' 50,00 in box 9
  EXPECT_EQ(Column("VALORINSS"), (Strings{"350,00", "282,40", "900,00", "300,00"}));
  EXPECT_EQ(Column("VALOROUTRAS"), (Strings{"50,00", "0,00", "100,00", "0,00"}));
  EXPECT_EQ(Column("VALORTOTAL"), (Strings{"400,00", "282,40", "1.000,00", "300,00"}));
  EXPECT_EQ(Column("DATAVENCIMENTO"), (Strings{"20/12/2023", "15/03/2024", "20/03/2024", "19/04/2024"}));
  // 1404 carries CODIGOTERC 1, so the name and CPF come from the third party while the address
  // stays the establishment's.
  EXPECT_EQ(Column("NOME"), (Strings{"Padaria Pão Dourado Ltda", "Carlos Eduardo Monteiro", "Padaria Pão Dourado Ltda",
                                     "Metalúrgica Vale do Aço S.A."}));
  EXPECT_EQ(Column("IDENTIFICADOR"),
            (Strings{"34.567.890/0001-30", "283.746.519-46", "34.567.890/0001-30", "45.987.321/0001-60"}));
  // Company 2 has street number 0 and no complement, which prints as "s/n" with no " - " part.
  EXPECT_EQ(Column("ENDERECO"), (Strings{"Rua Augusta, 1520 - Loja 1", "Rua Augusta, 1520 - Loja 1",
                                         "Rua Augusta, 1520 - Loja 1", "Rua Norte, s/n"}));
  EXPECT_EQ(Column("CEP")[0], "01304-001");
  EXPECT_EQ(Column("TELEFONE")[0], "(11) 3214-5678");
  EXPECT_EQ(Column("CODIGOPAGAMENTO")[1], "1007");
  // Warnings come in debit order and carry the key padded to six digits.
  EXPECT_EQ(Warnings(), (Strings{"Débito 001401 (competência 01/2024): já quitado, guia não gerada.",
                                 "Débito 001405 (competência 03/2024): total de 9,80 abaixo do mínimo de 10,00 para "
                                 "recolhimento, guia não gerada."}));
  EXPECT_EQ(origem.Avisos().Itens()[0].CodigoEmpresa, 1);
  // Without fine and interest nothing is stored, so no write event may appear.
  for (const auto& e : events) EXPECT_NE(e["type"], "write") << e;  // nothing written without fine and interest
}

TEST_F(PensionDebits, FineAndInterestToTheBaseDateAreStoredAsForecastsAndDateTheVoucher) {
  params.SetValues("pCodigoEmpresa", "1");
  // Keys are given as a list separated by semicolons, and only those two debits are looked at.
  params.SetValues("pChaveDebitoGPS", "1402; 1405");
  params.SetValues("pCalculaMultaJuros", "1");
  params.SetValues("pDataBase", "15/04/2024");
  // With 1 % a day, 26 days late would be 26 %, so the 20 % cap applies: 200 on 1.000, plus 10
  // interest, gives 210.
  db.Exec("insert into NH_MULTAJURO (CODIGOIMPOSTO, PERCMULTADIA) values (2100, 1)");  // 1 % a day, capped at 20 %
  ASSERT_TRUE(Gerar());
  // 1402: 26 days late, 20 % fine (capped) on 1.000,00 and 1 % interest (no Selic rows)
  EXPECT_EQ(Column("CHAVEDEBITOGPS"), (Strings{"1402"}));
  EXPECT_EQ(Column("VALORMULTAJUROS"), (Strings{"210,00"}));
  EXPECT_EQ(Column("VALORTOTAL"), (Strings{"1.210,00"}));
  // With fine and interest, the voucher is due on the base date, not on the debit's own due date.
  EXPECT_EQ(Column("DATAVENCIMENTO"), (Strings{"15/04/2024"}));
  EXPECT_EQ(Forecast(1402), (Json{"200", "10", "15/04/2024"}));
  // 1405 is not late at the base date: no fine, still below the minimum; its zero forecast is stored too
  EXPECT_EQ(Forecast(1405), (Json{"0", "0", "15/04/2024"}));
  // The one warning is 1405's; 1402 is the only voucher.
  EXPECT_EQ(Warnings().size(), 1u);
  db.RollBack();
  EXPECT_EQ(Forecast(1402), (Json{"", "", ""}));  // the forecasts belong to the run's transaction
}

TEST_F(PensionDebits, AFailedComputationPassesOverThatDebitOnly) {
  params.SetValues("pCalculaMultaJuros", "1");
  params.SetValues("pDataBase", "15/04/2024");
  db.Exec("insert into NH_MULTAJURO (CODIGOIMPOSTO, ERRO) values (1007, 'Regra de cálculo inconsistente.')");
  ASSERT_TRUE(Gerar());
  // Only the tax with the error row, 1007 (debit 1404), is skipped; debits of the other taxes
  // still get vouchers.
  EXPECT_EQ(Column("CHAVEDEBITOGPS"), (Strings{"1403", "1402", "2401"}));
  // Three warnings: 1401 paid, 1404 not computed and 1405 under the minimum, in that order.
  ASSERT_EQ(Warnings().size(), 3u);
  EXPECT_EQ(Warnings()[1],
            "Débito 001404 (competência 02/2024): multa e juros não calculados (Regra de cálculo inconsistente.), "
            "guia não gerada.");
}

TEST_F(PensionDebits, SelectionByGroupTaxAndDueDate) {
  // Group 7 holds company 2 and group 8 holds company 9, which has no establishment or debit here.
  db.Exec("insert into GRUPOEMPRESA values (7, 2), (8, 9)");
  const struct {
    std::vector<std::pair<const char*, const char*>> params;
    Strings keys;
  } cases[] = {
      {{{"pCodigoGrupoProc", "7"}}, {"2401"}},
      {{{"pCodigoGrupoProc", "8"}}, {}},  // a group without a company of the database selects nothing
      {{{"pCodigoGrupoProc", "7"}, {"pCodigoEmpresa", "1"}}, {}},
      {{{"pCodigoImposto", "1007"}, {"pVariacaoImposto", "1"}}, {"1404"}},
      {{{"pTipoData", "2"}, {"pDataInicial", "01/03/2024"}}, {"1404", "1402"}},  // by due date up to 31/03
      {{{"pSituacao", "2"}}, {"1403"}},
  };
  for (const auto& c : cases) {
    // The defaults are reset before each case, so one case's filter does not leak into the next.
    params.SetValues("pCodigoGrupoProc", "");
    params.SetValues("pCodigoEmpresa", "");
    params.SetValues("pDataInicial", "01/12/2023");
    for (const auto& [name, value] : c.params) params.SetValues(name, value);
    // Emptied first, so Column reads only the rows of this case's run.
    origem.VoucherDataSet().EmptyDataSet();
    // Gerar reports true only when at least one voucher was made.
    EXPECT_EQ(Gerar(), !c.keys.empty());
    EXPECT_EQ(Column("CHAVEDEBITOGPS"), c.keys) << c.params.front().first << "=" << c.params.front().second;
    db.RollBack();
    for (const auto& [name, value] : c.params) params.SetValues(name, "");
  }
}

TEST_F(PensionDebits, RefusesWhatWouldGatherWrongVouchersOrWriteOutsideTheRunsTransaction) {
  const struct {
    const char* name;
    const char* value;
    const char* message;
  } cases[] = {
      {"pDataInicial", "", "Data inicial inválida: ''."},
      {"pDataInicial", "31/02/2024", "Data inicial inválida: '31/02/2024'."},
      {"pCalculaMultaJuros", "1", "Data base de multa e juros inválida: ''."},
      {"pCodigoEstab", "1; 2) or (1=1", "Item inválido no filtro: '2) or (1=1'"},
      {"pCodigoImposto", "2100 or 1=1", "'2100 or 1=1' não é um valor inteiro válido"},
  };
  for (const auto& c : cases) {
    params.SetValues(c.name, c.value);
    try {
      Gerar();
      ADD_FAILURE() << c.name << " " << c.value;
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    db.RollBack();
    // The start date goes back to its default, and the other parameters go back to empty.
    params.SetValues(c.name, c.name == std::string("pDataInicial") ? "01/12/2023" : "");
  }
  EXPECT_TRUE(origem.VoucherDataSet().IsEmpty());
  // Every refusal happens while the parameters are read, before any statement reaches the
  // database.
  for (const auto& e : events) EXPECT_NE(e["type"], "statement") << e;  // refused before any query

  // A read-only transaction is refused as well as having no transaction at all, since the run may
  // store forecasts.
  db.StartTransactionRO();
  EXPECT_THROW(origem.Gerar(), rtl::EDatabaseError);
  db.RollBack();
  EXPECT_THROW(origem.Gerar(), rtl::EDatabaseError);
}

TEST_F(PensionDebits, AnInjectedFailureComesAfterTheForecastsSoARollbackUndoesThem) {
  params.SetValues("pCalculaMultaJuros", "1");
  params.SetValues("pDataBase", "15/04/2024");
  // A row in NH_FALHA naming the service makes Gerar raise its message.
  db.Exec("insert into NH_FALHA (SERVICO, MENSAGEM) values ('TnOrigemGPSCtr.Gerar', 'Falha ao gerar as guias.')");
  try {
    Gerar();
    FAIL() << "the injected failure must raise";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Falha ao gerar as guias.");
  }
  // The forecast date is already stored when the failure is raised, so the write comes before it.
  EXPECT_NE(Forecast(1402)[2], "");
  db.RollBack();
  // Rolling back removes the forecast, because it was written in the run's own transaction.
  EXPECT_EQ(Forecast(1402)[2], "");
}

}  // namespace
}  // namespace host::ledgercore

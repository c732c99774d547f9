// The project's schema loads, and the host's own statements run against it.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/LedgerCoreLib.h"
#include "host/ServiceCoreLib.h"

namespace host {
namespace {

bool SchemaFilesExist() {
  const std::filesystem::path dir = std::filesystem::path(NRW_SOURCE_DIR) / "host" / "schema";
  return std::filesystem::exists(dir / "accounting.sql") && std::filesystem::exists(dir / "standin.sql");
}

TEST(DataSchema, LoadsAndServesTheHostStatements) {
  ASSERT_TRUE(SchemaFilesExist()) << "host/schema/accounting.sql and standin.sql";
  Database db(":memory:");
  ScopedCurrentDatabase current(db);
  ASSERT_NO_THROW(db.LoadSchema());

  // Every statement of the host services prepares against the schema and answers on empty tables.
  EXPECT_EQ(ledgercore::TnGrupoImposto::GetNomeByCodigo("1"), "");
  EXPECT_EQ(ledgercore::PegarValorMinimoRecolhimentoTabelaIRRF(rtl::EncodeDate(2024, 1, 1)), 10.0);
  try {
    servicecore::PegarValorMoeda(1, rtl::EncodeDate(2024, 1, 1));
    ADD_FAILURE() << "a currency without values must raise";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Valor da moeda 1 não encontrado para 01/2024.");
  }
  EXPECT_EQ(datacore::EmpresasGrupoCalculo(1, "", true), "");

  // Group codes keep TEXT affinity: "1.10" is not "1.1".
  db.Exec("insert into IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) values ('1.10', 'Dez')");
  EXPECT_EQ(ledgercore::TnGrupoImposto::GetNomeByCodigo("1.10"), "Dez");
  EXPECT_EQ(ledgercore::TnGrupoImposto::GetNomeByCodigo("1.1"), "");
}

}  // namespace
}  // namespace host

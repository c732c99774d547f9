// The statement of the open social-security debits of third parties over a generated database, every party of
// three years, beside its statements stepped directly on SQLite: the parties, each party's debits and one paid
// amount per debit. No fine and interest: the calculator's own statements are the OpenLeviesList benchmark's subject.
//
//   OpenLeviesByContractor_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3]
#include <fmt/format.h>

#include "OpenLeviesByContractor/Statements.h"
#include "bench/Harness.h"

namespace {

using namespace plugins::OpenLeviesByContractor;

// The report's statements, prepared once.
class BareRun {
public:
  explicit BareRun(sqlite3* db)
      : db_(db),
        main_(db, "select T.CODIGOTERC, T.NOMETERC, T.APELIDOTERC, T.CPFTERC from TERCEIRO T order by T.CODIGOTERC"),
        debits_(db, std::string(kSqlDebitos) + std::string(kSqlPorDataFinal) + std::string(kSqlOrdem)),
        paid_(db, "select SUM(VALORCREDITO) from CREDITOGPS where CODIGOEMPRESA = ?1 and CHAVEDEBITOGPS = ?2") {}

  std::uint64_t Run() {
    const bench::ReadTransaction transaction(db_);
    std::vector<std::int64_t> parties;
    main_.Rows([&](sqlite3_stmt* s) { parties.push_back(sqlite3_column_int64(s, 0)); });
    std::uint64_t listed = 0;
    for (const std::int64_t party : parties) {
      std::vector<std::pair<std::int64_t, std::int64_t>> rows;  // company, key
      debits_.Bind(1, party).Bind(2, bench::kIsoInicial).Bind(3, bench::kIsoFinal).Rows([&](sqlite3_stmt* s) {
        rows.emplace_back(sqlite3_column_int64(s, 9), sqlite3_column_int64(s, 0));
      });
      for (const auto& [company, key] : rows) paid_.Bind(1, company).Bind(2, key).Run();
      listed += rows.size();
    }
    return listed;
  }

private:
  sqlite3* db_;
  bench::Statement main_, debits_, paid_;
};

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The open debits of third parties against their bare SQL");
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("OpenLeviesByContractor", [&] {
    const bench::Bench b(
        cli.options, "OpenLeviesByContractor",
        {{"pDataInicial", bench::kDataInicial}, {"pDataFinal", bench::kDataFinal}, {"pTipoData", "1"}});
    BareRun bare(b.Handle());
    std::uint64_t listed = 0;
    b.Measure([&] { listed = bare.Run(); });
    fmt::print("debits        {} listed\n", listed);
    return 0;
  });
}

// The statement of the open social-security debits of third parties over a generated database, every party of
// three years, beside its statements stepped directly on SQLite: the parties, each party's debits and one paid
// amount per debit. No fine and interest: the calculator's own statements are the OpenLeviesList benchmark's subject.
// Their SQL floor, the fewest statements giving the same rows: the parties, and every party's debits in one statement,
// each debit with its paid amount.
//
//   OpenLeviesByContractor_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3]
#include <fmt/format.h>

#include <stdexcept>
#include <string>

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

// The floor: the parties, then the debits of every party with their paid amounts, by party first.
class FloorRun {
public:
  explicit FloorRun(sqlite3* db)
      : db_(db),
        main_(db, "select T.CODIGOTERC, T.NOMETERC, T.APELIDOTERC, T.CPFTERC from TERCEIRO T order by T.CODIGOTERC"),
        debits_(db,
                bench::WithColumn(bench::ForEveryGroup(
                                      std::string(kSqlDebitos) + std::string(kSqlPorDataFinal) + std::string(kSqlOrdem),
                                      "D.CODIGOTERC = :CodigoTerc and ",
                                      "D.CODIGOTERC in (select CODIGOTERC from TERCEIRO) and ", "D.CODIGOTERC, "),
                                  "select SUM(VALORCREDITO) from CREDITOGPS where CODIGOEMPRESA = R.CODIGOEMPRESA "
                                  "and CHAVEDEBITOGPS = R.CHAVEDEBITO",
                                  "VALORPAGO")) {}

  // Returns the debits.
  std::uint64_t Run() {
    const bench::ReadTransaction transaction(db_);
    main_.Run();
    return debits_.BindNamed(":DataInicial", bench::kIsoInicial).BindNamed(":DataFinal", bench::kIsoFinal).Run();
  }

private:
  sqlite3* db_;
  bench::Statement main_, debits_;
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
    FloorRun floor(b.Handle());
    std::uint64_t listed = 0;
    std::uint64_t floorListed = 0;
    b.Measure([&] { listed = bare.Run(); }, [&] { floorListed = floor.Run(); });
    if (floorListed != listed) throw std::runtime_error("the floor statements do not return the run's rows");
    fmt::print("debits        {} listed\n", listed);
    return 0;
  });
}

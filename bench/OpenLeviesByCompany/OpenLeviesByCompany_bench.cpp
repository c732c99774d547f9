// The statement of taxes payable by company over a generated database, every company and establishment of three
// years, with establishment totals and the declared FGTS per period (no fine and interest: the calculator's own
// statements are the OpenLeviesList benchmark's subject), beside its statements stepped directly on SQLite: the
// establishments, the tax groups, each kind's debits of each group, one paid amount per debit and the declared
// employees of each establishment with FGTS debits.
//
//   OpenLeviesByCompany_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3]
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <set>

#include "OpenLeviesByCompany/KindStatements.h"
#include "bench/Harness.h"

namespace {

using namespace plugins::OpenLeviesByCompany;

// The report's statements, prepared once.
class BareRun {
public:
  explicit BareRun(sqlite3* db)
      : db_(db),
        main_(db,
              "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB from ESTAB E where 1 = 1 order by "
              "E.CODIGOEMPRESA, E.CODIGOESTAB"),
        groups_(db,
                "select I.CODIGOGRUPOIMPOSTO ,I.DESCRGRUPOIMPOSTO from IMPOSTOGRUPO I  order by I.CODIGOGRUPOIMPOSTO "),
        employees_(db, std::string(kSqlFuncionariosPorPeriodo)) {
    for (const auto& k : kTiposDebito) {
      const support::KindInfo& info = support::Info(k.kind);
      kinds_.push_back(std::make_unique<bench::Statement>(
          db, std::string(k.sql) + std::string(kSqlPorDataFinal) + std::string(kSqlOrdem) + std::string(k.order)));
      paid_.push_back(std::make_unique<bench::Statement>(
          db, fmt::format("select SUM(VALORCREDITO) from {} where CODIGOEMPRESA = ?1 and {} = ?2 and DATAPAGAMENTO "
                          "<= ?3",
                          info.creditTable, info.keyColumn)));
    }
  }

  std::uint64_t Run();

private:
  sqlite3* db_;
  bench::Statement main_, groups_, employees_;
  std::vector<std::unique_ptr<bench::Statement>> kinds_, paid_;
};

std::uint64_t BareRun::Run() {
  const bench::ReadTransaction transaction(db_);
  main_.Run();
  std::vector<std::string> groups;
  groups_.Rows(
      [&](sqlite3_stmt* st) { groups.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
  std::uint64_t listed = 0;
  std::set<std::pair<std::int64_t, std::int64_t>> employees;
  for (const auto& group : groups) {
    for (std::size_t i = 0; i < std::size(kTiposDebito); ++i) {
      struct Row {
        std::int64_t key, empresa, estab;
        double valor;
      };
      std::vector<Row> rows;
      kinds_[i]->Bind(1, group).Bind(2, bench::kIsoInicial).Bind(3, bench::kIsoFinal).Rows([&](sqlite3_stmt* st) {
        rows.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                        sqlite3_column_double(st, 8)});
      });
      for (const auto& r : rows) {
        bool nothingPaid = true;
        double paid = 0;
        paid_[i]->Bind(1, r.empresa).Bind(2, r.key).Bind(3, bench::kIsoFinal).Rows([&](sqlite3_stmt* st) {
          nothingPaid = sqlite3_column_type(st, 0) == SQLITE_NULL;
          paid = sqlite3_column_double(st, 0);
        });
        if (!nothingPaid && std::round((r.valor - paid) * 100) == 0) continue;
        ++listed;
        if (kTiposDebito[i].kind == support::Kind::FGTS && employees.emplace(r.empresa, r.estab).second) {
          employees_.Bind(1, r.empresa).Bind(2, r.estab).Bind(3, bench::kIsoInicial).Bind(4, bench::kIsoFinal).Run();
        }
      }
    }
  }
  return listed;
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The taxes payable by company against their bare SQL");
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("OpenLeviesByCompany", [&] {
    const bench::Bench b(cli.options, "OpenLeviesByCompany",
                         {{"pDataInicial", bench::kDataInicial},
                          {"pDataFinal", bench::kDataFinal},
                          {"pTipoData", "1"},
                          {"pTotalEstab", "1"},
                          {"pFuncionariosDeclarados", "1"},
                          {"pTipoFGTSFunc", "0"}});
    BareRun bare(b.Handle());
    std::uint64_t listed = 0;
    b.Measure([&] { listed = bare.Run(); });
    fmt::print("debits        {} listed\n", listed);
    return 0;
  });
}

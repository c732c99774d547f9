// The statement of taxes payable by company over a generated database, every company and establishment of three
// years, with establishment totals and the declared FGTS per period (no fine and interest: the calculator's own
// statements are the OpenLeviesList benchmark's subject), beside its statements stepped directly on SQLite: the
// establishments, the tax groups, each kind's debits of each group, one paid amount per debit and the declared
// employees of each establishment with FGTS debits. Their SQL floor, the fewest statements giving the same rows: the
// establishments, the tax groups, each kind's debits of every group in one statement with their paid amounts, and the
// declared employees of every establishment with open FGTS debits.
//
//   OpenLeviesByCompany_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3]
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "OpenLeviesByCompany/KindStatements.h"
#include "bench/Harness.h"

namespace {

using namespace plugins::OpenLeviesByCompany;

// The rows of a run: the debits its kind statements read, those it lists and its declared employees' periods.
struct Rows {
  std::uint64_t debits = 0;
  std::uint64_t listed = 0;
  std::uint64_t employees = 0;
  bool operator==(const Rows&) const = default;
};

// Whether a debit is listed: nothing paid, or a balance of a cent or more.
bool Open(double valor, bool nothingPaid, double paid) { return nothingPaid || std::round((valor - paid) * 100) != 0; }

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

  Rows Run();

private:
  sqlite3* db_;
  bench::Statement main_, groups_, employees_;
  std::vector<std::unique_ptr<bench::Statement>> kinds_, paid_;
};

Rows BareRun::Run() {
  const bench::ReadTransaction transaction(db_);
  main_.Run();
  std::vector<std::string> groups;
  groups_.Rows(
      [&](sqlite3_stmt* st) { groups.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
  Rows counted;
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
      counted.debits += rows.size();
      for (const auto& r : rows) {
        bool nothingPaid = true;
        double paid = 0;
        paid_[i]->Bind(1, r.empresa).Bind(2, r.key).Bind(3, bench::kIsoFinal).Rows([&](sqlite3_stmt* st) {
          nothingPaid = sqlite3_column_type(st, 0) == SQLITE_NULL;
          paid = sqlite3_column_double(st, 0);
        });
        if (!Open(r.valor, nothingPaid, paid)) continue;
        ++counted.listed;
        if (kTiposDebito[i].kind == support::Kind::FGTS && employees.emplace(r.empresa, r.estab).second) {
          counted.employees += employees_.Bind(1, r.empresa)
                                   .Bind(2, r.estab)
                                   .Bind(3, bench::kIsoInicial)
                                   .Bind(4, bench::kIsoFinal)
                                   .Run();
        }
      }
    }
  }
  return counted;
}

// Open, in SQL.
constexpr const char* kAberto = "VALORPAGO is null or round((VALORDEBITO - VALORPAGO) * 100) <> 0";

// The floor: the establishments and the tax groups, each kind's debits of every group (by group first) with their
// paid amounts, and the declared employees' periods of every establishment with an open FGTS debit.
class FloorRun {
public:
  explicit FloorRun(sqlite3* db)
      : db_(db),
        main_(db,
              "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB from ESTAB E order by "
              "E.CODIGOEMPRESA, E.CODIGOESTAB"),
        groups_(db,
                "select I.CODIGOGRUPOIMPOSTO ,I.DESCRGRUPOIMPOSTO from IMPOSTOGRUPO I order by I.CODIGOGRUPOIMPOSTO") {
    for (const auto& k : kTiposDebito) kinds_.push_back(std::make_unique<bench::Statement>(db, Debits(k, "")));
    // An establishment's open FGTS debits, asked for by each of its employees' rows: the first found answers.
    constexpr const support::KindStatement& kFGTS = kTiposDebito[std::size(kTiposDebito) - 1];
    static_assert(kFGTS.kind == support::Kind::FGTS);
    const std::string fgts = Debits(kFGTS, "and D.CODIGOEMPRESA = F.CODIGOEMPRESA and D.CODIGOESTAB = F.CODIGOESTAB ");
    employees_ = std::make_unique<bench::Statement>(
        db,
        fmt::format("select CODIGOEMPRESA ,CODIGOESTAB ,DATALCTOCTR ,sum(VALORDEVIDO) VALORDEVIDO "
                    ",sum(VALORADICDEVIDO) VALORADICDEVIDO from DEBITOFGTSFUNC F where CHAVEDEBITOFGTS is null and "
                    "DATALCTOCTR between :DataInicial and :DataFinal and exists (select 1 from ({}) where {}) group "
                    "by CODIGOEMPRESA ,CODIGOESTAB ,DATALCTOCTR order by CODIGOEMPRESA ,CODIGOESTAB ,DATALCTOCTR",
                    fgts, kAberto));
  }

  Rows Run() {
    const bench::ReadTransaction transaction(db_);
    main_.Run();
    groups_.Run();
    Rows counted;
    for (auto& kind : kinds_) {
      counted.debits += kind->BindNamed(":DataInicial", bench::kIsoInicial)
                            .BindNamed(":DataFinal", bench::kIsoFinal)
                            .Rows([&](sqlite3_stmt* st) {
                              const int paid = sqlite3_column_count(st) - 1;
                              if (Open(sqlite3_column_double(st, 8), sqlite3_column_type(st, paid) == SQLITE_NULL,
                                       sqlite3_column_double(st, paid))) {
                                ++counted.listed;
                              }
                            });
    }
    counted.employees =
        employees_->BindNamed(":DataInicial", bench::kIsoInicial).BindNamed(":DataFinal", bench::kIsoFinal).Run();
    return counted;
  }

private:
  // A kind's debits of every group, by group first, with their paid amounts; `also` narrows them further.
  static std::string Debits(const support::KindStatement& k, std::string_view also) {
    const support::KindInfo& info = support::Info(k.kind);
    return bench::WithColumn(
        bench::ForEveryGroup(
            std::string(k.sql) + std::string(kSqlPorDataFinal) + std::string(kSqlOrdem) + std::string(k.order),
            "I.CODIGOGRUPOIMPOSTO = :CodigoGrupoImposto ",
            "I.CODIGOGRUPOIMPOSTO in (select CODIGOGRUPOIMPOSTO from IMPOSTOGRUPO) " + std::string(also),
            "I.CODIGOGRUPOIMPOSTO, "),
        fmt::format("select SUM(VALORCREDITO) from {} where CODIGOEMPRESA = R.CODIGOEMPRESA and {} = R.CHAVEDEBITO and "
                    "DATAPAGAMENTO <= :DataFinal",
                    info.creditTable, info.keyColumn),
        "VALORPAGO");
  }

  sqlite3* db_;
  bench::Statement main_, groups_;
  std::vector<std::unique_ptr<bench::Statement>> kinds_;
  std::unique_ptr<bench::Statement> employees_;
};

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
    FloorRun floor(b.Handle());
    Rows rows;
    Rows floorRows;
    b.Measure([&] { rows = bare.Run(); }, [&] { floorRows = floor.Run(); });
    if (floorRows != rows) throw std::runtime_error("the floor statements do not return the run's rows");
    fmt::print("debits        {} read, {} listed; {} declared employees' periods\n", rows.debits, rows.listed,
               rows.employees);
    return 0;
  });
}

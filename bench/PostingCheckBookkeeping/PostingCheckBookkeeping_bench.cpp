// PostingCheckBookkeeping over a generated database: the run with its text form, its JSON record and without output,
// against the bare time of the statements it runs (its establishments, the chart of accounts of each company, the
// histories and the posting process's selections per establishment) stepped directly on SQLite.
//
//   PostingCheckBookkeeping_bench [--establishments 1000] [--debits-per-kind 100000] [--db FILE] [--repeat 3]
#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "bench/Harness.h"

namespace {

// The statements of the run, as recorded over the first company: by what they read.
struct Statements {
  std::string plano;
  std::string historico;
  std::string lctoCtb;
  std::string lctoGer;
};

Statements Recorded(const bench::Bench& b) {
  Statements s;
  b.RecordedTexts({{"pCodigoEmpresa", "1"}}, [&](const host::Json& e) {
    const std::string sql = e.value("sql", "");
    for (auto [slot, table] :
         {std::pair{&s.plano, "from PLANOESPEC"}, std::pair{&s.historico, "from HISTORICOCTB"},
          std::pair{&s.lctoGer, "from NH_LCTOGER_SIM"}, std::pair{&s.lctoCtb, "from NH_LCTOCTB_SIM"}}) {
      if (slot->empty() && sql.find(table) != std::string::npos) *slot = sql;
    }
    return false;
  });
  if (s.plano.empty() || s.historico.empty() || s.lctoCtb.empty() || s.lctoGer.empty()) {
    throw std::runtime_error("a statement of the run was not recorded");
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The bookkeeping posting check against its bare SQL", 100000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("PostingCheckBookkeeping", [&] {
    // The whole generated range: every posting of every establishment.
    const bench::Bench b(cli.options, "PostingCheckBookkeeping",
                         {{"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2099"}});
    const Statements recorded = Recorded(b);
    // The main dataset of the whole run selects every establishment.
    bench::Statement estabs(b.Handle(),
                            "select E.CODIGOEMPRESA, E.CODIGOESTAB, M.NOMEEMPRESA from ESTAB E join EMPRESA M on "
                            "M.CODIGOEMPRESA = E.CODIGOEMPRESA where 1 = 1 order by E.CODIGOEMPRESA, E.CODIGOESTAB");
    bench::Statement plano(b.Handle(), recorded.plano);
    bench::Statement historico(b.Handle(), recorded.historico);
    bench::Statement ctb(b.Handle(), recorded.lctoCtb);
    bench::Statement ger(b.Handle(), recorded.lctoGer);
    std::uint64_t postings = 0;
    // Per company its chart; the histories once; per establishment the process's two selections.
    b.Measure([&] {
      historico.Run();
      postings = 0;
      std::int64_t empresaAtual = -1;
      for (const auto& [empresa, estab] : bench::Establishments(estabs)) {
        if (empresa != empresaAtual) {
          plano.BindNamed(":CodigoEmpresa", empresa).Run();
          empresaAtual = empresa;
        }
        for (bench::Statement* lcto : {&ctb, &ger}) {
          lcto->BindNamed(":pCodigoEmpresa", empresa)
              .BindNamed(":pCodigoEstab", estab)
              .BindNamed(":pDataInicial", "2000-01-01")
              .BindNamed(":pDataFinal", "2099-12-31");
          for (const char* opcao : {":pCreditoFederal", ":pCreditoEstadual", ":pCreditoMunicipal", ":pCreditoFolha"}) {
            lcto->BindNamed(opcao, std::int64_t{1});
          }
        }
        postings += ctb.Run();
        ger.Run();
      }
    });
    fmt::print("postings      {} accounting postings\n", postings);
    return 0;
  });
}

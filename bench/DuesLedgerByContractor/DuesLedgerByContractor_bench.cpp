// The ledger of third parties' debits, every party of the generated years, over a generated database: the run with its
// text form, its JSON record and without output, beside the bare time of the same statements (recorded from one run,
// with their values) stepped directly on SQLite, and their floor: the statements of the parties' debits, without the
// lookups of their headers.
//
//   DuesLedgerByContractor_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("DuesLedgerByContractor against its bare SQL", 143000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("DuesLedgerByContractor", [&] {
    const bench::Bench b(cli.options, "DuesLedgerByContractor",
                         {{"pTipoData", "2"}, {"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2099"}});
    b.MeasureRecorded(bench::Reading({"DEBITO"}));
    return 0;
  });
}

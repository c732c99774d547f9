// The ledger of payments of third parties, every party and every payment by payment date, over a generated database:
// the run with its text form, its JSON record and without output, beside the bare time of the same statements (recorded
// from one run, with their values) stepped directly on SQLite, and their floor: the statements of the parties'
// payments, without their headers.
//
//   PaymentsLedgerByContractor_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("PaymentsLedgerByContractor against its bare SQL");
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("PaymentsLedgerByContractor", [&] {
    const bench::Bench b(cli.options, "PaymentsLedgerByContractor",
                         {{"pTipoData", "2"}, {"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2099"}});
    b.MeasureRecorded(bench::Reading({"CREDITO"}));
    return 0;
  });
}

// The check of the accounting postings of every establishment, over a generated database: the run with its text
// form, its JSON record and without output, beside the bare time of the same statements (recorded from one run, with
// their values) stepped directly on SQLite, and their floor: the posting process's selections of each
// establishment's accounting postings, the lines it prints, with the main dataset, the histories, and the charts of
// accounts and page headers of the run in one statement each.
//
//   PostingCheckBookkeeping_bench [--establishments 1000] [--debits-per-kind 100000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"
#include "bench/PostingChecks.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("The bookkeeping posting check against its bare SQL", 100000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("PostingCheckBookkeeping", [&] {
    const bench::Bench b(cli.options, "PostingCheckBookkeeping",
                         {{"pDataInicial", "01/01/2000"}, {"pDataFinal", "31/12/2099"}});
    b.MeasureRecorded(bench::PostingCheckFloor({"NH_LCTOCTB_SIM"}));
    return 0;
  });
}

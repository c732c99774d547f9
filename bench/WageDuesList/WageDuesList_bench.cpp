// The payroll debits list, every debit grouped down to the employee, over a generated database: the run with its text
// form, its JSON record and without output, beside the bare time of the same statements (recorded from one run, with
// their values) stepped directly on SQLite, and their floor: its one statement of the debits listed.
//
//   WageDuesList_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("WageDuesList against its bare SQL", 143000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("WageDuesList", [&] {
    const bench::Bench b(cli.options, "WageDuesList", {{"pQuebra", "3"}, {"pOrdenar", "5"}, {"pDebitoAcumulado", "1"}});
    b.MeasureRecorded(bench::Reading({"DEBITOFOLHA"}));
    return 0;
  });
}

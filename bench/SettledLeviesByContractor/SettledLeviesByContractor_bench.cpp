// The statement of social-security payments of third parties, every party of three years, over a generated database:
// the run with its text form, its JSON record and without output, beside the bare time of the same statements (recorded
// from one run, with their values) stepped directly on SQLite, and their floor: the statements of the parties'
// payments, without their headers.
//
//   SettledLeviesByContractor_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("SettledLeviesByContractor against its bare SQL");
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("SettledLeviesByContractor", [&] {
    const bench::Bench b(
        cli.options, "SettledLeviesByContractor",
        {{"pDataInicial", bench::kDataInicial}, {"pDataFinal", bench::kDataFinal}, {"pTipoData", "1"}});
    b.MeasureRecorded(bench::Reading({"CREDITO"}));
    return 0;
  });
}

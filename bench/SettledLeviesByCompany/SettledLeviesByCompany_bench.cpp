// The statement of taxes paid by company, every company and establishment of three years with establishment totals,
// over a generated database: the run with its text form, its JSON record and without output, beside the bare time of
// the same statements (recorded from one run, with their values) stepped directly on SQLite, and their floor: the kind
// statements of each tax group, without the establishments' labels.
//
//   SettledLeviesByCompany_bench [--establishments 1000] [--debits-per-kind 150000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("SettledLeviesByCompany against its bare SQL");
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("SettledLeviesByCompany", [&] {
    const bench::Bench b(cli.options, "SettledLeviesByCompany",
                         {{"pDataInicial", bench::kDataInicial},
                          {"pDataFinal", bench::kDataFinal},
                          {"pTipoData", "1"},
                          {"pTotalEstab", "1"}});
    b.MeasureRecorded(bench::Reading({"CREDITO"}));
    return 0;
  });
}

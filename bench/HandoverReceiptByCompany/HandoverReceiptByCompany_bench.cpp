// The handover receipts by company of three years of debits, over a generated database: the run with its text form, its
// JSON record and without output, beside the bare time of the same statements (recorded from one run, with their
// values) stepped directly on SQLite, and their floor: the statement of the debits received run once for every
// establishment, in the establishments' order (a receipt holds one establishment's items), and the establishments'
// headings.
//
//   HandoverReceiptByCompany_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("HandoverReceiptByCompany against its bare SQL", 143000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("HandoverReceiptByCompany", [&] {
    const bench::Bench b(cli.options, "HandoverReceiptByCompany",
                         {{"pDataInicial", bench::kDataInicial},
                          {"pDataFinal", bench::kDataFinal},
                          {"pTipoData", "1"},
                          {"pEscrit", "Escritório"}});
    b.MeasureRecorded(bench::OncePerGroupedText(
        "count(*) QUANTIDADE", {" and D.CODIGOEMPRESA = ?3 and D.CODIGOESTAB = ?4 "}, " order by 1, 3"));
    return 0;
  });
}

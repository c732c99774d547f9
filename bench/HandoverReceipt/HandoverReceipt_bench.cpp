// The handover receipts of three years of federal, state and municipal debits, over a generated database: the run with
// its text form, its JSON record and without output, beside the bare time of the same statements (recorded from one
// run, with their values) stepped directly on SQLite, and their floor: the statement of the debits received run once
// for every establishment, in the establishments' order (a receipt holds one establishment's items), the
// establishments' headers in one statement and the logo.
//
//   HandoverReceipt_bench [--establishments 1000] [--debits-per-kind 143000] [--db FILE] [--repeat 3]
#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("HandoverReceipt against its bare SQL", 143000);
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("HandoverReceipt", [&] {
    const bench::Bench b(cli.options, "HandoverReceipt",
                         {{"pDataInicial", bench::kDataInicial},
                          {"pDataFinal", bench::kDataFinal},
                          {"pTipoData", "1"},
                          {"pEscrit", "Escritório"},
                          {"pCliente", "Cliente"},
                          {"pCodigoEmpresaLogo", "1"}});
    b.MeasureRecorded(bench::OncePerGroupedText(
        "count(*) QUANTIDADE",
        {" and D.CODIGOEMPRESA = ?3 and D.CODIGOESTAB = ?4 ", " where F.CodigoEmpresa = ?1 and F.CodigoEstab = ?2"},
        " order by 1, 3"));
    return 0;
  });
}

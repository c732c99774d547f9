// Times the federal voucher run over a generated database beside the bare time of its SQL: every statement the run
// issues (recorded once) run again directly on SQLite, each distinct text prepared once, its values bound, every row
// stepped and its columns read, also those the data layer serves again from the last result of their statement; the
// floor runs each distinct statement with its values once.
//
//   NationalTaxVoucher_bench [--establishments 10000] [--debits-per-kind 100000] [--groups "1.01;1.02;1.06;1.07"]
//                            [--db FILE] [--repeat 3]
#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "bench/Harness.h"

int main(int argc, char** argv) {
  bench::CommandLine cli("The federal voucher run against its bare SQL", 100000, 10000);
  std::string groups = "1.01;1.02;1.06;1.07";
  cli.app.add_option("--groups", groups, "tax groups of the run (pImposto)")->capture_default_str();
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("NationalTaxVoucher", [&] {
    bench::Bench b(cli.options, "NationalTaxVoucher",
                   {{"pDataInicial", bench::kDataInicial},
                    {"pDataFinal", bench::kDataFinal},
                    {"pImposto", groups},
                    {"pSituacao", "1;2"},
                    {"pImpInferior", "0"}});
    b.request.commitAtEnd = false;

    const auto servedBefore = host::CurrentDatabase().ServedAgain();
    const host::Json events = b.Record(b.request);
    const auto served = host::CurrentDatabase().ServedAgain() - servedBefore;
    const auto statements = bench::RecordedStatements(events);
    std::size_t vouchers = 0;
    std::size_t layouts = 0;
    for (const auto& e : events) {
      if (e.value("type", "") != "layout") continue;
      ++layouts;
      vouchers += e["vouchers"].size();
    }
    // The run repeats the company's statements per establishment and tax group, with the same rows.
    std::vector<bench::Recorded> distinct;
    std::set<std::string> seen;
    for (const auto& r : statements) {
      if (seen.insert(r.sql + '\x1f' + r.values.dump()).second) distinct.push_back(r);
    }
    bench::Replay replay(b.Handle());
    b.Measure([&] { replay.Run(statements); }, [&] { replay.Run(distinct); });
    fmt::print(
        "groups {}: {} layout prints, {} vouchers, {} statements ({} distinct, {} served again by the data layer)\n",
        groups, layouts, vouchers, statements.size(), distinct.size(), served);
    return 0;
  });
}

// Times the federal voucher run with fine and interest, which stores them as forecasts on every overdue debit (one
// commit per debit), against the same run without fine and interest, which writes nothing. The database is kept as
// the runner keeps the files it creates: a write-ahead log, commits synced at checkpoints.
//
//   NationalTaxVoucherWrite_bench [--establishments 10000] [--debits-per-kind 100000]
//                                 [--groups "1.01;1.02;1.06;1.07"] [--db FILE] [--repeat 3]
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "bench/Harness.h"

namespace {

// The date fine and interest run to, and the forecasts carry.
constexpr const char* kDataBase = "31/12/2026";
constexpr const char* kIsoDataBase = "2026-12-31";

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine cli("The federal voucher run storing fine and interest against the run without", 100000, 10000);
  std::string groups = "1.01;1.02;1.06;1.07";
  cli.app.add_option("--groups", groups, "tax groups of the run (pImposto)")->capture_default_str();
  CLI11_PARSE(cli.app, argc, argv);
  return bench::Main("NationalTaxVoucherWrite", [&] {
    bench::Bench b(cli.options, "NationalTaxVoucher",
                   {{"pDataInicial", bench::kDataInicial},
                    {"pDataFinal", bench::kDataFinal},
                    {"pImposto", groups},
                    {"pSituacao", "1;2"},
                    {"pDataBase", kDataBase}});
    host::Database& db = host::CurrentDatabase();
    db.UseWriteAheadLog();
    db.SyncAtCheckpoints();

    // The best of the repeats of the run with pCalculaMultaJuros set to `fine`: elapsed and processor seconds.
    struct Times {
      double elapsed = 1e300;
      double processor = 1e300;
    };
    const auto best = [&](const char* fine) {
      host::RunRequest run = b.request;
      run.parameters.emplace_back("pCalculaMultaJuros", fine);
      Times t;
      for (int i = 0; i < std::max(1, b.Opts().repeat); ++i) {
        host::NullSink sink;
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t processor = std::clock();
        const auto outcome = host::RunReport(b.Plugin(), run, sink);
        t.processor = std::min(t.processor, static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC);
        t.elapsed =
            std::min(t.elapsed, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        bench::Check(outcome);
      }
      return t;
    };
    const Times reading = best("0");
    const Times writing = best("1");
    const auto stored =
        db.Lookup("DEBITOFEDERAL", "Count(*)", fmt::format("DATAPREVISAO = '{}'", kIsoDataBase)).AsString();
    fmt::print("without fine  {:.3f} s  ({:.3f} s of processor; nothing written)\n", reading.elapsed,
               reading.processor);
    fmt::print("with fine     {:.3f} s  ({:.3f} s of processor; {} forecasts stored, one commit each)\n",
               writing.elapsed, writing.processor, stored);
    fmt::print("ratio         with/without {:.2f}   processor {:.2f}   (best of {}; target <= 4)\n",
               writing.elapsed / reading.elapsed, writing.processor / reading.processor, b.Opts().repeat);
    return 0;
  });
}

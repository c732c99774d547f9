// What users run, timed for the benchmarks: a report with its text form written through the real renderer, and
// with its JSON record, each to /dev/null; and the ratios of both to the bare SQL and to the SQL floor.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

#include "host/Session.h"

namespace bench {

// Counts what goes through it, then passes it on.
class CountingBuffer final : public std::streambuf {
public:
  explicit CountingBuffer(std::streambuf& to) : to_(to) {}
  std::uintmax_t bytes = 0;

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    ++bytes;
    return to_.sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes += static_cast<std::uintmax_t>(n);
    return to_.sputn(s, n);
  }
  int sync() override { return to_.pubsync(); }

private:
  std::streambuf& to_;
};

struct OutputTimes {
  double text = 1e300;  // seconds, the best run
  double json = 1e300;
  std::uintmax_t textBytes = 0;
  std::uintmax_t jsonBytes = 0;
};

// The best of `repeat` runs with the text form, then with the JSON record (the compact form unless `form` says).
inline OutputTimes TimeOutputs(const host::Plugin& plugin, const host::RunRequest& request, int repeat,
                               host::JsonForm form = host::JsonForm::Compact) {
  using Clock = std::chrono::steady_clock;
  OutputTimes times;
  std::ofstream null("/dev/null");
  auto once = [&](bool text) {
    CountingBuffer counting(*null.rdbuf());
    std::ostream out(&counting);
    auto sink = text ? host::MakeTextSink(out, request.definition) : host::MakeJsonStreamSink(out, form);
    const auto start = Clock::now();
    const auto outcome = host::RunReport(plugin, request, *sink);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (outcome.raised) throw std::runtime_error("the run raised: " + outcome.exceptionMessage);
    (text ? times.textBytes : times.jsonBytes) = counting.bytes;
    return seconds;
  };
  for (int i = 0; i < std::max(1, repeat); ++i) {
    times.text = std::min(times.text, once(true));
    times.json = std::min(times.json, once(false));
  }
  return times;
}

// A statement of one establishment's debits made into one for every establishment: without its establishment
// filter (`filter`, as the statement writes it), ordered by company and establishment first.
inline std::string ForEveryEstablishment(std::string sql, std::string_view filter) {
  const auto at = sql.find(filter);
  const auto order = sql.rfind("order by ");
  if (at == std::string::npos || order == std::string::npos || order < at) {
    throw std::runtime_error("a statement without its establishment filter: " + sql);
  }
  sql.insert(order + 9, "D.CODIGOEMPRESA, D.CODIGOESTAB, ");
  sql.erase(at, filter.size());
  return sql;
}

inline void PrintRatios(const OutputTimes& t, double bare, double floor) {
  fmt::print("text output   {:.3f} s  ({:.1f} MB)\n", t.text, static_cast<double>(t.textBytes) / 1e6);
  fmt::print("JSON output   {:.3f} s  ({:.1f} MB record)\n", t.json, static_cast<double>(t.jsonBytes) / 1e6);
  fmt::print("bare SQL      {:.3f} s\n", bare);
  fmt::print("SQL floor     {:.3f} s\n", floor);
  fmt::print("ratios        text/bare {:.2f}   JSON/bare {:.2f}   text/floor {:.2f}\n", t.text / bare, t.json / bare,
             t.text / floor);
}

}  // namespace bench

/*
 * Times a report run with its text form and with its JSON stream, both written to /dev/null
 * through a stream buffer that counts the bytes passing through it. The best time of the repeats
 * is kept for each form, along with the byte counts.
 */
#include "bench/Outputs.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <streambuf>

#include "bench/Harness.h"

namespace bench {
namespace {

// Counts what goes through it, then passes it on.
class CountingBuffer final : public std::streambuf {
public:
  // The buffer has no put area of its own, so every character reaches overflow or xsputn. `bytes`
  // counts what was handed on, not what `to_` accepted.
  explicit CountingBuffer(std::streambuf& to) : to_(to) {}
  std::uintmax_t bytes = 0;

protected:
  int_type overflow(int_type c) override {
    // An EOF passed in is a flush request, not a character, so it returns success and is not
    // counted.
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

}  // namespace

OutputTimes TimeOutputs(const host::Plugin& plugin, const host::RunRequest& request, int repeat, host::JsonForm form) {
  using Clock = std::chrono::steady_clock;
  OutputTimes times;
  // Opened once, so every run writes to the same null file.
  std::ofstream null("/dev/null");
  auto once = [&](bool text) {
    CountingBuffer counting(*null.rdbuf());
    std::ostream out(&counting);
    auto sink = text ? host::MakeTextSink(out, request.definition) : host::MakeJsonStreamSink(out, form);
    const auto start = Clock::now();
    const auto outcome = host::RunReport(plugin, request, *sink);
    // The flush reaches the file buffer's sync inside the timed span, so its buffered output is
    // paid for in the time.
    out.flush();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Checked after the clock stops, so the check is not timed.
    Check(outcome);
    (text ? times.textBytes : times.jsonBytes) = counting.bytes;
    return seconds;
  };
  // A `repeat` of 0 or less still runs once. Each repeat runs text first, then JSON.
  for (int i = 0; i < std::max(1, repeat); ++i) {
    // The time fields start at 1e300, so the first run always sets them.
    times.text = std::min(times.text, once(true));
    times.json = std::min(times.json, once(false));
  }
  return times;
}

}  // namespace bench

// Exact decimal sums. SQLite's own `sum` adds doubles in binary and drifts (0.1 + 0.2 = 0.30000000000000004),
// while the statements compare sums of amounts with amounts. Here each REAL becomes an integer count of millionths
// and the counts add exactly in 128 bits; the result is the double nearest the decimal total. A REAL with more
// decimals than that (a rate of 0.0000001) is not rounded away: the sum then adds every value approximately.
#include "data/ExactSum.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace host::exactsum {

namespace {

constexpr long double kScale = 1e6L;
// A REAL whose millionths do not fit in 63 bits (about 9.2e12) or that is not finite is added approximately.
constexpr long double kScaledLimit = 9.2e18L;

struct State {
  __int128 integers;        // sum of the INTEGER values
  __int128 scaled;          // sum of the REAL values in millionths
  long double approx;       // sum of every value, for the values that do not scale
  std::int64_t count;       // non-null values
  std::int64_t unscalable;  // values only in `approx`
  bool anyReal;             // a non-integer value was added: the result is REAL
};

// The value as a whole count of millionths, when it is one: the double nearest a decimal of at most six places lies
// within a few units of its last bit of a whole count.
bool Millionths(double d, long long& out) {
  const long double scaled = static_cast<long double>(d) * kScale;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= kScaledLimit) return false;
  out = std::llroundl(scaled);
  return std::fabs(scaled - static_cast<long double>(out)) <= std::fabs(scaled) * 1e-15L + 1e-9L;
}

// SQLite's aggregate memory is only 8-byte aligned; the state is copied in and out of it.
State Load(sqlite3_context* ctx, bool create) {
  State s{};
  void* mem = sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(State)) : 0);
  if (mem != nullptr) std::memcpy(&s, mem, sizeof(State));
  return s;
}

void Store(sqlite3_context* ctx, const State& s) {
  void* mem = sqlite3_aggregate_context(ctx, static_cast<int>(sizeof(State)));
  if (mem == nullptr) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  std::memcpy(mem, &s, sizeof(State));
}

void Add(sqlite3_context* ctx, sqlite3_value* v, int sign) {
  const int type = sqlite3_value_numeric_type(v);
  if (type == SQLITE_NULL) return;
  State s = Load(ctx, true);
  s.count += sign;
  if (type == SQLITE_INTEGER) {
    const std::int64_t i = sqlite3_value_int64(v);
    s.integers += sign * static_cast<__int128>(i);
    s.approx += sign * static_cast<long double>(i);
  } else {
    // REAL, or text and blobs that are no number (they count as 0.0, as in SQLite).
    s.anyReal = true;
    const double d = sqlite3_value_double(v);
    s.approx += sign * static_cast<long double>(d);
    long long millionths = 0;
    if (Millionths(d, millionths)) {
      s.scaled += sign * static_cast<__int128>(millionths);
    } else {
      s.unscalable += sign;
    }
  }
  Store(ctx, s);
}

void Step(sqlite3_context* ctx, int, sqlite3_value** argv) { Add(ctx, argv[0], 1); }
void Inverse(sqlite3_context* ctx, int, sqlite3_value** argv) { Add(ctx, argv[0], -1); }

double ToDouble(__int128 millionths) {
  constexpr __int128 kExact = __int128{1} << 53;
  if (millionths > -kExact && millionths < kExact) {
    // Both operands are exact doubles and IEEE division rounds once: the double nearest the decimal value.
    return static_cast<double>(static_cast<std::int64_t>(millionths)) / 1e6;
  }
  return static_cast<double>(static_cast<long double>(millionths) / kScale);
}

void Result(sqlite3_context* ctx, bool total) {
  const State s = Load(ctx, false);
  if (s.count == 0) {
    if (total) {
      sqlite3_result_double(ctx, 0.0);
    } else {
      sqlite3_result_null(ctx);
    }
    return;
  }
  if (s.unscalable != 0) {
    sqlite3_result_double(ctx, static_cast<double>(s.approx));
    return;
  }
  if (!s.anyReal) {
    if (total) {
      sqlite3_result_double(ctx, ToDouble(s.integers * 1000000));
    } else if (s.integers > INT64_MAX || s.integers < INT64_MIN) {
      sqlite3_result_error(ctx, "integer overflow", -1);
    } else {
      sqlite3_result_int64(ctx, static_cast<std::int64_t>(s.integers));
    }
    return;
  }
  sqlite3_result_double(ctx, ToDouble(s.integers * 1000000 + s.scaled));
}

void SumValue(sqlite3_context* ctx) { Result(ctx, false); }
void TotalValue(sqlite3_context* ctx) { Result(ctx, true); }

}  // namespace

Amount::Amount(double v) : value_(v), scalable_(Millionths(v, millionths_)) {}

void Total::Add(const Amount& a) {
  approx_ += static_cast<long double>(a.value_);
  if (a.scalable_) {
    scaled_ += a.millionths_;
  } else {
    unscalable_ = true;
  }
}

double Total::Value() const { return unscalable_ ? static_cast<double>(approx_) : ToDouble(scaled_); }

int Register(sqlite3* db) {
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc = sqlite3_create_window_function(db, "sum", 1, kFlags, nullptr, Step, SumValue, SumValue, Inverse, nullptr);
  if (rc == SQLITE_OK) {
    rc =
        sqlite3_create_window_function(db, "total", 1, kFlags, nullptr, Step, TotalValue, TotalValue, Inverse, nullptr);
  }
  return rc;
}

}  // namespace host::exactsum

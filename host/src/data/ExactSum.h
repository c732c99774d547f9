// The `sum` and `total` aggregates of the host's connections, adding amounts in exact decimal.
#pragma once

struct sqlite3;

namespace host::exactsum {

// Replaces SQLite's `sum` and `total` on this connection (also as window functions). Integers add exactly and a
// sum of integers stays an integer; a REAL adds as its value rounded to 6 decimals, so 0.1 + 0.2 gives the double
// nearest 0.3; `sum` over no value is NULL, `total` 0.0. Returns the SQLite result code.
int Register(sqlite3* db);

// A value made ready for adding: its count of millionths, when it has one. Made once, it adds to several totals.
class Amount {
public:
  explicit Amount(double v);

private:
  friend class Total;
  double value_;
  long long millionths_ = 0;
  bool scalable_;
};

// The same addition outside SQL: each value as its count of millionths, added exactly; when a value has more
// decimals (or is too large) the whole total is added approximately instead.
class Total {
public:
  void Add(double v) { Add(Amount(v)); }
  void Add(const Amount& a);
  double Value() const;

private:
  __int128 scaled_ = 0;
  long double approx_ = 0;
  bool unscalable_ = false;
};

}  // namespace host::exactsum

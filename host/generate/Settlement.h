// Whether a generated debit is open, partly paid or settled, its payments, and the forecast stored on some of those
// still owed.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "Insert.h"
#include "Random.h"

namespace host::generate {

struct Payment {
  int date;
  Cents principal;
  Cents fine;
  Cents interest;
  bool partial;
};

struct Forecast {
  Cents interest = 0;
  Cents fine = 0;
  Cents correction = 0;
  int date = 0;
};

enum class Situation { Open = 1, Partly = 2, Settled = 3 };

// Fine of 0,33% a day up to 20% and interest of 1% a month (or part of one) of a payment made `days` late.
inline Cents LateFine(Cents amount, int days) { return amount * std::min(days * 33, 2000) / 10000; }
inline Cents LateInterest(Cents amount, int days) { return amount * (1 + days / 30) / 100; }

// Decides whether a debit worth `value`, of the period starting `start` and due `due`, is open, partly paid or
// settled, and fills `payments` accordingly (empty when open).
Situation Settle(Random& r, int start, int due, Cents value, std::vector<Payment>& payments);

// The forecast store of some of the debits still owed at the reference day.
std::optional<Forecast> MakeForecast(Random& r, Situation situation, int due, Cents value, int correctionBp);

// The four forecast columns (interest, fine, correction, date), null when there is none.
void BindForecast(Insert& ins, const std::optional<Forecast>& f);

}  // namespace host::generate

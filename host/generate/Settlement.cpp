/*
 * Decides, from a debit's value and dates, whether it stays open, is partly paid or is settled,
 * and builds its payments. For some debits still owed it also makes a forecast. Every draw comes
 * from the caller's Random, so a seed repeats the outcome. BindForecast fills the four forecast
 * columns that the debit inserts place last.
 */
#include "Settlement.h"

#include <algorithm>
#include <cstdint>

#include "Calendar.h"

namespace host::generate {

Situation Settle(Random& r, int start, int due, Cents value, std::vector<Payment>& payments) {
  payments.clear();
  // A debit not yet due at kAsOf, or worth under a cent, is open and uses no draws.
  if (due > kAsOf || value < 1) return Situation::Open;
  const std::uint32_t roll = r.Below(100);
  // The roll gives settled 60%, partly paid 12% and open 28%.
  Situation situation = roll < 60 ? Situation::Settled : roll < 72 ? Situation::Partly : Situation::Open;
  if (situation == Situation::Partly && value < 2) situation = Situation::Open;
  if (situation == Situation::Open) return situation;

  const bool settled = situation == Situation::Settled;
  // A partly paid debit pays 10% to 90% of its value, kept within 1..value - 1; 5000 at 37% gives
  // 1850.
  const Cents total = settled ? value : std::clamp<Cents>(value * r.Between(10, 90) / 100, 1, value - 1);
  int count = settled ? (r.Percent(80) ? 1 : r.Percent(75) ? 2 : 3) : (r.Percent(75) ? 1 : 2);
  // The count never exceeds the cents paid, so every part can get at least one cent.
  count = static_cast<int>(std::min<Cents>(count, total));

  int date = r.Percent(15) ? due + r.Between(1, 120) : due - r.Between(0, 4);
  Cents left = total;
  for (int i = 0; i < count; ++i) {
    if (i > 0) date += r.Between(1, 30);
    date = std::clamp(date, start, kAsOf);
    const int remaining = count - i - 1;
    // Each part except the last takes 30% to 70% of what is left while keeping a cent for each
    // later part. The last part takes the rest, so the parts add up to total.
    Cents part = remaining == 0 ? left : std::clamp<Cents>(left * r.Between(30, 70) / 100, 1, left - remaining);
    left -= part;
    const int late = date - due;
    payments.push_back({date, part, late > 0 ? LateFine(part, late) : 0, late > 0 ? LateInterest(part, late) : 0,
                        !settled || remaining > 0});
  }
  return situation;
}

std::optional<Forecast> MakeForecast(Random& r, Situation situation, int due, Cents value, int correctionBp) {
  if (situation == Situation::Settled || due >= kAsOf || !r.Percent(15)) return std::nullopt;
  const int days = kAsOf - due;
  // Correction is in basis points per started month: a value of 100000 at 40 bp, 45 days late,
  // gives 100000 * 40 * 2 / 10000 = 800.
  return Forecast{LateInterest(value, days), LateFine(value, days), value * correctionBp * (1 + days / 30) / 10000,
                  kAsOf};
}

void BindForecast(Insert& ins, const std::optional<Forecast>& f) {
  if (f) {
    ins.Money(f->interest).Money(f->fine).Money(f->correction).Date(f->date);
  } else {
    ins.Null().Null().Null().Null();
  }
}

}  // namespace host::generate

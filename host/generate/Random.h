// The generator's random numbers: splitmix64, fast and good enough for synthetic data; the same seed gives the same
// sequence, so the same data.
#pragma once

#include <cstdint>

namespace host::generate {

// Amounts are drawn and computed in cents, so the payments of a settled debit add up to it exactly.
using Cents = std::int64_t;

class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0).
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32); }
  int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1))); }
  Cents Amount(Cents lo, Cents hi) { return lo + static_cast<Cents>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool Percent(int p) { return Below(100) < static_cast<std::uint32_t>(p); }
  template <typename Items>
  const auto& Pick(const Items& items) {
    return items[Below(static_cast<std::uint32_t>(items.size()))];
  }
  // Items with a `weight` member.
  template <typename Items>
  const auto& Weighted(const Items& items) {
    int total = 0;
    for (const auto& item : items) total += item.weight;
    int roll = static_cast<int>(Below(static_cast<std::uint32_t>(total)));
    for (const auto& item : items) {
      if (roll < item.weight) return item;
      roll -= item.weight;
    }
    return items.back();
  }

private:
  std::uint64_t state_;
};

}  // namespace host::generate

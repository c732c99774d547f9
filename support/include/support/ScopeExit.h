// Runs an action when the scope ends, on every way out: the one guard for clean-ups that are not a single owned
// object (several queries released in an order, a hook removed, a header freed).
#pragma once

#include <type_traits>
#include <utility>

namespace support {

template <class F>
class [[nodiscard]] ScopeExit {
public:
  explicit ScopeExit(F action) noexcept(std::is_nothrow_move_constructible_v<F>) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (active_) action_();
  }

  // The action will not run.
  void Release() noexcept { active_ = false; }

private:
  F action_;
  bool active_ = true;
};

}  // namespace support

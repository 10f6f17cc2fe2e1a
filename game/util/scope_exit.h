#pragma once

#include <utility>

namespace Fenra {

// Runs a callable when it goes out of scope, by whichever exit: the clean-up a coroutine owes at
// every co_return, at an error travelling out of it and at its destruction while suspended.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F onExit) : onExit_(std::move(onExit)) {}
  ~ScopeExit() { onExit_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F onExit_;
};

}  // namespace Fenra

#pragma once

#include <chrono>

namespace tarnwick {

// The time the core's waits are measured on. The programs pass the steady
// clock; tests pass a clock they move by hand, so nothing waits.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
};

// The clock of the programs; tests pass a clock of their own.
class SteadyClock : public IClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace tarnwick

#pragma once
// Time that a test moves on itself: a steady clock that stands still, and
// repeating timers on it whose ticks come only when the test advances the
// clock. Header-only, no Qt; include as "support/FakeClock.h".

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

#include "core/protocol/Clock.h"
#include "core/scan/RefreshTimer.h"

namespace tarnwick::test {

class FakeClock : public IClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  void Advance(std::chrono::milliseconds ms) { now += ms; }
  std::chrono::steady_clock::time_point now{};
};

// Repeating timers by id, as the window's QTimers are, on a FakeClock.
// AdvanceBy moves the clock on and delivers every tick that falls due on
// the way, in time order, each with the clock at its time; a tick may
// start or stop timers.
class FakeTimers : public IRefreshTimer {
 public:
  FakeTimers(FakeClock& clock, std::function<void(int)> onTick) : m_clock(clock), m_onTick(std::move(onTick)) {}
  void Start(int id, int intervalMs) override {
    m_timers[id] = Timer{std::chrono::milliseconds(intervalMs), m_clock.now + std::chrono::milliseconds(intervalMs)};
  }
  void Stop(int id) override { m_timers.erase(id); }
  bool IsActive(int id) const { return m_timers.count(id) != 0; }
  // The interval of timer `id`; zero when it does not run.
  std::chrono::milliseconds Interval(int id) const {
    const auto it = m_timers.find(id);
    return it == m_timers.end() ? std::chrono::milliseconds(0) : it->second.interval;
  }

  void AdvanceBy(std::chrono::milliseconds ms) {
    const auto end = m_clock.now + ms;
    for (;;) {
      auto next = m_timers.end();
      for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.due <= end && (next == m_timers.end() || it->second.due < next->second.due)) next = it;
      }
      if (next == m_timers.end()) break;
      const int id = next->first;
      m_clock.now = next->second.due;
      next->second.due += std::max(next->second.interval, std::chrono::milliseconds(1));
      m_onTick(id);
    }
    m_clock.now = end;
  }

  // Where the ticks go; the window's OnTimer once the window is made.
  void SetOnTick(std::function<void(int)> onTick) { m_onTick = std::move(onTick); }

 private:
  struct Timer {
    std::chrono::milliseconds interval;
    std::chrono::steady_clock::time_point due;
  };
  FakeClock& m_clock;
  std::function<void(int)> m_onTick;
  std::map<int, Timer> m_timers;
};

}  // namespace tarnwick::test

#pragma once

#include <chrono>

namespace tarnwick {

// The scan requests of one scan: one at once and one at each further third
// of its time, so that one lost datagram does not hide a device. The owner
// sends what TakeDue hands it; nothing in here sends or waits.
class ScanSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRequests = 3;

  void Start(Clock::time_point now, std::chrono::milliseconds length);
  // How many requests have come due by `now` and were not taken yet.
  int TakeDue(Clock::time_point now);
  // The scan's time has passed.
  bool Over(Clock::time_point now) const;

 private:
  Clock::time_point m_start{};
  std::chrono::milliseconds m_length{0};
  int m_nSent = kRequests;
};

}  // namespace tarnwick

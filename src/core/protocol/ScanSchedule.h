#pragma once

#include <chrono>

namespace tarnwick {

// The scan requests of one scan: three, one at once and each further one a
// spacing later, so that one lost datagram does not hide a device. Every
// scan of both programs runs on it, each with its own spacing: the window's
// requests go 5.5 s apart and its scan is over with the last one; those of
// tarnwick-cli, of a watch cycle, of a change's rescan and of a plan's
// survey go at each third of the time the scan listens for. The owner
// sends what TakeDue hands it; nothing in here sends or waits.
//
// It runs on a clock (TakeDue, Over) or on the ticks of a timer that ticks
// a whole number of times per spacing (TakeDueAtTick, OverAtTick): both read
// the same rule, request k due k spacings after the start.
class ScanSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRequests = 3;
  // The window's spacing: requests 5.5 s apart.
  static constexpr std::chrono::milliseconds kWindowSpacing{5500};

  // Not started: nothing is due.
  ScanSchedule() = default;
  // Requests `spacing` apart; the scan is over with its last request (the
  // window's: the list takes answers after it, but no request follows).
  static ScanSchedule Spaced(std::chrono::milliseconds spacing);
  // Requests at the start and at each further third of `length`; the scan
  // listens for all of it.
  static ScanSchedule Within(std::chrono::milliseconds length);

  // The time from one request to the next, in whole milliseconds (at least
  // 1), for a timer.
  std::chrono::milliseconds Spacing() const;
  // From the first request to the end of the scan.
  std::chrono::milliseconds Length() const;
  // Spacings from the first request to the end of the scan: the ticks of
  // a timer at Spacing() after which it is over.
  int SpacingsLong() const { return m_nSpacings; }

  // Begins the scan at `now` (nothing sent yet: the first is due at once).
  void Start(Clock::time_point now);
  // The same on Within(length): the one-call form of the clock's owners.
  void Start(Clock::time_point now, std::chrono::milliseconds length);
  // How many requests have come due by `now` and were not taken yet.
  int TakeDue(Clock::time_point now);
  // The scan's time has passed.
  bool Over(Clock::time_point now) const;

  // The same on a timer that ticks `ticksPerSpacing` times per spacing,
  // the start being tick 0.
  int TakeDueAtTick(int tick, int ticksPerSpacing);
  bool OverAtTick(int tick, int ticksPerSpacing) const;

 private:
  ScanSchedule(std::chrono::milliseconds period, int parts, int spacings)
      : m_period(period), m_nParts(parts), m_nSpacings(spacings) {}
  // How far the scan has come, in spacings: num / den.
  int TakeDueAt(long long num, long long den);

  // The spacing is exactly m_period / m_nParts.
  std::chrono::milliseconds m_period{0};
  int m_nParts = 1;
  int m_nSpacings = kRequests;
  Clock::time_point m_start{};
  int m_nSent = kRequests;
};

}  // namespace tarnwick

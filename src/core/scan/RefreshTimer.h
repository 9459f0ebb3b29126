#pragma once

namespace tarnwick {

// A repeating timer that delivers ticks with its id to ScanController::OnTimer
// (and Keep Scanning's). The window's runs on QTimers; tests pass timers on
// a clock they move themselves.
class IRefreshTimer {
 public:
  virtual ~IRefreshTimer() = default;
  virtual void Start(int id, int intervalMs) = 0;
  virtual void Stop(int id) = 0;
};

}  // namespace tarnwick

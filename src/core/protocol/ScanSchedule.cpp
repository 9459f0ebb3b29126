#include "core/protocol/ScanSchedule.h"

namespace tarnwick {

void ScanSchedule::Start(Clock::time_point now, std::chrono::milliseconds length) {
  m_start = now;
  m_length = length;
  m_nSent = 0;
}

int ScanSchedule::TakeDue(Clock::time_point now) {
  int due = 0;
  // Request k goes out at k/3 of the time.
  while (m_nSent < kRequests && (now - m_start) * kRequests >= m_length * m_nSent) {
    ++m_nSent;
    ++due;
  }
  return due;
}

bool ScanSchedule::Over(Clock::time_point now) const { return now - m_start >= m_length; }

}  // namespace tarnwick

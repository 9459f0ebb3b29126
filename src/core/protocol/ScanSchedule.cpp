#include "core/protocol/ScanSchedule.h"

#include <algorithm>

namespace tarnwick {

ScanSchedule ScanSchedule::Spaced(std::chrono::milliseconds spacing) { return {spacing, 1, kRequests - 1}; }

ScanSchedule ScanSchedule::Within(std::chrono::milliseconds length) { return {length, kRequests, kRequests}; }

std::chrono::milliseconds ScanSchedule::Spacing() const {
  return std::max(std::chrono::milliseconds(1), m_period / m_nParts);
}

std::chrono::milliseconds ScanSchedule::Length() const { return m_period * m_nSpacings / m_nParts; }

void ScanSchedule::Start(Clock::time_point now) {
  m_start = now;
  m_nSent = 0;
}

void ScanSchedule::Start(Clock::time_point now, std::chrono::milliseconds length) {
  *this = Within(length);
  Start(now);
}

int ScanSchedule::TakeDueAt(long long num, long long den) {
  int due = 0;
  // Request k goes out k spacings after the start.
  while (m_nSent < kRequests && num >= den * m_nSent) {
    ++m_nSent;
    ++due;
  }
  return due;
}

int ScanSchedule::TakeDue(Clock::time_point now) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_start).count();
  const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(m_period).count();
  return TakeDueAt(elapsed * m_nParts, period);
}

bool ScanSchedule::Over(Clock::time_point now) const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_start).count();
  const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(m_period).count();
  return elapsed * m_nParts >= period * m_nSpacings;
}

int ScanSchedule::TakeDueAtTick(int tick, int ticksPerSpacing) { return TakeDueAt(tick, std::max(1, ticksPerSpacing)); }

bool ScanSchedule::OverAtTick(int tick, int ticksPerSpacing) const {
  return tick >= std::max(1, ticksPerSpacing) * m_nSpacings;
}

}  // namespace tarnwick

#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

namespace tarnwick {

// A time as every program prints or stores it: ISO 8601, local time to the
// millisecond with its offset from UTC, "2027-01-04T09:40:20.123+01:00"
// (+00:00 for UTC too), so lines from hosts in other zones, or from both
// sides of a change of summer time, sort and compare.
QString TimeText(const QDateTime& time);
QString TimeText(std::chrono::system_clock::time_point time);
inline QString NowText() { return TimeText(std::chrono::system_clock::now()); }

}  // namespace tarnwick

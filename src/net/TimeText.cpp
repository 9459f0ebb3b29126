#include "net/TimeText.h"

#include <cstdlib>

namespace tarnwick {

QString TimeText(const QDateTime& time) {
  const QDateTime local = time.toLocalTime();
  const int offsetMinutes = local.offsetFromUtc() / 60;
  const int minutes = std::abs(offsetMinutes);
  return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char(offsetMinutes < 0 ? '-' : '+') +
         QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString TimeText(std::chrono::system_clock::time_point time) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  return TimeText(QDateTime::fromMSecsSinceEpoch(ms));
}

}  // namespace tarnwick

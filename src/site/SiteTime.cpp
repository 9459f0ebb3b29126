#include "site/SiteTime.h"

#include <cstdlib>

namespace tarnwick {

QString SiteTimeText(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  const int offset = time.offsetFromUtc() / 60;
  const int minutes = std::abs(offset);
  return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", date.year(), date.month(), date.day(),
                           clock.hour(), clock.minute(), clock.second(), clock.msec(), offset < 0 ? '-' : '+',
                           minutes / 60, minutes % 60);
}

std::optional<QDateTime> ParseSiteTime(const QString& text) {
  const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time;
}

}  // namespace tarnwick

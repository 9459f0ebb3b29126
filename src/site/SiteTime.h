#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tarnwick {

// A site file's times: ISO 8601 to the millisecond with the UTC offset of
// the time given, always as +hh:mm or -hh:mm ("2027-01-04T15:02:11.250+01:00";
// UTC is "+00:00", never "Z"), in ASCII digits whatever the locale.
QString SiteTimeText(const QDateTime& time);
// Such a text back; empty when it is not one.
std::optional<QDateTime> ParseSiteTime(const QString& text);

}  // namespace tarnwick

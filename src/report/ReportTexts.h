#pragma once

#include <QCoreApplication>
#include <QString>

#include "net/CountText.h"

namespace tarnwick::ReportTexts {

// Every text of the handover report, in one place. Each literal sits in
// its own translate() call so lupdate finds it (context ReportTexts).
// Values (addresses, MACs, models) are never translated.

inline QString Title() { return QCoreApplication::translate("ReportTexts", "Handover Report"); }
inline QString Site() { return QCoreApplication::translate("ReportTexts", "Site"); }
inline QString Date() { return QCoreApplication::translate("ReportTexts", "Date"); }
inline QString Program() { return QCoreApplication::translate("ReportTexts", "Program"); }
inline QString Cards() { return QCoreApplication::translate("ReportTexts", "Network cards"); }
inline QString Plan() { return QCoreApplication::translate("ReportTexts", "Plan"); }
inline QString NoCards() { return QCoreApplication::translate("ReportTexts", "none"); }
inline QString OneAddress(const QString& address) {
  return QCoreApplication::translate("ReportTexts", "requests sent to %1 only").arg(address);
}
inline QString DeviceCount(int count) { return QCoreApplication::translate("ReportTexts", "Devices (%1)").arg(count); }
inline QString RunHeading(int applied, int rows) {
  return CountText("ReportTexts",
                   QT_TRANSLATE_N_NOOP("ReportTexts", "Plan run: %1 of %n row(s) have their planned values"), rows)
      .arg(applied);
}
inline QString NoDevices() { return QCoreApplication::translate("ReportTexts", "No devices."); }
inline QString PageOf(int page, int pages) {
  return QCoreApplication::translate("ReportTexts", "Page %1 of %2").arg(page).arg(pages);
}

// Column titles.
inline QString ColumnLine() { return QCoreApplication::translate("ReportTexts", "Line"); }
inline QString ColumnMac() { return QCoreApplication::translate("ReportTexts", "MAC Address"); }
inline QString ColumnModel() { return QCoreApplication::translate("ReportTexts", "Model"); }
inline QString ColumnMode() { return QCoreApplication::translate("ReportTexts", "Mode"); }
inline QString ColumnAddress() { return QCoreApplication::translate("ReportTexts", "IP Address"); }
inline QString ColumnMask() { return QCoreApplication::translate("ReportTexts", "Subnet Mask"); }
inline QString ColumnGateway() { return QCoreApplication::translate("ReportTexts", "Gateway"); }
inline QString ColumnServer() { return QCoreApplication::translate("ReportTexts", "Server"); }
inline QString ColumnStatus() { return QCoreApplication::translate("ReportTexts", "Status"); }
inline QString ColumnAnswer() { return QCoreApplication::translate("ReportTexts", "Answer"); }
inline QString ColumnConfirmed() { return QCoreApplication::translate("ReportTexts", "Confirmed"); }
inline QString RunNote() {
  return QCoreApplication::translate(
      "ReportTexts",
      "Each value shows the device before the run and, after the arrow under it, what the "
      "rescan after its change showed.");
}

// Cell values.
inline QString Static() { return QCoreApplication::translate("ReportTexts", "static"); }
inline QString NotFound() { return QCoreApplication::translate("ReportTexts", "(not found)"); }

}  // namespace tarnwick::ReportTexts

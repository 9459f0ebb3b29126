#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "core/plan/PlanParser.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/VisibleText.h"
#include "net/WireText.h"

namespace tarnwick::PlanTexts {

// Every text of the plan dialog and its menu item, in one place. Each
// literal sits in its own translate() call so lupdate finds it (context
// PlanTexts). What the core says of a row (its problems, why a change was
// not confirmed) comes as the core wrote it.

inline QString MenuItem() { return QCoreApplication::translate("PlanTexts", "Apply &Plan..."); }
inline QString OpenCaption() { return QCoreApplication::translate("PlanTexts", "Open a Commissioning Plan"); }
inline QString SaveCaption() { return QCoreApplication::translate("PlanTexts", "Save the Plan Report"); }
inline QString CsvFilter() { return QCoreApplication::translate("PlanTexts", "CSV files (*.csv);;All files (*)"); }
inline QString Caption() { return QCoreApplication::translate("PlanTexts", "Apply Plan"); }
inline QString PlanFile(const QString& path) { return QCoreApplication::translate("PlanTexts", "Plan: %1").arg(path); }

inline QString ColumnLine() { return QCoreApplication::translate("PlanTexts", "Line"); }
inline QString ColumnMac() { return QCoreApplication::translate("PlanTexts", "MAC Address"); }
inline QString ColumnMode() { return QCoreApplication::translate("PlanTexts", "IP Type"); }
inline QString ColumnIp() { return QCoreApplication::translate("PlanTexts", "IP Address"); }
inline QString ColumnMask() { return QCoreApplication::translate("PlanTexts", "Subnet Mask"); }
inline QString ColumnGateway() { return QCoreApplication::translate("PlanTexts", "Gateway"); }
inline QString ColumnServer() { return QCoreApplication::translate("PlanTexts", "Server IP"); }
inline QString ColumnPort() { return QCoreApplication::translate("PlanTexts", "Server Port"); }
// A value column's header tooltip: the device's value above the planned one.
inline QString CurrentAndPlanned() {
  return QCoreApplication::translate("PlanTexts", "Current") + QStringLiteral("\n\u2192 ") +
         QCoreApplication::translate("PlanTexts", "Planned");
}
inline QString ColumnResult() { return QCoreApplication::translate("PlanTexts", "Problems / Result"); }

// What a screen reader calls the table and the progress bar.
inline QString TableName() { return QCoreApplication::translate("PlanTexts", "Plan rows"); }
inline QString ProgressName() { return QCoreApplication::translate("PlanTexts", "Rows done"); }

inline QString NotFound() { return QCoreApplication::translate("PlanTexts", "(not found)"); }
inline QString AlreadyAsPlanned() { return QCoreApplication::translate("PlanTexts", "already as planned"); }
inline QString ReadyToSend() { return QCoreApplication::translate("PlanTexts", "ready"); }
inline QString Sending() { return QCoreApplication::translate("PlanTexts", "sending..."); }
inline QString Confirmed() { return QCoreApplication::translate("PlanTexts", "applied, confirmed by a rescan"); }
inline QString Skipped() { return QCoreApplication::translate("PlanTexts", "skipped: "); }
inline QString Stopped() { return QCoreApplication::translate("PlanTexts", "not sent: the run stopped"); }

// The value columns: the mode as the operator reads it (addresses and
// ports are shown as they are).
inline QString Mode(std::uint8_t ipType) {
  return IpModeOf(ipType) == IpMode::Dhcp ? FromWireText(IpModeProseText(IpMode::Dhcp))
                                          : QCoreApplication::translate("PlanTexts", "static");
}

inline QString ProblemsOnly() { return QCoreApplication::translate("PlanTexts", "Show only rows with pro&blems"); }
inline QString SkipProblems() { return QCoreApplication::translate("PlanTexts", "S&kip the rows with problems"); }
inline QString Password() { return QCoreApplication::translate("PlanTexts", "Device &password:"); }
inline QString ScanAgain() { return QCoreApplication::translate("PlanTexts", "Sca&n Again"); }
inline QString Apply() { return QCoreApplication::translate("PlanTexts", "&Apply"); }
inline QString SaveReport() { return QCoreApplication::translate("PlanTexts", "&Save Report..."); }
inline QString Cancel() { return QCoreApplication::translate("PlanTexts", "Cancel"); }
inline QString Close() { return QCoreApplication::translate("PlanTexts", "Close"); }
inline QString Stopping() { return QCoreApplication::translate("PlanTexts", "Stopping..."); }
inline QString Progress() { return QCoreApplication::translate("PlanTexts", "%v of %m rows"); }

inline QString OutsideNetworks(int rows) {
  return QCoreApplication::translate("PlanTexts", "Send to addresses outside this computer's networks (%1 rows)").arg(rows);
}
inline QString ApplyRowsLeft() { return QCoreApplication::translate("PlanTexts", "Apply the &Rows Left"); }
inline QString EmptyPassword(int devices) {
  return QCoreApplication::translate("PlanTexts", "Send an empty password to %1 devices?").arg(devices);
}
inline QString PasswordRefusedCaption() { return QCoreApplication::translate("PlanTexts", "Invalid Password!"); }
inline QString PasswordRefused(const QString& mac, int line) {
  return QCoreApplication::translate("PlanTexts", "%1 (line %2) answered \"Invalid Password!\". The run waits before "
                                                  "the next device: retype the password for this device and the "
                                                  "rest, skip this device, or stop.")
      .arg(mac)
      .arg(line);
}
inline QString Retype() { return QCoreApplication::translate("PlanTexts", "&Retype"); }
inline QString SkipDevice() { return QCoreApplication::translate("PlanTexts", "S&kip this device"); }
inline QString Stop() { return QCoreApplication::translate("PlanTexts", "S&top"); }
inline QString WaitingForChoice() {
  return QCoreApplication::translate("PlanTexts", "A device refused the password: the run waits for your choice.");
}

inline QString CannotRead(const QString& why) {
  return QCoreApplication::translate("PlanTexts", "The plan cannot be read: %1").arg(why);
}
inline QString TooLarge() { return QCoreApplication::translate("PlanTexts", "The file is larger than 16 MiB: not a plan."); }
inline QString Faults(int count) {
  return QCoreApplication::translate("PlanTexts", "Faults in the plan: %1. Correct the file and open it again; nothing "
                                                  "was sent.")
      .arg(count);
}
inline QString WholeFile() { return QCoreApplication::translate("PlanTexts", "file"); }
inline QString Scanning() {
  return QCoreApplication::translate("PlanTexts", "Scanning for the plan's devices...");
}
inline QString ScanFailed() {
  return QCoreApplication::translate("PlanTexts", "The scan could not be sent. Check the network card and scan again.");
}
inline QString Checked(int rows, int toSend, int unchanged, int problems) {
  return QCoreApplication::translate("PlanTexts", "Rows: %1. To change: %2, already as planned: %3, with problems: %4.")
      .arg(rows)
      .arg(toSend)
      .arg(unchanged)
      .arg(problems);
}
inline QString ProblemsStop() {
  return QCoreApplication::translate("PlanTexts", "Rows with problems stop the run: correct the plan, or skip them.");
}
inline QString Applying(int done, int rows) {
  return QCoreApplication::translate("PlanTexts", "Applying: %1 of %2 rows done. Cancel stops after the device under way.")
      .arg(done)
      .arg(rows);
}
inline QString StoppingAfterDevice() {
  return QCoreApplication::translate("PlanTexts", "Stopping after the device under way...");
}
inline QString Done(int applied, int rows) {
  return QCoreApplication::translate("PlanTexts", "Done: %1 of %2 rows have their planned values.").arg(applied).arg(rows);
}
inline QString StoppedSummary(int applied, int rows) {
  return QCoreApplication::translate("PlanTexts", "Stopped: %1 of %2 rows have their planned values.")
      .arg(applied)
      .arg(rows);
}
inline QString ReportSaved(const QString& path) {
  return QCoreApplication::translate("PlanTexts", "Report saved to %1").arg(path);
}
inline QString ReportNotSaved(const QString& path, const QString& why) {
  return QCoreApplication::translate("PlanTexts", "The report could not be saved to %1: %2").arg(path, why);
}

}  // namespace tarnwick::PlanTexts

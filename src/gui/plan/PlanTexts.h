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
#include "net/CountText.h"
#include "net/WireText.h"

namespace tarnwick::PlanTexts {

// Every text of the plan dialog and its menu item, in one place. Each
// literal sits in its own translate() call so lupdate finds it (the
// window's context, Tarnwick). What the core says of a row (its problems, its result, why a
// change was not confirmed) comes as the core wrote it; AlreadyAsPlanned
// and Stopped are the result column's short forms of the core's
// AlreadyAsPlanned and NotSentStopped.

inline QString MenuItem() { return QCoreApplication::translate("Tarnwick", "Apply &Plan..."); }
inline QString OpenCaption() { return QCoreApplication::translate("Tarnwick", "Open a Commissioning Plan"); }
inline QString SaveCaption() { return QCoreApplication::translate("Tarnwick", "Save the Plan Report"); }
inline QString CsvFilter() { return QCoreApplication::translate("Tarnwick", "CSV files (*.csv);;All files (*)"); }
inline QString Caption() { return QCoreApplication::translate("Tarnwick", "Apply Plan"); }
inline QString PlanFile(const QString& path) { return QCoreApplication::translate("Tarnwick", "Plan: %1").arg(path); }

inline QString ColumnLine() { return QCoreApplication::translate("Tarnwick", "Line"); }
inline QString ColumnMac() { return QCoreApplication::translate("Tarnwick", "MAC Address"); }
inline QString ColumnMode() { return QCoreApplication::translate("Tarnwick", "IP Type"); }
inline QString ColumnIp() { return QCoreApplication::translate("Tarnwick", "IP Address"); }
inline QString ColumnMask() { return QCoreApplication::translate("Tarnwick", "Subnet Mask"); }
inline QString ColumnGateway() { return QCoreApplication::translate("Tarnwick", "Gateway"); }
inline QString ColumnServer() { return QCoreApplication::translate("Tarnwick", "Server IP"); }
inline QString ColumnPort() { return QCoreApplication::translate("Tarnwick", "Server Port"); }
// A value column's header tooltip: the device's value above the planned one.
inline QString CurrentAndPlanned() {
  return QCoreApplication::translate("Tarnwick", "Current") + QStringLiteral("\n\u2192 ") +
         QCoreApplication::translate("Tarnwick", "Planned");
}
inline QString ColumnResult() { return QCoreApplication::translate("Tarnwick", "Problems / Result"); }

// What a screen reader calls the table and the progress bar.
inline QString TableName() { return QCoreApplication::translate("Tarnwick", "Plan rows"); }
inline QString ProgressName() { return QCoreApplication::translate("Tarnwick", "Rows done"); }

inline QString NotFound() { return QCoreApplication::translate("Tarnwick", "(not found)"); }
inline QString AlreadyAsPlanned() { return QCoreApplication::translate("Tarnwick", "already as planned"); }
inline QString Stopped() { return QCoreApplication::translate("Tarnwick", "not sent: the run stopped"); }

// The value columns: the mode as the operator reads it (addresses and
// ports are shown as they are).
inline QString Mode(std::uint8_t ipType) {
  return IpModeOf(ipType) == IpMode::Dhcp ? FromWireText(IpModeProseText(IpMode::Dhcp))
                                          : QCoreApplication::translate("Tarnwick", "static");
}

inline QString ProblemsOnly() { return QCoreApplication::translate("Tarnwick", "Show only rows with pro&blems"); }
inline QString SkipProblems() { return QCoreApplication::translate("Tarnwick", "S&kip the rows with problems"); }
inline QString Password() { return QCoreApplication::translate("Tarnwick", "Device &password:"); }
inline QString ScanAgain() { return QCoreApplication::translate("Tarnwick", "Sca&n Again"); }
inline QString Apply() { return QCoreApplication::translate("Tarnwick", "&Apply"); }
inline QString SaveReport() { return QCoreApplication::translate("Tarnwick", "&Save Report..."); }
inline QString Cancel() { return QCoreApplication::translate("Tarnwick", "Cancel"); }
inline QString Close() { return QCoreApplication::translate("Tarnwick", "Close"); }
inline QString Stopping() { return QCoreApplication::translate("Tarnwick", "Stopping..."); }
inline QString Progress() { return QCoreApplication::translate("Tarnwick", "%v of %m rows"); }

inline QString OutsideNetworks(int rows) {
  return CountText("Tarnwick",
                   QT_TRANSLATE_N_NOOP("Tarnwick", "Send to addresses outside this computer's networks (%n row(s))"),
                   rows);
}
inline QString ApplyRowsLeft() { return QCoreApplication::translate("Tarnwick", "Apply the &Rows Left"); }
inline QString EmptyPassword(int devices) {
  return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "Send an empty password to %n device(s)?"), devices);
}
inline QString PasswordRefusedCaption() { return QCoreApplication::translate("Tarnwick", "Invalid Password!"); }
inline QString PasswordRefused(const QString& mac, int line) {
  return QCoreApplication::translate("Tarnwick",
                                     "%1 (line %2) answered \"Invalid Password!\". The run waits before "
                                     "the next device: retype the password for this device and the "
                                     "rest, skip this device, or stop.")
      .arg(mac)
      .arg(line);
}
inline QString Retype() { return QCoreApplication::translate("Tarnwick", "&Retype"); }
inline QString SkipDevice() { return QCoreApplication::translate("Tarnwick", "S&kip this device"); }
inline QString Stop() { return QCoreApplication::translate("Tarnwick", "S&top"); }
inline QString WaitingForChoice() {
  return QCoreApplication::translate("Tarnwick", "A device refused the password: the run waits for your choice.");
}

inline QString CannotRead(const QString& why) {
  return QCoreApplication::translate("Tarnwick", "The plan cannot be read: %1").arg(why);
}
inline QString TooLarge() {
  return QCoreApplication::translate("Tarnwick", "The file is larger than 16 MiB: not a plan.");
}
inline QString Faults(int count) {
  return QCoreApplication::translate("Tarnwick",
                                     "Faults in the plan: %1. Correct the file and open it again; nothing "
                                     "was sent.")
      .arg(count);
}
inline QString WholeFile() { return QCoreApplication::translate("Tarnwick", "file"); }
inline QString Scanning() { return QCoreApplication::translate("Tarnwick", "Scanning for the plan's devices..."); }
inline QString ScanFailed() {
  return QCoreApplication::translate("Tarnwick", "The scan could not be sent. Check the network card and scan again.");
}
inline QString Checked(int rows, int toSend, int unchanged, int problems) {
  return QCoreApplication::translate("Tarnwick", "Rows: %1. To change: %2, already as planned: %3, with problems: %4.")
      .arg(rows)
      .arg(toSend)
      .arg(unchanged)
      .arg(problems);
}
inline QString ProblemsStop() {
  return QCoreApplication::translate("Tarnwick", "Rows with problems stop the run: correct the plan, or skip them.");
}
inline QString Applying(int done, int rows) {
  return CountText("Tarnwick",
                   QT_TRANSLATE_N_NOOP("Tarnwick",
                                       "Applying: %1 of %n row(s) done. Cancel stops after the device under way."),
                   rows)
      .arg(done);
}
inline QString StoppingAfterDevice() {
  return QCoreApplication::translate("Tarnwick", "Stopping after the device under way...");
}
inline QString Done(int applied, int rows) {
  return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "Done: %1 of %n row(s) have their planned values."),
                   rows)
      .arg(applied);
}
inline QString StoppedSummary(int applied, int rows) {
  return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "Stopped: %1 of %n row(s) have their planned values."),
                   rows)
      .arg(applied);
}
inline QString ReportSaved(const QString& path) {
  return QCoreApplication::translate("Tarnwick", "Report saved to %1").arg(path);
}
inline QString ReportNotSaved(const QString& path, const QString& why) {
  return QCoreApplication::translate("Tarnwick", "The report could not be saved to %1: %2").arg(path, why);
}

}  // namespace tarnwick::PlanTexts

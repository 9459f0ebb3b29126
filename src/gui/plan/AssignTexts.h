#pragma once

#include <QCoreApplication>
#include <QString>

#include "net/CountText.h"

namespace tarnwick::AssignTexts {

// Every text of the Assign Addresses dialog and its menu item, in one
// place (the window's context, Tarnwick). The plan check's verdicts come as the core
// wrote them; the rows' settings as the plan dialog shows them.

inline QString MenuItem() { return QCoreApplication::translate("Tarnwick", "Assi&gn Addresses..."); }
inline QString Caption() { return QCoreApplication::translate("Tarnwick", "Assign Addresses"); }
inline QString Devices(int count) {
  return QCoreApplication::translate("Tarnwick",
                                     "Selected devices: %1. Each gets a static address, one after another from the "
                                     "start address.")
      .arg(count);
}
inline QString StartAddress() { return QCoreApplication::translate("Tarnwick", "&Start address:"); }
inline QString SubnetMask() { return QCoreApplication::translate("Tarnwick", "Subnet &mask:"); }
inline QString Gateway() { return QCoreApplication::translate("Tarnwick", "&Gateway:"); }
inline QString ServerAddress() { return QCoreApplication::translate("Tarnwick", "Se&rver address:"); }
inline QString ServerPort() { return QCoreApplication::translate("Tarnwick", "Server &port:"); }
inline QString Order() { return QCoreApplication::translate("Tarnwick", "&Order:"); }
inline QString OrderList() { return QCoreApplication::translate("Tarnwick", "List order"); }
inline QString OrderMac() { return QCoreApplication::translate("Tarnwick", "MAC address"); }
inline QString OrderAddress() { return QCoreApplication::translate("Tarnwick", "Current address"); }
inline QString KeepNote() {
  return QCoreApplication::translate("Tarnwick",
                                     "An empty gateway, server address or port keeps each device's own. Server values "
                                     "go only to models that have server settings.");
}

inline QString ColumnMac() { return QCoreApplication::translate("Tarnwick", "MAC Address"); }
inline QString ColumnModel() { return QCoreApplication::translate("Tarnwick", "Model"); }
inline QString ColumnCurrent() { return QCoreApplication::translate("Tarnwick", "Current Address"); }
inline QString ColumnNew() { return QCoreApplication::translate("Tarnwick", "New Address"); }
inline QString ColumnCheck() { return QCoreApplication::translate("Tarnwick", "Check"); }
inline QString TableName() { return QCoreApplication::translate("Tarnwick", "Addresses to assign"); }

inline QString Ready() { return QCoreApplication::translate("Tarnwick", "ready"); }
inline QString AlreadySo() { return QCoreApplication::translate("Tarnwick", "already so"); }
inline QString NoStart() {
  return QCoreApplication::translate("Tarnwick", "Type the start address and the subnet mask.");
}
inline QString BadPort() { return QCoreApplication::translate("Tarnwick", "The server port must be 0 to 65535."); }
inline QString MaskNotContiguous() {
  return QCoreApplication::translate("Tarnwick", "The subnet mask is no mask: its ones must run from the left.");
}
inline QString PastSubnet(int fitting, int count, const QString& subnet) {
  return QCoreApplication::translate("Tarnwick",
                                     "Only %1 of %2 addresses fit between the start address and the end of %3.")
      .arg(fitting)
      .arg(count)
      .arg(subnet);
}
inline QString PastLastAddress(int fitting, int count) {
  return QCoreApplication::translate("Tarnwick", "Only %1 of %2 addresses fit before 255.255.255.255.")
      .arg(fitting)
      .arg(count);
}
inline QString Range(const QString& first, const QString& last) {
  return QCoreApplication::translate("Tarnwick", "Addresses %1 to %2.").arg(first, last);
}
inline QString Skipped(const QString& addresses) {
  return QCoreApplication::translate("Tarnwick", "Passed over (the subnet's own): %1.").arg(addresses);
}
inline QString Problems(int rows) {
  return QCoreApplication::translate("Tarnwick",
                                     "Rows with problems: %1. Nothing can be applied until they are solved.")
      .arg(rows);
}

inline QString Apply() { return QCoreApplication::translate("Tarnwick", "&Apply..."); }
inline QString SaveAsPlan() { return QCoreApplication::translate("Tarnwick", "Sa&ve as Plan..."); }
inline QString Cancel() { return QCoreApplication::translate("Tarnwick", "Cancel"); }
inline QString AssignedSource(int count) {
  return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "Assign Addresses (%n device(s))"), count);
}

}  // namespace tarnwick::AssignTexts

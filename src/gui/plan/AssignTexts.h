/*
 * Builds the translated wording of the address assignment dialog, one function per text, so that
 * each call looks its text up in the language installed at that moment. Nothing is stored: a
 * caller that must follow a change of language calls again. Without a translation Qt hands back
 * the English source, which is also the lookup key, so changing a literal cuts it off from its
 * translations. An ampersand marks the access key; the dialog's labels and buttons use different
 * letters for it: S, M, G, R, P, O, A and V.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

namespace tarnwick::AssignTexts {

// Every text of the Assign Addresses dialog and its menu item, in one
// place (context AssignTexts). The plan check's verdicts come as the core
// wrote them; the rows' settings as the plan dialog shows them.

inline QString MenuItem() { return QCoreApplication::translate("AssignTexts", "Assi&gn Addresses..."); }
inline QString Caption() { return QCoreApplication::translate("AssignTexts", "Assign Addresses"); }
// Worded as a label with the number after it, so the same sentence serves 1 and 40 without plural
// forms.
inline QString Devices(int count) {
  return QCoreApplication::translate("AssignTexts",
                                     "Selected devices: %1. Each gets a static address, one after another from the "
                                     "start address.")
      .arg(count);
}
inline QString StartAddress() { return QCoreApplication::translate("AssignTexts", "&Start address:"); }
inline QString SubnetMask() { return QCoreApplication::translate("AssignTexts", "Subnet &mask:"); }
inline QString Gateway() { return QCoreApplication::translate("AssignTexts", "&Gateway:"); }
inline QString ServerAddress() { return QCoreApplication::translate("AssignTexts", "Se&rver address:"); }
inline QString ServerPort() { return QCoreApplication::translate("AssignTexts", "Server &port:"); }
inline QString Order() { return QCoreApplication::translate("AssignTexts", "&Order:"); }
inline QString OrderList() { return QCoreApplication::translate("AssignTexts", "List order"); }
inline QString OrderMac() { return QCoreApplication::translate("AssignTexts", "MAC address"); }
inline QString OrderAddress() { return QCoreApplication::translate("AssignTexts", "Current address"); }
inline QString KeepNote() {
  return QCoreApplication::translate("AssignTexts",
                                     "An empty gateway, server address or port keeps each device's own. Server values "
                                     "go only to models that have server settings.");
}

inline QString ColumnMac() { return QCoreApplication::translate("AssignTexts", "MAC Address"); }
inline QString ColumnModel() { return QCoreApplication::translate("AssignTexts", "Model"); }
inline QString ColumnCurrent() { return QCoreApplication::translate("AssignTexts", "Current Address"); }
inline QString ColumnNew() { return QCoreApplication::translate("AssignTexts", "New Address"); }
inline QString ColumnCheck() { return QCoreApplication::translate("AssignTexts", "Check"); }
inline QString TableName() { return QCoreApplication::translate("AssignTexts", "Addresses to assign"); }

inline QString Ready() { return QCoreApplication::translate("AssignTexts", "ready"); }
inline QString AlreadySo() { return QCoreApplication::translate("AssignTexts", "already so"); }
inline QString NoStart() { return QCoreApplication::translate("AssignTexts", "Type the start address and the subnet mask."); }
inline QString BadPort() { return QCoreApplication::translate("AssignTexts", "The server port must be 0 to 65535."); }
inline QString MaskNotContiguous() {
  return QCoreApplication::translate("AssignTexts", "The subnet mask is no mask: its ones must run from the left.");
}
// With 6 fitting and 10 asked for, this reads "Only 6 of 10 addresses fit". Each arg call fills
// the lowest placeholder still open, so the calls must stay in the order fitting, count, subnet.
inline QString PastSubnet(int fitting, int count, const QString& subnet) {
  return QCoreApplication::translate("AssignTexts", "Only %1 of %2 addresses fit between the start address and the end of %3.")
      .arg(fitting)
      .arg(count)
      .arg(subnet);
}
// The wording for a row of addresses that meets the top of the IPv4 range, where there is no
// subnet to name.
inline QString PastLastAddress(int fitting, int count) {
  return QCoreApplication::translate("AssignTexts", "Only %1 of %2 addresses fit before 255.255.255.255.")
      .arg(fitting)
      .arg(count);
}
// Both texts go in with one arg call, so a percent sign inside the first could not be taken for
// the second placeholder.
inline QString Range(const QString& first, const QString& last) {
  return QCoreApplication::translate("AssignTexts", "Addresses %1 to %2.").arg(first, last);
}
inline QString Skipped(const QString& addresses) {
  return QCoreApplication::translate("AssignTexts", "Passed over (the subnet's own): %1.").arg(addresses);
}
inline QString Problems(int rows) {
  return QCoreApplication::translate("AssignTexts", "Rows with problems: %1. Nothing can be applied until they are solved.")
      .arg(rows);
}

inline QString Apply() { return QCoreApplication::translate("AssignTexts", "&Apply..."); }
inline QString SaveAsPlan() { return QCoreApplication::translate("AssignTexts", "Sa&ve as Plan..."); }
inline QString Cancel() { return QCoreApplication::translate("AssignTexts", "Cancel"); }
// With 12 devices this reads "Assign Addresses (12 devices)", a name for rows that come from no
// plan file.
inline QString AssignedSource(int count) {
  return QCoreApplication::translate("AssignTexts", "Assign Addresses (%1 devices)").arg(count);
}

}  // namespace tarnwick::AssignTexts

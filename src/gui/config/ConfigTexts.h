#pragma once

#include <QCoreApplication>
#include <QString>

namespace tarnwick::ConfigTexts {

// Every text of the two configuration dialogs, in one place. Each literal
// sits in its own translate() call so lupdate finds it (the window's context, Tarnwick).

// "IP Setting"
inline QString SetNetworkCaption() { return QCoreApplication::translate("Tarnwick", "IP Setting"); }
inline QString Dhcp() { return QCoreApplication::translate("Tarnwick", "&DHCP"); }
inline QString Static() { return QCoreApplication::translate("Tarnwick", "&STATIC"); }
inline QString NetworkInformation() { return QCoreApplication::translate("Tarnwick", "NETWORK INFORMATION"); }
inline QString IpAddress() { return QCoreApplication::translate("Tarnwick", "IP Address"); }
inline QString SubnetMask() { return QCoreApplication::translate("Tarnwick", "Subnet Mask"); }
inline QString Gateway() { return QCoreApplication::translate("Tarnwick", "Gateway"); }
inline QString ServerInfo() { return QCoreApplication::translate("Tarnwick", "Server Info "); }  // ends in a blank
inline QString ServerIp() { return QCoreApplication::translate("Tarnwick", "Server IP"); }
// The labels of Set Network's address boxes, with their access keys; the
// plain texts above name the boxes for a screen reader.
inline QString IpAddressLabel() { return QCoreApplication::translate("Tarnwick", "&IP Address"); }
inline QString SubnetMaskLabel() { return QCoreApplication::translate("Tarnwick", "Subnet &Mask"); }
inline QString GatewayLabel() { return QCoreApplication::translate("Tarnwick", "&Gateway"); }
inline QString ServerIpLabel() { return QCoreApplication::translate("Tarnwick", "Se&rver IP"); }
inline QString ServerPort() { return QCoreApplication::translate("Tarnwick", "Server P&ort"); }
inline QString Password() { return QCoreApplication::translate("Tarnwick", "&PASSWORD"); }
inline QString Ok() { return QCoreApplication::translate("Tarnwick", "OK"); }
inline QString Cancel() { return QCoreApplication::translate("Tarnwick", "Cancel"); }
inline QString DeviceChanged() {
  return QCoreApplication::translate("Tarnwick",
                                     "The device list has changed since this dialog was opened, so the device "
                                     "can no longer be told apart. Nothing was sent.\n\n"
                                     "Please scan and select the device again.");
}
inline QString SendAnyway() { return QCoreApplication::translate("Tarnwick", "Send anyway?"); }
// Which device the dialog changes: MAC, model, address now.
inline QString DeviceLine() { return QCoreApplication::translate("Tarnwick", "Device %1 (%2) at %3"); }
// The dialog starts from the values the device refused; %1 is its answer.
inline QString TypedValuesNote() {
  return QCoreApplication::translate("Tarnwick",
                                     "These are the values you sent last time; the device answered \"%1\". "
                                     "Type the password again.");
}
inline QString DeviceValues() { return QCoreApplication::translate("Tarnwick", "Device's &Values"); }
// A field of an address box, for a screen reader: "IP Address, part 1 of 4".
inline QString AddressField() { return QCoreApplication::translate("Tarnwick", "%1, part %2 of %3"); }

// "Device Information"
inline QString DeviceInfoCaption() { return QCoreApplication::translate("Tarnwick", "Device Information"); }
inline QString Address() { return QCoreApplication::translate("Tarnwick", "ADDRESS"); }
inline QString Port() { return QCoreApplication::translate("Tarnwick", "PORT"); }
inline QString MacAddress() { return QCoreApplication::translate("Tarnwick", "MAC Address"); }
inline QString HttpPort() { return QCoreApplication::translate("Tarnwick", "HTTP Port"); }
inline QString DevicePort() { return QCoreApplication::translate("Tarnwick", "Device Port"); }
inline QString TcpPort() { return QCoreApplication::translate("Tarnwick", "TCP Port"); }
inline QString UdpPort() { return QCoreApplication::translate("Tarnwick", "UDP Port"); }
inline QString UploadPort() { return QCoreApplication::translate("Tarnwick", "Upload Port"); }
// OK of Device Information clears the status line with 16 blanks.
inline QString ClearedStatus() { return QString(16, QLatin1Char(' ')); }

}  // namespace tarnwick::ConfigTexts

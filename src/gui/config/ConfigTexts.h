#pragma once

#include <QCoreApplication>
#include <QString>

namespace tarnwick::ConfigTexts {

// Every text of the two configuration dialogs, in one place. Each literal
// sits in its own translate() call so lupdate finds it (context ConfigTexts).

// "IP Setting"
inline QString SetNetworkCaption() { return QCoreApplication::translate("ConfigTexts", "IP Setting"); }
inline QString Dhcp() { return QCoreApplication::translate("ConfigTexts", "&DHCP"); }
inline QString Static() { return QCoreApplication::translate("ConfigTexts", "&STATIC"); }
inline QString NetworkInformation() { return QCoreApplication::translate("ConfigTexts", "NETWORK INFORMATION"); }
inline QString IpAddress() { return QCoreApplication::translate("ConfigTexts", "IP Address"); }
inline QString SubnetMask() { return QCoreApplication::translate("ConfigTexts", "Subnet Mask"); }
inline QString Gateway() { return QCoreApplication::translate("ConfigTexts", "Gateway"); }
inline QString ServerInfo() { return QCoreApplication::translate("ConfigTexts", "Server Info "); }  // ends in a blank
inline QString ServerIp() { return QCoreApplication::translate("ConfigTexts", "Server IP"); }
// The labels of Set Network's address boxes, with their access keys; the
// plain texts above name the boxes for a screen reader.
inline QString IpAddressLabel() { return QCoreApplication::translate("ConfigTexts", "&IP Address"); }
inline QString SubnetMaskLabel() { return QCoreApplication::translate("ConfigTexts", "Subnet &Mask"); }
inline QString GatewayLabel() { return QCoreApplication::translate("ConfigTexts", "&Gateway"); }
inline QString ServerIpLabel() { return QCoreApplication::translate("ConfigTexts", "Se&rver IP"); }
inline QString ServerPort() { return QCoreApplication::translate("ConfigTexts", "Server P&ort"); }
inline QString Password() { return QCoreApplication::translate("ConfigTexts", "&PASSWORD"); }
inline QString Ok() { return QCoreApplication::translate("ConfigTexts", "OK"); }
inline QString Cancel() { return QCoreApplication::translate("ConfigTexts", "Cancel"); }
inline QString DeviceChanged() {
  return QCoreApplication::translate("ConfigTexts", "The device list has changed since this dialog was opened, so the device "
            "can no longer be told apart. Nothing was sent.\n\n"
            "Please scan and select the device again.");
}
inline QString SendAnyway() { return QCoreApplication::translate("ConfigTexts", "Send anyway?"); }
// Which device the dialog changes: MAC, model, address now.
inline QString DeviceLine() { return QCoreApplication::translate("ConfigTexts", "Device %1 (%2) at %3"); }
// The dialog starts from the values the device refused; %1 is its answer.
inline QString TypedValuesNote() {
  return QCoreApplication::translate("ConfigTexts",
                                     "These are the values you sent last time; the device answered \"%1\". "
                                     "Type the password again.");
}
inline QString DeviceValues() { return QCoreApplication::translate("ConfigTexts", "Device's &Values"); }
// A field of an address box, for a screen reader: "IP Address, part 1 of 4".
inline QString AddressField() { return QCoreApplication::translate("ConfigTexts", "%1, part %2 of %3"); }

// "Device Information"
inline QString DeviceInfoCaption() { return QCoreApplication::translate("ConfigTexts", "Device Information"); }
inline QString Address() { return QCoreApplication::translate("ConfigTexts", "ADDRESS"); }
inline QString Port() { return QCoreApplication::translate("ConfigTexts", "PORT"); }
inline QString MacAddress() { return QCoreApplication::translate("ConfigTexts", "MAC Address"); }
inline QString HttpPort() { return QCoreApplication::translate("ConfigTexts", "HTTP Port"); }
inline QString DevicePort() { return QCoreApplication::translate("ConfigTexts", "Device Port"); }
inline QString TcpPort() { return QCoreApplication::translate("ConfigTexts", "TCP Port"); }
inline QString UdpPort() { return QCoreApplication::translate("ConfigTexts", "UDP Port"); }
inline QString UploadPort() { return QCoreApplication::translate("ConfigTexts", "Upload Port"); }
// OK of Device Information clears the status line with 16 blanks.
inline QString ClearedStatus() { return QString(16, QLatin1Char(' ')); }

}  // namespace tarnwick::ConfigTexts

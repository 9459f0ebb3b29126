#pragma once

#include <QCoreApplication>
#include <QString>

namespace tarnwick::ConfigTexts {

// Every text of the two configuration dialogs, in one place.
inline QString Tr(const char* text) { return QCoreApplication::translate("ConfigTexts", text); }

// "IP Setting"
inline QString SetNetworkCaption() { return Tr("IP Setting"); }
inline QString Dhcp() { return Tr("DHCP"); }
inline QString Static() { return Tr("STATIC"); }
inline QString NetworkInformation() { return Tr("NETWORK INFORMATION"); }
inline QString IpAddress() { return Tr("IP Address"); }
inline QString SubnetMask() { return Tr("Subnet Mask"); }
inline QString Gateway() { return Tr("Gateway"); }
inline QString ServerInfo() { return Tr("Server Info "); }  // ends in a blank
inline QString ServerIp() { return Tr("Server IP"); }
inline QString ServerPort() { return Tr("Server Port"); }
inline QString Password() { return Tr("PASSWORD"); }
inline QString Ok() { return Tr("OK"); }
inline QString Cancel() { return Tr("Cancel"); }
inline const char* ApplyStart() { return "Apply Start..."; }
inline QString DeviceChanged() {
  return Tr("The device list has changed since this dialog was opened, so the device "
            "can no longer be told apart. Nothing was sent.\n\n"
            "Please scan and select the device again.");
}
inline QString SendAnyway() { return Tr("Send anyway?"); }

// "Device Information"
inline QString DeviceInfoCaption() { return Tr("Device Information"); }
inline QString Address() { return Tr("ADDRESS"); }
inline QString Port() { return Tr("PORT"); }
inline QString MacAddress() { return Tr("MAC Address"); }
inline QString HttpPort() { return Tr("HTTP Port"); }
inline QString DevicePort() { return Tr("Device Port"); }
inline QString TcpPort() { return Tr("TCP Port"); }
inline QString UdpPort() { return Tr("UDP Port"); }
inline QString UploadPort() { return Tr("Upload Port"); }
// OK of Device Information clears the status line with 16 blanks.
inline QString ClearedStatus() { return QString(16, QLatin1Char(' ')); }

}  // namespace tarnwick::ConfigTexts

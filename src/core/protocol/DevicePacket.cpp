#include "core/protocol/DevicePacket.h"

#include <string>

namespace tarnwick {

void InitDevicePacket(DevicePacket& packet) {
  packet = DevicePacket{};
  packet.magic.assign(kPacketMagic);
  packet.httpPort = kRequestHttpPort;
}

DevicePacket BuildScanRequest() {
  DevicePacket packet;
  InitDevicePacket(packet);
  packet.command = CMD_SCAN;
  return packet;
}

namespace {

template <std::size_t Width>
bool Fill(FixedText<Width>& field, std::string_view value, const char* name, std::string& error) {
  if (value.size() > FixedText<Width>::kMaxRequestLength || value.find('\0') != std::string_view::npos) {
    if (error.empty()) {
      error = std::string(name) + " is longer than " +
              std::to_string(FixedText<Width>::kMaxRequestLength) + " characters";
      if (value.find('\0') != std::string_view::npos) {
        error = std::string(name) + " contains a NUL character";
      }
    }
    return false;
  }
  field.assign(value);
  return true;
}

}  // namespace

RequestBuild BuildSetNetworkRequest(std::string_view macAddress, const ChangeRequest& fields) {
  RequestBuild build;
  DevicePacket& packet = build.packet;
  InitDevicePacket(packet);
  packet.command = CMD_SET_NETWORK;
  packet.ipType = fields.ipType;
  Fill(packet.macAddress, macAddress, "MAC address", build.error);
  Fill(packet.ipAddress, fields.ipAddress, "IP address", build.error);
  Fill(packet.subnetMask, fields.subnetMask, "subnet mask", build.error);
  Fill(packet.gateway, fields.gateway, "gateway", build.error);
  Fill(packet.serverIp, fields.serverIp, "server IP", build.error);
  packet.serverPort = fields.serverPort;
  Fill(packet.password, fields.password, "password", build.error);
  return build;
}

}  // namespace tarnwick

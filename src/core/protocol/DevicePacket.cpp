/*
 * Builds the scan and network change requests, both from the same stamped blank packet. The texts
 * of a change go through one checked helper and share one error slot, so building runs on after a
 * refusal and the caller must look at ok() before using the packet.
 */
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

// `tooLong` and `hasNul` name the field in the error.
template <std::size_t Width>
bool Fill(FixedText<Width>& field, std::string_view value, MessageId tooLong, MessageId hasNul,
          std::optional<Message>& error) {
  // Checked here because assign would cut at a NUL without a word and accept a text of the full
  // width: a 20-byte password fits its field but leaves no room for the NUL.
  if (value.size() > FixedText<Width>::kMaxRequestLength || value.find('\0') != std::string_view::npos) {
    // The first refusal stays: if MAC and password are both too long, the MAC is named.
    if (!error) {
      error = value.find('\0') != std::string_view::npos
                  ? Message{hasNul}
                  : Message{tooLong, {std::to_string(FixedText<Width>::kMaxRequestLength)}};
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
  Fill(packet.macAddress, macAddress, MessageId::MacTooLong, MessageId::MacHasNul, build.error);
  Fill(packet.ipAddress, fields.ipAddress, MessageId::IpTooLong, MessageId::IpHasNul, build.error);
  Fill(packet.subnetMask, fields.subnetMask, MessageId::MaskTooLong, MessageId::MaskHasNul, build.error);
  Fill(packet.gateway, fields.gateway, MessageId::GatewayTooLong, MessageId::GatewayHasNul, build.error);
  Fill(packet.serverIp, fields.serverIp, MessageId::ServerIpTooLong, MessageId::ServerIpHasNul, build.error);
  packet.serverPort = fields.serverPort;
  Fill(packet.password, fields.password, MessageId::PasswordFieldTooLong, MessageId::PasswordHasNul, build.error);
  return build;
}

}  // namespace tarnwick

#pragma once
// The records tests make, field by field, in one place. Start from what a
// test needs and name only the fields that matter to it:
//
//   DevicePacket p = PacketBuilder::Panel("00:1A:2B:00:00:01", "192.168.1.20").Model(2);
//
// Header-only, no Qt; include as "support/PacketBuilder.h". Records the
// encoder would refuse are made byte by byte instead (cli/CliHarness.h's
// RawPacket).

#include <cstdint>
#include <string_view>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/PacketCodec.h"

namespace tarnwick::test {

class PacketBuilder {
 public:
  // Every field zero or empty (no stamp), with `command`.
  static PacketBuilder Blank(std::uint8_t command = 0) {
    PacketBuilder b;
    b.m_packet.command = command;
    return b;
  }
  // A request's initial contents (the stamp, httpPort 80) with `command`.
  static PacketBuilder Stamped(std::uint8_t command) {
    PacketBuilder b;
    InitDevicePacket(b.m_packet);
    b.m_packet.command = command;
    return b;
  }
  // A model 4 panel announcing itself: static `ip` in a /24, gateway
  // 192.168.1.1, server 192.168.1.250 port 20000, on a stamped record.
  static PacketBuilder Panel(std::string_view mac, std::string_view ip) {
    return Stamped(REPLY_DEVICE)
        .Mac(mac)
        .IpType(1)
        .Ip(ip)
        .Mask("255.255.255.0")
        .Gateway("192.168.1.1")
        .ServerIp("192.168.1.250")
        .ServerPort(20000)
        .Model(4);
  }

  PacketBuilder& Command(std::uint8_t v) { return Set(m_packet.command, v); }
  PacketBuilder& Mac(std::string_view v) { return Text(m_packet.macAddress, v); }
  PacketBuilder& IpType(std::uint8_t v) { return Set(m_packet.ipType, v); }
  PacketBuilder& Ip(std::string_view v) { return Text(m_packet.ipAddress, v); }
  PacketBuilder& Mask(std::string_view v) { return Text(m_packet.subnetMask, v); }
  PacketBuilder& Gateway(std::string_view v) { return Text(m_packet.gateway, v); }
  PacketBuilder& Password(std::string_view v) { return Text(m_packet.password, v); }
  PacketBuilder& ServerIp(std::string_view v) { return Text(m_packet.serverIp, v); }
  PacketBuilder& ServerPort(std::uint16_t v) { return Set(m_packet.serverPort, v); }
  PacketBuilder& HttpPort(std::uint16_t v) { return Set(m_packet.httpPort, v); }
  PacketBuilder& Model(std::uint16_t v) { return Set(m_packet.model, v); }
  PacketBuilder& Suffix(std::uint16_t v) { return Set(m_packet.modelSuffix, v); }

  const DevicePacket& Packet() const { return m_packet; }
  operator DevicePacket() const { return m_packet; }  // NOLINT: a builder stands for its record
  // The 120 bytes on the wire (empty-stamped records encode as they are).
  PacketBytes Bytes() const { return EncodePacket(m_packet).bytes; }

 private:
  PacketBuilder() = default;
  template <class Field, class Value>
  PacketBuilder& Set(Field& field, Value v) {
    field = v;
    return *this;
  }
  template <class Field>
  PacketBuilder& Text(Field& field, std::string_view v) {
    field.assign(v);
    return *this;
  }

  DevicePacket m_packet;
};

}  // namespace tarnwick::test

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/protocol/DevicePacket.h"

namespace tarnwick {

using PacketBytes = std::array<std::uint8_t, wire::kPacketSize>;

enum class DecodeStatus {
  Ok,
  WrongSize,  // anything but exactly 120 bytes
};

struct DecodeResult {
  DecodeStatus status = DecodeStatus::WrongSize;
  DevicePacket packet;
  bool ok() const { return status == DecodeStatus::Ok; }
};

// Reads an untrusted datagram. Every text field is read up to its first NUL
// or its full width, never past it.
DecodeResult DecodePacket(std::span<const std::uint8_t> datagram);

enum class EncodeStatus {
  Ok,
  TextTooLong,  // a text field leaves no room for its NUL
};

struct EncodeResult {
  EncodeStatus status = EncodeStatus::Ok;
  PacketBytes bytes{};
  std::optional<Message> error;  // names the field when status is not Ok
  bool ok() const { return status == EncodeStatus::Ok; }
};

// Writes all 120 bytes. Refuses (nothing cut) a text longer than its field's
// width less one.
EncodeResult EncodePacket(const DevicePacket& packet);

}  // namespace tarnwick

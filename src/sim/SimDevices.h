#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"

namespace tarnwick::sim {

// The largest device number: the MAC carries it in three bytes.
inline constexpr int kMaxDeviceIndex = 0xFFFFFF;

// Where one simulator's devices start, so that two simulators (one per lab
// network) play different panels. The number is who a device is (its MAC,
// model and suffix, DHCP or static, web port); the address is where it is
// on this simulator's network.
struct DeviceNumbering {
  int firstIndex = 0;  // the number of the device at position 0
  // The address of the device at position 0 (host byte order); the device
  // at position i announces it + i. Empty: the default formula below.
  std::optional<std::uint32_t> firstAddress;
};

// The announcement record of virtual device number `index` (command
// REPLY_DEVICE): MAC "00:1A:2B:" plus three bytes of the index in
// upper-case hex, its own IP address (192.168.(1 + index / 200).(10 +
// index % 200)) with the gateway the .1 of its /24, DHCP for every third
// device and static otherwise, the model cycled from `models` with a suffix
// that counts devices of that model (its low 16 bits: the field's width),
// server 192.168.1.250:20000, web port 80 (8080 for every fourth device).
DevicePacket MakeDevice(int index, const std::vector<std::uint16_t>& models);

// The device at `position` of a simulator numbered by `numbering`: number
// firstIndex + position; address firstAddress + position, or the default
// formula on the position.
DevicePacket MakeDevice(int position, const std::vector<std::uint16_t>& models, const DeviceNumbering& numbering);

std::vector<DevicePacket> MakeDevices(int count, const std::vector<std::uint16_t>& models,
                                      const DeviceNumbering& numbering = {});

}  // namespace tarnwick::sim

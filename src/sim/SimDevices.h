#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"

namespace tarnwick::sim {

// The announcement record of virtual device `index` (command REPLY_DEVICE):
// MAC "00:1A:2B:" plus three bytes of the index in upper-case hex, its own
// IP address (192.168.(1 + index / 200).(10 + index % 200)), DHCP for every
// third device and static otherwise, the model cycled from `models` with a
// suffix that counts devices of that model, server 192.168.1.250:20000,
// web port 80 (8080 for every fourth device).
DevicePacket MakeDevice(int index, const std::vector<std::uint16_t>& models);

std::vector<DevicePacket> MakeDevices(int count, const std::vector<std::uint16_t>& models);

}  // namespace tarnwick::sim

/*
 * Computes the announcement records of the simulated devices from position, model list and
 * numbering alone, with no stored state, so the same input gives the same device again.
 * MakeDevices calls MakeDevice for the positions from 0 up; identity follows the device number,
 * while the address follows the position.
 */
#include "sim/SimDevices.h"

#include <cstdio>

#include "core/protocol/DottedQuad.h"

namespace tarnwick::sim {

namespace {

std::string Format(const char* format, int a, int b, int c) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

std::string AddressText(std::uint32_t v) { return FormatDottedQuad(AddressOctets(v)); }

// 192.168.(1 + position / 200).(10 + position % 200).
std::uint32_t DefaultAddress(int position) {
  // Position 250 gives 192.168.2.60. The third octet fits its byte up to position 50999.
  const auto subnet = static_cast<std::uint32_t>(1 + position / 200);
  const auto host = static_cast<std::uint32_t>(10 + position % 200);
  return AddressValue({192, 168, static_cast<std::uint8_t>(subnet), static_cast<std::uint8_t>(host)});
}

}  // namespace

DevicePacket MakeDevice(int index, const std::vector<std::uint16_t>& models) { return MakeDevice(index, models, {}); }

DevicePacket MakeDevice(int position, const std::vector<std::uint16_t>& models, const DeviceNumbering& numbering) {
  const int index = numbering.firstIndex + position;
  DevicePacket p;
  InitDevicePacket(p);
  p.command = REPLY_DEVICE;
  // Number 258 gives 00:1A:2B:00:01:02.
  p.macAddress.assign(Format("00:1A:2B:%02X:%02X:%02X", (index >> 16) & 0xFF, (index >> 8) & 0xFF, index & 0xFF));
  p.ipType = index % 3 == 0 ? 0 : 1;
  const std::uint32_t address = numbering.firstAddress ? *numbering.firstAddress + static_cast<std::uint32_t>(position)
                                                       : DefaultAddress(position);
  p.ipAddress.assign(AddressText(address));
  p.subnetMask.assign("255.255.255.0");
  p.gateway.assign(AddressText((address & 0xFFFFFF00u) | 1u));
  p.serverIp.assign("192.168.1.250");
  p.serverPort = 20000;
  p.httpPort = index % 4 == 3 ? 8080 : 80;
  // At least 1, so the remainder and the division below can't divide by zero.
  const std::size_t count = models.empty() ? 1 : models.size();
  p.model = models.empty() ? 0 : models[static_cast<std::size_t>(index) % count];
  // With eight models, number 17 takes models[1] and suffix 3, the third device of that model.
  p.modelSuffix = static_cast<std::uint16_t>(1 + static_cast<std::size_t>(index) / count);
  return p;
}

std::vector<DevicePacket> MakeDevices(int count, const std::vector<std::uint16_t>& models,
                                      const DeviceNumbering& numbering) {
  std::vector<DevicePacket> devices;
  // A negative count cast to size_t would ask for a huge reserve.
  devices.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) devices.push_back(MakeDevice(i, models, numbering));
  return devices;
}

}  // namespace tarnwick::sim

#include "sim/SimDevices.h"

#include <cstdio>

namespace tarnwick::sim {

namespace {

std::string Format(const char* format, int a, int b, int c) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

DevicePacket MakeDevice(int index, const std::vector<std::uint16_t>& models) {
  DevicePacket p;
  InitDevicePacket(p);
  p.command = REPLY_DEVICE;
  p.macAddress.assign(Format("00:1A:2B:%02X:%02X:%02X", (index >> 16) & 0xFF, (index >> 8) & 0xFF, index & 0xFF));
  p.ipType = index % 3 == 0 ? 0 : 1;
  const int subnet = 1 + index / 200;
  p.ipAddress.assign(Format("192.168.%d.%d", subnet, 10 + index % 200, 0));
  p.subnetMask.assign("255.255.255.0");
  p.gateway.assign(Format("192.168.%d.%d", subnet, 1, 0));
  p.serverIp.assign("192.168.1.250");
  p.serverPort = 20000;
  p.httpPort = index % 4 == 3 ? 8080 : 80;
  const std::size_t count = models.empty() ? 1 : models.size();
  p.model = models.empty() ? 0 : models[static_cast<std::size_t>(index) % count];
  p.modelSuffix = static_cast<std::uint16_t>(1 + static_cast<std::size_t>(index) / count);
  return p;
}

std::vector<DevicePacket> MakeDevices(int count, const std::vector<std::uint16_t>& models) {
  std::vector<DevicePacket> devices;
  devices.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) devices.push_back(MakeDevice(i, models));
  return devices;
}

}  // namespace tarnwick::sim

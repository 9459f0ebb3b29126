#include "core/protocol/DeviceFacts.h"

#include <algorithm>
#include <cstddef>

namespace tarnwick {

bool HasServerSettings(std::uint16_t model) { return model < 1 || model > 3; }

bool ListShowsServer(std::uint16_t model) { return model != 0 && HasServerSettings(model); }

IpMode IpModeOf(std::uint8_t ipType) { return ipType == 0 ? IpMode::Dhcp : IpMode::Static; }

std::uint8_t IpTypeOf(IpMode mode) { return mode == IpMode::Dhcp ? 0 : 1; }

std::string_view IpModeListText(IpMode mode) { return mode == IpMode::Dhcp ? "DHCP" : "Static"; }

std::string_view IpModeValueText(IpMode mode) { return mode == IpMode::Dhcp ? "dhcp" : "static"; }

std::string_view IpModePlanText(IpMode mode) { return mode == IpMode::Dhcp ? "DHCP" : "STATIC"; }

std::string_view IpModeProseText(IpMode mode) { return mode == IpMode::Dhcp ? "DHCP" : "static"; }

std::optional<IpMode> ReadIpModePlanText(std::string_view text) {
  const auto same = [text](std::string_view spelling) {
    return std::equal(text.begin(), text.end(), spelling.begin(), spelling.end(), [](char a, char b) {
      const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
      return upper(a) == upper(b);
    });
  };
  for (const IpMode mode : {IpMode::Dhcp, IpMode::Static}) {
    if (same(IpModePlanText(mode))) return mode;
  }
  return std::nullopt;
}

namespace {

void Zero(void* data, std::size_t size) {
  volatile auto* bytes = static_cast<volatile unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

}  // namespace

void WipeSecret(std::string& secret) {
  Zero(secret.data(), secret.size());
  secret.clear();
}

void WipeSecret(std::span<std::uint8_t> bytes) { Zero(bytes.data(), bytes.size()); }

}  // namespace tarnwick

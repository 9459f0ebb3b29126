#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/protocol/FixedText.h"
#include "core/protocol/Message.h"

namespace tarnwick {

// Request codes: the only two the program sends.
inline constexpr std::uint8_t CMD_SCAN = 1;
inline constexpr std::uint8_t CMD_SET_NETWORK = 2;

// Reply codes devices answer with. Any other code is a failure answer.
inline constexpr std::uint8_t REPLY_DEVICE = 11;
inline constexpr std::uint8_t REPLY_SET_OK = 22;
inline constexpr std::uint8_t REPLY_BAD_PASSWORD = 33;
inline constexpr std::uint8_t REPLY_DEVICE_INFO = 44;
inline constexpr std::uint8_t REPLY_PORT_MAPPING_ERROR = 55;
inline constexpr std::uint8_t REPLY_ROUTER_ERROR = 66;

// The protocol's fixed ports and destination.
inline constexpr std::uint16_t kDevicePort = 9000;  // requests go here
inline constexpr std::uint16_t kListenPort = 9001;  // answers arrive here
inline constexpr std::string_view kBroadcastAddress = "255.255.255.255";

inline constexpr std::string_view kPacketMagic = "korvane";
inline constexpr std::uint16_t kRequestHttpPort = 80;

// Wire layout: offsets and widths of every field of the 120-byte datagram.
namespace wire {
inline constexpr std::size_t kPacketSize = 120;
inline constexpr std::size_t kMagicOffset = 0, kMagicWidth = 8;
inline constexpr std::size_t kCommandOffset = 8;
inline constexpr std::size_t kMacOffset = 9, kMacWidth = 18;
inline constexpr std::size_t kIpTypeOffset = 27;
inline constexpr std::size_t kIpAddressOffset = 28, kAddressWidth = 16;
inline constexpr std::size_t kSubnetMaskOffset = 44;
inline constexpr std::size_t kGatewayOffset = 60;
inline constexpr std::size_t kPasswordOffset = 76, kPasswordWidth = 20;
inline constexpr std::size_t kServerIpOffset = 96;
inline constexpr std::size_t kServerPortOffset = 112;
inline constexpr std::size_t kHttpPortOffset = 114;
inline constexpr std::size_t kModelOffset = 116;
inline constexpr std::size_t kModelSuffixOffset = 118;

static_assert(kMacOffset == kCommandOffset + 1);
static_assert(kIpTypeOffset == kMacOffset + kMacWidth);
static_assert(kIpAddressOffset == kIpTypeOffset + 1);
static_assert(kSubnetMaskOffset == kIpAddressOffset + kAddressWidth);
static_assert(kGatewayOffset == kSubnetMaskOffset + kAddressWidth);
static_assert(kPasswordOffset == kGatewayOffset + kAddressWidth);
static_assert(kServerIpOffset == kPasswordOffset + kPasswordWidth);
static_assert(kServerPortOffset == kServerIpOffset + kAddressWidth);
static_assert(kHttpPortOffset == kServerPortOffset + 2);
static_assert(kModelOffset == kHttpPortOffset + 2);
static_assert(kModelSuffixOffset == kModelOffset + 2);
static_assert(kModelSuffixOffset + 2 == kPacketSize);
static_assert(kServerPortOffset % 2 == 0 && kHttpPortOffset % 2 == 0 && kModelOffset % 2 == 0 &&
              kModelSuffixOffset % 2 == 0);
}  // namespace wire

using MacText = FixedText<wire::kMacWidth>;
using AddressText = FixedText<wire::kAddressWidth>;
using PasswordText = FixedText<wire::kPasswordWidth>;
using MagicText = FixedText<wire::kMagicWidth>;

// The one record exchanged with devices, in both directions. A value type:
// it is decoded from and encoded to the wire only through PacketCodec.
struct DevicePacket {
  MagicText magic;
  std::uint8_t command = 0;
  MacText macAddress;
  std::uint8_t ipType = 0;  // 0 = DHCP, anything else = static
  AddressText ipAddress;
  AddressText subnetMask;
  AddressText gateway;
  PasswordText password;
  AddressText serverIp;
  std::uint16_t serverPort = 0;
  std::uint16_t httpPort = 0;
  std::uint16_t model = 0;
  std::uint16_t modelSuffix = 0;

  friend bool operator==(const DevicePacket&, const DevicePacket&) = default;
};

// Gives every request its initial contents: everything zero or empty, the
// stamp "korvane" and httpPort 80.
void InitDevicePacket(DevicePacket& packet);

DevicePacket BuildScanRequest();

// What a change request asks of a device: its addressing and the password
// that allows the change. One value from the Set Network form or the
// command line down to the request on the wire.
struct ChangeRequest {
  std::uint8_t ipType = 0;  // 0: DHCP, 1: static
  std::string ipAddress;
  std::string subnetMask;
  std::string gateway;
  std::string serverIp;
  std::uint16_t serverPort = 0;
  std::string password;
};

// A built request, or why it could not be built. Nothing is ever cut to fit:
// a text longer than its field's room (width less one) is refused.
struct RequestBuild {
  DevicePacket packet;
  // Nothing on success, else names the field, e.g. "password is longer
  // than 19 characters".
  std::optional<Message> error;
  bool ok() const { return !error; }
};

// A CMD_SET_NETWORK request that names its device by `macAddress`.
RequestBuild BuildSetNetworkRequest(std::string_view macAddress, const ChangeRequest& request);

}  // namespace tarnwick

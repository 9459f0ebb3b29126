#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/Message.h"

namespace tarnwick {

// The values a change asks for; each one left out keeps the device's
// current value, as the Set Network dialog shows it.
struct WantedSettings {
  std::optional<bool> bStatic;  // empty: the device keeps its mode
  std::optional<Octets> ipAddress;
  std::optional<Octets> subnetMask;
  std::optional<Octets> gateway;
  std::optional<Octets> serverIp;
  std::optional<std::uint16_t> serverPort;

  friend bool operator==(const WantedSettings&, const WantedSettings&) = default;
};

// The request a device gets for `wanted`: its current values (as the Set
// Network dialog fills them) with the wanted ones over them, and what is
// wrong with asking for them. No password.
struct SettingsRequest {
  ChangeRequest request;
  bool bServerSettings = false;  // the model has server settings (all but models 1 to 3)
  // An address, mask or gateway given for a device that is to be (or stays)
  // on DHCP, which gives it those.
  bool bAddressesUnderDhcp = false;
  // A server value given for a model without server settings.
  bool bServerUnsupported = false;
  // A value the Set Network rules refuse (for example a server port out of
  // range); nothing when every value is usable.
  std::optional<Message> invalid;

  bool ok() const { return !bAddressesUnderDhcp && !bServerUnsupported && !invalid; }
};
SettingsRequest RequestForDevice(const DevicePacket& record, const WantedSettings& wanted);

// An address, mask or gateway given along with DHCP asked for outright:
// refused before any device is asked, since the DHCP server gives those.
bool AddressesGivenForDhcp(const WantedSettings& wanted);

// Whether an announcement shows what `request` asked for: the mode; for a
// static setting the address, mask and gateway (a DHCP server chooses
// those); the server's address and port when the model has them.
bool RecordShowsChange(const DevicePacket& record, const ChangeRequest& request, bool bServerSettings);

}  // namespace tarnwick

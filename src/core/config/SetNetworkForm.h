#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/DeviceFacts.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/Message.h"
#include "core/protocol/NetworkCard.h"

namespace tarnwick {

// Server port sent when the device's model has no server settings (1 to 3).
inline constexpr std::uint16_t kFixedServerPort = 20000;
// The password box takes at most this many characters.
inline constexpr std::size_t kPasswordBoxLimit = 9;

// The Set Network form as plain data: what the dialog's boxes hold.
// An address box that is blank holds no octets and reads as 0.0.0.0.
struct SetNetworkForm {
  bool m_bStatic = false;  // STATIC chosen (else DHCP)
  std::optional<Octets> ipAddress;
  std::optional<Octets> subnetMask;
  std::optional<Octets> gateway;
  std::optional<Octets> serverIp;
  bool addressBoxesEnabled = false;  // follows m_bStatic
  bool serverBoxesEnabled = false;   // fixed at opening by the model
  std::string serverPortText;
  std::string password;
};

// The form as it opens for a device record: the choice from ipType, the
// three addresses by the reading rule (filled even when greyed), the server
// boxes filled and enabled for every model but 1 to 3, an empty password.
SetNetworkForm InitSetNetworkForm(const DevicePacket& device);

void ChooseDhcp(SetNetworkForm& form);
void ChooseStatic(SetNetworkForm& form);

// What OK collects from the form. The server port is the Server Port box
// when the server boxes are enabled (a whole number 0 to 65535, else
// `error` says so and nothing may be sent), kFixedServerPort otherwise.
// Blanks around the port's digits are tolerated; a sign, any other
// character or an empty box is refused. A password longer than
// kPasswordBoxLimit is refused too (the box never holds more).
struct CollectedRequest : ChangeRequest {
  std::optional<Message> error;  // nothing when the form can be sent
  bool ok() const { return !error; }
};

CollectedRequest CollectRequest(const SetNetworkForm& form);

// A device of the list as it announced itself: its MAC and IP address texts.
struct AnnouncedDevice {
  std::string macAddress;
  std::string ipAddress;
};

// In STATIC mode: reasons why the values would leave the device unreachable
// (address 0.0.0.0, 255.255.255.255 or multicast, the network or broadcast
// address of its own subnet, a mask that is not contiguous, a gateway
// outside the address's subnet). Empty for DHCP.
//
// A subnet has a network and a broadcast address only when its mask is
// contiguous and leaves at least 2 host bits: on a /31 both addresses are
// hosts (point-to-point links), a /32 is the host alone.
std::vector<Message> ReachabilityWarnings(const ChangeRequest& request);

// The same reasons, and one more when another device already announced the
// address: `devices` is the list as scanned, `deviceMac` the MAC of the
// device being changed (its own row is skipped, compared byte for byte).
// Announced addresses are read by the reading rule; a text that does not
// read as an address is no address. The reason names every other device on
// the address by its MAC (bytes outside printable ASCII, and the backslash,
// as \xNN). Not checked for an address that is unusable in itself.
std::vector<Message> ReachabilityWarnings(const ChangeRequest& request, std::string_view deviceMac,
                                          std::span<const AnnouncedDevice> devices);

// The same reasons, and when requests go out by network cards
// (`sendingCards` not empty: the addresses of the card the device answered
// on, as CardOfDevice gives them, the one card the request leaves by) a
// static address in none of their networks: the device would leave this
// computer's reach. The Set Network dialog asks "Send anyway?" for them,
// `set` refuses them without --force.
std::vector<Message> ReachabilityWarnings(const ChangeRequest& request, std::string_view deviceMac,
                                          std::span<const AnnouncedDevice> devices,
                                          std::span<const NetworkCard> sendingCards);

// Why a static address in no network of the cards requests go out by
// leaves the device out of this computer's reach, as `set` says it.
Message OutsideCardsMessage(std::string_view ip, std::span<const NetworkCard> sendingCards);

}  // namespace tarnwick

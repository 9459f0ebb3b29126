#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/SetNetworkForm.h"
#include "core/protocol/Message.h"

namespace tarnwick {

// What the Set Network dialog needs from the main window's logic, and
// nothing more. The scan controller implements it; tests use a fake that
// records the calls.
class ISetNetworkHost {
 public:
  virtual ~ISetNetworkHost() = default;

  // The selected device's macAddress, read when the request is about to
  // go: empty after a rescan emptied the selection.
  virtual std::string SelectedDeviceMac() const = 0;

  // MAC and IP address of every device in the list now, the dialog's own
  // included: a static address another device announced is asked about.
  virtual std::vector<AnnouncedDevice> AnnouncedDevices() const = 0;

  // When two hosts announced the selected device's MAC, a message naming
  // both (the request would reach the device with values one of them
  // sent); nothing otherwise.
  virtual std::optional<Message> SelectedDeviceConflict() const = 0;

  // The card a change request for the selected device goes out by (its
  // addresses): the one the device answered on. Empty when requests go to
  // one fixed address. A static address outside its network is asked about.
  virtual std::vector<NetworkCard> RequestCards() const { return {}; }

  // Disables the "Set Network" button until a row is clicked again.
  virtual void DisableSetNetworkButton() = 0;

  // Shows a status text (the main window puts its four blanks in front).
  virtual void SetStatusText(const Message& text) = 0;

  // Builds a CMD_SET_NETWORK request for the selected device and sends
  // it. True when all 120 bytes went out; a failure is reported to the
  // operator by the host itself. Implementations must not log `password`.
  virtual bool SendSetNetworkRequest(const ChangeRequest& request) = 0;
};

}  // namespace tarnwick

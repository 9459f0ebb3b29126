#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/change/WantedSettings.h"
#include "core/config/SetNetworkForm.h"
#include "core/plan/PlanParser.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"
#include "core/protocol/NetworkCard.h"

namespace tarnwick {

// A device as the scan before a plan run saw it.
struct SurveyedDevice {
  DevicePacket record;      // its newest announcement
  std::string sender;       // the address that announced it first
  std::string otherSender;  // another address announcing the same MAC, or empty
  int cardIndex = 0;        // the card `sender`'s announcement came in by; 0 not known
};

// One plan row, checked against the scan, before anything is sent.
struct PlannedChange {
  PlanRow row;
  // The device the row names; empty when no device answered for the MAC.
  std::optional<DevicePacket> device;
  std::string sender;  // who announced the device
  // The card its announcement came in by, which alone carries the request:
  // the system's index (0 when not known) and its name (empty when the
  // cards requests go out by do not have it).
  int cardIndex = 0;
  std::string cardName;
  // What is sent: the device's current values (as the Set Network dialog
  // fills them) with the row's cells over them. No password: the runner
  // adds it. Meaningful only when the device was found.
  ChangeRequest request;
  // The model has server settings (all but models 1 to 3).
  bool bServerSettings = false;
  // The device shows every planned value already: nothing is sent.
  bool bUnchanged = false;
  // Why the row cannot be applied; empty when it can.
  std::vector<Message> problems;
  // The static address lies outside the network of the card the device
  // answered on: the device leaves this computer's reach. Not a problem of
  // the row (panels are prepared on the bench with their site addresses),
  // but the run needs the operator's consent for the whole plan.
  std::optional<Message> outside;

  bool ok() const { return problems.empty(); }
};

struct PlanCheck {
  std::vector<PlannedChange> changes;  // one per row, in plan order
  // Indices into `changes`, in the order the rows are applied: a device
  // that gives up its address goes before the device that is to take it
  // (devices swapping addresses keep plan order: the runner sends neither,
  // since one of them would share the other's address for a moment).
  std::vector<int> order;

  int ProblemRows() const;
  // Rows without problems whose device does not show the planned values yet.
  int RowsToSend() const;
  // Rows to send whose address lies outside this computer's networks.
  int OutsideRows() const;
  // Rows whose device shows the planned values already.
  int UnchangedRows() const;
};

// Checks every row against the devices the scan found:
//  - a MAC no device answered for, or that two hosts answer for (a
//    conflict: no telling which one is the device), or that devices spell
//    in two ways;
//  - server values for a model without server settings;
//  - a static setting that would leave the device unreachable, as `set`
//    and the Set Network dialog check it (ReachabilityWarnings), with an
//    address announced by a device the plan leaves alone;
//  - two rows giving one static address.
// When requests go out by network cards, a static address outside the
// network of the device's own card among `sendingCards` (CardOfDevice, the
// card its request leaves by) is marked (`outside`, OutsideCardsMessage).
// A plan MAC matches the device whose MAC text reads as the same MAC in
// any letter case (MacKey); the request carries the device's own spelling.
PlanCheck CheckPlan(std::span<const PlanRow> rows, std::span<const SurveyedDevice> devices,
                    std::span<const NetworkCard> sendingCards = {});

// One value a change sets anew: its name ("mode", "IP", "mask", "gateway",
// "server", "port") and the device's value before and after (device bytes
// as they are).
struct ValueChange {
  std::string field;
  std::string from;
  std::string to;

  friend bool operator==(const ValueChange&, const ValueChange&) = default;
};

// What the row's request changes on its device, in that order: the mode;
// for a static setting the address, mask and gateway (under DHCP they are
// the server's to give); the server's address and port where the model
// has them. Empty for a row without a device or that changes nothing.
std::vector<ValueChange> ChangedValues(const PlannedChange& change);

// What a row gives, when there is no device to fill in the rest: only the
// cells that are not empty ("static, IP 10.0.0.5"); "no values" for none.
std::string RowValuesText(const PlanRow& row);

// How a summary names the lines of the rows with problems: every line up
// to `shown` of them ("Problems on lines 4, 17, 33."), else the first
// `shown` and how many more ("Problems on lines 4, 17 and 12 more.").
// `lines` must not be empty.
Message ProblemLinesMessage(std::span<const int> lines, std::size_t shown = 10);

}  // namespace tarnwick

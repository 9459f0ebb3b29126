#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/plan/PlanParser.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/DottedQuad.h"

namespace tarnwick {

// The order in which devices take the addresses of a range.
enum class AssignOrder {
  List,            // as the operator sees them in the list
  Mac,             // by MAC address
  CurrentAddress,  // by their current address, numerically; unreadable ones last
};

// A run of static addresses for several devices: the first address and
// the mask every device gets, and the values they share. An empty gateway
// or server value keeps each device's own.
struct AddressRange {
  Octets start{};
  Octets mask{};
  std::optional<Octets> gateway;
  std::optional<Octets> serverIp;
  std::optional<std::uint16_t> serverPort;
};

// Why a range gives no rows.
enum class RangeFault {
  None,
  MaskNotContiguous,  // the mask's ones do not run from the left
  PastSubnet,         // more devices than addresses left in the start's subnet
  PastLastAddress,    // the range would run past 255.255.255.255
};

struct AssignedAddresses {
  // One plan row per device, in the chosen order, each a static setting of
  // the next address; line is the row's place from 1. Empty on a fault.
  std::vector<PlanRow> rows;
  RangeFault fault = RangeFault::None;
  // How many devices the range has room for (on a fault: fewer than asked).
  int fitting = 0;
  // The subnet's own network and broadcast addresses the range passed
  // over instead of giving them to a device.
  std::vector<Octets> skipped;

  bool ok() const { return fault == RangeFault::None; }
};

// Gives `devices`, taken in `order`, one address each from range.start up,
// as plan rows that PlanCheck and PlanRunner take as they are. A range
// never wraps: it stays inside the subnet of range.start under
// range.mask, and in a subnet with a network and a broadcast address
// (prefix /30 and shorter) those two are passed over and named. Server
// values go only to models that have server settings (all but models 1 to
// 3); the others keep theirs. Whether the addresses are free and
// reachable is the plan check's to say (CheckPlan with the whole list).
AssignedAddresses AssignAddresses(std::span<const DevicePacket> devices, const AddressRange& range, AssignOrder order);

}  // namespace tarnwick

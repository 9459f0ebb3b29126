#include "core/plan/AddressRange.h"

#include <algorithm>
#include <numeric>

#include "core/protocol/DeviceFacts.h"

namespace tarnwick {

namespace {

// The devices' places in `devices`, in the order they take addresses.
std::vector<std::size_t> Ordered(std::span<const DevicePacket> devices, AssignOrder order) {
  std::vector<std::size_t> places(devices.size());
  std::iota(places.begin(), places.end(), std::size_t{0});
  if (order == AssignOrder::Mac) {
    const auto key = [&devices](std::size_t i) {
      // MacKey evens out letter case and separators; a text it refuses sorts as it stands.
      return MacKey(devices[i].macAddress.view()).value_or(devices[i].macAddress.str());
    };
    std::stable_sort(places.begin(), places.end(), [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
  } else if (order == AssignOrder::CurrentAddress) {
    // Unreadable addresses sort after every address, in list order.
    const auto key = [&devices](std::size_t i) -> std::uint64_t {
      const auto octets = ReadDottedQuad(devices[i].ipAddress.view());
      return octets ? AddressValue(*octets) : std::uint64_t{1} << 32;
    };
    std::stable_sort(places.begin(), places.end(), [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
  }
  return places;
}

PlanRow RangeRow(const DevicePacket& device, const AddressRange& range, std::uint32_t address, int line) {
  PlanRow row;
  row.line = line;
  row.mac = device.macAddress.str();
  row.macKey = MacKey(row.mac).value_or(std::string());
  row.bStatic = true;
  row.ipAddress = AddressOctets(address);
  row.subnetMask = range.mask;
  row.gateway = range.gateway;
  if (HasServerSettings(device.model)) {
    row.serverIp = range.serverIp;
    row.serverPort = range.serverPort;
  }
  return row;
}

}  // namespace

AssignedAddresses AssignAddresses(std::span<const DevicePacket> devices, const AddressRange& range, AssignOrder order) {
  AssignedAddresses result;
  const std::uint32_t mask = AddressValue(range.mask);
  if (!IsContiguousMask(mask)) {
    result.fault = RangeFault::MaskNotContiguous;
    return result;
  }
  const std::uint32_t network = AddressValue(range.start) & mask;
  const std::uint32_t broadcast = network | ~mask;
  // A /31 or /32 has no addresses of its own to spare.
  const bool reserved = (~mask) >= 3;
  std::vector<std::uint32_t> addresses;
  std::uint64_t next = AddressValue(range.start);
  while (addresses.size() < devices.size()) {
    if (next > 0xFFFFFFFFu) {
      result.fault = RangeFault::PastLastAddress;
      break;
    }
    if (next > broadcast) {
      result.fault = RangeFault::PastSubnet;
      break;
    }
    const auto address = static_cast<std::uint32_t>(next++);
    if (reserved && (address == network || address == broadcast)) {
      result.skipped.push_back(AddressOctets(address));
      continue;
    }
    addresses.push_back(address);
  }
  result.fitting = static_cast<int>(addresses.size());
  if (!result.ok()) {
    // The rest of a range that runs out is not what was skipped.
    std::erase_if(result.skipped, [broadcast](const Octets& octets) { return AddressValue(octets) == broadcast; });
    return result;
  }
  const std::vector<std::size_t> places = Ordered(devices, order);
  for (std::size_t i = 0; i < places.size(); ++i) {
    result.rows.push_back(RangeRow(devices[places[i]], range, addresses[i], static_cast<int>(i) + 1));
  }
  return result;
}

}  // namespace tarnwick

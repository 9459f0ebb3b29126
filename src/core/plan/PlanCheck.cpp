#include "core/plan/PlanCheck.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <set>

#include "core/config/SetNetworkForm.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"

namespace tarnwick {

namespace {

std::string Address(const std::optional<Octets>& octets) { return FormatDottedQuad(octets.value_or(Octets{})); }

// Fills the request from the device's record and the row's cells.
void Merge(const PlanRow& row, const DevicePacket& record, PlannedChange& change) {
  const SettingsRequest settings = RequestForDevice(record, row);
  // bStatic is an optional, so this asks whether the row has a mode cell at all, not whether it
  // says static.
  if (settings.bAddressesUnderDhcp) {
    change.problems.push_back({row.bStatic ? MessageId::DhcpToUse : MessageId::DhcpStays});
  }
  if (settings.bServerUnsupported) {
    change.problems.push_back(
        {MessageId::ModelWithoutServer, {VisibleText(ModelText(record.model, record.modelSuffix))}});
  }
  if (settings.invalid) change.problems.push_back(*settings.invalid);
  // Copied even when problems were found, because the reachability and shared address checks still
  // read it.
  change.request = settings.request;
  change.bServerSettings = settings.bServerSettings;
}

// The static address the row gives its device, when it gives one.
std::optional<std::uint32_t> StaticTarget(const PlannedChange& change) {
  if (change.device) {
    if (IpModeOf(change.request.ipType) == IpMode::Dhcp) return std::nullopt;
    const auto octets = ReadDottedQuad(change.request.ipAddress);
    return octets ? std::optional(AddressValue(*octets)) : std::nullopt;
  }
  if (change.row.bStatic.value_or(false) && change.row.ipAddress) return AddressValue(*change.row.ipAddress);
  return std::nullopt;
}

void MarkSharedTargets(std::vector<PlannedChange>& changes) {
  std::map<std::uint32_t, std::vector<std::size_t>> byTarget;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (const auto target = StaticTarget(changes[i])) byTarget[*target].push_back(i);
  }
  for (const auto& [target, rows] : byTarget) {
    if (rows.size() < 2) continue;
    const std::string address = FormatDottedQuad(AddressOctets(target));
    for (const std::size_t i : rows) {
      std::string lines;
      for (const std::size_t other : rows) {
        if (other == i) continue;
        lines += (lines.empty() ? "" : ", ") + std::to_string(changes[other].row.line);
      }
      changes[i].problems.push_back(
          {MessageId::IpPlannedForLine, {address, lines}, static_cast<long long>(rows.size() - 1)});
    }
  }
}

// Valid only once problems and bUnchanged are final; before that a row could count as one to send
// and later drop out.
bool ToBeSent(const PlannedChange& change) { return change.device && change.ok() && !change.bUnchanged; }

// Plan order, except that a device leaving an address goes before the one
// that is to take it, so no two devices share it even for a moment.
std::vector<int> ApplyOrder(const std::vector<PlannedChange>& changes) {
  const int count = static_cast<int>(changes.size());
  std::map<std::uint32_t, int> leaving;  // current address -> row whose device gives it up
  for (int i = 0; i < count; ++i) {
    const PlannedChange& change = changes[static_cast<std::size_t>(i)];
    if (!ToBeSent(change)) continue;
    const auto current = ReadDottedQuad(change.device->ipAddress.view());
    if (!current) continue;
    const auto target = StaticTarget(change);
    // A device going to DHCP has no target and so gives up its address as well. One that keeps its
    // address is not entered, and no row waits for it.
    if (!target || *target != AddressValue(*current)) leaving.emplace(AddressValue(*current), i);
  }
  std::vector<std::vector<int>> before(static_cast<std::size_t>(count));
  std::vector<int> waiting(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const PlannedChange& change = changes[static_cast<std::size_t>(i)];
    if (!ToBeSent(change)) continue;
    const auto target = StaticTarget(change);
    if (!target) continue;
    const auto holder = leaving.find(*target);
    if (holder == leaving.end() || holder->second == i) continue;
    // Row 0 moves .10 to .11 and row 1 moves .11 to .12: row 1 holds what row 0 wants, so
    // before[1] gets 0, waiting[0] becomes 1 and the order comes out as 1, 0.
    before[static_cast<std::size_t>(holder->second)].push_back(i);
    ++waiting[static_cast<std::size_t>(i)];
  }
  // Smallest index first, so rows that are free to go keep plan order among themselves.
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  for (int i = 0; i < count; ++i) {
    // Rows that are not sent never wait and are queued too, so the order holds every index once
    // and whoever walks it must still skip them.
    if (waiting[static_cast<std::size_t>(i)] == 0) ready.push(i);
  }
  std::vector<int> order;
  std::vector<bool> placed(static_cast<std::size_t>(count), false);
  while (!ready.empty()) {
    const int i = ready.top();
    ready.pop();
    order.push_back(i);
    placed[static_cast<std::size_t>(i)] = true;
    for (const int next : before[static_cast<std::size_t>(i)]) {
      if (--waiting[static_cast<std::size_t>(next)] == 0) ready.push(next);
    }
  }
  // Devices that swap addresses wait on each other: plan order for them.
  for (int i = 0; i < count; ++i) {
    // In a swap each row's count stays at 1, so neither was ever queued.
    if (!placed[static_cast<std::size_t>(i)]) order.push_back(i);
  }
  return order;
}

std::string ModeText(std::uint8_t ipType) { return std::string(IpModeProseText(IpModeOf(ipType))); }

}  // namespace

int PlanCheck::ProblemRows() const {
  return static_cast<int>(std::count_if(changes.begin(), changes.end(), [](const auto& c) { return !c.ok(); }));
}

int PlanCheck::RowsToSend() const { return static_cast<int>(std::count_if(changes.begin(), changes.end(), ToBeSent)); }

int PlanCheck::OutsideRows() const {
  return static_cast<int>(
      std::count_if(changes.begin(), changes.end(), [](const PlannedChange& c) { return ToBeSent(c) && c.outside; }));
}

int PlanCheck::UnchangedRows() const {
  return static_cast<int>(
      std::count_if(changes.begin(), changes.end(), [](const PlannedChange& c) { return c.bUnchanged; }));
}

PlanCheck CheckPlan(std::span<const PlanRow> rows, std::span<const SurveyedDevice> devices,
                    std::span<const NetworkCard> sendingCards) {
  std::map<std::string, std::vector<const SurveyedDevice*>> byKey;
  for (const SurveyedDevice& device : devices) {
    if (const auto key = MacKey(device.record.macAddress.view())) byKey[*key].push_back(&device);
  }
  std::set<std::string> planned;
  for (const PlanRow& row : rows) planned.insert(row.macKey);
  // The devices the plan leaves alone keep their addresses.
  std::vector<AnnouncedDevice> keepers;
  for (const SurveyedDevice& device : devices) {
    const auto key = MacKey(device.record.macAddress.view());
    if (!key || !planned.contains(*key)) {
      keepers.push_back({device.record.macAddress.str(), device.record.ipAddress.str()});
    }
  }

  PlanCheck check;
  for (const PlanRow& row : rows) {
    PlannedChange change;
    change.row = row;
    const auto found = byKey.find(row.macKey);
    if (found == byKey.end()) {
      change.problems.push_back({MessageId::NotFound});
    } else if (found->second.size() > 1) {
      std::string spellings;
      for (const SurveyedDevice* device : found->second) {
        spellings += (spellings.empty() ? "'" : ", '") + VisibleText(device->record.macAddress.view()) + "'";
      }
      change.problems.push_back({MessageId::MacSpellings, {spellings}});
    } else {
      const SurveyedDevice& device = *found->second.front();
      change.device = device.record;
      change.sender = device.sender;
      change.cardIndex = device.cardIndex;
      change.cardName = CardNameOfIndex(device.cardIndex, sendingCards);
      if (!device.otherSender.empty()) {
        change.problems.push_back(ConflictMessage(device.record.macAddress.str(), device.sender, device.otherSender));
      }
      Merge(row, device.record, change);
      if (IpModeOf(change.request.ipType) == IpMode::Static) {
        CollectedRequest collected;
        static_cast<ChangeRequest&>(collected) = change.request;
        for (Message& reason : ReachabilityWarnings(collected, device.record.macAddress.view(), keepers)) {
          change.problems.push_back(std::move(reason));
        }
        // Its request leaves by its own card only: that card's network counts.
        const std::vector<NetworkCard> card = CardOfDevice(device.cardIndex, device.sender, sendingCards);
        if (!card.empty() && CardHolding(change.request.ipAddress, card) == nullptr) {
          change.outside = OutsideCardsMessage(change.request.ipAddress, card);
        }
      }
    }
    check.changes.push_back(std::move(change));
  }
  MarkSharedTargets(check.changes);
  for (PlannedChange& change : check.changes) {
    change.bUnchanged =
        change.device && change.ok() && RecordShowsChange(*change.device, change.request, change.bServerSettings);
  }
  check.order = ApplyOrder(check.changes);
  return check;
}

std::vector<ValueChange> ChangedValues(const PlannedChange& change) {
  std::vector<ValueChange> values;
  if (!change.device) return values;
  const DevicePacket& d = *change.device;
  const ChangeRequest& r = change.request;
  const auto add = [&values](const char* field, std::string from, std::string to) {
    if (from != to) values.push_back({field, std::move(from), std::move(to)});
  };
  add("mode", ModeText(d.ipType), ModeText(r.ipType));
  if (IpModeOf(r.ipType) == IpMode::Static) {
    add("IP", d.ipAddress.str(), r.ipAddress);
    add("mask", d.subnetMask.str(), r.subnetMask);
    add("gateway", d.gateway.str(), r.gateway);
  }
  if (change.bServerSettings) {
    add("server", d.serverIp.str(), r.serverIp);
    add("port", std::to_string(d.serverPort), std::to_string(r.serverPort));
  }
  return values;
}

std::string RowValuesText(const PlanRow& row) {
  std::vector<std::string> parts;
  if (row.bStatic) parts.push_back(std::string(IpModeProseText(*row.bStatic ? IpMode::Static : IpMode::Dhcp)));
  if (row.ipAddress) parts.push_back("IP " + Address(row.ipAddress));
  if (row.subnetMask) parts.push_back("mask " + Address(row.subnetMask));
  if (row.gateway) parts.push_back("gateway " + Address(row.gateway));
  if (row.serverIp) parts.push_back("server " + Address(row.serverIp));
  if (row.serverPort) parts.push_back("port " + std::to_string(*row.serverPort));
  if (parts.empty()) return "no values";
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

Message ProblemLinesMessage(std::span<const int> lines, std::size_t shown) {
  shown = std::max<std::size_t>(shown, 1);
  const std::size_t listed = std::min(lines.size(), shown);
  std::string text;
  for (std::size_t i = 0; i < listed; ++i) text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
  if (listed == lines.size()) return Message{MessageId::ProblemOnLine, {text}, static_cast<long long>(listed)};
  return Message{MessageId::ProblemLinesMore, {text, std::to_string(lines.size() - listed)}};
}

}  // namespace tarnwick

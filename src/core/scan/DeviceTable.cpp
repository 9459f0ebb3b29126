#include "core/scan/DeviceTable.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/protocol/DeviceFacts.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/VisibleText.h"

namespace tarnwick {

bool IsKeyColumn(int column) { return column == kColumnMac || column == kColumnIp; }

ColumnOrder OrderOfColumn(int column) {
  switch (column) {
    case kColumnNo:
      return ColumnOrder::Arrival;
    case kColumnMac:
    case kColumnIp:
      return ColumnOrder::KeyText;
    case kColumnServerIp:
    case kColumnSubnetMask:
    case kColumnGateway:
      return ColumnOrder::Address;
    case kColumnServerPort:
    case kColumnWebPort:
      return ColumnOrder::Number;
    default:
      return ColumnOrder::Text;
  }
}

std::string RowNumberText(int row) { return "  " + std::to_string(row + 1); }

std::string ModelName(std::uint16_t model) {
  static const char* const kNames[] = {
      "Fennick2",      "Dovrel",         "Kestin",          "Morvath",
      "Kestin Client", "Morvath Client", "Kestin Elevator", "Morvath Elevator",
  };
  if (model < std::size(kNames)) {
    return kNames[model];
  }
  return "Unknown";
}

std::string ModelText(std::uint16_t model, std::uint16_t suffix) {
  if (model >= 1 && model <= 7) {
    return ModelName(model) + "-" + std::to_string(suffix);
  }
  return ModelName(model);
}

std::string ServerIpText(const DevicePacket& packet) {
  return ListShowsServer(packet.model) ? packet.serverIp.str() : std::string();
}

std::string ServerPortText(const DevicePacket& packet) {
  return ListShowsServer(packet.model) ? std::to_string(packet.serverPort) : std::string();
}

std::string CellText(const DevicePacket& packet, int row, int column) {
  switch (column) {
    case kColumnNo:
      return RowNumberText(row);
    case kColumnMac:
      return packet.macAddress.str();
    case kColumnIp:
      return packet.ipAddress.str();
    case kColumnIpType:
      return std::string(IpModeListText(IpModeOf(packet.ipType)));
    case kColumnModel:
      return ModelText(packet.model, packet.modelSuffix);
    case kColumnServerIp:
      return ServerIpText(packet);
    case kColumnSubnetMask:
      return packet.subnetMask.str();
    case kColumnGateway:
      return packet.gateway.str();
    case kColumnServerPort:
      return ServerPortText(packet);
    case kColumnWebPort:
      return std::to_string(packet.httpPort);
    default:
      return {};
  }
}

namespace {

// strcmp of the stored bytes: char_traits<char> compares as unsigned char.
int CompareText(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The end of the run of digits that starts at `at`.
std::size_t DigitsEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// Two runs of digits by their value, of any length: leading zeros do not
// count, then the longer run is the larger number.
int CompareDigitRuns(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return CompareText(a, b);
}

template <typename T>
int CompareValues(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Addresses by number, then texts that are not addresses in byte order.
int CompareAddresses(std::string_view a, std::string_view b) {
  const auto na = AddressValueLeadingZerosAllowed(a);
  const auto nb = AddressValueLeadingZerosAllowed(b);
  if (na && nb) return CompareValues(*na, *nb);
  if (na.has_value() != nb.has_value()) return na ? -1 : 1;
  return CompareText(a, b);
}

// The address a column shows: the server address only where the list shows one.
std::string_view AddressKey(const DevicePacket& p, int column) {
  switch (column) {
    case kColumnIp:
      return p.ipAddress.view();
    case kColumnServerIp:
      return ListShowsServer(p.model) ? p.serverIp.view() : std::string_view();
    case kColumnSubnetMask:
      return p.subnetMask.view();
    default:
      return p.gateway.view();
  }
}

// The column's key alone, without the tie-break.
int CompareKeys(const DevicePacket& a, const DevicePacket& b, int column, bool numericIp) {
  if (column == kColumnMac) return CompareText(a.macAddress.view(), b.macAddress.view());
  if (column == kColumnIp && !numericIp) return CompareText(a.ipAddress.view(), b.ipAddress.view());
  if (column == kColumnIp || OrderOfColumn(column) == ColumnOrder::Address) {
    return CompareAddresses(AddressKey(a, column), AddressKey(b, column));
  }
  switch (column) {
    case kColumnServerPort:
      // No port shown sorts first.
      return CompareValues(ListShowsServer(a.model) ? a.serverPort + 1 : 0,
                           ListShowsServer(b.model) ? b.serverPort + 1 : 0);
    case kColumnWebPort:
      return CompareValues(a.httpPort, b.httpPort);
    case kColumnIpType:
      return CompareNaturally(IpModeListText(IpModeOf(a.ipType)), IpModeListText(IpModeOf(b.ipType)));
    case kColumnModel:
      return CompareNaturally(ModelText(a.model, a.modelSuffix), ModelText(b.model, b.modelSuffix));
    default:
      return 0;
  }
}

bool IsListColumn(int column) { return column >= 0 && column < kColumnCount; }

}  // namespace

int CompareNaturally(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::size_t endA = DigitsEnd(a, i);
      const std::size_t endB = DigitsEnd(b, j);
      if (const int c = CompareDigitRuns(a.substr(i, endA - i), b.substr(j, endB - j)); c != 0) return c;
      i = endA;
      j = endB;
      continue;
    }
    const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
    const auto cb = static_cast<unsigned char>(FoldCase(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  // Alike but for letter case or leading zeros: the bytes decide.
  return CompareText(a, b);
}

int DeviceTable::CompareDevices(const DevicePacket& a, const DevicePacket& b, int column, bool ascending,
                                bool numericIp) {
  if (!IsListColumn(column) || column == kColumnNo || column == kColumnInterface) {
    return 0;
  }
  int c = CompareKeys(a, b, column, numericIp);
  if (c == 0 && column != kColumnMac) {
    c = CompareText(a.macAddress.view(), b.macAddress.view());
  }
  return ascending ? c : -c;
}

// Rows live in `slots`, one per MAC, never moved (a deque keeps references
// stable), so the index can key on the stored MAC text. `order` lists the
// slots in display order. Row positions are found without a scan: while the
// rows are sorted on a key column by binary search over `order` (the order
// is total), otherwise through `rowOfSlot`, which only changes on appends
// then. Rows are removed only by Clear, so a slot never goes stale.
struct DeviceTable::Impl {
  IDeviceTableObserver* observer = nullptr;
  std::deque<DevicePacket> slots;
  // Who announced each row, by slot (the table's index finds the MAC, so
  // the store is noted by place).
  Announcers announcers;
  // How the cards judge a row, by slot, as `slots`: set as it is entered
  // and whenever its address changes.
  struct Facts {
    std::string interface;  // the card name the interface column shows
    int card = -1;          // into `cards`: the card that reaches it; -1 none
    bool bOutside = false;  // cards are known and none reaches it
  };
  std::deque<Facts> facts;
  std::vector<NetworkCard> cards;
  // While Enter runs: the batch and the cards its announcements came in by.
  std::span<const DevicePacket> batch;
  std::span<const std::string> arrivals;
  std::span<const std::string> senders;
  std::span<const int> cardIndices;
  bool numericIp = false;
  std::unordered_map<std::string_view, int> index;
  std::vector<int> order;
  std::vector<int> rowOfSlot;   // valid while not sorted on a key column
  bool orderConsistent = true;  // false only inside Enter, between its steps
  int sortColumn = -1;
  bool ascending = true;
  std::size_t rowLimit = DeviceTable::kMaxRows;
  std::size_t dropped = 0;  // new MACs not entered since the last Clear

  bool Sorted() const { return IsListColumn(sortColumn); }

  // The sort's order of two slots; total, as slots are distinct MACs.
  bool Less(int slotA, int slotB) const {
    const auto a = static_cast<std::size_t>(slotA);
    const auto b = static_cast<std::size_t>(slotB);
    int c = 0;
    if (sortColumn == kColumnNo) {
      // Slots are kept in order of arrival.
      c = CompareValues(slotA, slotB);
    } else if (sortColumn == kColumnInterface) {
      c = CompareNaturally(facts[a].interface, facts[b].interface);
      if (c == 0) c = CompareText(slots[a].macAddress.view(), slots[b].macAddress.view());
    } else {
      return CompareDevices(slots[a], slots[b], sortColumn, ascending, numericIp) < 0;
    }
    return ascending ? c < 0 : c > 0;
  }

  // Whether a new value of a slot may move it in the current sort.
  bool KeyChanges(int slot, const DevicePacket& next) const {
    if (!Sorted() || sortColumn == kColumnNo || sortColumn == kColumnMac) return false;
    const DevicePacket& stored = slots[static_cast<std::size_t>(slot)];
    if (sortColumn == kColumnInterface) return stored.ipAddress != next.ipAddress;
    return CompareKeys(stored, next, sortColumn, numericIp) != 0;
  }

  // The card the device answered on, where known (its cable ends there),
  // else the one whose subnet holds its address.
  std::string InterfaceOf(const DevicePacket& packet) const {
    if (!arrivals.empty()) {
      // The packet is one of the batch being entered: its card is at the
      // same place in `arrivals`.
      const auto at = static_cast<std::size_t>(&packet - batch.data());
      if (at < arrivals.size() && !arrivals[at].empty()) return arrivals[at];
    }
    if (cards.empty()) return {};
    const NetworkCard* holder = CardHolding(packet.ipAddress.view(), cards);
    return holder != nullptr ? holder->name : std::string();
  }

  // The card that reaches the slot's device, judged by the card its first
  // sender's announcement came in by.
  void Judge(std::size_t slot) {
    if (cards.empty()) {  // nothing can be claimed about any row
      facts[slot].card = -1;
      facts[slot].bOutside = false;
      return;
    }
    const NetworkCard* card = CardReaching(slots[slot].ipAddress.view(), announcers.At(slot).FirstCard(), cards);
    facts[slot].card = card != nullptr ? static_cast<int>(card - cards.data()) : -1;
    facts[slot].bOutside = !cards.empty() && card == nullptr;
  }

  int RowOfSlot(int slot) const {
    if (!orderConsistent) {
      const auto it = std::find(order.begin(), order.end(), slot);
      return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    }
    if (!Sorted()) {
      return rowOfSlot[static_cast<std::size_t>(slot)];
    }
    const auto it = std::lower_bound(order.begin(), order.end(), slot, [this](int a, int b) { return Less(a, b); });
    return static_cast<int>(it - order.begin());
  }

  void RebuildRowOfSlot() {
    rowOfSlot.assign(slots.size(), -1);
    for (std::size_t row = 0; row < order.size(); ++row) {
      rowOfSlot[static_cast<std::size_t>(order[row])] = static_cast<int>(row);
    }
  }

  void AboutToChange(const TableChange& change) {
    if (observer != nullptr) observer->TableAboutToChange(change);
  }
  void Changed(const TableChange& change) {
    if (observer != nullptr) observer->TableChanged(change);
  }

  // Replaces `order` by `newOrder` (same slots) and tells the observer
  // where every row went, unless nothing moved.
  void Reorder(std::vector<int> newOrder) {
    if (observer == nullptr) {
      order = std::move(newOrder);
      return;
    }
    std::vector<int> newRowOfSlot(slots.size(), -1);
    for (std::size_t row = 0; row < newOrder.size(); ++row) {
      newRowOfSlot[static_cast<std::size_t>(newOrder[row])] = static_cast<int>(row);
    }
    std::vector<int> newRowOfOld(order.size());
    bool moved = false;
    for (std::size_t row = 0; row < order.size(); ++row) {
      newRowOfOld[row] = newRowOfSlot[static_cast<std::size_t>(order[row])];
      moved = moved || newRowOfOld[row] != static_cast<int>(row);
    }
    if (!moved) {
      return;
    }
    TableChange change;
    change.kind = TableChange::Kind::Reordered;
    change.first = 0;
    change.last = static_cast<int>(order.size()) - 1;
    change.newRowOfOld = newRowOfOld;
    AboutToChange(change);
    order = std::move(newOrder);
    Changed(change);
  }

  void Enter(std::span<const DevicePacket> batch);
  void ReplaceExisting(const std::vector<std::pair<int, const DevicePacket*>>& updates, std::vector<int>& movedSlots);
  void AppendNew(const std::vector<const DevicePacket*>& fresh, std::vector<int>& movedSlots);
  void PlaceMoved(std::vector<int>& movedSlots, std::size_t appended);
};

// The batch is applied in three steps, each announced to the observer and
// each leaving a consistent table: known rows get their latest values in
// place, new MACs are appended in order of first arrival with their latest
// values, then (sorted on a key column only) the rows whose place changed
// are merged into the sorted rest. Since the sort order is total, this is
// exactly where entering the announcements one by one would leave them.
void DeviceTable::Impl::Enter(std::span<const DevicePacket> batch) {
  std::vector<std::pair<int, const DevicePacket*>> updates;  // existing slot, value
  std::vector<const DevicePacket*> fresh;                    // new MACs, latest value
  std::unordered_map<std::string_view, std::size_t> freshIndex;
  // Who sent each is noted at its row's slot as it comes, so that a row is
  // judged by its first sender's card as it goes in.
  static const std::string kNobody;
  const auto note = [&](std::size_t i, std::size_t slot) {
    announcers.NoteAt(slot, i < senders.size() ? senders[i] : kNobody, i < cardIndices.size() ? cardIndices[i] : 0);
  };
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const DevicePacket& packet = batch[i];
    const std::string_view mac = packet.macAddress.view();
    if (const auto it = index.find(mac); it != index.end()) {
      updates.emplace_back(it->second, &packet);
      note(i, static_cast<std::size_t>(it->second));
    } else if (const auto f = freshIndex.find(mac); f != freshIndex.end()) {
      fresh[f->second] = &packet;
      note(i, slots.size() + f->second);
    } else if (slots.size() + fresh.size() >= rowLimit) {
      ++dropped;  // full: a new MAC takes no memory beyond this count
    } else {
      freshIndex.emplace(mac, fresh.size());
      note(i, slots.size() + fresh.size());
      fresh.push_back(&packet);
    }
  }
  std::vector<int> movedSlots;
  ReplaceExisting(updates, movedSlots);
  AppendNew(fresh, movedSlots);
  PlaceMoved(movedSlots, Sorted() ? fresh.size() : 0);
  orderConsistent = true;
}

void DeviceTable::Impl::ReplaceExisting(const std::vector<std::pair<int, const DevicePacket*>>& updates,
                                        std::vector<int>& movedSlots) {
  if (updates.empty()) {
    return;
  }
  int first = static_cast<int>(order.size());
  int last = -1;
  for (const auto& [slot, packet] : updates) {
    const int row = RowOfSlot(slot);
    first = std::min(first, row);
    last = std::max(last, row);
  }
  TableChange change;
  change.kind = TableChange::Kind::RowsChanged;
  change.first = first;
  change.last = last;
  AboutToChange(change);
  for (const auto& [slot, packet] : updates) {
    // A new key may move the row; the MAC never changes.
    if (KeyChanges(slot, *packet)) {
      movedSlots.push_back(slot);
    }
    DevicePacket& stored = slots[static_cast<std::size_t>(slot)];
    const bool bMoved = stored.ipAddress != packet->ipAddress;
    if (bMoved) facts[static_cast<std::size_t>(slot)].interface = InterfaceOf(*packet);
    stored = *packet;
    if (bMoved) Judge(static_cast<std::size_t>(slot));
  }
  if (Sorted() && !movedSlots.empty()) {
    orderConsistent = false;
  }
  Changed(change);
}

void DeviceTable::Impl::AppendNew(const std::vector<const DevicePacket*>& fresh, std::vector<int>& movedSlots) {
  if (fresh.empty()) {
    return;
  }
  TableChange change;
  change.kind = TableChange::Kind::RowsAppended;
  change.first = static_cast<int>(order.size());
  change.last = change.first + static_cast<int>(fresh.size()) - 1;
  AboutToChange(change);
  for (const DevicePacket* packet : fresh) {
    const int slot = static_cast<int>(slots.size());
    slots.push_back(*packet);
    facts.push_back({InterfaceOf(*packet)});
    Judge(static_cast<std::size_t>(slot));
    index.emplace(slots.back().macAddress.view(), slot);
    rowOfSlot.push_back(static_cast<int>(order.size()));
    order.push_back(slot);
    if (Sorted()) {
      movedSlots.push_back(slot);
    }
  }
  if (Sorted()) {
    orderConsistent = false;
  }
  Changed(change);
}

void DeviceTable::Impl::PlaceMoved(std::vector<int>& movedSlots, std::size_t appended) {
  if (movedSlots.empty()) {
    return;
  }
  auto less = [this](int a, int b) { return Less(a, b); };
  if (movedSlots.size() == 1) {
    // The common case of one datagram at a time: move one row, no merge.
    const int slot = movedSlots.front();
    auto place = [&](std::vector<int>& rows) {
      const auto from = std::find(rows.rbegin(), rows.rend(), slot);  // new rows sit last
      rows.erase(std::next(from).base());
      rows.insert(std::lower_bound(rows.begin(), rows.end(), slot, less), slot);
    };
    if (observer == nullptr) {
      place(order);
      return;
    }
    std::vector<int> newOrder = order;
    place(newOrder);
    Reorder(std::move(newOrder));
    return;
  }
  // The rows that stay put are still sorted: the ones before the appended
  // tail, less any whose key changed (rare: a device with a new address
  // while the IP column sorts).
  std::vector<int> kept;
  std::span<const int> rest(order.data(), order.size() - appended);
  if (movedSlots.size() > appended) {
    std::vector<int> changed(movedSlots.begin(), movedSlots.end() - static_cast<std::ptrdiff_t>(appended));
    std::sort(changed.begin(), changed.end());
    kept.reserve(rest.size());
    for (const int slot : rest) {
      if (!std::binary_search(changed.begin(), changed.end(), slot)) {
        kept.push_back(slot);
      }
    }
    std::sort(movedSlots.begin(), movedSlots.end());
    movedSlots.erase(std::unique(movedSlots.begin(), movedSlots.end()), movedSlots.end());
    rest = kept;
  }
  // Each moved row is placed by binary search and the rows between are
  // copied in blocks: k log n comparisons instead of n.
  std::sort(movedSlots.begin(), movedSlots.end(), less);
  std::vector<int> newOrder;
  newOrder.reserve(order.size());
  auto from = rest.begin();
  for (const int slot : movedSlots) {
    const auto at = std::lower_bound(from, rest.end(), slot, less);
    newOrder.insert(newOrder.end(), from, at);
    newOrder.push_back(slot);
    from = at;
  }
  newOrder.insert(newOrder.end(), from, rest.end());
  Reorder(std::move(newOrder));
}

DeviceTable::DeviceTable() : m_pImpl(std::make_unique<Impl>()) {}

DeviceTable::~DeviceTable() = default;

void DeviceTable::SetObserver(IDeviceTableObserver* observer) { m_pImpl->observer = observer; }

int DeviceTable::RowCount() const { return static_cast<int>(m_pImpl->order.size()); }

const DevicePacket& DeviceTable::Row(int row) const {
  if (row < 0 || row >= RowCount()) {
    throw std::out_of_range("DeviceTable::Row: no row " + std::to_string(row));
  }
  return m_pImpl->slots[static_cast<std::size_t>(m_pImpl->order[static_cast<std::size_t>(row)])];
}

int DeviceTable::FindRow(std::string_view macAddress) const {
  const auto it = m_pImpl->index.find(macAddress);
  if (it == m_pImpl->index.end()) {
    return -1;
  }
  return m_pImpl->RowOfSlot(it->second);
}

void DeviceTable::Clear() {
  Impl& d = *m_pImpl;
  d.dropped = 0;
  if (d.order.empty()) {
    return;
  }
  TableChange change;
  change.kind = TableChange::Kind::Cleared;
  change.first = 0;
  change.last = RowCount() - 1;
  d.AboutToChange(change);
  // Swapped with empty ones rather than cleared, so that the memory of a
  // large list goes back at once (clear() keeps the capacity and buckets).
  decltype(d.index)().swap(d.index);  // its keys point into the slots
  decltype(d.order)().swap(d.order);
  decltype(d.rowOfSlot)().swap(d.rowOfSlot);
  decltype(d.slots)().swap(d.slots);
  d.announcers.Clear();
  decltype(d.facts)().swap(d.facts);
  d.Changed(change);
}

std::size_t DeviceTable::Dropped() const { return m_pImpl->dropped; }

void DeviceTable::SetRowLimit(std::size_t limit) {
  m_pImpl->rowLimit = limit;
  m_pImpl->announcers.SetLimit(limit);
}

void DeviceTable::Enter(std::span<const DevicePacket> announcements) { Enter(announcements, {}); }

void DeviceTable::Enter(std::span<const DevicePacket> announcements, std::span<const std::string> senders,
                        std::span<const std::string> arrivals, std::span<const int> cardIndices) {
  if (announcements.empty()) return;
  Impl& d = *m_pImpl;
  d.batch = announcements;
  d.arrivals = arrivals;
  d.senders = senders;
  d.cardIndices = cardIndices;
  d.Enter(announcements);
  d.batch = {};
  d.arrivals = {};
  d.senders = {};
  d.cardIndices = {};
}

long DeviceTable::Arrival(int row) const { return static_cast<long>(m_pImpl->order.at(static_cast<std::size_t>(row))); }

const AnnouncedBy* DeviceTable::AnnouncersOf(int row) const {
  return &m_pImpl->announcers.At(static_cast<std::size_t>(m_pImpl->order.at(static_cast<std::size_t>(row))));
}

const std::string& DeviceTable::Sender(int row) const { return AnnouncersOf(row)->First(); }

int DeviceTable::SenderCard(int row) const { return AnnouncersOf(row)->FirstCard(); }

const std::string& DeviceTable::OtherSender(int row) const { return AnnouncersOf(row)->Second(); }

void DeviceTable::MovedTo(std::string_view mac, const std::string& address) {
  Impl& d = *m_pImpl;
  const auto it = d.index.find(mac);
  if (it == d.index.end()) return;
  const auto slot = static_cast<std::size_t>(it->second);
  d.announcers.At(slot).MovedTo(address);
  TableChange change;
  change.kind = TableChange::Kind::RowsChanged;
  change.first = change.last = d.RowOfSlot(it->second);
  d.AboutToChange(change);
  d.Judge(slot);
  d.Changed(change);
}

void DeviceTable::SetCards(std::vector<NetworkCard> cards) {
  Impl& d = *m_pImpl;
  d.cards = std::move(cards);
  for (std::size_t slot = 0; slot < d.slots.size(); ++slot) d.Judge(slot);
}

const std::vector<NetworkCard>& DeviceTable::Cards() const { return m_pImpl->cards; }

const NetworkCard* DeviceTable::Card(int row) const {
  const Impl& d = *m_pImpl;
  const int card = d.facts[static_cast<std::size_t>(d.order.at(static_cast<std::size_t>(row)))].card;
  return card < 0 ? nullptr : &d.cards[static_cast<std::size_t>(card)];
}

bool DeviceTable::Outside(int row) const {
  const Impl& d = *m_pImpl;
  return d.facts[static_cast<std::size_t>(d.order.at(static_cast<std::size_t>(row)))].bOutside;
}

std::optional<Message> DeviceTable::OutsideMessage(int row) const {
  if (!Outside(row)) return std::nullopt;
  return OutsideReachMessage(VisibleText(Row(row).ipAddress.str()), SenderCard(row), m_pImpl->cards);
}

bool DeviceTable::ToggleSort(int column) {
  const bool ascending = column != m_pImpl->sortColumn ? true : !m_pImpl->ascending;
  return Sort(column, ascending);
}

const std::string& DeviceTable::Interface(int row) const {
  return m_pImpl->facts[static_cast<std::size_t>(m_pImpl->order.at(static_cast<std::size_t>(row)))].interface;
}

void DeviceTable::SetNumericIpOrder(bool numeric) {
  if (m_pImpl->numericIp == numeric) return;
  m_pImpl->numericIp = numeric;
  if (m_pImpl->sortColumn == kColumnIp) Sort(kColumnIp, m_pImpl->ascending);
}

bool DeviceTable::NumericIpOrder() const { return m_pImpl->numericIp; }

bool DeviceTable::Sort(int column, bool ascending) {
  Impl& d = *m_pImpl;
  d.sortColumn = column;
  d.ascending = ascending;
  if (!IsListColumn(column)) {
    d.RebuildRowOfSlot();  // the order stays as it is and is no longer sorted
    return false;
  }
  std::vector<int> newOrder = d.order;
  std::sort(newOrder.begin(), newOrder.end(), [&d](int a, int b) { return d.Less(a, b); });
  d.Reorder(std::move(newOrder));
  return true;
}

void DeviceTable::GetSortState(int& column, bool& ascending) const {
  column = m_pImpl->sortColumn;
  ascending = m_pImpl->ascending;
}

}  // namespace tarnwick

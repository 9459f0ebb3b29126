#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"
#include "core/protocol/NetworkCard.h"
#include "core/scan/Announcers.h"

namespace tarnwick {

// How the device table changed, for the model that shows it. Each change is
// announced before (so a view can save selection and scroll state) and after.
struct TableChange {
  enum class Kind {
    Cleared,       // every row removed
    RowsAppended,  // rows [first, last] added at the end
    RowsChanged,   // rows [first, last] have new values, same place
    Reordered,     // same rows, new order: newRowOfOld[i] is where old row i went
  };
  Kind kind = Kind::Cleared;
  int first = 0;
  int last = -1;
  std::span<const int> newRowOfOld;  // Reordered only, valid during TableChanged
};

class IDeviceTableObserver {
 public:
  virtual ~IDeviceTableObserver() = default;
  virtual void TableAboutToChange(const TableChange& change) = 0;
  virtual void TableChanged(const TableChange& change) = 0;
};

// Columns of the device list: the six shown by default, then those the
// operator can add from the header's menu.
enum DeviceColumn : int {
  kColumnNo = 0,
  kColumnMac = 1,  // key column: sorts by macAddress
  kColumnIp = 2,   // key column: sorts by ipAddress
  kColumnIpType = 3,
  kColumnModel = 4,
  kColumnServerIp = 5,
  kColumnSubnetMask = 6,
  kColumnGateway = 7,
  kColumnServerPort = 8,
  kColumnWebPort = 9,
  kColumnInterface = 10,  // this computer's network card the device answered on
  kColumnCount = 11,
};
inline constexpr int kDefaultColumnCount = 6;  // No ... Server IP

bool IsKeyColumn(int column);
// How a column sorts (see DeviceTable::CompareDevices).
enum class ColumnOrder { Arrival, KeyText, Address, Number, Text };
ColumnOrder OrderOfColumn(int column);

// Natural text order, for the columns added to the described ones: runs of
// digits compare by their value ("Dovrel-2" before "Dovrel-10"), letters
// without regard to case; texts alike but for those compare by their
// bytes, so only equal texts are equal. Negative, zero or positive.
int CompareNaturally(std::string_view a, std::string_view b);

// Texts of a device row, exactly as the list shows them.
std::string RowNumberText(int row);                                // "  %d" of row + 1
std::string ModelName(std::uint16_t model);                        // "Fennick2" ... "Unknown"
std::string ModelText(std::uint16_t model, std::uint16_t suffix);  // "%s-%s" or "%s"
std::string ServerIpText(const DevicePacket& packet);              // serverIp where ListShowsServer
std::string ServerPortText(const DevicePacket& packet);            // serverPort where ListShowsServer
// The text of a cell; the interface column is not in the record (empty here).
std::string CellText(const DevicePacket& packet, int row, int column);

// The device table behind the list: one row per MAC address (compared byte
// for byte, letter case counts), rows in display order, the sort state of
// the list. Rows are DevicePacket values owned by the table.
class DeviceTable {
 public:
  DeviceTable();
  ~DeviceTable();
  DeviceTable(const DeviceTable&) = delete;
  DeviceTable& operator=(const DeviceTable&) = delete;

  void SetObserver(IDeviceTableObserver* observer);

  int RowCount() const;
  const DevicePacket& Row(int row) const;
  // Row of the device with exactly this MAC text, or -1. No scan of the list
  // (a hash index, then a binary search while sorted on a key column).
  int FindRow(std::string_view macAddress) const;

  // Emptied; the memory of the rows goes back to the system.
  void Clear();

  // At most this many rows: enough for any real site, and a bound on what
  // hosts sending made-up MACs can make the program hold. New MACs beyond
  // it are not entered, only counted until the next Clear.
  static constexpr std::size_t kMaxRows = Announcers::kMaxMacs;
  std::size_t Dropped() const;
  void SetRowLimit(std::size_t limit);  // for tests

  // Enters announcements in arrival order. The result equals entering them
  // one at a time: a known MAC replaces its row in place, a new one goes to
  // the end, and after each the stored sort is applied again when it is on
  // a key column. Rows with equal keys are ordered by macAddress (in the
  // sort's direction), so the order is always fully determined.
  void Enter(std::span<const DevicePacket> announcements);
  // The same, and who sent each: `senders[i]` is the address
  // announcements[i] came from. Who announced a row is kept in the
  // table's store of announcers (Announcers): the address that first
  // announced it and, when other addresses claim the same MAC, those too
  // (up to AnnouncedBy::kMaxSenders): two hosts answering for one device
  // is a conflict to show.
  // `arrivals[i]`, where given, names the card of this computer that
  // announcements[i] came in by: the interface column shows it for a
  // device whose address no card's subnet holds.
  // `cardIndices[i]`, where given, is the system's index of that card: the
  // row keeps the one its first sender's announcement came in by, the card
  // a change request for it leaves by (SenderCard).
  void Enter(std::span<const DevicePacket> announcements, std::span<const std::string> senders,
             std::span<const std::string> arrivals = {}, std::span<const int> cardIndices = {});
  // When the row's MAC was first entered since the last Clear: 0, 1, ...
  long Arrival(int row) const;
  const std::string& Sender(int row) const;
  const std::string& OtherSender(int row) const;  // empty: no conflict
  // The system's index of the card Sender(row)'s announcement came in by; 0
  // when not known.
  int SenderCard(int row) const;
  // Who announced the row's MAC: every host, first first, and the newest;
  // nullptr for a row entered without senders.
  const AnnouncedBy* AnnouncersOf(int row) const;
  // The device of `mac` moved to `address` and its old address went silent
  // (SiteWatch tells): that host alone announced it, and the row is judged
  // by the card its answers come in by. Nothing for a MAC the table lacks.
  void MovedTo(std::string_view mac, const std::string& address);

  // This computer's network cards, which judge every row as it is
  // entered: the card a row shows in the interface column and the card
  // that reaches it, or that none does. Set them while the table is empty
  // (rows already in it are judged again).
  void SetCards(std::vector<NetworkCard> cards);
  const std::vector<NetworkCard>& Cards() const;
  // The card the interface column names: the one the announcement came in
  // by, where known (its cable ends there), else the one whose subnet
  // holds the device's address; empty when neither.
  const std::string& Interface(int row) const;
  // The card through which this computer reaches the device (CardReaching
  // by the card its first sender's answer came in by), or nullptr.
  const NetworkCard* Card(int row) const;
  // True when cards are known and none reaches the device.
  bool Outside(int row) const;
  // Why an outside row's device may not be reached; nothing for any other.
  std::optional<Message> OutsideMessage(int row) const;

  // Sort state of the list: column -1 (no sort yet) and ascending at first.
  // ToggleSort picks the direction (ascending for a new column, else the
  // opposite) and calls Sort. Sort stores the pair and reorders the rows
  // for any column of the list; from then on entered rows keep that order.
  // Returns true when it sorted (the header then shows the arrow and rows
  // are renumbered), false for a column that is none of the list's.
  bool ToggleSort(int column);
  bool Sort(int column, bool ascending);
  void GetSortState(int& column, bool& ascending) const;

  // Key column 2 (IP Address) sorts by the bytes of its text unless told to
  // read addresses as numbers, as the other address columns do.
  void SetNumericIpOrder(bool numeric);
  bool NumericIpOrder() const;

  // Negative, zero or positive; descending reverses the order. The key
  // columns compare like strcmp of the texts as stored (case-sensitive, no
  // numeric reading), IP Address as numbers with `numericIp`; the address
  // columns (Server IP, Subnet Mask, Gateway) as numbers, texts that are
  // not addresses after every address in byte order; the ports as numbers;
  // IP Type and Device Model as their shown texts, naturally
  // (CompareNaturally). Equal keys are decided
  // by macAddress like strcmp, so two rows of the table (distinct MACs)
  // never compare equal. 0 for No and Interface, which are not in the
  // record: the table orders those by arrival and by card name.
  static int CompareDevices(const DevicePacket& a, const DevicePacket& b, int column, bool ascending,
                            bool numericIp = false);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace tarnwick

#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/NetworkCard.h"
#include "core/protocol/Transport.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick {

// One survey of a network, as both programs run it: every announcement
// that answers a scan goes into the device table (one row per MAC, the
// newest announcement wins), with who sent it and the card it came in by,
// in the one store of announcers; this computer's cards judge each row as
// it goes in (its card, or that it lies outside their networks). The
// requests go out on the ScanSchedule of the owner's spacing. The window's
// list is one (ScanController), and tarnwick-cli's scan, watch and set
// each run one (cli/DeviceScanner).
class Survey {
 public:
  explicit Survey(std::size_t rowLimit = DeviceTable::kMaxRows);

  const DeviceTable& Table() const { return m_table; }
  DeviceTable& Table() { return m_table; }

  // The cards every row is judged by (see DeviceTable::SetCards).
  void SetCards(std::vector<NetworkCard> cards) { m_table.SetCards(std::move(cards)); }
  const std::vector<NetworkCard>& Cards() const { return m_table.Cards(); }

  // Enters the announcements (REPLY_DEVICE) among `received` together, in
  // arrival order, each by its sender and the card it came in by; other
  // datagrams are passed over. The same as entering them one at a time.
  void Enter(std::span<const ReceivedPacket> received);
  void Enter(const ReceivedPacket& received) { Enter(std::span<const ReceivedPacket>(&received, 1)); }

  // Emptied: rows, senders and the count of what the full list refused.
  void Clear() { m_table.Clear(); }

 private:
  DeviceTable m_table;
};

}  // namespace tarnwick

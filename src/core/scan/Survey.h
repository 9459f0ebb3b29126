#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/protocol/Message.h"
#include "core/protocol/NetworkCard.h"
#include "core/protocol/Transport.h"
#include "core/scan/DeviceTable.h"
#include "core/site/SiteRecord.h"

namespace tarnwick {

// One survey of a network, as both programs run it: every announcement
// that answers a scan goes into the device table (one row per MAC, the
// newest announcement wins), with who sent it and the card it came in by,
// in the one store of announcers; this computer's cards judge each row as
// it goes in (its card, or that it lies outside their networks). The
// requests go out on the ScanSchedule of the owner's spacing. The window's
// list is one (ScanController), and tarnwick-cli's scan, watch and set
// each run one (cli/DeviceScanner).
//
// With a site file open the panels seen are recorded, but not one write
// per datagram, which thousands of panels answering three requests a
// cycle would make far too slow: the survey remembers the rows that
// answered since it last recorded, and its driver hands them over in one
// call at the end of each scan or watch cycle (RecordSeen). Every row that
// answered is among them, changed or not: the site keeps when each panel
// was last seen.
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

  // Emptied: rows, senders and the count of what the full list refused,
  // and the rows not yet recorded (RecordSeen first to keep them).
  void Clear();

  // Where the panels seen are recorded, or nullptr (the default) for
  // nowhere; rows are remembered for it only while one is set. The
  // recorder must outlive the survey or be taken away first.
  void SetRecorder(ISiteRecorder* recorder);
  // Hands the rows that answered since the last call to the recorder, in
  // one PanelsSeen (nothing when none did, or no recorder is set). False
  // when it could not be written: the survey goes on all the same (seeing
  // a panel changes nothing on it), the rows stay to be handed over with
  // the next call, and RecordError says why.
  bool RecordSeen();
  // Why the last RecordSeen failed; nothing once one succeeds.
  const std::optional<Message>& RecordError() const { return m_recordError; }
  // The same, for the operator to be told once: given by the first call
  // after a failure, then nothing until the site file has been written
  // again and fails anew (a file that stays unwritable is said once, not
  // at every cycle).
  std::optional<Message> TakeRecordError();

 private:
  SeenPanel PanelOf(int row) const;

  DeviceTable m_table;
  ISiteRecorder* m_pRecorder = nullptr;
  // The MACs that answered since the last RecordSeen, in the order they
  // first did, and the same as a set (kept as the record's own fixed
  // field: no allocation for a MAC that answered already).
  struct MacHash {
    std::size_t operator()(const MacText& mac) const { return std::hash<std::string_view>()(mac.view()); }
  };
  std::vector<MacText> m_answered;
  std::unordered_set<MacText, MacHash> m_answeredSet;
  std::optional<Message> m_recordError;
  bool m_bErrorTaken = false;
};

}  // namespace tarnwick

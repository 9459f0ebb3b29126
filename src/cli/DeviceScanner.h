#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/DeviceFormat.h"
#include "cli/TransportSession.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick::cli {

// One scan: the requests go out as ScanSchedule spreads them over the
// timeout (3 s: at 0, 1 and 2 s); every REPLY_DEVICE enters the device
// table, one row per MAC (byte for byte, the newest announcement wins), at
// most `rowLimit` rows as in the window's list. Who sent each MAC is kept
// too: any host can announce any MAC, and `set` must see when two do.
class DeviceScanner {
 public:
  using Progress = std::function<void(double elapsedSeconds, int devices)>;
  // Ends the scan early when true for the latest announcement.
  using StopWhen = std::function<bool(const FoundDevice&)>;

  // Senders kept per MAC: two already show a conflict, a few more name it
  // well enough, and hosts sending from many addresses cannot grow it.
  static constexpr std::size_t kMaxSendersPerMac = 4;

  explicit DeviceScanner(TransportSession& session, std::size_t rowLimit = DeviceTable::kMaxRows);

  // False on a socket failure (the session holds its text). `cancel`, asked
  // about every 20 ms, ends the scan early when true (Ctrl-C).
  bool Run(double timeoutSeconds, const StopWhen& stopWhen = {}, const Progress& progress = {},
           const std::function<bool()>& cancel = {});

  // The devices found, in numeric IP order.
  std::vector<FoundDevice> Devices() const;
  // Every sender's newest announcement of exactly this MAC, in order of
  // first arrival (at most kMaxSendersPerMac).
  std::vector<FoundDevice> Announcements(const std::string& mac) const;
  // Answers for new MACs that found the table full.
  std::size_t Dropped() const { return m_table.Dropped(); }

 private:
  void Enter(const ReceivedPacket& received);

  TransportSession& m_session;
  DeviceTable m_table;
  std::map<std::string, QString> m_sources;  // MAC bytes -> sender of the newest announcement
  std::map<std::string, std::vector<FoundDevice>> m_bySender;  // MAC bytes -> one per sender
};

// "N further answers ignored: list full" for a scan that dropped some, else
// empty.
QString DroppedText(std::size_t dropped);

}  // namespace tarnwick::cli

#pragma once

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/DeviceFormat.h"
#include "cli/TransportSession.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick::cli {

// One scan: the request goes out at once and twice more, spread evenly over
// the timeout (3 s: at 0, 1 and 2 s); every REPLY_DEVICE enters the device
// table, one row per MAC (byte for byte, the newest announcement wins).
class DeviceScanner {
 public:
  using Progress = std::function<void(double elapsedSeconds, int devices)>;
  // Ends the scan early when true for the latest announcement.
  using StopWhen = std::function<bool(const FoundDevice&)>;

  static constexpr int kRequestCount = 3;

  explicit DeviceScanner(TransportSession& session) : m_session(session) {}

  // False on a socket failure (the session holds its text).
  bool Run(double timeoutSeconds, const StopWhen& stopWhen = {}, const Progress& progress = {});

  // The devices found, in numeric IP order.
  std::vector<FoundDevice> Devices() const;

 private:
  void Enter(const ReceivedPacket& received);

  TransportSession& m_session;
  DeviceTable m_table;
  std::map<std::string, QString> m_sources;  // MAC bytes -> sender of the newest announcement
};

}  // namespace tarnwick::cli

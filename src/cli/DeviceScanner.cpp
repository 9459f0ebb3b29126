#include "cli/DeviceScanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

#include "core/scan/ScanSchedule.h"
#include "net/CountText.h"

namespace tarnwick::cli {

DeviceScanner::DeviceScanner(TransportSession& session, std::size_t rowLimit) : m_session(session) {
  m_table.SetRowLimit(rowLimit);
}

bool DeviceScanner::Run(double timeoutSeconds, const StopWhen& stopWhen, const Progress& progress,
                        const std::function<bool()>& cancel) {
  bool bStop = false;
  m_session.SetHandler([&](const ReceivedPacket& received) {
    if (received.packet.command != REPLY_DEVICE) return;
    Enter(received);
    if (stopWhen && stopWhen(FoundDevice{received.packet, QString::fromStdString(received.senderAddress)})) {
      bStop = true;
    }
  });

  const qint64 timeoutMs = static_cast<qint64>(timeoutSeconds * 1000.0);
  QElapsedTimer clock;
  clock.start();
  ScanSchedule schedule;
  schedule.Start(ScanSchedule::Clock::now(), std::chrono::milliseconds(timeoutMs));
  bool bSendFailed = false;
  auto sendDue = [&] {
    for (int due = bSendFailed ? 0 : schedule.TakeDue(ScanSchedule::Clock::now()); due > 0; --due) {
      if (!m_session.Send(BuildScanRequest())) {
        bSendFailed = true;  // the session holds the failure and ends the wait
        return;
      }
    }
  };
  sendDue();
  const bool ok = m_session.Wait(
      QDeadlineTimer(timeoutMs, Qt::PreciseTimer), [&] { return bStop || (cancel && cancel()); },
      [&] {
        sendDue();
        if (progress) progress(static_cast<double>(clock.elapsed()) / 1000.0, m_table.RowCount());
      });
  m_session.SetHandler({});
  return ok;
}

void DeviceScanner::Enter(const ReceivedPacket& received) {
  m_table.Enter(std::span<const DevicePacket>(&received.packet, 1));
  const std::string mac = received.packet.macAddress.str();
  // A MAC the full table refused leaves no trace beyond the count.
  if (m_table.FindRow(mac) < 0) return;
  const QString sender = QString::fromStdString(received.senderAddress);
  m_sources[mac] = sender;
  m_arrivals[mac] = received.interfaceIndex;
  std::vector<FoundDevice>& senders = m_bySender[mac];
  for (FoundDevice& known : senders) {
    if (known.source == sender) {
      known.packet = received.packet;
      return;
    }
  }
  if (senders.size() < kMaxSendersPerMac) senders.push_back({received.packet, sender});
}

std::vector<FoundDevice> DeviceScanner::Announcements(const std::string& mac) const {
  const auto found = m_bySender.find(mac);
  return found == m_bySender.end() ? std::vector<FoundDevice>{} : found->second;
}

QString DroppedText(std::size_t dropped) {
  if (dropped == 0) return {};
  return CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n further answer(s) ignored: list full\n"),
                   static_cast<int>(dropped));
}

std::vector<FoundDevice> DeviceScanner::Devices() const {
  std::vector<FoundDevice> devices;
  for (int row = 0; row < m_table.RowCount(); ++row) {
    const DevicePacket& packet = m_table.Row(row);
    const std::string mac = packet.macAddress.str();
    const auto source = m_sources.find(mac);
    const auto arrival = m_arrivals.find(mac);
    devices.push_back({packet, source == m_sources.end() ? QString() : source->second,
                       arrival == m_arrivals.end() ? 0 : arrival->second});
  }
  SortByIpAddress(devices);
  return devices;
}

}  // namespace tarnwick::cli

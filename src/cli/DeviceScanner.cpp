#include "cli/DeviceScanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

#include "core/protocol/ScanSchedule.h"
#include "net/CountText.h"

namespace tarnwick::cli {

DeviceScanner::DeviceScanner(TransportSession& session, std::size_t rowLimit)
    : m_session(session), m_survey(rowLimit) {}

bool DeviceScanner::Run(double timeoutSeconds, const StopWhen& stopWhen, const Progress& progress,
                        const std::function<bool()>& cancel) {
  bool bStop = false;
  m_session.SetHandler([&](const ReceivedPacket& received) {
    if (received.packet.command != REPLY_DEVICE) return;
    m_survey.Enter(received);
    if (stopWhen && stopWhen(FoundDevice{received.packet, QString::fromStdString(received.senderAddress)})) {
      bStop = true;
    }
  });

  const qint64 timeoutMs = static_cast<qint64>(timeoutSeconds * 1000.0);
  QElapsedTimer clock;
  clock.start();
  // tarnwick-cli's spacing: the requests at each third of the timeout.
  ScanSchedule schedule = ScanSchedule::Within(std::chrono::milliseconds(timeoutMs));
  schedule.Start(ScanSchedule::Clock::now());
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
        if (progress) progress(static_cast<double>(clock.elapsed()) / 1000.0, m_survey.Table().RowCount());
      });
  m_session.SetHandler({});
  m_survey.RecordSeen();  // a failure is kept for TakeRecordError; the scan's result stands
  return ok;
}

std::vector<FoundDevice> DeviceScanner::Announcements(const std::string& mac) const {
  const DeviceTable& table = m_survey.Table();
  const int row = table.FindRow(mac);
  std::vector<FoundDevice> claims;
  if (row < 0) return claims;
  for (const AnnouncedBy::Host& host : table.AnnouncersOf(row)->Hosts()) {
    claims.push_back({table.Row(row), QString::fromStdString(host.address), host.cardIndex});
  }
  return claims;
}

QString DroppedText(std::size_t dropped) {
  if (dropped == 0) return {};
  return CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n further answer(s) ignored: list full\n"),
                   static_cast<int>(dropped));
}

std::vector<FoundDevice> DeviceScanner::Devices() const {
  const DeviceTable& table = m_survey.Table();
  std::vector<FoundDevice> devices;
  devices.reserve(static_cast<std::size_t>(table.RowCount()));
  for (int row = 0; row < table.RowCount(); ++row) {
    const AnnouncedBy::Host& newest = table.AnnouncersOf(row)->Newest();
    devices.push_back({table.Row(row), QString::fromStdString(newest.address), newest.cardIndex});
  }
  SortByIpAddress(devices);
  return devices;
}

}  // namespace tarnwick::cli

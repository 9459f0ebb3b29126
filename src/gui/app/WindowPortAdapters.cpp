/*
 * Passes calls from the scan logic's interfaces on to Qt widgets, timers and desktop services.
 * Label, edit field and warning box texts are converted as Latin-1, while web addresses and debug
 * lines are read as UTF-8. Timers are made on first start and report back by id, and two
 * forwarders use a replacement when one is set.
 */
#include "gui/app/WindowPortAdapters.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

#include "core/scan/ScanController.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "net/UdpTransport.h"

namespace tarnwick {

namespace {

// Latin-1 turns every byte into one character, so no byte sequence is invalid. Passing the size
// keeps text after a zero byte.
QString FromWire(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void StatusLabelPort::SetText(const std::string& text) { m_label.setText(FromWire(text)); }

void ButtonPort::SetEnabled(bool enabled) { m_button.setEnabled(enabled); }

void LineEditPort::SetText(const std::string& text) { m_edit.setText(FromWire(text)); }

// The reverse of SetText: one byte per character for text within Latin-1.
std::string LineEditPort::Text() const { return m_edit.text().toLatin1().toStdString(); }

QtRefreshTimer::QtRefreshTimer(QObject& owner, std::function<void(int)> onTick)
    : m_owner(owner), m_onTick(std::move(onTick)) {}

QTimer* QtRefreshTimer::TimerFor(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) return it->second;
  auto* timer = new QTimer(&m_owner);
  timer->setObjectName(id == SCAN_TIMER_ID ? QStringLiteral("refreshTimer")
                                           : QStringLiteral("timer%1").arg(id));
  // The callback uses this adapter, so it must exist for as long as the owner's timers can tick.
  QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id] { m_onTick(id); });
  m_timers.emplace(id, timer);
  return timer;
}

void QtRefreshTimer::Start(int id, int intervalMs) { TimerFor(id)->start(intervalMs); }

// Stopping an id that was never started does nothing and creates no timer.
void QtRefreshTimer::Stop(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->stop();
}

bool QtRefreshTimer::IsActive(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

void WarningBoxPort::Show(const std::string& text) { MessageBoxes::Warn(m_parent, FromWire(text)); }

bool SystemBrowserLauncher::Open(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

// The replacement is held as a plain pointer and not owned, so it must stay alive until Replace is
// called again.
bool ReplaceableBrowserLauncher::Open(const std::string& url) {
  return m_pLauncher != nullptr ? m_pLauncher->Open(url) : m_system.Open(url);
}

bool ReplaceableDeviceInfoDialog::Run(const DevicePacket& packet) {
  return m_pDialog != nullptr ? m_pDialog->Run(packet) : m_fallback.Run(packet);
}

void LoggingDebugChannel::Write(const std::string& text) {
  // trimmed() drops a trailing line break, since the logger ends each message itself.
  qCDebug(lcScan).noquote() << QString::fromStdString(text).trimmed();
}

std::chrono::steady_clock::time_point SteadyClock::Now() const { return std::chrono::steady_clock::now(); }

int ListViewPort::SelectedRow() const { return m_list.SelectedRow(); }

void ListViewPort::MakeLastRowVisible() { m_list.MakeLastRowVisible(); }

void ListViewPort::SetSortArrow(int column, bool ascending) { m_list.Header().SetSortArrow(column, ascending); }

}  // namespace tarnwick

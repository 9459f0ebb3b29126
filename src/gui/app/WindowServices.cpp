#include "gui/app/WindowServices.h"

#include <QTimer>

#include "core/scan/ScanController.h"
#include "net/UdpTransport.h"

namespace tarnwick {

QtRefreshTimer::QtRefreshTimer(QObject& owner, std::function<void(int)> onTick)
    : m_owner(owner), m_onTick(std::move(onTick)) {}

QTimer* QtRefreshTimer::TimerFor(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) return it->second;
  auto* timer = new QTimer(&m_owner);
  timer->setObjectName(id == SCAN_TIMER_ID ? QStringLiteral("refreshTimer")
                                           : QStringLiteral("timer%1").arg(id));
  QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id] { m_onTick(id); });
  m_timers.emplace(id, timer);
  return timer;
}

void QtRefreshTimer::Start(int id, int intervalMs) { TimerFor(id)->start(intervalMs); }

void QtRefreshTimer::Stop(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->stop();
}

bool QtRefreshTimer::IsActive(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

void LoggingDebugChannel::Write(const std::string& text) {
  qCDebug(lcScan).noquote() << QString::fromStdString(text).trimmed();
}

}  // namespace tarnwick

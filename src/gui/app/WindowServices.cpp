#include "gui/app/WindowServices.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "core/scan/ScanController.h"
#include "net/SecretGuard.h"
#include "net/UdpTransport.h"

namespace tarnwick {

QtRefreshTimer::QtRefreshTimer(QObject& owner, std::function<void(int)> onTick)
    : m_owner(owner), m_onTick(std::move(onTick)) {}

QTimer* QtRefreshTimer::TimerFor(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) return it->second;
  auto* timer = new QTimer(&m_owner);
  timer->setObjectName(id == SCAN_TIMER_ID ? QStringLiteral("refreshTimer") : QStringLiteral("timer%1").arg(id));
  QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id] { m_onTick(id); });
  m_timers.emplace(id, timer);
  return timer;
}

// Starting a running timer restarts it with the new interval.
void QtRefreshTimer::Start(int id, int intervalMs) { TimerFor(id)->start(intervalMs); }

void QtRefreshTimer::Stop(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->stop();
}

bool QtRefreshTimer::IsActive(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

bool OpenInBrowser(const QString& url, QObject& context, std::function<void()> failed) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!xdgOpen.isEmpty()) {
    // Not the window's child: xdg-open may run the browser in its own
    // place, and a closing window must not take the browser with it.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The browser gets the desktop's environment, never a device password
    // meant for tarnwick-cli (the window took it out at its start too).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(kPasswordVariable));
    process->setProcessEnvironment(environment);
    const QPointer<QObject> alive(&context);
    const auto report = [process, alive, failed = std::move(failed)](bool started) {
      process->deleteLater();
      if (!started && alive) failed();
    };
    QObject::connect(process, &QProcess::finished, process, [report](int code, QProcess::ExitStatus status) {
      report(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [report](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart) report(false);
    });
    process->start(xdgOpen, {url});
    return true;
  }
#else
  (void)context;
  (void)failed;
#endif
  return QDesktopServices::openUrl(QUrl(url));
}

void LoggingDebugChannel::Write(const std::string& text) {
  qCDebug(lcScan).noquote() << QString::fromStdString(text).trimmed();
}

}  // namespace tarnwick

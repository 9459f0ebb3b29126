#pragma once

// The services the main window gives its scan logic besides itself: a
// refresh timer on QTimer, the debug channel on a logging category, the
// steady clock, the browser start.

#include <QObject>
#include <functional>
#include <map>

#include "core/scan/DebugChannel.h"
#include "core/scan/RefreshTimer.h"

class QString;
class QTimer;

namespace tarnwick {

// One QTimer per id, children of `owner`; a tick calls `onTick(id)`. The
// scan's timer (id 50) is named "refreshTimer" so that it can be found.
class QtRefreshTimer : public IRefreshTimer {
 public:
  QtRefreshTimer(QObject& owner, std::function<void(int)> onTick);
  void Start(int id, int intervalMs) override;
  void Stop(int id) override;
  bool IsActive(int id) const;

 private:
  QTimer* TimerFor(int id);

  QObject& m_owner;
  std::function<void(int)> m_onTick;
  std::map<int, QTimer*> m_timers;
};

// Opens `url` in the desktop's browser. On Linux and the other free
// desktops it runs xdg-open itself, since Qt's openUrl only says that
// xdg-open ran, not that a browser started: its exit status is waited for
// without blocking, and a failure calls `failed` later, unless `context`
// is gone by then. Where there is no xdg-open, and on Windows and macOS,
// QDesktopServices::openUrl, whose answer counts. False when it is known
// at once that no browser starts.
bool OpenInBrowser(const QString& url, QObject& context, std::function<void()> failed);

// The "tarnwick.scan" logging category (off unless enabled by the rules).
class LoggingDebugChannel : public IDebugChannel {
 public:
  void Write(const std::string& text) override;
};

}  // namespace tarnwick

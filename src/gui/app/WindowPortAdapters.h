#pragma once

// The main window's side of the ports through which the scan logic talks to
// it: each adapter is a thin bridge from one core interface to one Qt
// object. Kept together because each is a few lines.

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

#include "core/scan/WindowPorts.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTimer;
class QWidget;

namespace tarnwick {

class CTarnwickListCtrl;

class StatusLabelPort : public IStatusLine {
 public:
  explicit StatusLabelPort(QLabel& label) : m_label(label) {}
  void SetText(const std::string& text) override;

 private:
  QLabel& m_label;
};

class ButtonPort : public IButton {
 public:
  explicit ButtonPort(QAbstractButton& button) : m_button(button) {}
  void SetEnabled(bool enabled) override;

 private:
  QAbstractButton& m_button;
};

class LineEditPort : public ITextField {
 public:
  explicit LineEditPort(QLineEdit& edit) : m_edit(edit) {}
  void SetText(const std::string& text) override;
  std::string Text() const override;

 private:
  QLineEdit& m_edit;
};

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

class WarningBoxPort : public IMessageBox {
 public:
  explicit WarningBoxPort(QWidget* parent) : m_parent(parent) {}
  void Show(const std::string& text) override;

 private:
  QPointer<QWidget> m_parent;
};

// Opens a web address in the system's default browser.
class SystemBrowserLauncher : public IBrowserLauncher {
 public:
  bool Open(const std::string& url) override;
};

// Forwards to a launcher that can be replaced (tests record the address).
class ReplaceableBrowserLauncher : public IBrowserLauncher {
 public:
  bool Open(const std::string& url) override;
  void Replace(IBrowserLauncher* launcher) { m_pLauncher = launcher; }

 private:
  SystemBrowserLauncher m_system;
  IBrowserLauncher* m_pLauncher = nullptr;  // nullptr: the system's browser
};

// Forwards to a dialog that can be replaced.
class ReplaceableDeviceInfoDialog : public IDeviceInfoDialog {
 public:
  explicit ReplaceableDeviceInfoDialog(IDeviceInfoDialog& fallback) : m_fallback(fallback) {}
  bool Run(const DevicePacket& packet) override;
  void Replace(IDeviceInfoDialog* dialog) { m_pDialog = dialog; }

 private:
  IDeviceInfoDialog& m_fallback;
  IDeviceInfoDialog* m_pDialog = nullptr;
};

// The "tarnwick.scan" logging category (off unless enabled by the rules).
class LoggingDebugChannel : public IDebugChannel {
 public:
  void Write(const std::string& text) override;
};

class SteadyClock : public IClock {
 public:
  std::chrono::steady_clock::time_point Now() const override;
};

class ListViewPort : public IDeviceListView {
 public:
  explicit ListViewPort(CTarnwickListCtrl& list) : m_list(list) {}
  int SelectedRow() const override;
  void MakeLastRowVisible() override;
  void SetSortArrow(int column, bool ascending) override;

 private:
  CTarnwickListCtrl& m_list;
};

}  // namespace tarnwick

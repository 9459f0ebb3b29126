#pragma once

#include <QObject>
#include <functional>
#include <span>
#include <string>

#include "core/scan/KeepScanning.h"

class QPushButton;

namespace tarnwick {

class CTarnwickListCtrl;
class DeviceTableModel;
class ScanControls;

// The main window's Keep Scanning: the checkable button beside Scan, the
// watch it switches (core KeepScanning) and what the watch shows: the state
// line while it is on, the rows' marks and Last Seen times through the
// device model. The window owns the controls.
class WatchControls : public QObject, public IWatchView {
  Q_OBJECT

 public:
  struct Controls {
    QPushButton& button;
    CTarnwickListCtrl& list;
    DeviceTableModel& model;
    ScanControls& scanControls;
    std::function<void()> showLastSeen;  // shows the Last Seen column
  };

  // `intervalMs` 0: the remembered interval (WindowSettings), 15 s unless
  // set otherwise.
  WatchControls(const Controls& controls, ScanController& controller, IRefreshTimer& timer, int intervalMs,
                QObject* parent = nullptr);
  ~WatchControls() override;

  KeepScanning& Watch() { return m_watch; }
  const KeepScanning& Watch() const { return m_watch; }
  void OnTimer(int timerId) { m_watch.OnTimer(timerId); }
  // The scan's state line: the controller's while the watch is off, the
  // watch's own while it is on.
  void ShowScanState(const ScanState& state);
  // The window closes: the watch ends without a word.
  void Shutdown();

  // IWatchView
  void ShowWatchState(const WatchState& state) override;
  void WatchedDevicesChanged(std::span<const std::string> macs) override;
  void ReleaseSelection() override;
  void WatchEnded() override;

 private:
  void OnToggled(bool on);

  Controls m_controls;
  ScanController& m_controller;
  KeepScanning m_watch;
  int m_nIntervalMs;
  bool m_bLastSeenShown = false;
  bool m_bShutDown = false;  // the window has closed
};

}  // namespace tarnwick

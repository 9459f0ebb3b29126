#include "gui/app/WatchControls.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "core/scan/ScanController.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/ScanControls.h"
#include "gui/app/WindowSettings.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceTableModel.h"

namespace tarnwick {

namespace {

int RememberedIntervalMs() {
  const int seconds = OpenWindowSettings()
                          ->value(QLatin1String(kSettingWatchInterval), KeepScanning::kDefaultIntervalMs / 1000)
                          .toInt();
  return std::clamp(seconds, 1, 3600) * 1000;
}

}  // namespace

WatchControls::WatchControls(const Controls& controls, ScanController& controller, IRefreshTimer& timer, int intervalMs,
                             QObject* parent)
    : QObject(parent),
      m_controls(controls),
      m_controller(controller),
      m_watch({controller, timer, *this, {}}),
      m_nIntervalMs(intervalMs > 0 ? intervalMs : RememberedIntervalMs()) {
  QPushButton& button = m_controls.button;
  button.setCheckable(true);
  button.setToolTip(texts::KeepScanningTip(std::max(1, (m_nIntervalMs + 500) / 1000)));
  // Read as its caption without the access key's mark, and whether it is on
  // (a checkable button says so itself).
  button.setAccessibleName(QString(button.text()).remove(QLatin1Char('&')));
  button.setAccessibleDescription(button.toolTip());
  connect(&button, &QPushButton::toggled, this, &WatchControls::OnToggled);
  m_controls.model.SetWatchInfo(
      [this](int row) { return m_watch.Find(m_controller.Table().Row(row).macAddress.view()); });
  m_controller.SetWatch(&m_watch);
}

WatchControls::~WatchControls() {
  m_controller.SetWatch(nullptr);
  m_controls.model.SetWatchInfo({});
}

void WatchControls::OnToggled(bool on) {
  // An access key's click lands a moment later: after the window closed it
  // starts nothing.
  if (m_bShutDown) {
    const QSignalBlocker blocker(&m_controls.button);
    m_controls.button.setChecked(false);
    return;
  }
  if (!on) {
    m_watch.Stop();
    return;
  }
  // Last Seen is what the watch is about: it shows when the watch first
  // starts; the operator may hide it again from the header's menu.
  if (!m_bLastSeenShown && m_controls.showLastSeen) m_controls.showLastSeen();
  m_bLastSeenShown = true;
  m_watch.Start(m_nIntervalMs);
}

void WatchControls::Shutdown() {
  m_bShutDown = true;
  const QSignalBlocker blocker(&m_controls.button);
  m_controls.button.setChecked(false);
  m_watch.Stop();
}

void WatchControls::ShowScanState(const ScanState& state) {
  if (m_watch.IsOn()) {
    ShowWatchState(m_watch.State());
  } else {
    m_controls.scanControls.ShowScanState(state);
  }
}

void WatchControls::ShowWatchState(const WatchState& state) {
  if (!state.bOn) {
    m_controls.scanControls.ShowScanState(m_controller.State());
    return;
  }
  m_controls.scanControls.ShowStateText(texts::WatchStateText(state));
}

void WatchControls::WatchedDevicesChanged(std::span<const std::string> macs) {
  // One notice for the rows between the first and the last changed.
  const DeviceTable& table = m_controller.Table();
  int first = table.RowCount();
  int last = -1;
  for (const std::string& mac : macs) {
    const int row = table.FindRow(mac);
    if (row < 0) continue;
    first = std::min(first, row);
    last = std::max(last, row);
  }
  m_controls.model.WatchedRowsChanged(first, last);
}

void WatchControls::ReleaseSelection() {
  m_controls.list.clearSelection();
  m_controller.OnClickDeviceList({});
}

void WatchControls::WatchEnded() {
  const QSignalBlocker blocker(&m_controls.button);
  m_controls.button.setChecked(false);
}

}  // namespace tarnwick

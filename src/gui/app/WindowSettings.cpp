/*
 * Keeps the window's geometry, header layout and sort between runs. Restoring applies the header
 * state first, falls back to separately stored widths and shown columns when that state is missing
 * or rejected, and then sets the sort through the controller. Saving writes the header state and
 * removes the separate column keys.
 */
#include "gui/app/WindowSettings.h"

#include <QSize>
#include <QWidget>
#include <algorithm>

#include "core/scan/ScanController.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/ListColumns.h"

namespace tarnwick {

namespace {

// Widths are matched by position, and an entry that is zero or not a number leaves its column
// alone: "120, 0, 80" sets columns 0 and 2. Without the shown-columns key, visibility stays as it
// is. An empty stored list hides every column here, and the caller then shows the MAC column
// again.
void RestoreEarlierColumnSettings(const QSettings& settings, QHeaderView& header) {
  const QStringList widths = settings.value(QLatin1String(kSettingColumnWidths)).toStringList();
  for (int column = 0; column < kListColumnCount && column < widths.size(); ++column) {
    const int width = widths[column].toInt();
    if (width > 0) header.resizeSection(column, width);
  }
  if (settings.contains(QLatin1String(kSettingShownColumns))) {
    const QStringList shown = settings.value(QLatin1String(kSettingShownColumns)).toStringList();
    for (int column = 0; column < kListColumnCount; ++column) {
      header.setSectionHidden(column, !shown.contains(QString::number(column)));
    }
  }
}

}  // namespace

// The height is at least three fifths of the room: with a designed 800x400, 1000 needed and a room
// of 1280x720, the result is 1000x432. The room is applied last, so it wins over the needed width.
QSize FirstWindowSize(const QSize& designed, int needed, const QSize& room) {
  const QSize first(std::max(designed.width(), needed), std::max(designed.height(), room.height() * 3 / 5));
  return first.boundedTo(room);
}

std::unique_ptr<QSettings> OpenWindowSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarnwick"),
                                     QStringLiteral("tarnwick"));
}

void RestoreWindowSettings(QWidget& window, CTarnwickHeaderCtrl& header, ScanController& controller) {
  const auto settings = OpenWindowSettings();
  const QByteArray geometry = settings->value(QLatin1String(kSettingGeometry)).toByteArray();
  // Qt puts a window that would be off every screen back on one.
  if (!geometry.isEmpty()) window.restoreGeometry(geometry);
  const QByteArray state = settings->value(QLatin1String(kSettingHeaderState)).toByteArray();
  // restoreState returns false for data it cannot use, so both a missing and an unusable state
  // lead to the fallback.
  if (state.isEmpty() || !header.restoreState(state)) RestoreEarlierColumnSettings(*settings, header);
  // The MAC address names the device: it is always shown. The sort is kept
  // on its own below, so the state's sort indicator does not count.
  header.setSectionHidden(kColumnMac, false);
  header.SetSortArrow(-1, true);
  // Set before the sort below, so that sorting by address already uses the remembered order.
  controller.Table().SetNumericIpOrder(settings->value(QLatin1String(kSettingNumericIp), false).toBool());
  // The default of -1 means no sort. The range test also skips a stored column number that the
  // table does not have.
  const int sortColumn = settings->value(QLatin1String(kSettingSortColumn), -1).toInt();
  if (sortColumn >= 0 && sortColumn < kColumnCount) {
    controller.SortDeviceList(sortColumn, settings->value(QLatin1String(kSettingSortAscending), true).toBool());
  }
}

void SaveWindowSettings(const QWidget& window, const CTarnwickHeaderCtrl& header, const ScanController& controller) {
  // The filter is not remembered: a new start shows every device.
  const auto settings = OpenWindowSettings();
  settings->setValue(QLatin1String(kSettingGeometry), window.saveGeometry());
  settings->setValue(QLatin1String(kSettingHeaderState), header.saveState());
  // The header state saved above now holds widths and visibility, so the separate keys are
  // dropped.
  settings->remove(QLatin1String(kSettingColumnWidths));
  settings->remove(QLatin1String(kSettingShownColumns));
  // Set to "no sort" before GetSortState fills them in. A saved -1 makes the next restore skip
  // sorting.
  int column = -1;
  bool ascending = true;
  controller.Table().GetSortState(column, ascending);
  settings->setValue(QLatin1String(kSettingSortColumn), column);
  settings->setValue(QLatin1String(kSettingSortAscending), ascending);
  settings->setValue(QLatin1String(kSettingNumericIp), controller.Table().NumericIpOrder());
}

}  // namespace tarnwick

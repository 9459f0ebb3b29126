#pragma once

#include <QSettings>
#include <memory>

class QHeaderView;
class QSize;
class QWidget;

namespace tarnwick {

class CTarnwickHeaderCtrl;
class ScanController;

// The desktop program's remembered choices, in the user's configuration
// folder (~/.config/tarnwick/tarnwick.conf on Linux).
std::unique_ptr<QSettings> OpenWindowSettings();

// The main window's remembered choices: its place and size, the list's
// columns (widths, order, shown ones), the sort and the IP order. Put back
// when the window opens, kept when it closes. The filter is not kept.
void RestoreWindowSettings(QWidget& window, CTarnwickHeaderCtrl& header, ScanController& controller);
void SaveWindowSettings(const QWidget& window, const CTarnwickHeaderCtrl& header, const ScanController& controller);

// The window's first size where none is remembered: as wide as the
// columns need (`needed`, at least the designed size), three fifths of the
// screen's room high (at least the designed height), never larger than
// the room, where the list then scrolls.
QSize FirstWindowSize(const QSize& designed, int needed, const QSize& room);

// Keys of the remembered choices.
inline constexpr const char* kSettingNetworkCard = "network/card";  // a card's name; empty: all
inline constexpr const char* kSettingGeometry = "window/geometry";  // QWidget::saveGeometry()
// The list's header: widths, order and shown columns (QHeaderView::saveState()).
inline constexpr const char* kSettingHeaderState = "list/headerState";
// What earlier versions kept in its place: read once, when no header state
// is saved yet, and removed when the window next saves its settings.
inline constexpr const char* kSettingColumnWidths = "list/columnWidths";  // one a column, in column order
inline constexpr const char* kSettingShownColumns = "list/shownColumns";  // column numbers
inline constexpr const char* kSettingSortColumn = "list/sortColumn";      // -1: none
inline constexpr const char* kSettingSortAscending = "list/sortAscending";
inline constexpr const char* kSettingNumericIp = "list/numericIpOrder";
// Keep Scanning's interval in seconds (15 unless set; 1 to 3600).
inline constexpr const char* kSettingWatchInterval = "watch/intervalSeconds";

}  // namespace tarnwick

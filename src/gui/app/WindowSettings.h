#pragma once

#include <QSettings>
#include <memory>

namespace tarnwick {

// The desktop program's remembered choices, in the user's configuration
// folder (~/.config/tarnwick/tarnwick.conf on Linux).
std::unique_ptr<QSettings> OpenWindowSettings();

// Keys of the remembered choices.
inline constexpr const char* kSettingNetworkCard = "network/card";  // a card's name; empty: all
inline constexpr const char* kSettingGeometry = "window/geometry";    // QWidget::saveGeometry()
// The list's header: widths, order and shown columns (QHeaderView::saveState()).
inline constexpr const char* kSettingHeaderState = "list/headerState";
// What earlier versions kept in its place: read once, when no header state
// is saved yet, and removed when the window next saves its settings.
inline constexpr const char* kSettingColumnWidths = "list/columnWidths";  // one a column, in column order
inline constexpr const char* kSettingShownColumns = "list/shownColumns";  // column numbers
inline constexpr const char* kSettingSortColumn = "list/sortColumn";      // -1: none
inline constexpr const char* kSettingSortAscending = "list/sortAscending";
inline constexpr const char* kSettingNumericIp = "list/numericIpOrder";

}  // namespace tarnwick

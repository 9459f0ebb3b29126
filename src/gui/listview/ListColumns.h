#pragma once

#include "core/scan/DeviceTable.h"

namespace tarnwick {

// The list's columns: the device table's (DeviceColumn), then the list's
// own, which are not in the record and do not sort.
inline constexpr int kColumnLastSeen = kColumnCount;  // when the device last answered (local time)
// With a site file open: the panel's door and location as the site has them
// (editable in place).
inline constexpr int kColumnDoor = kColumnCount + 1;
inline constexpr int kColumnLocation = kColumnCount + 2;
inline constexpr int kListColumnCount = kColumnCount + 3;

// The columns that only a site file fills.
inline constexpr bool IsSiteColumn(int column) { return column == kColumnDoor || column == kColumnLocation; }

}  // namespace tarnwick

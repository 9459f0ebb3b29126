#pragma once

#include "core/scan/DeviceTable.h"

namespace tarnwick {

// The list's columns: the device table's (DeviceColumn), then the list's
// own, which are not in the record and do not sort.
inline constexpr int kColumnLastSeen = kColumnCount;  // when the device last answered (local time)
inline constexpr int kListColumnCount = kColumnCount + 1;

}  // namespace tarnwick

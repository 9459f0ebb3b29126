#pragma once

// The device list as the reply handling's steps describe it, followed
// literally: rows in a vector, a linear search by MAC, the row inserted at
// the found (or last) position, then a full stable sort after every row
// while a key column is the stored sort. Slow by design; it is the yardstick
// for DeviceTable in the equivalence test and in the ingest benchmark.

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick::testing {

class LiteralDeviceList {
 public:
  std::vector<DevicePacket> rows;
  int sortColumn = -1;
  bool ascending = true;
  std::map<std::string, long> arrival;  // by MAC: when it was first entered
  long arrivals = 0;

  void Enter(const DevicePacket& announcement) {
    arrival.try_emplace(announcement.macAddress.str(), arrivals++);
    std::size_t n = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].macAddress.view() == announcement.macAddress.view()) {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        n = i;
        break;
      }
    }
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(n), announcement);
    Resort();
  }

  void Clear() {
    rows.clear();
    arrival.clear();
  }

  bool ToggleSort(int column) { return Sort(column, column != sortColumn ? true : !ascending); }

  bool Sort(int column, bool asc) {
    sortColumn = column;
    ascending = asc;
    if (column < 0 || column >= kColumnCount) {
      return false;
    }
    std::stable_sort(rows.begin(), rows.end(), [this](const DevicePacket& a, const DevicePacket& b) {
      if (sortColumn == kColumnNo) {
        const long x = arrival.at(a.macAddress.str());
        const long y = arrival.at(b.macAddress.str());
        return ascending ? x < y : y < x;
      }
      if (sortColumn == kColumnInterface) {
        const int c = a.macAddress.view().compare(b.macAddress.view());
        return ascending ? c < 0 : c > 0;
      }
      return DeviceTable::CompareDevices(a, b, sortColumn, ascending) < 0;
    });
    return true;
  }

  void Resort() { Sort(sortColumn, ascending); }
};

}  // namespace tarnwick::testing

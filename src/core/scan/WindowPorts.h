#pragma once

#include <chrono>
#include <span>
#include <string>

#include "core/protocol/DevicePacket.h"

namespace tarnwick {

// The small interfaces through which the scan logic talks to the window.
// The Qt layer implements them; the core's tests use fakes that record calls.

class IStatusLine {
 public:
  virtual ~IStatusLine() = default;
  virtual void SetText(const std::string& text) = 0;
};

class IButton {
 public:
  virtual ~IButton() = default;
  virtual void SetEnabled(bool enabled) = 0;
};

// The hidden field that carries the selected device's MAC address.
class ITextField {
 public:
  virtual ~ITextField() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
};

// A repeating timer that delivers ticks with its id to ScanController::OnTimer.
class IRefreshTimer {
 public:
  virtual ~IRefreshTimer() = default;
  virtual void Start(int id, int intervalMs) = 0;
  virtual void Stop(int id) = 0;
};

// A modal box with the warning icon, OK only and the application's name as
// title. Returns once the operator closed it; events go on meanwhile.
class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual void Show(const std::string& text) = 0;
};

// The Device Information dialog, run modally on a copy of the record.
// Returns true when closed with OK, false with Escape or the close box.
class IDeviceInfoDialog {
 public:
  virtual ~IDeviceInfoDialog() = default;
  virtual bool Run(const DevicePacket& packet) = 0;
};

class IBrowserLauncher {
 public:
  virtual ~IBrowserLauncher() = default;
  // False when no browser could be started for the address.
  virtual bool Open(const std::string& url) = 0;
};

// Diagnostic output the operator never sees (off by default in the program).
class IDebugChannel {
 public:
  virtual ~IDebugChannel() = default;
  virtual void Write(const std::string& text) = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
};

// What the window's device list offers besides showing the table.
class IDeviceListView {
 public:
  virtual ~IDeviceListView() = default;
  // The first selected row, searched from the top, or -1.
  virtual int SelectedRow() const = 0;
  virtual void MakeLastRowVisible() = 0;
  // Marks the sorted key column in the header (arrow up when ascending).
  virtual void SetSortArrow(int column, bool ascending) = 0;
};

// How the device table changed, for the model that shows it. Each change is
// announced before (so a view can save selection and scroll state) and after.
struct TableChange {
  enum class Kind {
    Cleared,       // every row removed
    RowsAppended,  // rows [first, last] added at the end
    RowsChanged,   // rows [first, last] have new values, same place
    Reordered,     // same rows, new order: newRowOfOld[i] is where old row i went
  };
  Kind kind = Kind::Cleared;
  int first = 0;
  int last = -1;
  std::span<const int> newRowOfOld;  // Reordered only, valid during TableChanged
};

class IDeviceTableObserver {
 public:
  virtual ~IDeviceTableObserver() = default;
  virtual void TableAboutToChange(const TableChange& change) = 0;
  virtual void TableChanged(const TableChange& change) = 0;
};

}  // namespace tarnwick

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"
#include "core/protocol/NetworkCard.h"

namespace tarnwick {

// Where the scan stands, for the window's state line.
struct ScanState {
  enum class Phase {
    Idle,     // no scan (the sockets failed)
    Running,  // requests go out: `request` of `requests` sent
    Stopped,  // a row was selected before the last request
    Done,     // every request sent
  };
  Phase phase = Phase::Idle;
  int request = 0;
  int requests = 3;
  int devices = 0;
  int cards = 0;  // network cards the requests went out by (0: one fixed address)
  // Idle after the sockets' set-up failed: why, when the failure said (the
  // answer port taken by another program, named where the system says).
  std::optional<Message> cause = std::nullopt;
  friend bool operator==(const ScanState&, const ScanState&) = default;
};

// What the scan logic (ScanController) needs of the main window, and
// nothing more. The Qt layer turns each call into a signal
// (gui/app/ScanViewAdapter); the core's tests use fakes that record calls.
class IScanView {
 public:
  virtual ~IScanView() = default;
  // The status line's text; the line shows it behind four blanks.
  virtual void SetStatusText(const Message& text) = 0;
  virtual void EnableSetNetwork(bool enabled) = 0;
  // Marks the sorted key column in the header (arrow up when ascending);
  // column -1 takes the arrow away.
  virtual void SetSortArrow(int column, bool ascending) = 0;
  // Called after answers went into the list: the view follows the last row
  // when it showed the last row before they came.
  virtual void KeepLastRowInView() = 0;
  // Opens a box with the warning icon, OK only and the application's name
  // as title, window-modal, and returns at once. When the operator closes
  // it, the window calls ScanController::OnMessageBoxClosed.
  virtual void ShowMessageBox(const Message& text) = 0;
  // Opens the Device Information dialog on a copy of the record,
  // window-modal, and returns at once. When it closes, the window calls
  // ScanController::OnDeviceInfoClosed with whether it closed with OK.
  virtual void OpenDeviceInfo(const DevicePacket& packet) = 0;
  // Opens a web address in the browser; false when none could be started.
  virtual bool OpenWebPage(const std::string& url) = 0;
  // The network cards were read anew (at each scan): every usable card,
  // and whether requests go out by cards at all (false: to one fixed
  // address, and there is nothing to choose).
  virtual void ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards) = 0;
  // The scan went on (a request sent, answers entered, the end): where it
  // stands now. Views without a state line ignore it.
  virtual void ShowScanState(const ScanState& state) { (void)state; }
  // The change of the device `mac` ended: `applied` when a rescan
  // confirmed the values sent (the list is scanned anew), else it refused
  // them and `error` says what it answered.
  virtual void ChangeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error) {
    (void)mac;
    (void)applied;
    (void)error;
  }
  // The scan after a confirmed change of the device `mac` is done: its row
  // is selected (as a click would) and the status line says so.
  virtual void ShowChangeConfirmed(const std::string& mac) { (void)mac; }
};

}  // namespace tarnwick

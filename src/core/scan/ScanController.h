#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/Transport.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/WindowPorts.h"

namespace tarnwick {

inline constexpr int SCAN_TIMER_ID = 50;
inline constexpr int kScanIntervalMs = 5500;
// A change request counts as outstanding this long after it was sent.
inline constexpr std::chrono::seconds kChangeAnswerWindow{30};
// After its Device Information dialog closed, a device's details are not
// shown again for this long (or until the operator presses Scan).
inline constexpr std::chrono::seconds kDeviceInfoQuietTime{30};

// Status and box texts.
inline constexpr const char* kTextScanStart = "Scan Start...";
inline constexpr const char* kTextScanEnd = "Scan End";
inline constexpr const char* kTextApplyStart = "Apply Start...";
inline constexpr const char* kTextCannotReceive = "No answers can be received. Press Scan to try again.";
inline const std::string kBlanks15(15, ' ');
inline const std::string kBlanks16(16, ' ');

// The main window's logic: scan cycle, reply handling, device table, sort
// and selection rules. Owns the device table; talks to the window only
// through the ports it is given. Single-threaded: every call comes from the
// window's thread, and a modal box or dialog opened from a handler may call
// back in (re-entrancy is allowed).
class ScanController : public ITransportSink {
 public:
  struct Ports {
    IStatusLine& status;
    IButton& setNetworkButton;
    ITextField& macField;
    IRefreshTimer& timer;
    IMessageBox& messageBox;
    IDeviceInfoDialog& deviceInfoDialog;
    IBrowserLauncher& browser;
    IDebugChannel& debug;
    IDeviceListView& list;
    IClock& clock;
    ITransport& transport;
  };

  explicit ScanController(const Ports& ports);
  ~ScanController() override;

  const DeviceTable& Table() const;
  DeviceTable& Table();

  // Transport, as the window uses it.
  bool OpenSockets();
  void CloseSockets();  // closes the sockets and clears the list; harmless twice
  // "%s : %d", and `detail` on a line of its own when there is one.
  void ShowSocketError(const std::string& text, int code, const std::string& detail = {});
  void SendScanRequest();
  // Builds and sends a CMD_SET_NETWORK request for the device in the MAC
  // field; from then on a change answer is awaited. Returns false when
  // nothing was sent (a text too long: a box says which; or a send failure).
  bool SendSetNetworkRequest(const ChangeRequest& request);

  // Scan cycle. The Scan button: opens the sockets again when their set-up
  // failed, shows every device's details again, then OnScan.
  void OnBnClickedScan();
  void OnScan();
  void StartScan();
  void OnTimer(int timerId);
  void SetStatusText(const std::string& text);  // "    %s"
  void ClearDeviceList();
  void ClearSelectionFields();
  int RefreshCount() const;

  // Reply handling: one datagram, as the literal steps describe it.
  void OnDeviceReply(const ReceivedPacket& reply);

  // Sorting and selection.
  void ResortDeviceList();
  void SelectDeviceRow(int row);
  void OnItemChangedDeviceList(int row);
  void OnClickDeviceList(int row);
  void OnDblClickDeviceList(int row);
  void OnColumnClickDeviceList(int column);

  // ITransportSink: a batch of datagrams gives the same result as
  // OnDeviceReply on each in turn; runs of announcements are entered together.
  // A call made from inside a box or dialog (a nested event loop) first
  // handles what the interrupted call had not reached yet: every datagram
  // is handled in arrival order.
  void OnSocketError(const std::string& text, int code, const std::string& detail = {}) override;
  void OnPackets(std::span<const ReceivedPacket> packets) override;
  // Datagrams received but not handled yet (non-zero only while a box or
  // dialog opened by one of them is open).
  std::size_t PendingCount() const;

  // True while a change request is awaiting its answer.
  bool ChangeRequestOutstanding() const;

 private:
  void DrainPending();
  void EnterAnnouncements(std::span<const DevicePacket> run);
  void HandleAnswer(const DevicePacket& packet);

  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace tarnwick

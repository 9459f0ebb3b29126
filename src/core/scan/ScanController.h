#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/ISetNetworkHost.h"
#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/Clock.h"
#include "core/protocol/Message.h"
#include "core/protocol/PacketConsumer.h"
#include "core/protocol/ScanSchedule.h"
#include "core/protocol/Transport.h"
#include "core/scan/DebugChannel.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/RefreshTimer.h"
#include "core/scan/ScanView.h"
#include "core/site/SiteRecord.h"

namespace tarnwick {

inline constexpr int SCAN_TIMER_ID = 50;
// The refresh timer's interval: the spacing of the window's scan schedule.
inline constexpr int kScanIntervalMs = static_cast<int>(ScanSchedule::kWindowSpacing.count());
// A change request counts as outstanding this long after it was sent.
inline constexpr std::chrono::seconds kChangeAnswerWindow{30};
// While a change runs, its waits and its rescan's requests are looked at
// this often (the change's own times are on the clock).
inline constexpr int CHANGE_TIMER_ID = 52;
inline constexpr int kChangePollMs = 50;
// After its Device Information dialog closed, a device's details are not
// shown again for this long (or until the operator presses Scan).
inline constexpr std::chrono::seconds kDeviceInfoQuietTime{30};

// The status line after a scan that found devices.
Message ScanDoneMessage(int devices, int cards);
// Two hosts announced `mac`: what the operator is told.
Message ConflictMessage(const std::string& mac, const std::string& first, const std::string& other);
// A status line of `count` blanks.
inline Message Blanks(int count) { return {MessageId::Blanks, {}, count, {}}; }

// A watch that follows the site over many scans (Keep Scanning): told of
// every announcement the list takes and of every rescan.
class IScanWatch {
 public:
  virtual ~IScanWatch() = default;
  // The operator pressed Scan (or chose a network card): a watch ends.
  virtual void OperatorScan() = 0;
  // A rescan is due (OnScan: at the start, after a change was applied,
  // after a dialog closed). True: the watch takes it as a new cycle and the
  // list keeps its rows; false: the list is emptied and scanned anew.
  virtual bool TakeRescan() = 0;
  // These announcements went into the list (those the full list refused
  // are not among them); senders[i] sent run[i].
  virtual void Entered(std::span<const DevicePacket> run, std::span<const std::string> senders) = 0;
};

// The main window's logic: scan cycle, reply handling, device table, sort
// and selection rules. Owns the window's Survey (the device table, who
// announced each row, the cards that judge them) and the selection (the MAC of
// the selected device); talks to the window only through its view.
// Single-threaded: every call comes from the window's event loop, one at a
// time. Boxes and dialogs are opened and the call returns; their closing
// comes back as a call of its own.
class ScanController : public ITransportSink, public ISetNetworkHost {
 public:
  struct Services {
    IScanView& view;
    IRefreshTimer& timer;
    IClock& clock;
    IDebugChannel& debug;
    ITransport& transport;
  };

  explicit ScanController(const Services& services);
  ~ScanController() override;

  const DeviceTable& Table() const;
  DeviceTable& Table();

  // Transport, as the window uses it.
  bool OpenSockets();
  void CloseSockets();  // closes the sockets and clears the list; harmless twice
  // The sockets' last set-up failed: nothing is sent until Scan opens them.
  bool SocketsFailed() const;
  // "%s : %d", and `detail` on a line of its own when there is one.
  void ShowSocketError(MessageId failure, int code, const std::optional<Message>& detail = std::nullopt);
  void SendScanRequest();
  // Starts the change of the selected device (core/change/Change): the
  // request goes out, its answer is awaited, and after "applied" a rescan
  // must show the values sent. Returns false when nothing was sent (no
  // device selected, a text too long or the device's card gone: a box says
  // which; or a send failure, which the transport reported).
  //
  // How it ended is shown when it ends: a refusal on the status line and
  // in a box, the list kept and Set Network offered again; any other end
  // scans the list anew. A confirmed change then selects the device's row
  // when that scan is done (IScanView::ShowChangeConfirmed); an unconfirmed
  // one, no answer or a conflict is said on the status line and in a box at
  // once, and on the status line again when that scan is done.
  bool SendSetNetworkRequest(const ChangeRequest& request) override;

  // Network cards. Every usable card is read anew at each scan (OnScan);
  // Cards() is that list, SendingCards() the chosen ones requests go out
  // by (empty when they go to one fixed address).
  void RefreshCards();
  const std::vector<NetworkCard>& Cards() const;
  const std::vector<NetworkCard>& SendingCards() const;
  // The one address requests go to instead of by cards; empty by cards.
  std::string FixedDestination() const;
  // Requests go out by these cards from now on (names; empty: all).
  void ChooseCards(const std::vector<std::string>& names);
  // The card whose subnet holds the device's address, or nullptr (also
  // for a MAC the list does not have).
  const NetworkCard* DeviceCard(std::string_view mac) const;
  // Why the device may not be reached (its address is in no card's
  // subnet), or nothing: a card holds it, no card is known at all, or the
  // list has no such device.
  std::optional<Message> DeviceOutsideMessage(std::string_view mac) const;

  // Scan cycle. The Scan button: opens the sockets again when their set-up
  // failed, shows every device's details again, then OnScan.
  void OnBnClickedScan();
  void OnScan();
  void StartScan();
  void OnTimer(int timerId);
  void SetStatusText(const Message& text) override;
  void ClearDeviceList();
  void ClearSelectionFields();
  int RefreshCount() const;
  // Where the scan stands (what the view was last shown).
  ScanState State() const;

  // ISetNetworkHost: the selected device's MAC address (empty when no row
  // is selected), every device of the list, the Set Network button.
  std::string SelectedDeviceMac() const override;
  std::vector<AnnouncedDevice> AnnouncedDevices() const override;
  void DisableSetNetworkButton() override;
  std::optional<Message> SelectedDeviceConflict() const override;
  // The card the selected device answered on (CardOfDevice among the
  // sending cards): its network is the one a static address must lie in.
  std::vector<NetworkCard> RequestCards() const override;

  // The window reports that a box or dialog it opened for us has closed.
  void OnMessageBoxClosed();
  void OnDeviceInfoClosed(bool accepted);
  // The Set Network dialog opened or closed. While it is open the list
  // keeps its rows and its selection, which its OK sends by: a Device
  // Information dialog that closes meanwhile starts no rescan.
  void OnSetNetworkOpened();
  void OnSetNetworkClosed();
  bool SetNetworkOpen() const;

  // Sorting and selection. Devices are named by their MAC address; an
  // empty MAC (or one the list does not have) means no device: a click
  // beside the rows, or a selection that went away.
  void ResortDeviceList();
  // Makes the device the selected one (none for a MAC the list lacks).
  void SelectDevice(const std::string& mac);
  // The list's selection is now this device (by mouse, keyboard or program).
  void OnItemChangedDeviceList(const std::string& mac);
  // The operator picked several rows (Ctrl/Shift-click, Shift+arrows,
  // Ctrl+A), in the list's order; reported after the click or key that made
  // the selection was. With two or more the list rests exactly as for one
  // (no announcement enters, the refresh stops) and Set Network is
  // disabled; SelectedDeviceMac stays the first pick that is still among
  // them. One MAC or none changes nothing: the click already said it.
  void OnSelectDevices(const std::vector<std::string>& macs);
  // Every selected device, in the list's order: one, several or none.
  const std::vector<std::string>& SelectedDeviceMacs() const;
  void OnClickDeviceList(const std::string& mac);
  void OnDblClickDeviceList(const std::string& mac);
  void OnColumnClickDeviceList(int column);
  // Sorts as the operator last left it (a remembered column and direction).
  void SortDeviceList(int column, bool ascending);

  // ITransportSink: a batch gives the same result as handling each
  // datagram in turn; runs of announcements are entered together.
  void OnSocketError(MessageId failure, int code, const std::optional<Message>& detail = std::nullopt) override;
  void OnPackets(std::span<const ReceivedPacket> packets) override;

  // A plan run takes the datagrams while it is on: every batch goes to
  // `consumer` and none reaches the list, and the refresh timer is stopped
  // (a tick that was due is ignored), so the list and the run never both
  // act on an answer. nullptr gives them back to the list; the caller
  // scans again then (OnScan) for the list to show the new values.
  void ForwardPacketsTo(IPacketConsumer* consumer);
  IPacketConsumer* PacketConsumer() const;

  // The watch told of announcements and rescans, or nullptr.
  void SetWatch(IScanWatch* watch);

  // Where the list's panels seen and Set Network's changes are recorded (a
  // site file), or nullptr (the default) for nowhere. The recorder must
  // outlive the controller or be taken away first.
  void SetRecorder(ISiteRecorder* recorder);
  // The rows that answered since the last call go to the recorder in one
  // call (Survey::RecordSeen): at the end of each scan, when the list is
  // emptied, and at the end of each Keep Scanning cycle. The list goes on
  // when it fails; the operator is told once, in a box (on the status line
  // while another box is open).
  void RecordSeen();

  // Answers the system dropped on the answer socket so far (its receive
  // buffer overflowed), or nothing where the platform does not tell.
  std::optional<std::uint64_t> LostAnswers() const;

  // True while a change request is awaiting its answer.
  bool ChangeRequestOutstanding() const;
  // True from the change request until the change's end (its answer, and
  // after "applied" its rescan) has been shown.
  bool ChangeRunning() const;
  // Boxes opened for us and not yet closed; the Device Information dialog.
  int OpenBoxes() const;
  bool DeviceInfoOpen() const;

 private:
  void EnterAnnouncements(std::span<const ReceivedPacket> run);
  void HandleAnswer(const DevicePacket& packet, const std::string& sender);
  void EndChangeIfDone();
  void ShowEndedChange();
  void ShowDeviceInfo(const DevicePacket& packet, const std::string& sender);
  void ShowBox(const Message& text);
  void ReportState(ScanState::Phase phase);

  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace tarnwick

#include "core/scan/ScanController.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/change/Change.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/Survey.h"

namespace tarnwick {

namespace {

std::string ReplyName(std::uint8_t code) { return "reply " + std::to_string(code); }

// Why a device's web page cannot be at this address, or nothing.
std::optional<MessageId> WhyNoDevicePage(const Octets& a) {
  if (a[0] == 127) return MessageId::NotOpenedOwnAddress;
  if (a[0] == 0) return MessageId::NotOpenedUnreachable;
  if (a[0] >= 224 && a[0] <= 239) return MessageId::NotOpenedMulticast;
  if (a == Octets{255, 255, 255, 255}) return MessageId::NotOpenedBroadcast;
  return std::nullopt;
}

}  // namespace

Message ConflictMessage(const std::string& mac, const std::string& first, const std::string& other) {
  return {MessageId::MacConflict, {VisibleText(mac), first, other}};
}

Message ScanDoneMessage(int devices, int cards) {
  Message message{MessageId::ScanDone, {}, {}, {Message{MessageId::Devices, {}, devices}}};
  if (cards > 0) message.parts.push_back({MessageId::NetworkCards, {}, cards});
  return message;
}

struct ScanController::Impl : IChangeHost {
  explicit Impl(const Services& s)
      : services(s), view(s.view), change(*this, s.clock, {.answerTime = kChangeAnswerWindow}) {}

  bool SendToDevices(const PacketBytes& bytes) override { return services.transport.SendBytes(bytes); }
  std::optional<std::vector<NetworkCard>> RequestCardsNow() override {
    return tarnwick::RequestCardsNow(services.transport);
  }
  bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    return services.transport.SendBytesByCard(bytes, card);
  }

  Services services;
  IScanView& view;
  // The list: what answered, who announced it, how the cards judge it.
  Survey survey;
  DeviceTable& table = survey.Table();
  // Requests 5.5 s apart, the scan done with the third: the refresh timer
  // ticks once a spacing and each tick sends one, so the count of ticks
  // that sent one says when it is done.
  const ScanSchedule schedule = ScanSchedule::Spaced(ScanSchedule::kWindowSpacing);
  int m_nRefreshCount = 0;
  // The selected device, by MAC: it stays selected wherever a sort moves it.
  std::string selectedMac;
  // Every selected device, in the list's order (selectedMac among them);
  // more than one while the operator picked several rows.
  std::vector<std::string> selectedMacs;
  // The change of Set Network, with the rescan that confirms it; its end
  // has been shown once `bChangeUnderWay` is false again.
  Change change;
  bool bChangeUnderWay = false;
  // How the change ended, shown again when the scan after it is done.
  std::optional<ChangeResult> changeToShow;
  int m_nBoxesOpen = 0;
  bool m_bDeviceInfoOpen = false;
  std::string deviceInfoMac;  // whose details the open dialog shows
  bool m_bSetNetworkOpen = false;
  // The sockets' last set-up failed: nothing can be sent or received until
  // the Scan button opens them again; and why, when the failure said.
  bool m_bSocketsFailed = false;
  std::optional<Message> socketsFailure;
  // Devices whose details were shown, by MAC, and when their dialog closed.
  // A device that answers every scan with its details would otherwise
  // reopen the dialog as soon as it closes, for ever.
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> infoShown;
  // Every usable network card at the last scan (the table's, which judge
  // its rows), and those requests go by.
  const std::vector<NetworkCard>& cards = table.Cards();
  std::vector<NetworkCard> sendingCards;
  // Send failures of one card shown during this scan: a card that is
  // gone fails at every request, and one box a scan says it.
  std::set<std::string> cardFailuresShown;
  ScanState state;
  // A plan run that takes the datagrams, or nullptr.
  IPacketConsumer* packetConsumer = nullptr;
  // Keep Scanning, or nullptr.
  IScanWatch* watch = nullptr;

  void Debug(const std::string& text) { services.debug.Write(text); }
};

ScanController::ScanController(const Services& services) : m_pImpl(std::make_unique<Impl>(services)) {
  m_pImpl->services.transport.SetSink(this);
}

ScanController::~ScanController() { m_pImpl->services.transport.SetSink(nullptr); }

const DeviceTable& ScanController::Table() const { return m_pImpl->table; }

DeviceTable& ScanController::Table() { return m_pImpl->table; }

// --- Transport -------------------------------------------------------------

bool ScanController::OpenSockets() {
  m_pImpl->socketsFailure.reset();
  const bool ok = m_pImpl->services.transport.OpenSockets();
  m_pImpl->m_bSocketsFailed = !ok;
  return ok;
}

bool ScanController::SocketsFailed() const { return m_pImpl->m_bSocketsFailed; }

void ScanController::CloseSockets() {
  Impl& d = *m_pImpl;
  // A change under way ends with the sockets: its rescan would send on
  // closed sockets, and nothing it could still hear would arrive.
  if (d.bChangeUnderWay) {
    d.bChangeUnderWay = false;
    d.services.timer.Stop(CHANGE_TIMER_ID);
    d.change.Stop();
    d.changeToShow.reset();
  }
  d.services.transport.CloseSockets();
  ClearDeviceList();
}

void ScanController::ShowBox(const Message& text) {
  ++m_pImpl->m_nBoxesOpen;
  m_pImpl->view.ShowMessageBox(text);
}

void ScanController::OnMessageBoxClosed() {
  if (m_pImpl->m_nBoxesOpen > 0) --m_pImpl->m_nBoxesOpen;
}

int ScanController::OpenBoxes() const { return m_pImpl->m_nBoxesOpen; }

bool ScanController::DeviceInfoOpen() const { return m_pImpl->m_bDeviceInfoOpen; }

void ScanController::ShowSocketError(MessageId failure, int code, const std::optional<Message>& detail) {
  // Socket failures are always shown, whatever box is open already.
  ShowBox(SocketErrorMessage(failure, code, detail));
}

void ScanController::SendScanRequest() {
  const EncodeResult encoded = EncodePacket(BuildScanRequest());
  m_pImpl->services.transport.SendBytes(encoded.bytes);
}

bool ScanController::SendSetNetworkRequest(const ChangeRequest& request) {
  Impl& d = *m_pImpl;
  if (d.selectedMac.empty()) {
    ShowBox({MessageId::NoDeviceSelected});
    return false;
  }
  const int row = d.table.FindRow(d.selectedMac);
  ChangeRequest sent = request;
  ChangeEngine::Target target;
  target.mac = d.selectedMac;
  if (row >= 0) {
    target.sender = d.table.Sender(row);
    target.cardIndex = d.table.SenderCard(row);
    target.cardName = CardNameOfIndex(target.cardIndex, d.cards);
    // The rescan compares the server values where the dialog sent them.
    target.bServerSettings = InitSetNetworkForm(d.table.Row(row)).serverBoxesEnabled;
  }
  d.changeToShow.reset();
  if (d.change.Start(target, sent, row >= 0 ? std::optional(d.table.Row(row)) : std::nullopt)) {
    d.bChangeUnderWay = true;
    d.services.timer.Start(CHANGE_TIMER_ID, kChangePollMs);
    return true;
  }
  // A text too long for its field or a card that is gone is named in a
  // box; a send failure the transport has reported. A change under way
  // before it was dropped.
  d.bChangeUnderWay = false;
  d.services.timer.Stop(CHANGE_TIMER_ID);
  if (const auto reason = d.change.Result().notSentReason) ShowBox(*reason);
  return false;
}

std::vector<NetworkCard> ScanController::RequestCards() const {
  const Impl& d = *m_pImpl;
  const int row = d.table.FindRow(d.selectedMac);
  if (row < 0 || d.sendingCards.empty()) return {};
  return CardOfDevice(d.table.SenderCard(row), d.table.Sender(row), d.sendingCards);
}

// --- Scan cycle ------------------------------------------------------------

void ScanController::OnBnClickedScan() {
  Impl& d = *m_pImpl;
  d.infoShown.clear();
  if (d.watch != nullptr) d.watch->OperatorScan();
  if (d.m_bSocketsFailed) OpenSockets();  // a failure is shown in its box
  OnScan();
}

void ScanController::OnScan() {
  Impl& d = *m_pImpl;
  d.view.EnableSetNetwork(false);
  if (d.watch != nullptr && d.watch->TakeRescan()) {
    // The watch scans on the list as it is; no row stays selected (a
    // changed device shows marked with its old address, never selected,
    // which would pause the watch).
    d.changeToShow.reset();
    ClearSelectionFields();
    return;
  }
  ClearDeviceList();
  ClearSelectionFields();
  d.cardFailuresShown.clear();
  RefreshCards();
  if (d.m_bSocketsFailed) {
    // Every send would fail on the missing socket, a box at every tick.
    d.services.timer.Stop(SCAN_TIMER_ID);
    SetStatusText({MessageId::CannotReceive});
    d.state.request = 0;
    ReportState(ScanState::Phase::Idle);
    return;
  }
  d.state.request = 0;
  StartScan();
  d.services.timer.Stop(SCAN_TIMER_ID);
  d.services.timer.Start(SCAN_TIMER_ID, static_cast<int>(d.schedule.Spacing().count()));
}

void ScanController::StartScan() {
  SetStatusText({MessageId::ScanStart});
  SendScanRequest();
  ++m_pImpl->state.request;
  ReportState(ScanState::Phase::Running);
}

void ScanController::ReportState(ScanState::Phase phase) {
  Impl& d = *m_pImpl;
  d.state.phase = phase;
  d.state.request = std::min(d.state.request, d.state.requests);
  d.state.devices = d.table.RowCount();
  d.state.cards = DistinctCardCount(d.sendingCards);
  d.state.cause = phase == ScanState::Phase::Idle ? d.socketsFailure : std::nullopt;
  d.view.ShowScanState(d.state);
  if (phase == ScanState::Phase::Done) ShowEndedChange();
}

ScanState ScanController::State() const { return m_pImpl->state; }

void ScanController::OnTimer(int timerId) {
  if (timerId == CHANGE_TIMER_ID) {
    m_pImpl->change.Poll();
    EndChangeIfDone();
    return;
  }
  if (timerId != SCAN_TIMER_ID) {
    return;  // the window's default handling takes it
  }
  Impl& d = *m_pImpl;
  if (d.m_bSocketsFailed || d.packetConsumer != nullptr) {
    d.services.timer.Stop(SCAN_TIMER_ID);
    return;
  }
  if (d.selectedMac.empty()) {
    StartScan();
    SetStatusText(Blanks(15));
    ++d.m_nRefreshCount;
    d.Debug("\n\nDo Timer : Refresh [" + std::to_string(d.m_nRefreshCount) + "]\n\n");
  } else {
    d.m_nRefreshCount = 0;
    d.services.timer.Stop(SCAN_TIMER_ID);
    RecordSeen();
    ReportState(ScanState::Phase::Stopped);
    d.Debug("\n\nKill Timer : SelectedItem > -1\n\n");
  }
  if (d.m_nRefreshCount == d.schedule.SpacingsLong()) {
    d.m_nRefreshCount = 0;
    d.services.timer.Stop(SCAN_TIMER_ID);
    if (d.table.RowCount() == 0) {
      SetStatusText({MessageId::ScanEndNoAnswer, {std::to_string(d.services.transport.AnswerPort())}});
    } else if (d.table.Dropped() == 0) {
      SetStatusText(ScanDoneMessage(d.table.RowCount(), DistinctCardCount(d.sendingCards)));
    }
    RecordSeen();
    ReportState(ScanState::Phase::Done);
    d.Debug("\n\nKill Timer : m_nRefreshCount == 2\n\n");
  }
}

void ScanController::SetStatusText(const Message& text) { m_pImpl->view.SetStatusText(text); }

void ScanController::ClearDeviceList() {
  RecordSeen();  // what answered before a new scan empties the list
  // The list's selection goes with its rows.
  m_pImpl->survey.Clear();
  ClearSelectionFields();
}

void ScanController::ClearSelectionFields() {
  m_pImpl->selectedMac.clear();
  m_pImpl->selectedMacs.clear();
}

void ScanController::RefreshCards() {
  Impl& d = *m_pImpl;
  // Read anew only after the list was emptied (OnScan): the rows are
  // judged by the cards they were entered with.
  d.survey.SetCards(d.services.transport.ListCards());
  d.sendingCards = d.services.transport.SendingCards();
  d.view.ShowNetworkCards(d.table.Cards(), d.services.transport.SendsByCards());
}

const std::vector<NetworkCard>& ScanController::Cards() const { return m_pImpl->table.Cards(); }

const std::vector<NetworkCard>& ScanController::SendingCards() const { return m_pImpl->sendingCards; }

std::string ScanController::FixedDestination() const { return m_pImpl->services.transport.FixedDestination(); }

void ScanController::ChooseCards(const std::vector<std::string>& names) {
  Impl& d = *m_pImpl;
  d.services.transport.ChooseCards(names);
  d.sendingCards = d.services.transport.SendingCards();
}

const NetworkCard* ScanController::DeviceCard(std::string_view mac) const {
  const int row = m_pImpl->table.FindRow(mac);
  return row < 0 ? nullptr : m_pImpl->table.Card(row);
}

std::optional<Message> ScanController::DeviceOutsideMessage(std::string_view mac) const {
  const int row = m_pImpl->table.FindRow(mac);
  return row < 0 ? std::nullopt : m_pImpl->table.OutsideMessage(row);
}

int ScanController::RefreshCount() const { return m_pImpl->m_nRefreshCount; }

std::string ScanController::SelectedDeviceMac() const { return m_pImpl->selectedMac; }

std::vector<AnnouncedDevice> ScanController::AnnouncedDevices() const {
  std::vector<AnnouncedDevice> devices;
  const DeviceTable& table = m_pImpl->table;
  devices.reserve(static_cast<std::size_t>(table.RowCount()));
  for (int row = 0; row < table.RowCount(); ++row) {
    devices.push_back({table.Row(row).macAddress.str(), table.Row(row).ipAddress.str()});
  }
  return devices;
}

void ScanController::DisableSetNetworkButton() { m_pImpl->view.EnableSetNetwork(false); }

std::optional<Message> ScanController::SelectedDeviceConflict() const {
  const int row = m_pImpl->table.FindRow(m_pImpl->selectedMac);
  if (row < 0 || m_pImpl->table.OtherSender(row).empty()) return std::nullopt;
  return ConflictMessage(m_pImpl->selectedMac, m_pImpl->table.Sender(row), m_pImpl->table.OtherSender(row));
}

// --- Reply handling --------------------------------------------------------

std::optional<std::uint64_t> ScanController::LostAnswers() const { return m_pImpl->services.transport.LostAnswers(); }

bool ScanController::ChangeRequestOutstanding() const { return m_pImpl->change.AwaitingAnswer(); }

bool ScanController::ChangeRunning() const { return m_pImpl->bChangeUnderWay; }

void ScanController::OnSocketError(MessageId failure, int code, const std::optional<Message>& detail) {
  Impl& d = *m_pImpl;
  // Only the set-up binds: the cause of a failed bind stays until Scan
  // opens the sockets again.
  if (failure == MessageId::BindFailure && detail) d.socketsFailure = detail;
  if (failure == MessageId::SendFailure && detail) {
    // One failure is its code and its cause (the card, by name and address).
    std::string failureKey = std::to_string(code) + " " + std::to_string(static_cast<int>(detail->id));
    for (const std::string& arg : detail->args) failureKey += " " + arg;
    if (!d.cardFailuresShown.insert(failureKey).second) {
      d.Debug("Send failure shown already during this scan: " + failureKey);
      return;
    }
  }
  ShowSocketError(failure, code, detail);
}

void ScanController::ForwardPacketsTo(IPacketConsumer* consumer) {
  m_pImpl->packetConsumer = consumer;
  if (consumer != nullptr) m_pImpl->services.timer.Stop(SCAN_TIMER_ID);
}

IPacketConsumer* ScanController::PacketConsumer() const { return m_pImpl->packetConsumer; }

void ScanController::SetWatch(IScanWatch* watch) { m_pImpl->watch = watch; }

void ScanController::SetRecorder(ISiteRecorder* recorder) {
  m_pImpl->survey.SetRecorder(recorder);
  m_pImpl->change.SetRecorder(recorder, ChangeSource::Set);
}

void ScanController::RecordSeen() {
  Impl& d = *m_pImpl;
  d.survey.RecordSeen();
  const std::optional<Message> error = d.survey.TakeRecordError();
  if (!error) return;
  if (d.m_nBoxesOpen > 0) {
    SetStatusText(*error);
  } else {
    ShowBox(*error);
  }
}

void ScanController::OnPackets(std::span<const ReceivedPacket> packets) {
  if (m_pImpl->packetConsumer != nullptr) {
    m_pImpl->packetConsumer->OnPackets(packets);
    return;
  }
  // Runs of announcements between the other answers enter together. The
  // change takes its answers and, in its rescan, the device's
  // announcements, in arrival order with the list's; each datagram also
  // moves the change's clock on: it may end it even when it is none of the
  // change's.
  std::size_t first = 0;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const ReceivedPacket& received = packets[i];
    if (m_pImpl->change.Running()) {
      if (i > first) EnterAnnouncements(packets.subspan(first, i - first));
      first = i;
      const bool taken = m_pImpl->change.OnPacket(received);
      EndChangeIfDone();
      if (taken) {
        first = i + 1;
        continue;
      }
    }
    if (received.packet.command == REPLY_DEVICE) continue;
    if (i > first) EnterAnnouncements(packets.subspan(first, i - first));
    HandleAnswer(received.packet, received.senderAddress);
    first = i + 1;
  }
  if (packets.size() > first) EnterAnnouncements(packets.subspan(first));
}

// A run of announcements gives what entering them one by one would: while
// a row is selected none enters; otherwise each inserts or replaces its
// row, and the table is re-sorted, the last row kept in view and the
// status line set. Only the last of those repeats shows, so each runs once
// for the whole run.
void ScanController::EnterAnnouncements(std::span<const ReceivedPacket> run) {
  Impl& d = *m_pImpl;
  if (!d.selectedMac.empty()) {
    for (const ReceivedPacket& received : run) {
      d.Debug("Ignored announcement of " + VisibleUtf8(received.packet.macAddress.str()) +
              ": a device row is selected");
    }
    return;
  }
  d.survey.Enter(run);
  if (d.watch != nullptr) {
    // What the full list refused is counted there, and kept nowhere.
    std::vector<DevicePacket> taken;
    std::vector<std::string> takenSenders;
    taken.reserve(run.size());
    takenSenders.reserve(run.size());
    for (const ReceivedPacket& received : run) {
      if (d.table.Dropped() > 0 && d.table.FindRow(received.packet.macAddress.view()) < 0) continue;
      taken.push_back(received.packet);
      takenSenders.push_back(received.senderAddress);
    }
    d.watch->Entered(taken, takenSenders);
  }
  d.view.KeepLastRowInView();
  if (d.table.Dropped() > 0) {
    SetStatusText({MessageId::ListFull, {}, d.table.Dropped()});
  } else {
    SetStatusText({MessageId::ScanItems, {}, d.table.RowCount()});
  }
  ReportState(d.state.phase);
}

void ScanController::HandleAnswer(const DevicePacket& packet, const std::string& sender) {
  Impl& d = *m_pImpl;
  const std::uint8_t code = packet.command;
  if (code == REPLY_DEVICE_INFO) {
    ShowDeviceInfo(packet, sender);
    return;
  }
  if (!d.change.Running()) {
    d.Debug("Ignored " + ReplyName(code) + ": no change request is awaiting an answer");
    return;
  }
  d.Debug("Ignored " + ReplyName(code) + " from " + sender + ": not an answer of the device's");
}

void ScanController::EndChangeIfDone() {
  Impl& d = *m_pImpl;
  if (!d.bChangeUnderWay || !d.change.Done()) return;
  d.bChangeUnderWay = false;
  d.services.timer.Stop(CHANGE_TIMER_ID);
  const ChangeResult result = d.change.Result();
  const Message text = ChangeResultMessage(result);
  if (result.outcome == ChangeOutcome::Refused) {
    SetStatusText(text);
    // Nothing changed on the device: the row that is still selected may be
    // set again at once, so Set Network agrees with the list again.
    // (Not while several rows are selected: Set Network is for one.)
    if (d.table.FindRow(d.selectedMac) >= 0 && d.selectedMacs.size() == 1) d.view.EnableSetNetwork(true);
    d.view.ChangeAnswered(result.mac, false, text);
  } else {
    d.view.EnableSetNetwork(false);
    if (result.outcome == ChangeOutcome::Confirmed) {
      SetStatusText(Blanks(16));
      d.view.ChangeAnswered(result.mac, true, std::nullopt);
    } else {
      SetStatusText(text);
    }
  }
  if (result.outcome != ChangeOutcome::Confirmed || result.recordError) {
    // The operator must act: a box says why (never two at once).
    if (d.m_nBoxesOpen > 0) {
      d.Debug("No box for the change's end: a message box is already open");
    } else {
      ShowBox(text);
    }
  }
  if (result.outcome == ChangeOutcome::Refused) return;
  if (d.packetConsumer != nullptr) {
    // A plan dialog opened meanwhile takes the answers; the scan when it
    // closes shows the device as it is.
    d.Debug("No rescan after the change: a plan run takes the answers");
    return;
  }
  // The device may have taken the values: the list is made anew and shows
  // what it announces now.
  d.changeToShow = result;
  OnScan();
}

// When the scan after a change is done (every device had its time to
// answer, and a selected row would have stopped the list taking them).
void ScanController::ShowEndedChange() {
  Impl& d = *m_pImpl;
  if (!d.changeToShow) return;
  const ChangeResult result = std::move(*d.changeToShow);
  d.changeToShow.reset();
  if (result.outcome == ChangeOutcome::Confirmed) {
    d.view.ShowChangeConfirmed(result.mac);
    return;
  }
  SetStatusText(ChangeResultMessage(result));
}

// Details are shown only for a device the list has, and only when they
// come from a host that announced it: anyone on the segment can send them,
// and each would otherwise open a dialog whose closing rescans.
void ScanController::ShowDeviceInfo(const DevicePacket& packet, const std::string& sender) {
  Impl& d = *m_pImpl;
  const std::string name = ReplyName(packet.command);
  if (d.m_bDeviceInfoOpen) {
    d.Debug("Ignored " + name + ": the Device Information dialog is open");
    return;
  }
  const std::string mac = packet.macAddress.str();
  const std::string from = " of " + VisibleUtf8(mac) + " from " + sender;
  const int row = d.table.FindRow(mac);
  if (row < 0) {
    d.Debug("Ignored " + name + from + ": no such device in the list");
    return;
  }
  if (sender != d.table.Sender(row) && sender != d.table.OtherSender(row)) {
    d.Debug("Ignored " + name + from + ": the device announced itself from " + d.table.Sender(row));
    return;
  }
  const auto now = d.services.clock.Now();
  std::erase_if(d.infoShown, [now](const auto& entry) { return now - entry.second >= kDeviceInfoQuietTime; });
  if (d.infoShown.contains(mac)) {
    d.Debug("Ignored " + name + from + ": its details were shown already");
    return;
  }
  // Its closing rescans, which empties the selection; not under Set Network.
  if (!d.m_bSetNetworkOpen) d.view.EnableSetNetwork(false);
  SetStatusText(Blanks(16));
  d.m_bDeviceInfoOpen = true;
  d.deviceInfoMac = mac;
  d.view.OpenDeviceInfo(packet);
}

void ScanController::OnDeviceInfoClosed(bool accepted) {
  Impl& d = *m_pImpl;
  if (!d.m_bDeviceInfoOpen) return;
  d.m_bDeviceInfoOpen = false;
  d.infoShown[d.deviceInfoMac] = d.services.clock.Now();
  if (accepted) {
    SetStatusText(Blanks(16));
  }
  if (d.m_bSetNetworkOpen) {
    // Set Network's OK sends to the selected row: a rescan now would empty
    // the list under it and leave it nothing to send to.
    d.Debug("No rescan after the Device Information dialog: Set Network is open");
    return;
  }
  OnScan();
}

void ScanController::OnSetNetworkOpened() { m_pImpl->m_bSetNetworkOpen = true; }

void ScanController::OnSetNetworkClosed() { m_pImpl->m_bSetNetworkOpen = false; }

bool ScanController::SetNetworkOpen() const { return m_pImpl->m_bSetNetworkOpen; }

// --- Sorting and selection -------------------------------------------------

void ScanController::ResortDeviceList() {
  int column = -1;
  bool ascending = true;
  m_pImpl->table.GetSortState(column, ascending);
  if (m_pImpl->table.Sort(column, ascending)) {
    m_pImpl->view.SetSortArrow(column, ascending);
  }
}

void ScanController::SelectDevice(const std::string& mac) {
  Impl& d = *m_pImpl;
  if (mac.empty() || d.table.FindRow(mac) < 0) {
    ClearSelectionFields();
    return;
  }
  d.selectedMac = mac;
  d.selectedMacs = {mac};
}

void ScanController::OnSelectDevices(const std::vector<std::string>& macs) {
  Impl& d = *m_pImpl;
  std::vector<std::string> kept;
  for (const std::string& mac : macs) {
    if (!mac.empty() && d.table.FindRow(mac) >= 0 && std::find(kept.begin(), kept.end(), mac) == kept.end()) {
      kept.push_back(mac);
    }
  }
  // One row or none: the selection is what the click on it made it.
  if (kept.size() < 2) return;
  if (std::find(kept.begin(), kept.end(), d.selectedMac) == kept.end()) d.selectedMac = kept.front();
  d.selectedMacs = std::move(kept);
  // Several rows hold the list as one does; Set Network is for one device.
  d.services.timer.Stop(SCAN_TIMER_ID);
  if (d.state.phase == ScanState::Phase::Running) ReportState(ScanState::Phase::Stopped);
  d.view.EnableSetNetwork(false);
}

const std::vector<std::string>& ScanController::SelectedDeviceMacs() const { return m_pImpl->selectedMacs; }

void ScanController::OnItemChangedDeviceList(const std::string& mac) { SelectDevice(mac); }

void ScanController::OnClickDeviceList(const std::string& mac) {
  Impl& d = *m_pImpl;
  SelectDevice(mac);
  if (d.selectedMac.empty()) {
    d.view.EnableSetNetwork(false);
    return;
  }
  d.services.timer.Stop(SCAN_TIMER_ID);
  if (d.state.phase == ScanState::Phase::Running) ReportState(ScanState::Phase::Stopped);
  d.view.EnableSetNetwork(true);
}

void ScanController::OnDblClickDeviceList(const std::string& mac) {
  Impl& d = *m_pImpl;
  const int row = mac.empty() ? -1 : d.table.FindRow(mac);
  if (row < 0) {
    return;
  }
  const DevicePacket& device = d.table.Row(row);
  const std::string ip = device.ipAddress.str();
  if (!IsDottedQuadLeadingZerosAllowed(ip)) {
    return;
  }
  // The address goes out in plain decimal: a browser reads a group with a
  // leading zero as octal ("192.168.001.010" would open 192.168.1.8).
  const auto octets = ReadDottedQuad(ip);
  // A row may name any address: a browser pointed at this computer's own
  // services (127.0.0.1:631, 0.0.0.0:6379) or at a group address would
  // open something that is not the device.
  if (const auto why = WhyNoDevicePage(*octets)) {
    SetStatusText({*why, {FormatDottedQuad(*octets)}});
    return;
  }
  const std::string url = "http://" + FormatDottedQuad(*octets) + ":" + std::to_string(device.httpPort);
  if (!d.view.OpenWebPage(url)) {
    SetStatusText({MessageId::NoBrowser, {url}});
    return;
  }
  // Tried all the same: a router may still lead there. If the page does
  // not open, the operator sees why.
  if (const auto outside = DeviceOutsideMessage(mac)) {
    SetStatusText(*outside);
  }
}

void ScanController::OnColumnClickDeviceList(int column) {
  Impl& d = *m_pImpl;
  if (d.table.ToggleSort(column)) {
    int sortColumn = -1;
    bool ascending = true;
    d.table.GetSortState(sortColumn, ascending);
    d.view.SetSortArrow(sortColumn, ascending);
  } else {
    // Not a column of the list: the rows are no longer kept in order (new
    // ones go to the end), so no arrow may claim an order they lose.
    d.view.SetSortArrow(-1, true);
  }
  // The selected device stays selected wherever the sort moved it.
}

void ScanController::SortDeviceList(int column, bool ascending) {
  Impl& d = *m_pImpl;
  if (d.table.Sort(column, ascending)) {
    d.view.SetSortArrow(column, ascending);
  } else {
    d.view.SetSortArrow(-1, true);
  }
}

}  // namespace tarnwick

#include "core/scan/ScanController.h"

#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/protocol/DottedQuad.h"
#include "core/protocol/PacketCodec.h"

namespace tarnwick {

namespace {

const char* const kTextNoDeviceSelected =
    "No device is selected. Scan again and select the device first.";

std::string ReplyName(std::uint8_t code) { return "reply " + std::to_string(code); }

// Counts nested modal boxes for as long as one is shown.
class BoxGuard {
 public:
  explicit BoxGuard(int& open) : m_nOpen(open) { ++m_nOpen; }
  ~BoxGuard() { --m_nOpen; }
  BoxGuard(const BoxGuard&) = delete;
  BoxGuard& operator=(const BoxGuard&) = delete;

 private:
  int& m_nOpen;
};

}  // namespace

struct ScanController::Impl {
  explicit Impl(const Ports& p) : ports(p) {}

  Ports ports;
  DeviceTable table;
  int m_nRefreshCount = 0;
  // The change request awaiting its answer, if any: when it was sent.
  std::optional<std::chrono::steady_clock::time_point> changeSentAt;
  int m_nBoxesOpen = 0;
  bool m_bDeviceInfoOpen = false;
  // The sockets' last set-up failed: nothing can be sent or received until
  // the Scan button opens them again.
  bool m_bSocketsFailed = false;
  // Devices whose details were shown, by MAC, and when their dialog closed.
  // A device that answers every scan with its details would otherwise
  // reopen the dialog as soon as it closes, for ever.
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> infoShown;
  // Datagrams received but not yet handled, oldest first. A box or dialog
  // opened while handling one runs a nested event loop that may deliver
  // newer datagrams; they join the back of this queue, and whichever call
  // drains it takes the oldest first, so every datagram is handled in
  // arrival order even across nesting.
  std::deque<DevicePacket> pending;

  void Debug(const std::string& text) { ports.debug.Write(text); }
  // Before a box or dialog opens: datagrams still waiting are handled in
  // its nested loop, as they would have been read there.
  void BeforeModal() {
    if (!pending.empty()) ports.transport.RequestDelivery();
  }
};

ScanController::ScanController(const Ports& ports) : m_pImpl(std::make_unique<Impl>(ports)) {
  m_pImpl->ports.transport.SetSink(this);
}

ScanController::~ScanController() { m_pImpl->ports.transport.SetSink(nullptr); }

const DeviceTable& ScanController::Table() const { return m_pImpl->table; }

DeviceTable& ScanController::Table() { return m_pImpl->table; }

// --- Transport -------------------------------------------------------------

bool ScanController::OpenSockets() {
  const bool ok = m_pImpl->ports.transport.OpenSockets();
  m_pImpl->m_bSocketsFailed = !ok;
  return ok;
}

void ScanController::CloseSockets() {
  Impl& d = *m_pImpl;
  d.ports.transport.CloseSockets();
  // Datagrams not yet handled go with the sockets, as unread ones would;
  // a drain interrupted by a box finds nothing left when the box closes.
  if (!d.pending.empty()) {
    d.Debug("Dropped " + std::to_string(d.pending.size()) + " unhandled datagrams: sockets closed");
    d.pending.clear();
  }
  ClearDeviceList();
}

void ScanController::ShowSocketError(const std::string& text, int code, const std::string& detail) {
  // Socket failures are always shown; answers do not stack a box on them.
  BoxGuard guard(m_pImpl->m_nBoxesOpen);
  m_pImpl->BeforeModal();
  std::string message = FormatSocketError(text, code);
  if (!detail.empty()) message += "\n" + detail;
  m_pImpl->ports.messageBox.Show(message);
}

void ScanController::SendScanRequest() {
  const EncodeResult encoded = EncodePacket(BuildScanRequest());
  m_pImpl->ports.transport.SendBytes(encoded.bytes);
}

bool ScanController::SendSetNetworkRequest(const ChangeRequest& request) {
  Impl& d = *m_pImpl;
  const std::string mac = d.ports.macField.Text();
  std::string error;
  RequestBuild build;
  if (mac.empty()) {
    error = kTextNoDeviceSelected;
  } else {
    build = BuildSetNetworkRequest(mac, request);
    error = build.error;
  }
  EncodeResult encoded;
  if (error.empty()) {
    encoded = EncodePacket(build.packet);
    error = encoded.error;
  }
  if (!error.empty()) {
    BoxGuard guard(d.m_nBoxesOpen);
    d.BeforeModal();
    d.ports.messageBox.Show(error);
    return false;
  }
  if (!d.ports.transport.SendBytes(encoded.bytes)) {
    return false;  // the transport has reported the failure
  }
  d.changeSentAt = d.ports.clock.Now();
  return true;
}

// --- Scan cycle ------------------------------------------------------------

void ScanController::OnBnClickedScan() {
  Impl& d = *m_pImpl;
  d.infoShown.clear();
  if (d.m_bSocketsFailed) OpenSockets();  // a failure is shown in its box
  OnScan();
}

void ScanController::OnScan() {
  Impl& d = *m_pImpl;
  d.ports.setNetworkButton.SetEnabled(false);
  ClearDeviceList();
  ClearSelectionFields();
  if (d.m_bSocketsFailed) {
    // Every send would fail on the missing socket, a box at every tick.
    d.ports.timer.Stop(SCAN_TIMER_ID);
    SetStatusText(kTextCannotReceive);
    return;
  }
  StartScan();
  d.ports.timer.Stop(SCAN_TIMER_ID);
  d.ports.timer.Start(SCAN_TIMER_ID, kScanIntervalMs);
}

void ScanController::StartScan() {
  SetStatusText(kTextScanStart);
  SendScanRequest();
}

void ScanController::OnTimer(int timerId) {
  if (timerId != SCAN_TIMER_ID) {
    return;  // the window's default handling takes it
  }
  Impl& d = *m_pImpl;
  if (d.m_bSocketsFailed) {
    d.ports.timer.Stop(SCAN_TIMER_ID);
    return;
  }
  if (d.ports.list.SelectedRow() < 0) {
    StartScan();
    SetStatusText(kBlanks15);
    ++d.m_nRefreshCount;
    d.Debug("\n\nDo Timer : Refresh [" + std::to_string(d.m_nRefreshCount) + "]\n\n");
  } else {
    d.m_nRefreshCount = 0;
    d.ports.timer.Stop(SCAN_TIMER_ID);
    d.Debug("\n\nKill Timer : SelectedItem > -1\n\n");
  }
  // ">=" rather than "==": a tick nested inside a send failure's box must
  // not push the count past 2 and leave the timer running for good.
  if (d.m_nRefreshCount >= 2) {
    d.m_nRefreshCount = 0;
    d.ports.timer.Stop(SCAN_TIMER_ID);
    if (d.table.RowCount() == 0) {
      SetStatusText(kTextScanEnd);
    }
    d.Debug("\n\nKill Timer : m_nRefreshCount == 3\n\n");
  }
}

void ScanController::SetStatusText(const std::string& text) {
  m_pImpl->ports.status.SetText("    " + text);
}

void ScanController::ClearDeviceList() { m_pImpl->table.Clear(); }

void ScanController::ClearSelectionFields() { m_pImpl->ports.macField.SetText(std::string()); }

int ScanController::RefreshCount() const { return m_pImpl->m_nRefreshCount; }

// --- Reply handling --------------------------------------------------------

bool ScanController::ChangeRequestOutstanding() const {
  const Impl& d = *m_pImpl;
  return d.changeSentAt && d.ports.clock.Now() - *d.changeSentAt < kChangeAnswerWindow;
}

void ScanController::OnDeviceReply(const ReceivedPacket& reply) {
  OnPackets(std::span<const ReceivedPacket>(&reply, 1));
}

void ScanController::OnSocketError(const std::string& text, int code, const std::string& detail) {
  ShowSocketError(text, code, detail);
}

void ScanController::OnPackets(std::span<const ReceivedPacket> packets) {
  // Copied first: a box or dialog opened below runs a nested event loop in
  // which the transport may refill the buffer behind `packets`.
  Impl& d = *m_pImpl;
  for (const ReceivedPacket& received : packets) {
    d.pending.push_back(received.packet);
  }
  DrainPending();
}

std::size_t ScanController::PendingCount() const { return m_pImpl->pending.size(); }

// Each datagram is taken off the queue before it is handled: a nested call
// (from a box opened below) then goes on with the next older one, and this
// loop with whatever that call left, possibly nothing.
void ScanController::DrainPending() {
  Impl& d = *m_pImpl;
  std::vector<DevicePacket> run;
  while (!d.pending.empty()) {
    if (d.pending.front().command != REPLY_DEVICE) {
      const DevicePacket packet = std::move(d.pending.front());
      d.pending.pop_front();
      HandleAnswer(packet);
      continue;
    }
    run.clear();
    while (!d.pending.empty() && d.pending.front().command == REPLY_DEVICE) {
      run.push_back(std::move(d.pending.front()));
      d.pending.pop_front();
    }
    EnterAnnouncements(run);  // opens nothing, so nothing nests here
  }
}

// A run of announcements gives what entering them one by one would: while
// a row is selected none enters; otherwise each inserts or replaces its
// row, and the table is re-sorted, the last row made visible, the status
// line set and the MAC field emptied. Only the last of those repeats shows,
// so each runs once for the whole run.
void ScanController::EnterAnnouncements(std::span<const DevicePacket> run) {
  Impl& d = *m_pImpl;
  if (d.ports.list.SelectedRow() >= 0) {
    for (const DevicePacket& packet : run) {
      d.Debug("Ignored announcement of " + packet.macAddress.str() + ": a device row is selected");
    }
    return;
  }
  d.table.Enter(run);
  d.ports.list.MakeLastRowVisible();
  const int count = d.table.RowCount();
  SetStatusText("Scan " + std::to_string(count) + " " + (count < 2 ? "Item" : "Items"));
  ClearSelectionFields();
}

void ScanController::HandleAnswer(const DevicePacket& packet) {
  Impl& d = *m_pImpl;
  const std::uint8_t code = packet.command;
  if (code == REPLY_DEVICE_INFO) {
    if (d.m_bDeviceInfoOpen) {
      d.Debug("Ignored " + ReplyName(code) + ": the Device Information dialog is open");
      return;
    }
    const std::string mac = packet.macAddress.str();
    const auto now = d.ports.clock.Now();
    std::erase_if(d.infoShown, [now](const auto& entry) { return now - entry.second >= kDeviceInfoQuietTime; });
    if (d.infoShown.contains(mac)) {
      d.Debug("Ignored " + ReplyName(code) + " of " + mac + ": its details were shown already");
      return;
    }
    d.ports.setNetworkButton.SetEnabled(false);
    SetStatusText(kBlanks16);
    const DevicePacket copy = packet;
    d.m_bDeviceInfoOpen = true;
    d.BeforeModal();
    const bool ok = d.ports.deviceInfoDialog.Run(copy);
    d.m_bDeviceInfoOpen = false;
    d.infoShown[mac] = d.ports.clock.Now();
    if (ok) {
      SetStatusText(kBlanks16);
    }
    OnScan();
    return;
  }
  if (!ChangeRequestOutstanding()) {
    d.Debug("Ignored " + ReplyName(code) + ": no change request is awaiting an answer");
    return;
  }
  d.changeSentAt.reset();  // the first answer ends the request
  if (code == REPLY_SET_OK) {
    d.ports.setNetworkButton.SetEnabled(false);
    SetStatusText(kBlanks16);
    OnScan();
    return;
  }
  const std::string text = ChangeAnswerText(code);
  SetStatusText(text);
  if (d.m_nBoxesOpen > 0) {
    d.Debug("No box for " + ReplyName(code) + ": a message box is already open");
    return;
  }
  BoxGuard guard(d.m_nBoxesOpen);
  d.BeforeModal();
  d.ports.messageBox.Show(text);
}

// --- Sorting and selection -------------------------------------------------

void ScanController::ResortDeviceList() {
  int column = -1;
  bool ascending = true;
  m_pImpl->table.GetSortState(column, ascending);
  if (m_pImpl->table.Sort(column, ascending)) {
    m_pImpl->ports.list.SetSortArrow(column, ascending);
  }
}

void ScanController::SelectDeviceRow(int row) {
  if (row < 0 || row >= m_pImpl->table.RowCount()) {
    return;
  }
  m_pImpl->ports.macField.SetText(m_pImpl->table.Row(row).macAddress.str());
}

void ScanController::OnItemChangedDeviceList(int row) {
  if (row >= 0) {
    SelectDeviceRow(row);
  }
}

void ScanController::OnClickDeviceList(int row) {
  Impl& d = *m_pImpl;
  if (row < 0) {
    d.ports.setNetworkButton.SetEnabled(false);
    return;
  }
  SelectDeviceRow(row);
  if (row < d.table.RowCount()) {
    d.ports.timer.Stop(SCAN_TIMER_ID);
    d.ports.setNetworkButton.SetEnabled(true);
  }
}

void ScanController::OnDblClickDeviceList(int row) {
  Impl& d = *m_pImpl;
  if (row < 0 || row >= d.table.RowCount()) {
    return;
  }
  const DevicePacket& device = d.table.Row(row);
  const std::string ip = device.ipAddress.str();
  if (!IsStrictDottedQuad(ip)) {
    return;
  }
  // The address goes out in plain decimal: a browser reads a group with a
  // leading zero as octal ("192.168.001.010" would open 192.168.1.8).
  const auto octets = ReadDottedQuad(ip);
  const std::string url = "http://" + FormatDottedQuad(*octets) + ":" + std::to_string(device.httpPort);
  if (!d.ports.browser.Open(url)) {
    SetStatusText("Cannot open " + url + ": no web browser could be started.");
  }
}

void ScanController::OnColumnClickDeviceList(int column) {
  Impl& d = *m_pImpl;
  if (d.table.ToggleSort(column)) {
    int sortColumn = -1;
    bool ascending = true;
    d.table.GetSortState(sortColumn, ascending);
    d.ports.list.SetSortArrow(sortColumn, ascending);
  } else {
    // The rows are no longer kept in order (new ones go to the end), so
    // an arrow left on the old column would claim an order they lose.
    d.ports.list.SetSortArrow(-1, true);
  }
  ClearSelectionFields();
  const int selected = d.ports.list.SelectedRow();
  if (selected >= 0) {
    SelectDeviceRow(selected);
  }
}

}  // namespace tarnwick

#include "core/DatagramFuzzBody.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LiteralDeviceList.h"
#include "core/change/Change.h"
#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/Clock.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "core/scan/DebugChannel.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/RefreshTimer.h"
#include "core/scan/ScanController.h"
#include "core/scan/ScanView.h"
#include "support/MessageDescription.h"

namespace tarnwick::fuzz {

namespace {

// The MAC of the table's row, or empty for none: how the window names the
// row the operator acted on.
std::string MacAt(const ScanController& controller, int row) {
  const DeviceTable& table = controller.Table();
  return row >= 0 && row < table.RowCount() ? table.Row(row).macAddress.str() : std::string();
}

[[noreturn]] void Broken(const char* rule, const std::string& detail) {
  std::fprintf(stderr, "datagram fuzzer: broken rule: %s %s\n", rule, detail.c_str());
  std::abort();
}

void Require(bool condition, const char* rule, const std::string& detail = {}) {
  if (!condition) Broken(rule, detail);
}

// The input, read a byte at a time; past its end every byte is 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool empty() const { return m_pos >= m_size; }
  std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
  std::span<const std::uint8_t> take(std::size_t n) {
    const std::size_t have = std::min(n, m_size - std::min(m_pos, m_size));
    std::span<const std::uint8_t> out(m_data + m_pos, have);
    m_pos += have;
    return out;
  }
  std::string text() {
    const std::size_t n = byte() % 24;
    const auto bytes = take(n);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// --- Codec checks ------------------------------------------------------------

template <std::size_t Width>
void CheckText(std::span<const std::uint8_t> raw, std::size_t offset, const FixedText<Width>& field, const char* name) {
  const char* begin = reinterpret_cast<const char*>(raw.data() + offset);
  const void* nul = std::memchr(begin, 0, Width);
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : Width;
  Require(field.view() == std::string_view(begin, length), "decoded text is the field up to its NUL", name);
  Require(field.size() <= Width, "decoded text within its field", name);
}

template <std::size_t Width>
void CheckEncodedText(const PacketBytes& bytes, std::size_t offset, const FixedText<Width>& field, const char* name) {
  const std::string_view text = field.view();
  Require(std::memcmp(bytes.data() + offset, text.data(), text.size()) == 0, "encoded text kept", name);
  for (std::size_t i = text.size(); i < Width; ++i) {
    Require(bytes[offset + i] == 0, "encoded text ends in NULs", name);
  }
}

std::uint16_t Le16(std::span<const std::uint8_t> raw, std::size_t offset) {
  return static_cast<std::uint16_t>(raw[offset] | (raw[offset + 1] << 8));
}

bool FitsRequest(const DevicePacket& p) {
  return p.magic.fitsRequest() && p.macAddress.fitsRequest() && p.ipAddress.fitsRequest() &&
         p.subnetMask.fitsRequest() && p.gateway.fitsRequest() && p.password.fitsRequest() && p.serverIp.fitsRequest();
}

// Decode reads exactly 120 bytes, every field at its offset; encode of the
// result keeps every field that fits a request and refuses the rest.
std::optional<DevicePacket> CheckCodec(std::span<const std::uint8_t> raw) {
  const DecodeResult decoded = DecodePacket(raw);
  if (raw.size() != wire::kPacketSize) {
    Require(!decoded.ok(), "only 120 bytes decode", std::to_string(raw.size()));
    return std::nullopt;
  }
  Require(decoded.ok(), "120 bytes decode");
  using namespace wire;
  const DevicePacket& p = decoded.packet;
  CheckText(raw, kMagicOffset, p.magic, "magic");
  CheckText(raw, kMacOffset, p.macAddress, "macAddress");
  CheckText(raw, kIpAddressOffset, p.ipAddress, "ipAddress");
  CheckText(raw, kSubnetMaskOffset, p.subnetMask, "subnetMask");
  CheckText(raw, kGatewayOffset, p.gateway, "gateway");
  CheckText(raw, kPasswordOffset, p.password, "password");
  CheckText(raw, kServerIpOffset, p.serverIp, "serverIp");
  Require(p.command == raw[kCommandOffset], "command read");
  Require(p.ipType == raw[kIpTypeOffset], "ipType read");
  Require(p.serverPort == Le16(raw, kServerPortOffset), "serverPort little-endian");
  Require(p.httpPort == Le16(raw, kHttpPortOffset), "httpPort little-endian");
  Require(p.model == Le16(raw, kModelOffset), "model little-endian");
  Require(p.modelSuffix == Le16(raw, kModelSuffixOffset), "modelSuffix little-endian");

  const EncodeResult encoded = EncodePacket(p);
  if (!FitsRequest(p)) {
    Require(!encoded.ok() && encoded.error.has_value(), "an unterminated field is refused");
    for (std::uint8_t b : encoded.bytes) Require(b == 0, "a refused encode leaves no bytes");
    return p;
  }
  Require(encoded.ok(), "a packet whose texts fit encodes", Describe(encoded.error));
  const PacketBytes& out = encoded.bytes;
  CheckEncodedText(out, kMagicOffset, p.magic, "magic");
  CheckEncodedText(out, kMacOffset, p.macAddress, "macAddress");
  CheckEncodedText(out, kIpAddressOffset, p.ipAddress, "ipAddress");
  CheckEncodedText(out, kSubnetMaskOffset, p.subnetMask, "subnetMask");
  CheckEncodedText(out, kGatewayOffset, p.gateway, "gateway");
  CheckEncodedText(out, kPasswordOffset, p.password, "password");
  CheckEncodedText(out, kServerIpOffset, p.serverIp, "serverIp");
  for (std::size_t offset : {kCommandOffset, kIpTypeOffset}) {
    Require(out[offset] == raw[offset], "byte field kept");
  }
  for (std::size_t offset = kServerPortOffset; offset < kPacketSize; ++offset) {
    Require(out[offset] == raw[offset], "number field kept");
  }
  const DecodeResult again = DecodePacket(out);
  Require(again.ok() && again.packet == p, "decode(encode(p)) == p");
  return p;
}

// --- Fakes of the window -----------------------------------------------------

class Clock : public IClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  std::chrono::steady_clock::time_point now{};
};

class Timer : public IRefreshTimer {
 public:
  explicit Timer(Clock& clock) : m_clock(clock) {}
  void Start(int id, int intervalMs) override {
    if (id == CHANGE_TIMER_ID) {
      Require(intervalMs == kChangePollMs, "the change's timer 52 at 50 ms");
      changeRunning = true;
      changeNextDue = m_clock.now + std::chrono::milliseconds(intervalMs);
      return;
    }
    Require(id == SCAN_TIMER_ID && intervalMs == kScanIntervalMs, "refresh timer 50 at 5500 ms");
    running = true;
    interval = std::chrono::milliseconds(intervalMs);
    nextDue = m_clock.now + interval;
  }
  void Stop(int id) override {
    Require(id == SCAN_TIMER_ID || id == CHANGE_TIMER_ID, "only timers 50 and 52 are stopped");
    (id == SCAN_TIMER_ID ? running : changeRunning) = false;
  }
  bool running = false;
  std::chrono::milliseconds interval{0};
  std::chrono::steady_clock::time_point nextDue{};
  // The change's timer, while a change runs.
  bool changeRunning = false;
  std::chrono::steady_clock::time_point changeNextDue{};

 private:
  Clock& m_clock;
};

bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

// Passwords handed to the controller, and every datagram it was given: a
// password may show up in a debug text only where a datagram carried the
// same bytes (a MAC address the device chose).
struct Secrets {
  std::vector<std::string> passwords;
  std::vector<std::string> datagrams;

  // Only passwords of three or more bytes none of which is printable count:
  // the controller's own words could never contain those by chance, so a
  // hit is a leak and not a coincidence with "Ignored" or a reply code.
  void Add(const std::string& password) {
    if (password.size() < 3) return;
    for (unsigned char c : password) {
      if (c >= 0x20 && c <= 0x7e) return;
    }
    passwords.push_back(password);
  }
  void Check(const std::string& text) const {
    for (const std::string& password : passwords) {
      if (!Contains(text, password)) continue;
      bool carried = false;
      for (const std::string& d : datagrams) carried = carried || Contains(d, password);
      Require(carried, "the password never reaches the debug channel");
    }
  }
};

class Debug : public IDebugChannel {
 public:
  explicit Debug(const Secrets& secrets) : m_secrets(secrets) {}
  void Write(const std::string& text) override { m_secrets.Check(text); }

 private:
  const Secrets& m_secrets;
};

// The sockets, and what went out through them.
class Transport : public ITransport {
 public:
  explicit Transport(Clock& clock) : m_clock(clock) {}
  void SetSink(ITransportSink* s) override { sink = s; }
  bool OpenSockets() override {
    if (openFails) {
      // As a busy listen port is reported: through the sink, then false.
      if (sink) sink->OnSocketError(MessageId::BindFailure, 98, Message{MessageId::PortInUse, {"9001"}});
      return open = false;
    }
    return open = true;
  }
  void CloseSockets() override { open = false; }
  bool IsOpen() const override { return open; }
  bool SendBytes(const PacketBytes& bytes) override {
    const DecodeResult sent = DecodePacket(bytes);
    Require(sent.ok() && sent.packet.magic == kPacketMagic && sent.packet.httpPort == 80,
            "requests carry the stamp and port 80");
    Require(sent.packet.command == CMD_SCAN || sent.packet.command == CMD_SET_NETWORK,
            "only the two request codes go out");
    Require(open, "nothing goes out while the sockets are closed");
    if (sent.packet.command == CMD_SCAN) ++scansSent;
    if (failSends) {
      if (sink) sink->OnSocketError(MessageId::SendFailure, 101);
      return false;
    }
    if (sent.packet.command == CMD_SET_NETWORK) {
      changeSentAt = m_clock.now;
      changeMac = sent.packet.macAddress.str();
    }
    return true;
  }

  // A change request went out less than the answer window ago and no
  // answer has acted on it yet.
  bool ChangeAwaited() const { return changeSentAt && m_clock.now - *changeSentAt < kChangeAnswerWindow; }
  // The same, or a refusal from the address asked for still waiting (at
  // most the change's rescan time) for the device's own word.
  bool ChangeMayAct() const {
    return changeSentAt && m_clock.now - *changeSentAt < kChangeAnswerWindow + Change::Timing{}.scanTime;
  }

  ITransportSink* sink = nullptr;
  bool open = false;
  bool failSends = false;
  bool openFails = false;
  int scansSent = 0;
  std::optional<std::chrono::steady_clock::time_point> changeSentAt;
  std::string changeMac;  // the device the last change request names

 private:
  Clock& m_clock;
};

bool IsAnswer(const Message& message) {
  return message.id == MessageId::InvalidPassword || message.id == MessageId::PortMappingError ||
         message.id == MessageId::RouterConnectError || message.id == MessageId::Error;
}

// The main window as the controller sees it: what it shows, which boxes and
// dialog are open, and the list, whose highlighted row follows its device
// through reorders and whose shadow of the table is kept only from the
// change notifications.
class View : public IScanView, public IDeviceTableObserver {
 public:
  View(Transport& transport, Clock& clock) : m_transport(transport), m_clock(clock) {}
  // The table is the controller's, and the controller is made with its view.
  void Attach(const DeviceTable& table) { m_table = &table; }

  void SetStatusText(const Message& message) override {
    const std::string text = Describe(message);
    status = text;
    if (IsAnswer(message)) AnswerActs(text);
  }
  void EnableSetNetwork(bool enabled) override { setNetworkEnabled = enabled; }
  void SetSortArrow(int column, bool ascending) override {
    Require(column >= -1 && column < kColumnCount, "the arrow marks a column of the list or none");
    arrowColumn = column;
    arrowAscending = ascending;
  }
  void KeepLastRowInView() override {}
  void ShowMessageBox(const Message& message) override {
    const std::string text = Describe(message);
    if (IsAnswer(message)) {
      Require(boxes.empty(), "answer boxes never stack", text);
      // The answer acted on the status line just before; the box repeats it.
      Require(status == text, "an answer box repeats the status line", text);
    }
    boxes.push_back(text);
  }
  void OpenDeviceInfo(const DevicePacket& packet) override {
    Require(packet.command == REPLY_DEVICE_INFO, "the dialog shows a details answer");
    Require(!infoOpen, "one Device Information dialog at a time");
    const std::string mac = packet.macAddress.str();
    Require(m_table != nullptr && m_table->FindRow(mac) >= 0, "details show only for a device in the list", mac);
    const auto closed = infoClosedAt.find(mac);
    Require(closed == infoClosedAt.end() || m_clock.now - closed->second >= kDeviceInfoQuietTime,
            "a device's details do not reopen within the quiet time of their closing", mac);
    infoOpen = true;
    infoMac = mac;
  }
  // The fuzzed transport sends to one fixed address: no cards to show.
  void ShowNetworkCards(const std::vector<NetworkCard>&, bool) override {}
  bool OpenWebPage(const std::string& url) override {
    Require(url.rfind("http://", 0) == 0, "browser gets an http address", url);
    pages.push_back(url);
    return browserWorks;
  }

  void TableAboutToChange(const TableChange& change) override {
    Require(!m_bInChange, "table changes do not nest");
    m_bInChange = true;
    m_nBefore = m_table->RowCount();
    Require(shadow.size() == static_cast<std::size_t>(m_nBefore), "shadow in step before a change");
    if (change.kind == TableChange::Kind::RowsAppended) {
      Require(change.first == m_nBefore && change.last >= change.first, "rows appended at the end");
    }
    if (change.kind == TableChange::Kind::RowsChanged) {
      Require(change.first >= 0 && change.first <= change.last && change.last < m_nBefore, "changed rows exist");
    }
  }
  void TableChanged(const TableChange& change) override {
    Require(m_bInChange, "a change is announced before it is made");
    m_bInChange = false;
    switch (change.kind) {
      case TableChange::Kind::Cleared:
        shadow.clear();
        highlighted = -1;
        break;
      case TableChange::Kind::RowsAppended:
        Require(change.last - change.first + 1 == m_table->RowCount() - m_nBefore, "append count");
        for (int row = change.first; row <= change.last; ++row) shadow.push_back(m_table->Row(row));
        break;
      case TableChange::Kind::RowsChanged:
        for (int row = change.first; row <= change.last; ++row) {
          shadow[static_cast<std::size_t>(row)] = m_table->Row(row);
        }
        break;
      case TableChange::Kind::Reordered: {
        Require(change.newRowOfOld.size() == shadow.size(), "reorder covers every row");
        std::vector<DevicePacket> moved(shadow.size());
        std::vector<bool> taken(shadow.size(), false);
        for (std::size_t old = 0; old < shadow.size(); ++old) {
          const int to = change.newRowOfOld[old];
          Require(to >= 0 && static_cast<std::size_t>(to) < shadow.size() && !taken[static_cast<std::size_t>(to)],
                  "reorder is a permutation");
          taken[static_cast<std::size_t>(to)] = true;
          moved[static_cast<std::size_t>(to)] = shadow[old];
        }
        shadow = std::move(moved);
        if (highlighted >= 0) highlighted = change.newRowOfOld[static_cast<std::size_t>(highlighted)];
        break;
      }
    }
    Require(shadow.size() == static_cast<std::size_t>(m_table->RowCount()), "shadow row count");
    for (int row = 0; row < m_table->RowCount(); ++row) {
      Require(shadow[static_cast<std::size_t>(row)] == m_table->Row(row), "shadow equals table", std::to_string(row));
    }
  }

  // The MAC of the highlighted row: the device the operator picked. A row
  // whose MAC is empty cannot be told from no selection.
  std::string HighlightedMac() const {
    return highlighted >= 0 ? m_table->Row(highlighted).macAddress.str() : std::string();
  }

  // An answer to a change request acted (its text on the status line, or
  // the new scan that follows success): only while one is awaited, and the
  // first answer ends the wait.
  void AnswerActs(const std::string& what) {
    Require(m_transport.ChangeMayAct(), "change answers act only while a request is outstanding", what);
    m_transport.changeSentAt.reset();
  }

  std::string status;  // the last status message, by its id and values
  bool setNetworkEnabled = false;
  int arrowColumn = -1;
  bool arrowAscending = true;
  std::deque<std::string> boxes;  // open, oldest first
  bool infoOpen = false;
  std::string infoMac;
  std::map<std::string, std::chrono::steady_clock::time_point> infoClosedAt;
  std::vector<std::string> pages;
  bool browserWorks = true;
  int highlighted = -1;
  std::vector<DevicePacket> shadow;

 private:
  const DeviceTable* m_table = nullptr;
  Transport& m_transport;
  Clock& m_clock;
  int m_nBefore = 0;
  bool m_bInChange = false;
};

// --- The rig -----------------------------------------------------------------

struct Rig {
  explicit Rig(Input& in) : input(in) {
    controller = std::make_unique<ScanController>(ScanController::Services{view, timer, clock, debug, transport});
    view.Attach(controller->Table());
    controller->Table().SetObserver(&view);
  }
  ~Rig() { controller->Table().SetObserver(nullptr); }

  Input& input;
  Clock clock;
  Timer timer{clock};
  Secrets secrets;
  Debug debug{secrets};
  Transport transport{clock};
  View view{transport, clock};
  std::unique_ptr<ScanController> controller;
  // The list as the steps describe it, entered literally; it follows every
  // step but a batch that mixes answers with announcements (an answer may
  // start a new scan part way through), after which it is taken over from
  // the table again.
  testing::LiteralDeviceList literal;

  const DeviceTable& table() const { return controller->Table(); }

  int PickRow(std::uint8_t b) const {
    const int rows = table().RowCount();
    return static_cast<int>(b % (rows + 1)) - 1;  // -1: none
  }

  void Step();
  bool Datagrams();
  void Advance(std::uint8_t b);
  void SetNetwork();
  void CheckAfterStep(bool compareLiteral);
  void Resync();
};

void Rig::Resync() {
  literal.rows = view.shadow;
  table().GetSortState(literal.sortColumn, literal.ascending);
  literal.arrival.clear();
  for (int row = 0; row < table().RowCount(); ++row) {
    literal.arrival[table().Row(row).macAddress.str()] = table().Arrival(row);
    literal.arrivals = std::max(literal.arrivals, table().Arrival(row) + 1);
  }
}

void Rig::CheckAfterStep(bool compareLiteral) {
  const DeviceTable& t = table();
  int column = -1;
  bool ascending = true;
  t.GetSortState(column, ascending);
  for (int row = 0; row < t.RowCount(); ++row) {
    Require(t.FindRow(t.Row(row).macAddress.view()) == row, "one row per MAC, found where it is", std::to_string(row));
    // A column the list does not have is stored but sorts nothing.
    if (row > 0 && column > kColumnNo && column < kColumnCount && column != kColumnInterface) {
      Require(DeviceTable::CompareDevices(t.Row(row - 1), t.Row(row), column, ascending) < 0, "rows in sort order",
              "row " + std::to_string(row) + " of column " + std::to_string(column) +
                  (ascending ? " ascending: " : " descending: ") + CellText(t.Row(row - 1), row - 1, column) +
                  " before " + CellText(t.Row(row), row, column));
    }
    if (row > 0 && column == kColumnNo) {
      Require((t.Arrival(row - 1) < t.Arrival(row)) == ascending, "rows in order of arrival", std::to_string(row));
    }
  }
  // The arrow never claims an order the rows are not in.
  if (view.arrowColumn != -1) {
    Require(view.arrowColumn == column && view.arrowAscending == ascending, "the arrow shows the sort");
  }
  const std::string selected = controller->SelectedDeviceMac();
  if (!selected.empty()) {
    Require(t.FindRow(selected) >= 0, "the selected device is a row of the list", selected);
  }
  Require(view.highlighted < t.RowCount(), "the highlighted row exists");
  Require(selected == view.HighlightedMac(), "the selected device is the highlighted row's", selected);
  Require(controller->OpenBoxes() == static_cast<int>(view.boxes.size()), "the controller counts the open boxes");
  Require(controller->DeviceInfoOpen() == view.infoOpen, "the controller knows whether the dialog is open");
  if (compareLiteral) {
    Require(literal.sortColumn == column && literal.ascending == ascending, "sort state as the literal");
    Require(literal.rows.size() == static_cast<std::size_t>(t.RowCount()), "literal row count");
    for (int row = 0; row < t.RowCount(); ++row) {
      Require(literal.rows[static_cast<std::size_t>(row)] == t.Row(row), "table equals the literal list",
              std::to_string(row));
    }
  }
}

// Returns true when the literal list could follow the batch.
bool Rig::Datagrams() {
  const int count = 1 + input.byte() % 4;
  std::vector<ReceivedPacket> batch;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t length = input.byte();
    const std::size_t size = (length & 0x80) ? wire::kPacketSize : length;
    const auto raw = input.take(size);
    if (auto packet = CheckCodec(raw)) {
      batch.push_back(ReceivedPacket{*packet, "127.0.0.1", 9001});
      secrets.datagrams.emplace_back(reinterpret_cast<const char*>(raw.data()), raw.size());
    }
  }
  // Closed sockets receive nothing; datagrams of other lengths never reach
  // the controller either.
  if (batch.empty() || !transport.open) return true;

  bool announcementsOnly = true;
  bool changeAnswer = false;
  for (const ReceivedPacket& r : batch) {
    announcementsOnly &= r.packet.command == REPLY_DEVICE;
    // An answer's code, naming the device asked or no MAC at all (all of
    // the rig's datagrams come from the device's own address).
    changeAnswer |= IsChangeAnswer(r.packet.command) &&
                    (r.packet.macAddress.empty() || r.packet.macAddress.view() == transport.changeMac);
  }
  const bool awaited = transport.ChangeAwaited();
  const bool changeRunning = controller->ChangeRunning();
  const std::string selectedBefore = view.HighlightedMac();
  const std::vector<DevicePacket> rowsBefore = view.shadow;
  const int scansBefore = transport.scansSent;

  controller->OnPackets(batch);

  // Success is answered with the change's rescan and, when the change
  // ends, a new scan of the list; no other datagram starts one.
  if (transport.scansSent != scansBefore) {
    Require(awaited || changeRunning, "a new scan only after an answer, while the change runs");
    transport.changeSentAt.reset();
  }
  if (awaited && changeAnswer) {
    Require(!transport.ChangeAwaited(), "an answer to an outstanding request acts on it");
  }
  if (announcementsOnly) {
    if (!selectedBefore.empty()) {
      Require(view.shadow == rowsBefore, "announcements never enter while a device is selected", selectedBefore);
      return true;
    }
    // While a change runs it takes the device's announcements for its
    // rescan, and its end scans the list anew: the literal list cannot
    // follow, the rig takes the table as it is.
    if (changeRunning || controller->ChangeRunning()) return false;
    for (const ReceivedPacket& r : batch) literal.Enter(r.packet);
    return true;
  }
  // A new scan empties the list and the selection; otherwise the selection
  // holds whatever arrived.
  const std::string selectedAfter = controller->SelectedDeviceMac();
  Require(selectedAfter == selectedBefore || selectedAfter.empty(), "datagrams never move the selection");
  return false;
}

void Rig::Advance(std::uint8_t b) {
  const auto end = clock.now + std::chrono::milliseconds(50 * b);
  // Both timers, each tick in its turn.
  for (;;) {
    const bool scanDue = timer.running && timer.nextDue <= end;
    const bool changeDue = timer.changeRunning && timer.changeNextDue <= end;
    if (!scanDue && !changeDue) break;
    if (changeDue && (!scanDue || timer.changeNextDue <= timer.nextDue)) {
      clock.now = timer.changeNextDue;
      timer.changeNextDue += std::chrono::milliseconds(kChangePollMs);
      controller->OnTimer(CHANGE_TIMER_ID);
      continue;
    }
    clock.now = timer.nextDue;
    timer.nextDue += timer.interval;
    controller->OnTimer(SCAN_TIMER_ID);
  }
  clock.now = end;
}

void Rig::SetNetwork() {
  const std::uint8_t flags = input.byte();
  ChangeRequest request;
  request.ipType = (flags & 2) ? 1 : 0;
  request.ipAddress = input.text();
  request.subnetMask = input.text();
  request.gateway = input.text();
  request.serverIp = input.text();
  request.serverPort = static_cast<std::uint16_t>(flags * 257);
  request.password = input.text();
  secrets.Add(request.password);
  // A new request for the selected device replaces the one awaited, also
  // when it cannot be built or sent: its answer is not waited for any more.
  const bool selected = !controller->SelectedDeviceMac().empty();
  if (!controller->SendSetNetworkRequest(request) && selected) transport.changeSentAt.reset();
}

void Rig::Step() {
  bool compare = true;
  const std::uint8_t op = input.byte() % kOpCount;
  switch (op) {
    case kOpAdvance: {
      // A change that ends on the way rescans the list as its outcome asks
      // (anew, kept, or left to a plan): the rig takes the table as it is.
      const bool changeRan = controller->ChangeRunning();
      Advance(input.byte());
      if (changeRan && !controller->ChangeRunning()) compare = false;
      break;
    }
    case kOpSelect: {
      const int row = PickRow(input.byte());
      const bool click = input.byte() & 1;
      view.highlighted = row;
      controller->OnItemChangedDeviceList(MacAt(*controller, row));
      if (click) controller->OnClickDeviceList(MacAt(*controller, row));
      break;
    }
    case kOpColumnClick: {
      const int column = static_cast<int>(input.byte() % (kColumnCount + 2)) - 1;
      literal.ToggleSort(column);
      controller->OnColumnClickDeviceList(column);
      break;
    }
    case kOpDoubleClick:
      controller->OnDblClickDeviceList(MacAt(*controller, PickRow(input.byte())));
      break;
    case kOpScan:
      controller->OnBnClickedScan();
      // Shown details may come again after Scan, whenever they last closed.
      view.infoClosedAt.clear();
      literal.Clear();
      Require(table().RowCount() == 0, "Scan empties the list");
      Require(!view.setNetworkEnabled, "Scan leaves Set Network disabled");
      break;
    case kOpSetNetwork:
      SetNetwork();
      break;
    case kOpBehaviour: {
      const std::uint8_t behaviour = input.byte();
      view.browserWorks = !(behaviour & kNoBrowser);
      transport.openFails = behaviour & kOpenFails;
      transport.failSends = behaviour & kSendsFail;
      break;
    }
    case kOpSocket:
      if (input.byte() & 1) {
        const std::size_t before = view.boxes.size();
        controller->OnSocketError(MessageId::SocketNotificationError, 10054);
        // Socket failures are shown whatever box is open already.
        Require(view.boxes.size() == before + 1, "a socket error opens its box");
      } else {
        controller->CloseSockets();
        Require(!controller->ChangeRunning(), "closing the sockets ends a change under way");
        transport.changeSentAt.reset();
        Require(table().RowCount() == 0, "closing the sockets empties the list");
        literal.Clear();
        controller->OpenSockets();
      }
      break;
    case kOpCloseBox:
      if (!view.boxes.empty()) {
        view.boxes.pop_front();
        controller->OnMessageBoxClosed();
      }
      break;
    case kOpCloseDeviceInfo: {
      const bool accepted = input.byte() & 1;
      if (view.infoOpen) {
        view.infoOpen = false;
        view.infoClosedAt[view.infoMac] = clock.now;
        controller->OnDeviceInfoClosed(accepted);
        // Closing the dialog scans again.
        literal.Clear();
        Require(table().RowCount() == 0, "closing the details dialog empties the list");
      }
      break;
    }
    default:
      compare = Datagrams();
      break;
  }
  CheckAfterStep(compare);
  if (!compare) Resync();
}

}  // namespace

void RunDatagramInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  Rig rig(input);
  rig.controller->OpenSockets();
  rig.controller->OnScan();
  while (!input.empty()) {
    rig.Step();
  }
  rig.controller->CloseSockets();
  Require(rig.table().RowCount() == 0, "closing the sockets empties the list");
}

}  // namespace tarnwick::fuzz

#include "core/DatagramFuzzBody.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LiteralDeviceList.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"
#include "core/scan/WindowPorts.h"

namespace tarnwick::fuzz {

namespace {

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
void CheckText(std::span<const std::uint8_t> raw, std::size_t offset, const FixedText<Width>& field,
               const char* name) {
  const char* begin = reinterpret_cast<const char*>(raw.data() + offset);
  const void* nul = std::memchr(begin, 0, Width);
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : Width;
  Require(field.view() == std::string_view(begin, length), "decoded text is the field up to its NUL", name);
  Require(field.size() <= Width, "decoded text within its field", name);
}

template <std::size_t Width>
void CheckEncodedText(const PacketBytes& bytes, std::size_t offset, const FixedText<Width>& field,
                      const char* name) {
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
         p.subnetMask.fitsRequest() && p.gateway.fitsRequest() && p.password.fitsRequest() &&
         p.serverIp.fitsRequest();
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
    Require(!encoded.ok() && !encoded.error.empty(), "an unterminated field is refused");
    for (std::uint8_t b : encoded.bytes) Require(b == 0, "a refused encode leaves no bytes");
    return p;
  }
  Require(encoded.ok(), "a packet whose texts fit encodes", encoded.error);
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

struct Rig;

class Clock : public IClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  std::chrono::steady_clock::time_point now{};
};

class Timer : public IRefreshTimer {
 public:
  explicit Timer(Clock& clock) : m_clock(clock) {}
  void Start(int id, int intervalMs) override {
    Require(id == SCAN_TIMER_ID && intervalMs == kScanIntervalMs, "refresh timer 50 at 5500 ms");
    running = true;
    interval = std::chrono::milliseconds(intervalMs);
    nextDue = m_clock.now + interval;
  }
  void Stop(int id) override {
    Require(id == SCAN_TIMER_ID, "only timer 50 is stopped");
    running = false;
  }
  bool running = false;
  std::chrono::milliseconds interval{0};
  std::chrono::steady_clock::time_point nextDue{};

 private:
  Clock& m_clock;
};

class Status : public IStatusLine {
 public:
  void SetText(const std::string& text) override {
    Require(text.rfind("    ", 0) == 0, "status texts start with four blanks", text);
    last = text;
  }
  std::string last;
};

class Button : public IButton {
 public:
  void SetEnabled(bool e) override { enabled = e; }
  bool enabled = false;
};

class Field : public ITextField {
 public:
  void SetText(const std::string& t) override { text = t; }
  std::string Text() const override { return text; }
  std::string text;
};

class Browser : public IBrowserLauncher {
 public:
  bool Open(const std::string& url) override {
    Require(url.rfind("http://", 0) == 0, "browser gets an http address", url);
    return true;
  }
};

class Debug : public IDebugChannel {
 public:
  void Write(const std::string&) override {}
};

// Selection that follows its device through reorders, and a shadow of the
// table kept only from the change notifications.
class ListView : public IDeviceListView, public IDeviceTableObserver {
 public:
  explicit ListView(const DeviceTable& table) : m_table(table) {}
  int SelectedRow() const override { return selected; }
  void MakeLastRowVisible() override {}
  void SetSortArrow(int column, bool ascending) override {
    Require(column == -1 || IsKeyColumn(column), "the arrow marks a key column or none");
    arrowColumn = column;
    arrowAscending = ascending;
  }
  void TableAboutToChange(const TableChange& change) override {
    Require(!m_bInChange, "table changes do not nest");
    m_bInChange = true;
    m_nBefore = m_table.RowCount();
    Require(shadow.size() == static_cast<std::size_t>(m_nBefore), "shadow in step before a change");
    if (change.kind == TableChange::Kind::RowsAppended) {
      Require(change.first == m_nBefore && change.last >= change.first, "rows appended at the end");
    }
    if (change.kind == TableChange::Kind::RowsChanged) {
      Require(change.first >= 0 && change.first <= change.last && change.last < m_nBefore,
              "changed rows exist");
    }
  }
  void TableChanged(const TableChange& change) override {
    Require(m_bInChange, "a change is announced before it is made");
    m_bInChange = false;
    switch (change.kind) {
      case TableChange::Kind::Cleared:
        shadow.clear();
        selected = -1;
        break;
      case TableChange::Kind::RowsAppended:
        Require(change.last - change.first + 1 == m_table.RowCount() - m_nBefore, "append count");
        for (int row = change.first; row <= change.last; ++row) shadow.push_back(m_table.Row(row));
        break;
      case TableChange::Kind::RowsChanged:
        for (int row = change.first; row <= change.last; ++row) {
          shadow[static_cast<std::size_t>(row)] = m_table.Row(row);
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
        if (selected >= 0) selected = change.newRowOfOld[static_cast<std::size_t>(selected)];
        break;
      }
    }
    Require(shadow.size() == static_cast<std::size_t>(m_table.RowCount()), "shadow row count");
    for (int row = 0; row < m_table.RowCount(); ++row) {
      Require(shadow[static_cast<std::size_t>(row)] == m_table.Row(row), "shadow equals table",
              std::to_string(row));
    }
  }

  int selected = -1;
  int arrowColumn = -1;
  bool arrowAscending = true;
  std::vector<DevicePacket> shadow;

 private:
  const DeviceTable& m_table;
  int m_nBefore = 0;
  bool m_bInChange = false;
};

class Transport : public ITransport {
 public:
  explicit Transport(Clock& clock) : m_clock(clock) {}
  void SetSink(ITransportSink* s) override { sink = s; }
  bool OpenSockets() override { return open = true; }
  void CloseSockets() override { open = false; }
  bool IsOpen() const override { return open; }
  bool SendBytes(const PacketBytes& bytes) override {
    const DecodeResult sent = DecodePacket(bytes);
    Require(sent.ok() && sent.packet.magic == kPacketMagic && sent.packet.httpPort == 80,
            "requests carry the stamp and port 80");
    Require(sent.packet.command == CMD_SCAN || sent.packet.command == CMD_SET_NETWORK,
            "only the two request codes go out");
    if (failSends) {
      if (sink) sink->OnSocketError(kTextSendFailure, 101);
      return false;
    }
    if (sent.packet.command == CMD_SET_NETWORK) lastChangeSent = m_clock.now;
    return true;
  }
  void RequestDelivery() override { deliveryRequested = true; }
  // The event loop of a box or dialog runs a requested delivery first.
  void RunRequestedDelivery() {
    if (!deliveryRequested || !sink) return;
    deliveryRequested = false;
    sink->OnPackets({});
  }
  ITransportSink* sink = nullptr;
  bool deliveryRequested = false;
  bool open = false;
  bool failSends = false;
  std::optional<std::chrono::steady_clock::time_point> lastChangeSent;

 private:
  Clock& m_clock;
};

bool IsAnswerText(const std::string& text) {
  return text == kTextInvalidPassword || text == kTextPortMappingError || text == kTextRouterError ||
         text == kTextError;
}

class Box : public IMessageBox {
 public:
  explicit Box(Rig& rig) : m_rig(rig) {}
  void Show(const std::string& text) override;
  int open = 0;

 private:
  Rig& m_rig;
};

class InfoDialog : public IDeviceInfoDialog {
 public:
  explicit InfoDialog(Rig& rig) : m_rig(rig) {}
  bool Run(const DevicePacket& packet) override;
  int open = 0;

 private:
  Rig& m_rig;
};

// --- The rig -----------------------------------------------------------------

constexpr int kMaxNesting = 3;

struct Rig {
  explicit Rig(Input& in) : input(in) {
    controller = std::make_unique<ScanController>(ScanController::Ports{
        status, button, mac, timer, box, dialog, browser, debug, listProxy, clock, transport});
    list = std::make_unique<ListView>(controller->Table());
    listProxy.target = list.get();
    controller->Table().SetObserver(list.get());
  }
  ~Rig() { controller->Table().SetObserver(nullptr); }

  Input& input;
  Clock clock;
  Timer timer{clock};
  Status status;
  Button button;
  Field mac;
  Box box{*this};
  InfoDialog dialog{*this};
  Browser browser;
  Debug debug;
  Transport transport{clock};
  std::unique_ptr<ScanController> controller;
  std::unique_ptr<ListView> list;
  std::uint8_t behaviour = 0;
  int depth = 0;
  int stepsRun = 0;  // every step, nested ones included
  // The literal list follows the table while only plain steps run; a step
  // that may nest (a box, a dialog) resynchronises it afterwards.
  testing::LiteralDeviceList literal;

  struct ListProxy : IDeviceListView {
    ListView* target = nullptr;
    int SelectedRow() const override { return target->SelectedRow(); }
    void MakeLastRowVisible() override { target->MakeLastRowVisible(); }
    void SetSortArrow(int c, bool a) override { target->SetSortArrow(c, a); }
  } listProxy;

  const DeviceTable& table() const { return controller->Table(); }

  int PickRow(std::uint8_t b) const {
    const int rows = table().RowCount();
    return static_cast<int>(b % (rows + 1)) - 1;  // -1: none
  }

  void Step();
  bool Datagrams();
  void Advance(std::uint8_t b);
  void SetNetwork();
  void CheckTable(bool compareLiteral);
  void Resync();
};

void Box::Show(const std::string& text) {
  if (IsAnswerText(text)) {
    Require(open == 0, "answer boxes never stack", text);
    const auto& sent = m_rig.transport.lastChangeSent;
    Require(sent && m_rig.clock.now - *sent < kChangeAnswerWindow,
            "an answer box only while a change request is outstanding", text);
  }
  ++open;
  m_rig.transport.RunRequestedDelivery();
  const int steps = (m_rig.behaviour & kBoxRunsTwoSteps) ? 2 : 1;
  for (int i = 0; i < steps; ++i) {
    if ((m_rig.behaviour & kBoxRunsNextStep) && m_rig.depth < kMaxNesting && !m_rig.input.empty()) {
      m_rig.Step();
    }
  }
  --open;
}

bool InfoDialog::Run(const DevicePacket& packet) {
  Require(packet.command == REPLY_DEVICE_INFO, "the dialog shows a details answer");
  Require(open == 0, "one Device Information dialog at a time");
  ++open;
  m_rig.transport.RunRequestedDelivery();
  if ((m_rig.behaviour & kDialogRunsNextStep) && m_rig.depth < kMaxNesting && !m_rig.input.empty()) {
    m_rig.Step();
  }
  --open;
  return (m_rig.behaviour & kDialogAnswersOk) != 0;
}

void Rig::Resync() {
  literal.rows = list->shadow;
  table().GetSortState(literal.sortColumn, literal.ascending);
}

void Rig::CheckTable(bool compareLiteral) {
  const DeviceTable& t = table();
  int column = -1;
  bool ascending = true;
  t.GetSortState(column, ascending);
  for (int row = 0; row < t.RowCount(); ++row) {
    Require(t.FindRow(t.Row(row).macAddress.view()) == row, "one row per MAC, found where it is",
            std::to_string(row));
    if (row > 0 && IsKeyColumn(column)) {
      Require(DeviceTable::CompareDevices(t.Row(row - 1), t.Row(row), column, ascending) < 0,
              "rows in sort order", std::to_string(row));
    }
  }
  Require(list->selected < t.RowCount(), "the selection is a row");
  // The arrow never claims an order the rows are not in.
  if (list->arrowColumn != -1) {
    Require(list->arrowColumn == column && list->arrowAscending == ascending, "the arrow shows the sort");
  }
  if (compareLiteral) {
    Require(literal.sortColumn == column && literal.ascending == ascending, "sort state as the literal");
    Require(literal.rows.size() == static_cast<std::size_t>(t.RowCount()), "literal row count");
    for (int row = 0; row < t.RowCount(); ++row) {
      Require(literal.rows[static_cast<std::size_t>(row)] == t.Row(row), "table equals the literal list",
              std::to_string(row));
    }
  }
}

// Returns true when the literal list could follow the step exactly.
bool Rig::Datagrams() {
  const int count = 1 + input.byte() % 4;
  std::vector<ReceivedPacket> batch;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t length = input.byte();
    const std::size_t size = (length & 0x80) ? wire::kPacketSize : length;
    if (auto packet = CheckCodec(input.take(size))) {
      batch.push_back(ReceivedPacket{*packet, "127.0.0.1", 9001});
    }
  }
  if (batch.empty()) return true;
  // Announcements alone open nothing, so nothing nests: the literal list
  // enters them one by one, or none while a row is selected. Datagrams of
  // an interrupted batch (a box is open) are handled first, so the literal
  // list cannot follow then.
  bool announcementsOnly = controller->PendingCount() == 0;
  for (const ReceivedPacket& r : batch) announcementsOnly &= r.packet.command == REPLY_DEVICE;
  if (announcementsOnly && list->selected < 0) {
    for (const ReceivedPacket& r : batch) literal.Enter(r.packet);
  }
  controller->OnPackets(batch);
  return announcementsOnly;
}

void Rig::Advance(std::uint8_t b) {
  const auto end = clock.now + std::chrono::milliseconds(50 * b);
  while (timer.running && timer.nextDue <= end) {
    clock.now = timer.nextDue;
    timer.nextDue += timer.interval;
    controller->OnTimer(SCAN_TIMER_ID);
  }
  clock.now = end;
}

void Rig::SetNetwork() {
  const std::uint8_t flags = input.byte();
  const std::string ip = input.text();
  const std::string maskOrPassword = input.text();
  const std::string gateway = input.text();
  const std::string server = input.text();
  if (flags & 1) {
    const int row = list->selected;
    if (row >= 0) mac.text = table().Row(row).macAddress.str();
  }
  controller->SendSetNetworkRequest(ChangeRequest{static_cast<std::uint8_t>(flags & 2 ? 1 : 0), ip, maskOrPassword,
                                                  gateway, server, static_cast<std::uint16_t>(flags * 257),
                                                  maskOrPassword});
}

void Rig::Step() {
  ++depth;
  ++stepsRun;
  Resync();  // a nested step may have changed the table under the caller
  bool compare = false;
  const std::uint8_t op = input.byte() % kOpCount;
  switch (op) {
    case kOpAdvance:
      Advance(input.byte());
      break;
    case kOpSelect: {
      const int row = PickRow(input.byte());
      const bool click = input.byte() & 1;
      list->selected = row;
      controller->OnItemChangedDeviceList(row);
      if (click) controller->OnClickDeviceList(row);
      if (row >= 0) {
        Require(mac.text == table().Row(row).macAddress.str(), "a selected row fills the MAC field");
      }
      break;
    }
    case kOpColumnClick: {
      const int column = static_cast<int>(input.byte() % 8) - 1;
      literal.ToggleSort(column);
      controller->OnColumnClickDeviceList(column);
      compare = true;
      break;
    }
    case kOpDoubleClick:
      controller->OnDblClickDeviceList(PickRow(input.byte()));
      break;
    case kOpScan: {
      const int stepsBefore = stepsRun;
      controller->OnScan();
      // Only a step nested in a send failure's box can add rows; that step
      // may also have switched the failures off again.
      Require(table().RowCount() == 0 || stepsRun != stepsBefore, "Scan empties the list");
      break;
    }
    case kOpSetNetwork:
      SetNetwork();
      break;
    case kOpBehaviour:
      behaviour = input.byte();
      transport.failSends = behaviour & kSendsFail;
      break;
    case kOpSocket:
      if (input.byte() & 1) {
        controller->OnSocketError(kTextNotificationError, 10054);
      } else {
        controller->CloseSockets();
        controller->OpenSockets();
      }
      break;
    default:
      compare = Datagrams();
      break;
  }
  CheckTable(compare);
  if (depth == 1) {
    Require(controller->PendingCount() == 0, "every datagram handled once the outermost step returns");
  }
  --depth;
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

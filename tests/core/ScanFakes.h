#pragma once

// Fakes of the window and the services for the scan logic's tests. They
// record what the controller did; a box or dialog it opens stays open until
// the test closes it, as the operator would.

#include <gtest/gtest.h>
#include <optional>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/protocol/Clock.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "core/scan/DebugChannel.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/RefreshTimer.h"
#include "core/scan/ScanController.h"
#include "core/scan/ScanView.h"
#include "support/FakeCardListing.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/MessageDescription.h"
#include "support/PacketBuilder.h"

namespace tarnwick::testing {

using test::FakeClock;

// A timer on the fake clock: Fire() delivers every tick that is due.
class FakeTimer : public IRefreshTimer {
 public:
  explicit FakeTimer(FakeClock& clock) : m_clock(clock) {}
  void Start(int id, int intervalMs) override {
    running = true;
    timerId = id;
    interval = std::chrono::milliseconds(intervalMs);
    nextDue = m_clock.now + interval;
    ++starts;
  }
  void Stop(int id) override {
    if (id == timerId) running = false;
    ++stops;
  }
  bool running = false;
  int timerId = -1;
  int starts = 0;
  int stops = 0;
  std::chrono::milliseconds interval{0};
  std::chrono::steady_clock::time_point nextDue{};

 private:
  FakeClock& m_clock;
};

class FakeDebug : public IDebugChannel {
 public:
  void Write(const std::string& text) override { lines.push_back(text); }
  bool Contains(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  std::vector<std::string> lines;
};

// The window as the scan logic sees it. Records what it is told; boxes and
// the details dialog stay "open" until a test closes them through the
// controller. It also keeps a shadow copy of the table from the change
// notifications alone, checked against the table at every step.
class FakeScanView : public IScanView, public IDeviceTableObserver {
 public:
  explicit FakeScanView(const DeviceTable& table) : m_table(table) {}

  void SetStatusText(const Message& text) override { statusTexts.push_back(text); }
  void EnableSetNetwork(bool enabled) override {
    setNetworkEnabled = enabled;
    ++enableCalls;
  }
  void SetSortArrow(int column, bool ascending) override { arrows.emplace_back(column, ascending); }
  void KeepLastRowInView() override { ++keptLastRowInView; }
  void ShowMessageBox(const Message& text) override { boxes.push_back(text); }
  void OpenDeviceInfo(const DevicePacket& packet) override { detailsShown.push_back(packet); }
  void ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards) override {
    shownCards.push_back(cards);
    shownByCards = byCards;
  }
  bool OpenWebPage(const std::string& url) override {
    urls.push_back(url);
    return browserStarts;
  }
  void ShowScanState(const ScanState& state) override { states.push_back(state); }
  void ChangeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error) override {
    changeAnswers.push_back({mac, applied, error});
  }
  void ShowChangeConfirmed(const std::string& mac) override { confirmedShown.push_back(mac); }
  std::vector<std::string> confirmedShown;
  struct ChangeAnswerSeen {
    std::string mac;
    bool applied;
    std::optional<Message> error;
    friend bool operator==(const ChangeAnswerSeen&, const ChangeAnswerSeen&) = default;
  };
  std::vector<ScanState> states;
  std::vector<ChangeAnswerSeen> changeAnswers;

  // The status line's last message; none yet: an empty one.
  Message Status() const { return statusTexts.empty() ? Message{} : statusTexts.back(); }

  void TableAboutToChange(const TableChange& change) override {
    ++notifications;
    pendingCount = m_table.RowCount();
    EXPECT_EQ(shadow.size(), static_cast<std::size_t>(m_table.RowCount()));
    if (change.kind == TableChange::Kind::RowsAppended) {
      EXPECT_EQ(change.first, m_table.RowCount());
    }
    if (change.kind == TableChange::Kind::RowsChanged) {
      EXPECT_GE(change.first, 0);
      EXPECT_LE(change.first, change.last);
      EXPECT_LT(change.last, m_table.RowCount());
    }
  }

  void TableChanged(const TableChange& change) override {
    switch (change.kind) {
      case TableChange::Kind::Cleared:
        shadow.clear();
        break;
      case TableChange::Kind::RowsAppended:
        EXPECT_EQ(change.last - change.first + 1, m_table.RowCount() - pendingCount);
        for (int row = change.first; row <= change.last; ++row) {
          shadow.push_back(m_table.Row(row));
        }
        break;
      case TableChange::Kind::RowsChanged:
        for (int row = change.first; row <= change.last; ++row) {
          shadow[static_cast<std::size_t>(row)] = m_table.Row(row);
        }
        break;
      case TableChange::Kind::Reordered: {
        EXPECT_EQ(change.newRowOfOld.size(), shadow.size());
        std::vector<DevicePacket> moved(shadow.size());
        for (std::size_t old = 0; old < shadow.size(); ++old) {
          moved[static_cast<std::size_t>(change.newRowOfOld[old])] = shadow[old];
        }
        shadow = std::move(moved);
        break;
      }
    }
    ExpectShadowMatches();
  }

  void ExpectShadowMatches() const {
    ASSERT_EQ(shadow.size(), static_cast<std::size_t>(m_table.RowCount()));
    for (int row = 0; row < m_table.RowCount(); ++row) {
      if (!(shadow[static_cast<std::size_t>(row)] == m_table.Row(row))) {
        FAIL() << "shadow row " << row << " differs from the table";
      }
    }
  }

  std::vector<Message> statusTexts;
  std::vector<std::vector<NetworkCard>> shownCards;  // every ShowNetworkCards
  bool shownByCards = false;
  bool setNetworkEnabled = false;
  int enableCalls = 0;
  std::vector<std::pair<int, bool>> arrows;
  int keptLastRowInView = 0;
  std::vector<Message> boxes;              // every box opened, in order
  std::vector<DevicePacket> detailsShown;  // every details dialog opened
  std::vector<std::string> urls;
  bool browserStarts = true;  // false: no browser can be started
  int notifications = 0;
  std::vector<DevicePacket> shadow;

 private:
  const DeviceTable& m_table;
  int pendingCount = 0;
};

using test::FakeTransport;

inline DevicePacket Announcement(std::string_view mac, std::string_view ip, std::uint16_t model = 0,
                                 std::uint16_t suffix = 0) {
  return test::PacketBuilder::Blank(REPLY_DEVICE)
      .Mac(mac)
      .Ip(ip)
      .Mask("255.255.255.0")
      .Gateway("192.168.0.1")
      .HttpPort(80)
      .Model(model)
      .Suffix(suffix);
}

// A model 4 device on a static address in 192.168.1.0/24, announcing itself.
inline DevicePacket StaticDevice(const std::string& mac, const std::string& ip) {
  return test::PacketBuilder::Panel(mac, ip);
}

inline DevicePacket Answer(std::uint8_t code) { return test::PacketBuilder::Blank(code); }

// A controller wired to fakes, with a clock that drives the timer.
struct ControllerRig {
  FakeClock clock;
  FakeTimer timer{clock};
  FakeDebug debug;
  FakeTransport transport{clock};
  std::unique_ptr<ScanController> controller;
  std::unique_ptr<FakeScanView> view;

  ControllerRig() {
    // The view observes the table, which the controller owns: the
    // controller talks to the view through a proxy set up right after.
    controller =
        std::make_unique<ScanController>(ScanController::Services{m_viewProxy, timer, clock, debug, transport});
    view = std::make_unique<FakeScanView>(controller->Table());
    m_viewProxy.target = view.get();
    controller->Table().SetObserver(view.get());
  }

  ScanController& c() { return *controller; }
  const DeviceTable& table() const { return controller->Table(); }

  void Deliver(std::vector<DevicePacket> packets) {
    std::vector<ReceivedPacket> batch;
    for (auto& p : packets) batch.push_back(ReceivedPacket{p, "127.0.0.1", 9000});
    controller->OnPackets(batch);
  }
  void Deliver(const DevicePacket& p) { Deliver(std::vector<DevicePacket>{p}); }

  // Moves the clock forward, delivering each due tick of timer 50 on time.
  void AdvanceTo(std::chrono::milliseconds t) {
    const auto end = std::chrono::steady_clock::time_point{} + t;
    while (timer.running && timer.nextDue <= end) {
      clock.now = timer.nextDue;
      timer.nextDue += timer.interval;
      controller->OnTimer(timer.timerId);
    }
    clock.now = end;
  }

  std::vector<std::string> Macs() const {
    std::vector<std::string> out;
    for (int r = 0; r < table().RowCount(); ++r) out.push_back(table().Row(r).macAddress.str());
    return out;
  }

 private:
  struct ViewProxy : IScanView {
    FakeScanView* target = nullptr;
    void SetStatusText(const Message& t) override { target->SetStatusText(t); }
    void EnableSetNetwork(bool e) override { target->EnableSetNetwork(e); }
    void SetSortArrow(int c, bool a) override { target->SetSortArrow(c, a); }
    void KeepLastRowInView() override { target->KeepLastRowInView(); }
    void ShowMessageBox(const Message& t) override { target->ShowMessageBox(t); }
    void OpenDeviceInfo(const DevicePacket& p) override { target->OpenDeviceInfo(p); }
    bool OpenWebPage(const std::string& u) override { return target->OpenWebPage(u); }
    void ShowNetworkCards(const std::vector<NetworkCard>& c, bool b) override { target->ShowNetworkCards(c, b); }
    void ShowScanState(const ScanState& s) override { target->ShowScanState(s); }
    void ChangeAnswered(const std::string& m, bool a, const std::optional<Message>& e) override {
      target->ChangeAnswered(m, a, e);
    }
    void ShowChangeConfirmed(const std::string& m) override { target->ShowChangeConfirmed(m); }
  };
  ViewProxy m_viewProxy;
};

// The MAC of the device at `row` of the table (in the sort's order), or
// empty for a row the table does not have: how the window names the row
// the operator acted on.
inline std::string MacAt(const ScanController& controller, int row) {
  const DeviceTable& table = controller.Table();
  return row >= 0 && row < table.RowCount() ? table.Row(row).macAddress.str() : std::string();
}

}  // namespace tarnwick::testing

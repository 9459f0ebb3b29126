#pragma once

// Fakes of the window ports for the scan logic's tests. They record what
// the controller did; hooks let a test call back into the controller from
// inside a "modal" box or dialog, as the real nested event loop would.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"
#include "core/scan/WindowPorts.h"

namespace tarnwick::testing {

class FakeStatusLine : public IStatusLine {
 public:
  void SetText(const std::string& text) override { texts.push_back(text); }
  std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
};

class FakeButton : public IButton {
 public:
  void SetEnabled(bool e) override {
    enabled = e;
    ++calls;
  }
  bool enabled = false;
  int calls = 0;
};

class FakeTextField : public ITextField {
 public:
  void SetText(const std::string& t) override { text = t; }
  std::string Text() const override { return text; }
  std::string text;
};

class FakeClock : public IClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  void Advance(std::chrono::milliseconds ms) { now += ms; }
  std::chrono::steady_clock::time_point now{};
};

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

class FakeMessageBox : public IMessageBox {
 public:
  void Show(const std::string& text) override {
    texts.push_back(text);
    if (onShow) onShow(text);
  }
  std::vector<std::string> texts;
  std::function<void(const std::string&)> onShow;
};

class FakeDeviceInfoDialog : public IDeviceInfoDialog {
 public:
  bool Run(const DevicePacket& packet) override {
    shown.push_back(packet);
    if (onRun) onRun(packet);
    return answerOk;
  }
  std::vector<DevicePacket> shown;
  bool answerOk = true;
  std::function<void(const DevicePacket&)> onRun;
};

class FakeBrowser : public IBrowserLauncher {
 public:
  bool Open(const std::string& url) override {
    urls.push_back(url);
    return starts;
  }
  bool starts = true;  // false: no browser can be started
  std::vector<std::string> urls;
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

// The list view: a selected row that follows its device through reorders
// (as a Qt view's selection does), and a shadow copy of the table kept only
// from the change notifications, checked against the table at every step.
class FakeListView : public IDeviceListView, public IDeviceTableObserver {
 public:
  explicit FakeListView(const DeviceTable& table) : m_table(table) {}

  int SelectedRow() const override { return selected; }
  void MakeLastRowVisible() override { ++madeLastVisible; }
  void SetSortArrow(int column, bool ascending) override { arrows.emplace_back(column, ascending); }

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
        selected = -1;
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
        if (selected >= 0) selected = change.newRowOfOld[static_cast<std::size_t>(selected)];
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

  int selected = -1;
  int madeLastVisible = 0;
  int notifications = 0;
  std::vector<std::pair<int, bool>> arrows;
  std::vector<DevicePacket> shadow;

 private:
  const DeviceTable& m_table;
  int pendingCount = 0;
};

// Records what was sent and when; a send can be made to fail the way the
// UDP transport reports it (through the sink).
class FakeTransport : public ITransport {
 public:
  explicit FakeTransport(FakeClock& clock) : m_clock(clock) {}
  void SetSink(ITransportSink* s) override { sink = s; }
  bool OpenSockets() override {
    ++opens;
    if (failOpen) {
      if (sink) sink->OnSocketError(kTextBindFailure, 98);
      return false;
    }
    open = true;
    return true;
  }
  void CloseSockets() override {
    open = false;
    ++closes;
  }
  bool IsOpen() const override { return open; }
  bool SendBytes(const PacketBytes& bytes) override {
    if (failSends) {
      if (sink) sink->OnSocketError(kTextSendFailure, 10065);
      return false;
    }
    sent.push_back(bytes);
    sentAt.push_back(m_clock.now);
    return true;
  }
  // What the event loop does with the request: one call of the sink with
  // nothing new; a fake box or dialog runs it to stand for its nested loop.
  void RequestDelivery() override { ++deliveryRequests; }
  void RunRequestedDelivery() {
    if (deliveryRequests == 0 || !sink) return;
    deliveryRequests = 0;
    sink->OnPackets({});
  }
  DevicePacket SentPacket(std::size_t i) const { return DecodePacket(sent.at(i)).packet; }

  ITransportSink* sink = nullptr;
  int deliveryRequests = 0;
  bool open = false;
  bool failOpen = false;  // OpenSockets reports a bind failure
  int opens = 0;
  bool failSends = false;
  int closes = 0;
  std::vector<PacketBytes> sent;
  std::vector<std::chrono::steady_clock::time_point> sentAt;

 private:
  FakeClock& m_clock;
};

inline DevicePacket Announcement(std::string_view mac, std::string_view ip,
                                 std::uint16_t model = 0, std::uint16_t suffix = 0) {
  DevicePacket p;
  p.command = REPLY_DEVICE;
  p.macAddress.assign(mac);
  p.ipAddress.assign(ip);
  p.subnetMask.assign("255.255.255.0");
  p.gateway.assign("192.168.0.1");
  p.httpPort = 80;
  p.model = model;
  p.modelSuffix = suffix;
  return p;
}

inline DevicePacket Answer(std::uint8_t code) {
  DevicePacket p;
  p.command = code;
  return p;
}

// A controller wired to fakes, with a clock that drives the timer.
struct ControllerRig {
  FakeStatusLine status;
  FakeButton button;
  FakeTextField mac;
  FakeClock clock;
  FakeTimer timer{clock};
  FakeMessageBox box;
  FakeDeviceInfoDialog dialog;
  FakeBrowser browser;
  FakeDebug debug;
  FakeTransport transport{clock};
  std::unique_ptr<ScanController> controller;
  std::unique_ptr<FakeListView> list;

  ControllerRig() {
    // The list view observes the table, which the controller owns: the
    // controller talks to the list through a proxy set up right after.
    controller = std::make_unique<ScanController>(ScanController::Ports{
        status, button, mac, timer, box, dialog, browser, debug, m_listProxy, clock, transport});
    list = std::make_unique<FakeListView>(controller->Table());
    m_listProxy.target = list.get();
    controller->Table().SetObserver(list.get());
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
  struct ListProxy : IDeviceListView {
    FakeListView* target = nullptr;
    int SelectedRow() const override { return target->SelectedRow(); }
    void MakeLastRowVisible() override { target->MakeLastRowVisible(); }
    void SetSortArrow(int c, bool a) override { target->SetSortArrow(c, a); }
  };
  ListProxy m_listProxy;
};

}  // namespace tarnwick::testing

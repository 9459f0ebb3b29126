#include "core/scan/KeepScanning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ScanFakes.h"
#include "support/FakeSiteRecorder.h"

namespace tarnwick::testing {
namespace {

using std::chrono::milliseconds;
using Mark = WatchedDevice::Mark;

class FakeWatchView : public IWatchView {
 public:
  explicit FakeWatchView(ScanController& controller) : m_controller(controller) {}
  void ShowWatchState(const WatchState& state) override { states.push_back(state); }
  void WatchedDevicesChanged(std::span<const std::string> macs) override {
    changed.insert(changed.end(), macs.begin(), macs.end());
  }
  void ReleaseSelection() override {
    ++released;
    m_controller.OnItemChangedDeviceList({});
  }
  void WatchEnded() override { ++ended; }

  std::vector<WatchState> states;
  std::vector<std::string> changed;
  int released = 0;
  int ended = 0;

 private:
  ScanController& m_controller;
};

class NoPackets : public IPacketConsumer {
 public:
  void OnPackets(std::span<const ReceivedPacket> packets) override { (void)packets; }
};

const std::string kMacA = "00:11:22:33:44:01";
const std::string kMacB = "00:11:22:33:44:02";
const std::string kMacC = "00:11:22:33:44:03";

// A watch with a 3 s interval (a tick a second) on a controller wired to
// fakes; its devices answer every scan request the test lets them.
class KeepScanningTest : public ::testing::Test {
 protected:
  static constexpr int kIntervalMs = 3000;

  ControllerRig rig;
  FakeTimer watchTimer{rig.clock};
  FakeWatchView view{rig.c()};
  KeepScanning watch{{rig.c(), watchTimer, view, [this] { return Wall(); }}};
  // What answers a scan request: sent back at once, as the loop would.
  std::vector<DevicePacket> answering;

  void SetUp() override { rig.c().SetWatch(&watch); }
  void TearDown() override { rig.c().SetWatch(nullptr); }

  WatchEvent::Time Wall() const {
    return WatchEvent::Time{} +
           std::chrono::duration_cast<WatchEvent::Time::duration>(rig.clock.now.time_since_epoch());
  }

  int ScanRequests() const { return static_cast<int>(rig.transport.sent.size()); }

  // Moves the clock by `ms`, giving each due tick of both timers in turn;
  // every scan request sent gets the answers of `answering`.
  void Advance(milliseconds ms) {
    const auto end = rig.clock.now + ms;
    for (;;) {
      FakeTimer* next = nullptr;
      for (FakeTimer* timer : {&rig.timer, &watchTimer}) {
        if (timer->running && timer->nextDue <= end && (next == nullptr || timer->nextDue < next->nextDue)) {
          next = timer;
        }
      }
      if (next == nullptr) break;
      rig.clock.now = next->nextDue;
      next->nextDue += next->interval;
      const int before = ScanRequests();
      if (next == &watchTimer) {
        watch.OnTimer(next->timerId);
      } else {
        rig.c().OnTimer(next->timerId);
      }
      if (ScanRequests() > before && !answering.empty()) rig.Deliver(answering);
    }
    rig.clock.now = end;
  }
  void Cycles(int n) { Advance(milliseconds(kIntervalMs * n)); }

  void StartWatch() {
    const int before = ScanRequests();
    watch.Start(kIntervalMs);
    if (ScanRequests() > before && !answering.empty()) rig.Deliver(answering);
  }

  Mark MarkOf(const std::string& mac) const {
    const WatchedDevice* device = watch.Find(mac);
    return device != nullptr ? device->mark : Mark::None;
  }
  bool Offline(const std::string& mac) const {
    const WatchedDevice* device = watch.Find(mac);
    return device != nullptr && device->bOffline;
  }
};

TEST_F(KeepScanningTest, ACycleSendsThreeRequestsAcrossItsIntervalAndTheNextFollows) {
  watch.Start(kIntervalMs);
  EXPECT_EQ(ScanRequests(), 1);
  EXPECT_EQ(watchTimer.timerId, WATCH_TIMER_ID);
  EXPECT_EQ(watchTimer.interval, milliseconds(1000));
  EXPECT_EQ(view.states.back(), (WatchState{true, WatchState::Pause::None, 1, 3, 0, 0, 0, 0}));
  Advance(milliseconds(1000));
  EXPECT_EQ(ScanRequests(), 2);
  EXPECT_EQ(view.states.back().secondsLeft, 2);
  Advance(milliseconds(1000));
  EXPECT_EQ(ScanRequests(), 3);
  Advance(milliseconds(1000));  // the second cycle begins
  EXPECT_EQ(ScanRequests(), 4);
  EXPECT_EQ(view.states.back().cycle, 2);
  Cycles(3);
  EXPECT_EQ(ScanRequests(), 13);

  // The default interval ticks once a second too: fifteen ticks a cycle.
  KeepScanning other{{rig.c(), watchTimer, view, {}}};
  watch.Stop();
  other.Start();
  EXPECT_EQ(watchTimer.interval, milliseconds(1000));
  EXPECT_EQ(view.states.back().secondsLeft, 15);
  other.Stop();
}

TEST_F(KeepScanningTest, TheSiteAsItIsAtTheStartIsNotMarkedAndANewDeviceIs) {
  rig.c().OnScan();
  rig.Deliver({Announcement(kMacA, "10.0.0.1")});  // in the list before the watch
  answering = {Announcement(kMacB, "10.0.0.2")};   // answers the first cycle only
  StartWatch();
  Cycles(1);
  EXPECT_EQ(MarkOf(kMacA), Mark::None);
  EXPECT_EQ(MarkOf(kMacB), Mark::None);
  EXPECT_FALSE(Offline(kMacA));

  answering.push_back(Announcement(kMacC, "10.0.0.3"));
  Cycles(1);
  EXPECT_EQ(MarkOf(kMacB), Mark::None);
  EXPECT_EQ(MarkOf(kMacC), Mark::Appeared);
  EXPECT_EQ(rig.table().RowCount(), 3);
  EXPECT_NE(std::find(view.changed.begin(), view.changed.end(), kMacC), view.changed.end());
}

TEST_F(KeepScanningTest, ASilentDeviceGoesOfflineAfterThreeCyclesKeepsItsRowAndComesBackMarked) {
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  Cycles(1);
  // The cycle begun now has both answers already; B is silent from the next.
  const WatchEvent::Time seenLast = watch.Find(kMacB)->lastSeen;
  answering = {Announcement(kMacA, "10.0.0.1")};
  Cycles(SiteWatch::kOfflineCycles);
  EXPECT_FALSE(Offline(kMacB));
  Cycles(1);
  EXPECT_TRUE(Offline(kMacB));
  EXPECT_FALSE(Offline(kMacA));
  EXPECT_EQ(watch.Find(kMacB)->lastSeen, seenLast);
  EXPECT_EQ(rig.table().RowCount(), 2);  // the row stays
  EXPECT_EQ(view.states.back().offline, 1);
  Cycles(5);
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_EQ(view.states.back().offline, 1);

  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  Cycles(1);
  EXPECT_FALSE(Offline(kMacB));
  EXPECT_EQ(MarkOf(kMacB), Mark::Back);
  EXPECT_GT(watch.Find(kMacB)->lastSeen, seenLast);
  EXPECT_EQ(view.states.back().offline, 0);
  Cycles(2);
  EXPECT_EQ(MarkOf(kMacB), Mark::Back);  // until the operator scans
}

TEST_F(KeepScanningTest, ANewAddressIsMarkedWithTheOldOne) {
  answering = {Announcement(kMacA, "10.0.0.1")};
  StartWatch();
  Cycles(1);
  answering = {Announcement(kMacA, "10.0.0.77")};
  Cycles(1);
  EXPECT_EQ(MarkOf(kMacA), Mark::Changed);
  EXPECT_EQ(watch.Find(kMacA)->before, "10.0.0.1");
  EXPECT_EQ(rig.table().Row(0).ipAddress.str(), "10.0.0.77");
}

TEST_F(KeepScanningTest, ASelectedRowPausesTheWatchAndNobodyGoesOfflineMeanwhile) {
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  Cycles(1);
  rig.c().OnClickDeviceList(kMacA);
  Advance(milliseconds(1000));
  EXPECT_EQ(view.states.back().pause, WatchState::Pause::Selected);
  const int sent = ScanRequests();
  const int cycle = view.states.back().cycle;
  Cycles(SiteWatch::kOfflineCycles + 2);
  EXPECT_EQ(ScanRequests(), sent);  // nothing goes out while paused
  EXPECT_FALSE(Offline(kMacA));
  EXPECT_FALSE(Offline(kMacB));
  EXPECT_EQ(rig.c().SelectedDeviceMac(), kMacA);

  rig.c().OnItemChangedDeviceList({});
  Advance(milliseconds(1000));
  EXPECT_EQ(view.states.back().pause, WatchState::Pause::None);
  EXPECT_EQ(ScanRequests(), sent + 1);
  EXPECT_EQ(view.states.back().cycle, cycle + 1);
  Cycles(SiteWatch::kOfflineCycles);
  EXPECT_FALSE(Offline(kMacA));
}

// Started while a row is selected, the watch begins its first cycle only
// when the row is let go: the list as it was is still the site at the start.
TEST_F(KeepScanningTest, AWatchStartedPausedKnowsTheListOnceItsFirstCycleBegins) {
  rig.c().OnScan();
  rig.Deliver({Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2"), Announcement(kMacC, "10.0.0.3")});
  rig.c().OnClickDeviceList(kMacA);
  answering = {Announcement(kMacA, "10.0.0.1")};
  StartWatch();
  EXPECT_EQ(view.states.back().pause, WatchState::Pause::Selected);
  EXPECT_EQ(ScanRequests(), 1);  // only the scan before

  rig.c().OnItemChangedDeviceList({});
  Advance(milliseconds(1000));  // the first cycle begins
  EXPECT_EQ(view.states.back().cycle, 1);
  // B never answers again; C is slow and answers from the second cycle on.
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacC, "10.0.0.3")};
  Cycles(1 + SiteWatch::kOfflineCycles + 1);
  EXPECT_TRUE(Offline(kMacB));
  EXPECT_FALSE(Offline(kMacC));
  EXPECT_EQ(MarkOf(kMacC), Mark::None) << "in the list at the start: not new";
}

TEST_F(KeepScanningTest, ThePlanDialogPausesTheWatch) {
  answering = {Announcement(kMacA, "10.0.0.1")};
  StartWatch();
  Cycles(1);
  NoPackets plan;
  rig.c().ForwardPacketsTo(&plan);
  Advance(milliseconds(1000));
  EXPECT_EQ(view.states.back().pause, WatchState::Pause::Plan);
  const int sent = ScanRequests();
  Cycles(SiteWatch::kOfflineCycles + 1);
  EXPECT_EQ(ScanRequests(), sent);
  EXPECT_FALSE(Offline(kMacA));
  rig.c().ForwardPacketsTo(nullptr);
  rig.c().OnScan();  // as the window does when the dialog closes
  EXPECT_EQ(ScanRequests(), sent + 1);
  EXPECT_EQ(rig.table().RowCount(), 1);
  EXPECT_EQ(view.states.back().pause, WatchState::Pause::None);
}

TEST_F(KeepScanningTest, ARescanWhileWatchingKeepsTheListAndStartsACycle) {
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  Cycles(1);
  rig.c().OnClickDeviceList(kMacA);
  const int sent = ScanRequests();
  rig.c().OnScan();  // as after a change was applied
  EXPECT_EQ(view.released, 1);
  EXPECT_EQ(rig.c().SelectedDeviceMac(), "");
  EXPECT_EQ(ScanRequests(), sent + 1);
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_TRUE(watch.IsOn());
  EXPECT_FALSE(rig.timer.running && rig.timer.timerId == SCAN_TIMER_ID);  // no single scan beside it

  // The changed device shows with its new address; the other never came back.
  answering = {Announcement(kMacA, "10.0.0.50")};
  rig.Deliver(answering);
  Cycles(SiteWatch::kOfflineCycles);
  EXPECT_EQ(MarkOf(kMacA), Mark::Changed);
  EXPECT_TRUE(Offline(kMacB));
}

TEST_F(KeepScanningTest, TheOperatorsScanEndsTheWatchAndForgetsMarksAndOfflineRows) {
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  Cycles(1);
  answering = {Announcement(kMacA, "10.0.0.9")};
  Cycles(SiteWatch::kOfflineCycles + 1);
  ASSERT_TRUE(Offline(kMacB));
  ASSERT_EQ(MarkOf(kMacA), Mark::Changed);

  rig.c().OnBnClickedScan();
  EXPECT_FALSE(watch.IsOn());
  EXPECT_EQ(view.ended, 1);
  EXPECT_FALSE(watchTimer.running);
  EXPECT_FALSE(view.states.back().bOn);
  rig.Deliver(answering);
  EXPECT_EQ(rig.table().RowCount(), 1);  // the offline row went with the list
  EXPECT_EQ(MarkOf(kMacA), Mark::None);
  EXPECT_EQ(watch.Find(kMacB), nullptr);

  // Watched again: the site as it is now is the start, nothing marked.
  StartWatch();
  Cycles(2);
  EXPECT_EQ(MarkOf(kMacA), Mark::None);
  EXPECT_EQ(view.states.back().offline, 0);
}

TEST_F(KeepScanningTest, SwitchedOffTheMarksStayAndTheSingleScanRulesReturn) {
  answering = {Announcement(kMacA, "10.0.0.1")};
  StartWatch();
  Cycles(1);
  answering = {Announcement(kMacA, "10.0.0.2")};
  Cycles(1);
  watch.Stop();
  EXPECT_FALSE(watchTimer.running);
  EXPECT_EQ(view.ended, 0);  // switched off by the operator: the control knows
  const int sent = ScanRequests();
  Cycles(3);
  EXPECT_EQ(ScanRequests(), sent);
  EXPECT_EQ(MarkOf(kMacA), Mark::Changed);
  // A rescan while off empties the list as it always did.
  rig.c().OnScan();
  EXPECT_EQ(rig.table().RowCount(), 0);
  EXPECT_EQ(watch.Find(kMacA), nullptr);
}

TEST_F(KeepScanningTest, NoWatchStartsWhileTheSocketsCouldNotBeSetUp) {
  rig.transport.failOpen = true;
  rig.c().OpenSockets();
  rig.c().OnScan();
  ASSERT_EQ(rig.view->boxes.size(), 1u);
  watch.Start(kIntervalMs);
  EXPECT_FALSE(watch.IsOn());
  EXPECT_EQ(view.ended, 1);
  EXPECT_FALSE(watchTimer.running);
  Cycles(3);
  EXPECT_EQ(ScanRequests(), 0);
  EXPECT_EQ(rig.view->boxes.size(), 1u);
}

TEST_F(KeepScanningTest, EveryAnswerUpdatesLastSeenAlsoWithoutAWatch) {
  rig.c().OnScan();
  Advance(milliseconds(1234));
  rig.Deliver({Announcement(kMacA, "10.0.0.1")});
  ASSERT_NE(watch.Find(kMacA), nullptr);
  EXPECT_EQ(watch.Find(kMacA)->lastSeen, Wall());
  // While a row is selected the list takes no answer, and neither does Last Seen.
  rig.c().OnClickDeviceList(kMacA);
  const WatchEvent::Time before = Wall();
  Advance(milliseconds(500));
  rig.Deliver({Announcement(kMacA, "10.0.0.1")});
  EXPECT_EQ(watch.Find(kMacA)->lastSeen, before);
}

// What the full list refuses is counted there and kept nowhere else: a
// flood of made-up MACs leaves the watch with the list's devices, none of
// them sent offline, and the count on the state line.
TEST_F(KeepScanningTest, WhatTheFullListRefusesIsCountedNotKept) {
  rig.c().Table().SetRowLimit(2);
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  for (int cycle = 0; cycle < 5; ++cycle) {
    // Every cycle, MACs never seen before, as from a flood.
    const std::string made = "02:00:00:00:00:" + std::to_string(10 + cycle);
    answering.push_back(Announcement(made, "10.0.9.1"));
    Cycles(1);
    answering.pop_back();
    EXPECT_EQ(watch.Find(made), nullptr) << made;
  }
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_EQ(view.states.back().devices, 2);
  EXPECT_EQ(view.states.back().offline, 0);
  EXPECT_EQ(watch.State().refused, rig.table().Dropped());
  EXPECT_GE(watch.State().refused, 5u);
  EXPECT_EQ(MarkOf(kMacA), Mark::None);
}

// A second host announcing a MAC marks the row, and that mark stays
// while the MAC keeps changing under the two.
TEST_F(KeepScanningTest, ASecondHostAnnouncingAMacMarksItsRow) {
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  Cycles(1);
  EXPECT_EQ(MarkOf(kMacA), Mark::None);
  // The panel is unplugged; another host answers for it, with another address.
  answering = {Announcement(kMacB, "10.0.0.2")};
  rig.c().OnPackets(std::vector<ReceivedPacket>{{Announcement(kMacA, "10.0.0.99"), "127.0.0.66", 9000}});
  Cycles(1);
  EXPECT_EQ(MarkOf(kMacA), Mark::Conflict);
  EXPECT_EQ(watch.Find(kMacA)->source, "127.0.0.66");
  EXPECT_EQ(MarkOf(kMacB), Mark::None);
  EXPECT_EQ(rig.table().OtherSender(rig.table().FindRow(kMacA)), "127.0.0.66");
  rig.c().OnPackets(std::vector<ReceivedPacket>{{Announcement(kMacA, "10.0.0.98"), "127.0.0.66", 9000}});
  Cycles(1);
  EXPECT_EQ(MarkOf(kMacA), Mark::Conflict);
  EXPECT_EQ(watch.Find(kMacA)->before, "10.0.0.99");
  EXPECT_FALSE(Offline(kMacA));
}

// A panel that moved (a new lease: it announces from its new address, and
// its old address is silent) is one device, not two hosts: once the cycle
// in which it moved is over, its row names the new address alone and is
// marked changed, not claimed by two. Beside the first in one cycle, a
// second host stays a conflict (above).
TEST_F(KeepScanningTest, APanelThatMovedIsNotMarkedAsClaimedByTwoHosts) {
  const auto announce = [&](const char* ip) {
    rig.c().OnPackets(std::vector<ReceivedPacket>{{Announcement(kMacA, ip), ip, 9000, 2}});
  };
  StartWatch();
  announce("10.0.0.1");
  Cycles(1);
  announce("10.0.0.50");
  Cycles(1);
  const int row = rig.table().FindRow(kMacA);
  ASSERT_GE(row, 0);
  EXPECT_EQ(MarkOf(kMacA), Mark::Changed);
  EXPECT_EQ(rig.table().Sender(row), "10.0.0.50");
  EXPECT_EQ(rig.table().OtherSender(row), "");
  EXPECT_EQ(rig.table().Row(row).ipAddress, "10.0.0.50");
  // A host beside it in one cycle still claims it.
  announce("10.0.0.50");
  rig.c().OnPackets(std::vector<ReceivedPacket>{{Announcement(kMacA, "10.0.0.50"), "10.0.0.66", 9000, 2}});
  Cycles(1);
  EXPECT_EQ(MarkOf(kMacA), Mark::Conflict);
  EXPECT_EQ(rig.table().OtherSender(rig.table().FindRow(kMacA)), "10.0.0.66");
}

// Cycles in which the system dropped answers send nobody offline, and the
// state line says how many were lost; the first cycle without losses does.
TEST_F(KeepScanningTest, CyclesWithLostAnswersSendNobodyOffline) {
  rig.transport.lost = 0;
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  Cycles(1);
  answering = {Announcement(kMacA, "10.0.0.1")};
  rig.transport.losing = true;
  Cycles(SiteWatch::kOfflineCycles + 3);
  EXPECT_FALSE(Offline(kMacB));
  EXPECT_EQ(view.states.back().offline, 0);
  EXPECT_GT(view.states.back().lost, 0u);
  rig.transport.losing = false;
  // The lossy cycles count for no silence: it takes as many clean ones.
  Cycles(SiteWatch::kOfflineCycles - 1);
  EXPECT_FALSE(Offline(kMacB));
  Cycles(1);
  EXPECT_TRUE(Offline(kMacB));
  EXPECT_EQ(view.states.back().lost, 0u);
  EXPECT_EQ(view.states.back().offline, 1);
}

// Each cycle's end records the panels that answered in it, in one call;
// a silent panel is not seen again.
TEST_F(KeepScanningTest, EachCycleRecordsThePanelsThatAnsweredInIt) {
  FakeSiteRecorder recorder;
  rig.c().SetRecorder(&recorder);
  answering = {Announcement(kMacA, "10.0.0.1"), Announcement(kMacB, "10.0.0.2")};
  StartWatch();
  Advance(milliseconds(2500));
  EXPECT_TRUE(recorder.seen.empty()) << "not while the cycle runs";
  answering = {Announcement(kMacB, "10.0.0.2")};  // from the next cycle on
  Advance(milliseconds(500));
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(recorder.seen[0].size(), 2u);
  Cycles(1);
  ASSERT_EQ(recorder.seen.size(), 2u);
  ASSERT_EQ(recorder.seen[1].size(), 1u);
  EXPECT_EQ(recorder.seen[1][0].mac, kMacB);
  watch.Stop();
  rig.c().SetRecorder(nullptr);
}

}  // namespace
}  // namespace tarnwick::testing

#include "core/scan/ScanController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ScanFakes.h"
#include "core/change/Change.h"
#include "core/protocol/DottedQuad.h"
#include "support/FakeSiteRecorder.h"

namespace tarnwick::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The status line shows nothing: blanks only, as the refresh ticks leave it.
bool IsBlank(const Message& status) { return status.id == MessageId::Blanks; }

const Message kScanStart{MessageId::ScanStart};
const Message kCannotReceive{MessageId::CannotReceive};

Message ScanItems(long long n) { return {MessageId::ScanItems, {}, n}; }

// "bind() Failure! : 98" and its cause under it.
Message BindFailure(int code, const std::optional<Message>& cause = std::nullopt) {
  return SocketErrorMessage(MessageId::BindFailure, code, cause);
}

bool IsScanRequest(const PacketBytes& bytes) { return bytes == EncodePacket(BuildScanRequest()).bytes; }

class ScanControllerTest : public ::testing::Test {
 protected:
  ControllerRig rig;
  ScanController& c = rig.c();

  // A change request for the device at `row`, as the Set Network dialog
  // sends it after the operator picked the row.
  void SendChangeRequest(int row = 0, const std::string& password = "pw") {
    rig.c().SelectDevice(MacAt(rig.c(), row));
    ASSERT_TRUE(
        c.SendSetNetworkRequest(ChangeRequest{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 20000, password}));
  }
  void FillTwoDevices() {
    rig.Deliver({Announcement("00:11:22:33:44:01", "10.0.0.1"), Announcement("00:11:22:33:44:02", "10.0.0.2")});
  }
};

// --- Scan cycle --------------------------------------------------------------

TEST_F(ScanControllerTest, ScanWithoutAnswersSendsThreeRequestsThenEnds) {
  c.OnScan();
  ASSERT_EQ(rig.transport.sent.size(), 1u);
  EXPECT_TRUE(IsScanRequest(rig.transport.sent[0]));
  EXPECT_EQ(rig.view->Status(), kScanStart);
  EXPECT_TRUE(rig.timer.running);
  EXPECT_EQ(rig.timer.timerId, SCAN_TIMER_ID);
  EXPECT_EQ(rig.timer.interval, milliseconds(5500));

  rig.AdvanceTo(milliseconds(5500));
  EXPECT_EQ(rig.transport.sent.size(), 2u);
  EXPECT_EQ(c.RefreshCount(), 1);
  EXPECT_TRUE(IsBlank(rig.view->Status())) << Describe(rig.view->Status());

  rig.AdvanceTo(seconds(60));
  ASSERT_EQ(rig.transport.sent.size(), 3u);
  for (const auto& bytes : rig.transport.sent) EXPECT_TRUE(IsScanRequest(bytes));
  const auto t0 = std::chrono::steady_clock::time_point{};
  EXPECT_EQ(rig.transport.sentAt[0], t0);
  EXPECT_EQ(rig.transport.sentAt[1], t0 + milliseconds(5500));
  EXPECT_EQ(rig.transport.sentAt[2], t0 + milliseconds(11000));
  EXPECT_FALSE(rig.timer.running);
  EXPECT_EQ(c.RefreshCount(), 0);
  EXPECT_EQ(rig.view->Status(), Message(MessageId::ScanEndNoAnswer, {"9001"}));
}

// Answers read on another port (--listen-port): the hint names that one.
TEST_F(ScanControllerTest, NoAnswerHintNamesThePortAnswersArriveOn) {
  rig.transport.answerPort = 9191;
  c.OnScan();
  rig.AdvanceTo(seconds(60));
  EXPECT_EQ(rig.view->Status(), Message(MessageId::ScanEndNoAnswer, {"9191"}));
}

TEST_F(ScanControllerTest, ScanWithAnswersEndsWithTheCountOfDevicesAndCards) {
  c.OnScan();
  rig.AdvanceTo(seconds(1));
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
  EXPECT_EQ(rig.view->Status(), ScanItems(1));
  rig.AdvanceTo(milliseconds(5500));
  EXPECT_TRUE(IsBlank(rig.view->Status())) << Describe(rig.view->Status());
  rig.AdvanceTo(seconds(20));
  EXPECT_EQ(rig.transport.sent.size(), 3u);
  // One fixed destination: no cards to count.
  EXPECT_EQ(rig.view->Status(), ScanDoneMessage(1, 0));

  rig.Deliver(Announcement("00:11:22:33:44:02", "10.0.0.2"));
  EXPECT_EQ(rig.view->Status(), ScanItems(2));
}

// --- The one scan schedule ---------------------------------------------------

// Every scan runs on one schedule, parameterised by its spacing: the
// window's requests 5.5 s apart and over with the third; tarnwick-cli's and
// a watch cycle's at each third of the time they listen for.
TEST(ScanScheduleTest, RequestsComeDueOneSpacingApart) {
  const struct {
    const char* name;
    ScanSchedule schedule;
    std::vector<long> sendsAt;  // ms after the start, each request
    long overAt;                // ms
  } cases[] = {
      {"window", ScanSchedule::Spaced(ScanSchedule::kWindowSpacing), {0, 5500, 11000}, 11000},
      {"cli 3 s", ScanSchedule::Within(milliseconds(3000)), {0, 1000, 2000}, 3000},
      {"cli 1 s", ScanSchedule::Within(milliseconds(1000)), {0, 334, 667}, 1000},  // at each third, not before
      {"watch 15 s", ScanSchedule::Within(milliseconds(15000)), {0, 5000, 10000}, 15000},
  };
  for (auto k : cases) {
    SCOPED_TRACE(k.name);
    const ScanSchedule::Clock::time_point start{};
    EXPECT_EQ(k.schedule.TakeDue(start), 0);  // not started: nothing due
    k.schedule.Start(start);
    std::vector<long> sent;
    long overAt = -1;
    for (long ms = 0; ms <= 20000; ++ms) {
      const auto now = start + milliseconds(ms);
      for (int due = k.schedule.TakeDue(now); due > 0; --due) sent.push_back(ms);
      if (overAt < 0 && k.schedule.Over(now)) overAt = ms;
    }
    EXPECT_EQ(sent, k.sendsAt);
    EXPECT_EQ(overAt, k.overAt);
    EXPECT_EQ(k.schedule.Length(), milliseconds(k.overAt));
  }
  EXPECT_EQ(ScanSchedule::Spaced(ScanSchedule::kWindowSpacing).Spacing(), milliseconds(kScanIntervalMs));
  EXPECT_EQ(ScanSchedule::Spaced(ScanSchedule::kWindowSpacing).SpacingsLong(), 2);
  // Late: what came due meanwhile is handed over at once.
  ScanSchedule late = ScanSchedule::Within(milliseconds(3000));
  late.Start(ScanSchedule::Clock::time_point{});
  EXPECT_EQ(late.TakeDue(ScanSchedule::Clock::time_point{} + milliseconds(2500)), 3);
}

// On a timer's ticks the same rule holds: request k at k spacings.
TEST(ScanScheduleTest, OnTicksTheSameRequestsComeDue) {
  for (const int ticksPerSpacing : {1, 2, 5}) {
    SCOPED_TRACE(ticksPerSpacing);
    ScanSchedule schedule = ScanSchedule::Within(milliseconds(15000));
    schedule.Start(ScanSchedule::Clock::time_point{});
    std::vector<int> sent;
    int overAt = -1;
    for (int tick = 0; tick <= 4 * ticksPerSpacing; ++tick) {
      for (int due = schedule.TakeDueAtTick(tick, ticksPerSpacing); due > 0; --due) sent.push_back(tick);
      if (overAt < 0 && schedule.OverAtTick(tick, ticksPerSpacing)) overAt = tick;
    }
    EXPECT_EQ(sent, (std::vector<int>{0, ticksPerSpacing, 2 * ticksPerSpacing}));
    EXPECT_EQ(overAt, 3 * ticksPerSpacing);
  }
}

// --- Network cards -----------------------------------------------------------

NetworkCard Card(std::string name, std::uint32_t address, int prefix, int index) {
  return NetworkCard{std::move(name), address, prefix, index};
}
constexpr std::uint32_t Ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return AddressValue({a, b, c, d});
}

class ScanControllerCardsTest : public ScanControllerTest {
 protected:
  void SetUp() override {
    rig.transport.byCards = true;
    // eth0 holds two subnets; wlan0 one.
    rig.transport.cards = {Card("eth0", Ip(10, 0, 0, 5), 24, 2), Card("eth0", Ip(192, 168, 7, 5), 24, 2),
                           Card("wlan0", Ip(172, 16, 4, 20), 22, 3)};
  }
};

TEST_F(ScanControllerCardsTest, EveryScanReadsTheCardsAndShowsThem) {
  c.OnScan();
  EXPECT_EQ(rig.transport.cardReads, 1);
  ASSERT_EQ(rig.view->shownCards.size(), 1u);
  EXPECT_EQ(rig.view->shownCards[0], rig.transport.cards);
  EXPECT_TRUE(rig.view->shownByCards);
  // The refresh ticks of the same scan do not read them again.
  rig.AdvanceTo(seconds(20));
  EXPECT_EQ(rig.transport.cardReads, 1);

  // A VPN started meanwhile: the next scan knows its card.
  rig.transport.cards.push_back(Card("tap0", Ip(10, 8, 0, 2), 24, 9));
  c.OnBnClickedScan();
  EXPECT_EQ(rig.transport.cardReads, 2);
  EXPECT_EQ(c.Cards(), rig.transport.cards);
  EXPECT_EQ(c.SendingCards().size(), 4u);
}

TEST_F(ScanControllerCardsTest, ScanEndsWithDevicesOnTheCardsRequestsWentOutBy) {
  c.OnScan();
  FillTwoDevices();
  rig.AdvanceTo(seconds(20));
  // Three addresses, two cards.
  EXPECT_EQ(rig.view->Status(), ScanDoneMessage(2, 2));

  c.ChooseCards({"wlan0"});
  EXPECT_EQ(rig.transport.choice, (std::vector<std::string>{"wlan0"}));
  c.OnScan();
  rig.Deliver({Announcement("00:11:22:33:44:01", "10.0.0.1")});
  rig.AdvanceTo(seconds(40));
  EXPECT_EQ(rig.view->Status(), ScanDoneMessage(1, 1));
}

TEST_F(ScanControllerCardsTest, RowsKnowTheirCardOrWhyTheyCannotBeReached) {
  c.OnScan();
  rig.Deliver({Announcement("00:11:22:33:44:01", "10.0.0.100"), Announcement("00:11:22:33:44:02", "172.16.7.1"),
               Announcement("00:11:22:33:44:03", "192.168.0.100"), Announcement("00:11:22:33:44:04", "10.0.0.x")});
  ASSERT_EQ(c.Table().RowCount(), 4);
  ASSERT_NE(c.DeviceCard(MacAt(c, 0)), nullptr);
  EXPECT_EQ(c.DeviceCard(MacAt(c, 0))->Label(), "eth0 10.0.0.5/24");
  ASSERT_NE(c.DeviceCard(MacAt(c, 1)), nullptr);
  EXPECT_EQ(c.DeviceCard(MacAt(c, 1))->Label(), "wlan0 172.16.4.20/22");
  EXPECT_EQ(c.DeviceOutsideMessage(MacAt(c, 0)), std::nullopt);
  EXPECT_EQ(c.DeviceCard(MacAt(c, 2)), nullptr);
  ASSERT_TRUE(c.DeviceOutsideMessage(MacAt(c, 2)));
  EXPECT_EQ(*c.DeviceOutsideMessage(MacAt(c, 2)),
            Message(MessageId::OutsideNetworks,
                    {"192.168.0.100", "eth0 10.0.0.5/24, eth0 192.168.7.5/24, wlan0 172.16.4.20/22"}));
  // Not a plain address: no card holds it.
  EXPECT_EQ(c.DeviceCard(MacAt(c, 3)), nullptr);
  EXPECT_EQ(c.DeviceCard(MacAt(c, 4)), nullptr);

  // No card known at all: nothing is claimed about any row.
  rig.transport.cards.clear();
  c.OnScan();
  rig.Deliver({Announcement("00:11:22:33:44:03", "192.168.0.100")});
  EXPECT_EQ(c.DeviceOutsideMessage(MacAt(c, 0)), std::nullopt);
}

// A row shows the card its answer came in by: the device's cable ends
// there. It is reached only through that card's subnets; another card's
// subnet holding its address does not reach it. Where the system did not
// say which card (or names none of them), the card whose subnet holds the
// address is shown, and any card's subnet reaches it.
TEST_F(ScanControllerCardsTest, ARowShowsAndIsJudgedByTheCardItsAnswerCameInBy) {
  c.OnScan();
  const struct {
    const char* ip;
    int arrivalIndex;
    const char* expected;
    const char* outside;  // the sentence's cards, "" when reached
  } cases[] = {
      {"192.168.0.100", 3, "wlan0", "wlan0 172.16.4.20/22"},  // outside: the card it came in by
      {"192.168.0.101", 2, "eth0", "eth0 10.0.0.5/24, eth0 192.168.7.5/24"},
      {"192.168.0.102", 0, "", "eth0 10.0.0.5/24, eth0 192.168.7.5/24, wlan0 172.16.4.20/22"},   // not said
      {"192.168.0.103", 77, "", "eth0 10.0.0.5/24, eth0 192.168.7.5/24, wlan0 172.16.4.20/22"},  // no such card
      {"10.0.0.100", 2, "eth0", ""},                       // inside the subnet of the card it came by
      {"192.168.7.100", 2, "eth0", ""},                    // the card's second address
      {"10.0.0.101", 3, "wlan0", "wlan0 172.16.4.20/22"},  // eth0's subnet, but its cable is on wlan0
      {"10.0.0.102", 0, "eth0", ""},                       // not said: the card that holds it
  };
  std::vector<ReceivedPacket> batch;
  for (const auto& k : cases) {
    const std::string mac = "00:11:22:33:44:0" + std::to_string(batch.size());
    batch.push_back({Announcement(mac, k.ip), k.ip, 9000, k.arrivalIndex});
  }
  c.OnPackets(batch);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.ip);
    int row = -1;
    for (int r = 0; r < c.Table().RowCount(); ++r) {
      if (c.Table().Row(r).ipAddress == k.ip) row = r;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(c.Table().Interface(row), k.expected);
    const std::string_view mac = c.Table().Row(row).macAddress.view();
    const std::optional<Message> outside = c.DeviceOutsideMessage(mac);
    if (*k.outside == '\0') {
      EXPECT_EQ(outside, std::nullopt);
      ASSERT_NE(c.DeviceCard(mac), nullptr);
      EXPECT_EQ(c.DeviceCard(mac)->name, k.expected);
      continue;
    }
    EXPECT_EQ(c.DeviceCard(mac), nullptr);
    ASSERT_TRUE(outside.has_value());
    const MessageId where =
        k.arrivalIndex == 2 || k.arrivalIndex == 3 ? MessageId::OutsideItsCard : MessageId::OutsideNetworks;
    EXPECT_EQ(*outside, Message(where, {k.ip, k.outside}));
  }
}

TEST_F(ScanControllerCardsTest, DoubleClickOnAnOutsideRowOpensThePageAndSaysWhyItMayFail) {
  rig.transport.cards = {Card("eth0", Ip(10, 0, 0, 5), 24, 2)};
  c.OnScan();
  rig.Deliver({Announcement("00:11:22:33:44:01", "10.0.0.100"), Announcement("00:11:22:33:44:02", "192.168.0.100")});
  c.OnDblClickDeviceList(MacAt(c, 1));
  ASSERT_EQ(rig.view->urls.size(), 1u);
  EXPECT_EQ(rig.view->urls[0], "http://192.168.0.100:80");
  EXPECT_EQ(rig.view->Status(), Message(MessageId::OutsideNetworks, {"192.168.0.100", "eth0 10.0.0.5/24"}));

  const std::size_t statuses = rig.view->statusTexts.size();
  c.OnDblClickDeviceList(MacAt(c, 0));
  EXPECT_EQ(rig.view->urls.size(), 2u);
  EXPECT_EQ(rig.view->statusTexts.size(), statuses) << "a reachable device's page opens without a word";
}

// Set Network's request carries the password in clear text: it leaves by
// the card the selected device answered on alone, and its static address
// is judged by that card's network. With that card gone since the scan,
// nothing leaves and a box says why.
TEST_F(ScanControllerCardsTest, SetNetworkLeavesOnlyByTheCardTheDeviceAnsweredOn) {
  c.OnScan();
  c.OnPackets(std::vector<ReceivedPacket>{{Announcement("00:11:22:33:44:01", "10.0.0.100"), "10.0.0.100", 9000, 2},
                                          {Announcement("00:11:22:33:44:02", "172.16.4.50"), "172.16.4.50", 9000, 3}});
  c.OnClickDeviceList("00:11:22:33:44:02");
  EXPECT_EQ(c.RequestCards(), (std::vector<NetworkCard>{rig.transport.cards[2]})) << "wlan0's network only";
  const ChangeRequest request{1, "172.16.4.60", "255.255.252.0", "172.16.4.1", "172.16.4.2", 20000, "pw"};
  ASSERT_TRUE(c.SendSetNetworkRequest(request));
  EXPECT_EQ(rig.transport.sentByCard, std::vector<std::string>{"wlan0 172.16.4.20/22"});
  EXPECT_EQ(rig.transport.SentPacket(rig.transport.sent.size() - 1).command, CMD_SET_NETWORK);

  // Both addresses of eth0 carry the other device's request.
  c.OnClickDeviceList("00:11:22:33:44:01");
  EXPECT_EQ(c.RequestCards().size(), 2u);
  rig.transport.sentByCard.clear();
  ASSERT_TRUE(c.SendSetNetworkRequest(request));
  EXPECT_EQ(rig.transport.sentByCard, std::vector<std::string>{"eth0 10.0.0.5/24, eth0 192.168.7.5/24"});

  // wlan0 unplugged after the scan.
  rig.transport.cards.pop_back();
  c.OnClickDeviceList("00:11:22:33:44:02");
  const std::size_t sent = rig.transport.sent.size();
  EXPECT_FALSE(c.SendSetNetworkRequest(request));
  EXPECT_EQ(rig.transport.sent.size(), sent) << "not by eth0 instead";
  ASSERT_FALSE(rig.view->boxes.empty());
  EXPECT_EQ(rig.view->boxes.back(), Message(MessageId::ChangeCardGone, {"wlan0"}));
  EXPECT_FALSE(c.ChangeRequestOutstanding());
}

TEST_F(ScanControllerCardsTest, ASendFailureOfOneCardIsShownOnceAScan) {
  rig.transport.failingCards = {"wlan0"};
  c.OnScan();
  rig.AdvanceTo(seconds(20));
  EXPECT_EQ(rig.transport.sent.size(), 3u) << "the other cards go on sending";
  ASSERT_EQ(rig.view->boxes.size(), 1u);
  EXPECT_EQ(rig.view->boxes[0], SocketErrorMessage(MessageId::SendFailure, 100,
                                                   Message{MessageId::CardSendFailure, {"wlan0 172.16.4.20/22"}}));
  c.OnMessageBoxClosed();
  c.OnBnClickedScan();
  EXPECT_EQ(rig.view->boxes.size(), 2u) << "the next scan says it again";
}

TEST_F(ScanControllerTest, SelectionBeforeFirstTickStopsTheTimerWithCountZero) {
  c.OnScan();
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
  c.SelectDevice(MacAt(c, 0));
  rig.AdvanceTo(seconds(30));
  EXPECT_EQ(rig.transport.sent.size(), 1u);
  EXPECT_FALSE(rig.timer.running);
  EXPECT_EQ(c.RefreshCount(), 0);
}

TEST_F(ScanControllerTest, ClickAfterFirstTickLeavesCountOneAndNextScanStopsAfterOneTick) {
  c.OnScan();
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
  rig.AdvanceTo(milliseconds(6000));
  c.OnClickDeviceList(MacAt(c, 0));
  EXPECT_FALSE(rig.timer.running);
  EXPECT_EQ(c.RefreshCount(), 1);

  c.SelectDevice("");
  const std::size_t before = rig.transport.sent.size();
  c.OnScan();
  rig.AdvanceTo(seconds(60));
  EXPECT_EQ(rig.transport.sent.size() - before, 2u);  // OnScan's request and one tick
  EXPECT_EQ(c.RefreshCount(), 0);
  EXPECT_FALSE(rig.timer.running);
}

TEST_F(ScanControllerTest, ScanDuringRefreshEmptiesListAndFieldAndRestartsInterval) {
  c.OnScan();
  rig.AdvanceTo(milliseconds(6000));  // first tick at 5.5 s
  FillTwoDevices();
  c.OnItemChangedDeviceList(MacAt(c, 1));
  rig.view->setNetworkEnabled = true;
  ASSERT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:02");
  c.OnScan();
  EXPECT_EQ(rig.table().RowCount(), 0);
  EXPECT_EQ(c.SelectedDeviceMac(), "");
  EXPECT_FALSE(rig.view->setNetworkEnabled);
  EXPECT_TRUE(rig.timer.running);
  EXPECT_EQ(rig.timer.nextDue, rig.clock.now + milliseconds(5500));
  EXPECT_EQ(rig.view->Status(), kScanStart);
  EXPECT_EQ(c.RefreshCount(), 1);  // left behind by the cut-short scan
  rig.AdvanceTo(seconds(60));
  EXPECT_EQ(rig.transport.sent.size(), 4u);  // 2 + OnScan + one tick
  EXPECT_EQ(rig.transport.sentAt.back(), std::chrono::steady_clock::time_point{} + milliseconds(11500));
}

TEST_F(ScanControllerTest, OtherTimerIdsAreNotHandled) {
  c.OnScan();
  const auto sent = rig.transport.sent.size();
  const auto statuses = rig.view->statusTexts.size();
  c.OnTimer(SCAN_TIMER_ID + 1);
  c.OnTimer(0);
  EXPECT_EQ(rig.transport.sent.size(), sent);
  EXPECT_EQ(rig.view->statusTexts.size(), statuses);
  EXPECT_EQ(c.RefreshCount(), 0);
  EXPECT_TRUE(rig.debug.lines.empty());
}

TEST_F(ScanControllerTest, SendFailureShowsTheBoxAndTheCycleGoesOn) {
  rig.transport.failSends = true;
  c.OnScan();
  ASSERT_EQ(rig.view->boxes.size(), 1u);
  EXPECT_EQ(rig.view->boxes[0], SocketErrorMessage(MessageId::SendFailure, 10065));
  rig.transport.failSends = false;
  rig.AdvanceTo(milliseconds(5500));
  EXPECT_EQ(rig.transport.sent.size(), 1u);
  EXPECT_TRUE(rig.timer.running);
}

TEST_F(ScanControllerTest, CloseSocketsClosesAndClearsAndIsHarmlessTwice) {
  ASSERT_TRUE(c.OpenSockets());
  FillTwoDevices();
  c.CloseSockets();
  c.CloseSockets();
  EXPECT_FALSE(rig.transport.open);
  EXPECT_EQ(rig.transport.closes, 2);
  EXPECT_EQ(rig.table().RowCount(), 0);
}

TEST_F(ScanControllerTest, SocketErrorFromTransportIsShownAsTextAndCode) {
  ASSERT_EQ(rig.transport.sink, &c);
  rig.transport.sink->OnSocketError(MessageId::BindFailure, 10048);
  rig.transport.sink->OnSocketError(MessageId::BindFailure, 98, Message{MessageId::PortInUse, {"9001"}});
  EXPECT_EQ(rig.view->boxes,
            (std::vector<Message>{BindFailure(10048), BindFailure(98, Message{MessageId::PortInUse, {"9001"}})}));
}

// After a failed set-up nothing is sent (every send would fail again, a box
// at every tick); the status line says why the list stays empty, and the
// Scan button tries the set-up again.
TEST_F(ScanControllerTest, FailedSocketSetUpSendsNothingUntilScanOpensThem) {
  rig.transport.failOpen = true;
  EXPECT_FALSE(c.OpenSockets());
  c.OnScan();
  rig.AdvanceTo(milliseconds(20000));
  EXPECT_TRUE(rig.transport.sent.empty());
  EXPECT_EQ(rig.view->boxes, std::vector<Message>{BindFailure(98)});  // the set-up's box only
  EXPECT_FALSE(rig.timer.running);
  EXPECT_EQ(rig.view->Status(), kCannotReceive);

  c.OnBnClickedScan();  // still held: tried again, still nothing sent
  EXPECT_EQ(rig.transport.opens, 2);
  EXPECT_TRUE(rig.transport.sent.empty());
  EXPECT_EQ(rig.view->Status(), kCannotReceive);

  rig.transport.failOpen = false;
  c.OnBnClickedScan();
  EXPECT_EQ(rig.transport.opens, 3);
  ASSERT_EQ(rig.transport.sent.size(), 1u);
  EXPECT_TRUE(IsScanRequest(rig.transport.sent[0]));
  EXPECT_TRUE(rig.timer.running);
  EXPECT_EQ(rig.view->Status(), kScanStart);
  rig.AdvanceTo(milliseconds(60000));
  EXPECT_EQ(rig.transport.sent.size(), 3u);

  c.OnBnClickedScan();  // open already: not opened again
  EXPECT_EQ(rig.transport.opens, 3);
}

// Another program holds the answer port: the state line says so (naming it,
// as the transport could) for as long as the sockets stay shut, and no more
// once Scan opened them.
TEST_F(ScanControllerTest, TakenAnswerPortIsOnTheStateLineUntilTheSocketsOpen) {
  const Message held{MessageId::PortHeldBy, {"9001", "tarnwick-cli", "4242"}};
  rig.transport.failOpen = true;
  rig.transport.openFailure = held;
  EXPECT_FALSE(c.OpenSockets());
  c.OnScan();
  EXPECT_EQ(c.State().phase, ScanState::Phase::Idle);
  ASSERT_TRUE(c.State().cause.has_value());
  EXPECT_EQ(*c.State().cause, held);
  EXPECT_EQ(rig.view->states.back(), c.State());
  EXPECT_EQ(rig.view->boxes, std::vector<Message>{BindFailure(98, held)});

  rig.transport.openFailure = Message{MessageId::PortInUse, {"9001"}};  // its holder no longer named
  c.OnBnClickedScan();
  ASSERT_TRUE(c.State().cause.has_value());
  EXPECT_EQ(*c.State().cause, *rig.transport.openFailure);

  rig.transport.failOpen = false;
  c.OnBnClickedScan();
  EXPECT_EQ(c.State().phase, ScanState::Phase::Running);
  EXPECT_FALSE(c.State().cause.has_value());
  EXPECT_FALSE(rig.view->states.back().cause.has_value());
}

// --- Announcements -----------------------------------------------------------

TEST_F(ScanControllerTest, AnnouncementInsertsAndReplacesInPlace) {
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
  rig.Deliver(Announcement("00:11:22:33:44:02", "10.0.0.2"));
  rig.Deliver(Announcement("00:11:22:33:44:03", "10.0.0.3"));
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.99", 4, 2));
  ASSERT_EQ(rig.Macs(), (std::vector<std::string>{"00:11:22:33:44:01", "00:11:22:33:44:02", "00:11:22:33:44:03"}));
  EXPECT_EQ(rig.table().Row(0).ipAddress, "10.0.0.99");
  EXPECT_EQ(CellText(rig.table().Row(0), 0, kColumnNo), "  1");
  EXPECT_EQ(CellText(rig.table().Row(0), 0, kColumnModel), "Kestin Client-2");
  EXPECT_EQ(rig.view->Status(), ScanItems(3));
  EXPECT_EQ(c.SelectedDeviceMac(), "");
  EXPECT_EQ(rig.view->keptLastRowInView, 4);
}

TEST_F(ScanControllerTest, MacTextsDifferingInCaseAreTwoDevices) {
  rig.Deliver({Announcement("aa:bb:cc:dd:ee:ff", "10.0.0.1"), Announcement("AA:BB:CC:DD:EE:FF", "10.0.0.2")});
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_EQ(rig.table().FindRow("AA:BB:CC:DD:EE:FF"), 1);
  EXPECT_EQ(rig.table().FindRow("aa:bb:cc:dd:ee:FF"), -1);
}

TEST_F(ScanControllerTest, AnnouncementWhileARowIsSelectedIsDiscarded) {
  FillTwoDevices();
  c.SelectDevice(MacAt(c, 0));
  const auto statuses = rig.view->statusTexts.size();
  rig.Deliver({Announcement("00:11:22:33:44:01", "10.9.9.9"), Announcement("00:11:22:33:44:07", "1.1.1.1")});
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_EQ(rig.table().Row(0).ipAddress, "10.0.0.1");
  EXPECT_EQ(rig.view->statusTexts.size(), statuses);
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:01");
  EXPECT_TRUE(rig.debug.Contains("Ignored announcement of 00:11:22:33:44:07"));
  EXPECT_TRUE(rig.debug.Contains("Ignored announcement of 00:11:22:33:44:01"));
}

// --- Change answers ----------------------------------------------------------

struct FailureCase {
  std::uint8_t code;
  MessageId text;
};

class ChangeAnswerTest : public ScanControllerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ChangeAnswerTest, ShownInStatusAndBoxWhileARequestIsOutstanding) {
  FillTwoDevices();
  SendChangeRequest();
  rig.view->setNetworkEnabled = false;  // the dialog disabled it before sending
  const int buttonCalls = rig.view->enableCalls;
  rig.clock.Advance(seconds(29));
  rig.Deliver(Answer(GetParam().code));
  EXPECT_EQ(rig.view->Status(), Message{GetParam().text});
  EXPECT_EQ(rig.view->boxes, std::vector<Message>{Message{GetParam().text}});
  // Nothing changed and the row is still selected: Set Network again.
  EXPECT_EQ(rig.view->enableCalls, buttonCalls + 1);
  EXPECT_TRUE(rig.view->setNetworkEnabled);
  EXPECT_FALSE(c.ChangeRequestOutstanding());
  EXPECT_EQ(rig.table().RowCount(), 2);
  // The window learns which device refused, so it can offer the values again.
  EXPECT_EQ(rig.view->changeAnswers,
            (std::vector<FakeScanView::ChangeAnswerSeen>{{"00:11:22:33:44:01", false, Message{GetParam().text}}}));
}

TEST_P(ChangeAnswerTest, IgnoredWithoutAnOutstandingRequest) {
  FillTwoDevices();
  rig.Deliver(Answer(GetParam().code));  // nothing sent yet
  SendChangeRequest();
  rig.clock.Advance(seconds(30));
  rig.Deliver(Answer(GetParam().code));  // too late
  // Not the refusal: the answer time is over, and the change ends
  // unanswered, as set says it; the list is scanned anew.
  ASSERT_EQ(rig.view->boxes.size(), 1u);
  EXPECT_EQ(rig.view->boxes[0].id, MessageId::ChangeNoAnswer) << Describe(rig.view->boxes[0]);
  EXPECT_EQ(rig.view->boxes[0].args, std::vector<std::string>{"00:11:22:33:44:01"});
  EXPECT_EQ(rig.view->Status(), kScanStart);
  EXPECT_EQ(rig.debug.lines.size(), 2u);
  EXPECT_TRUE(rig.debug.Contains("Ignored reply " + std::to_string(GetParam().code)));
  EXPECT_TRUE(rig.view->changeAnswers.empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, ChangeAnswerTest,
                         ::testing::Values(FailureCase{REPLY_BAD_PASSWORD, MessageId::InvalidPassword},
                                           FailureCase{REPLY_PORT_MAPPING_ERROR, MessageId::PortMappingError},
                                           FailureCase{REPLY_ROUTER_ERROR, MessageId::RouterConnectError},
                                           FailureCase{12, MessageId::Error}, FailureCase{0, MessageId::Error},
                                           FailureCase{255, MessageId::Error}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return "Code" + std::to_string(info.param.code);
                         });

// The device at row 1 as it announces itself after taking the request
// SendChangeRequest sends, or (`applied` false) with its old values.
DevicePacket SecondDeviceAfterTheChange(bool applied) {
  DevicePacket p = Announcement("00:11:22:33:44:02", "10.0.0.2");
  if (!applied) return p;
  p.ipType = 1;
  p.ipAddress.assign("10.0.0.9");
  p.subnetMask.assign("255.0.0.0");
  p.gateway.assign("10.0.0.1");
  p.serverIp.assign("10.0.0.2");
  p.serverPort = 20000;
  return p;
}

TEST_F(ScanControllerTest, SetOkIsConfirmedByTheRescanThenTheListIsScannedAnew) {
  FillTwoDevices();
  rig.Deliver(Answer(REPLY_SET_OK));
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_TRUE(rig.transport.sent.empty());

  SendChangeRequest(1);
  rig.view->setNetworkEnabled = true;
  rig.Deliver(Answer(REPLY_SET_OK));
  // "Applied" is not yet a success: the change's rescan asks the device.
  EXPECT_TRUE(rig.view->changeAnswers.empty());
  ASSERT_EQ(rig.transport.sent.size(), 2u);
  EXPECT_TRUE(IsScanRequest(rig.transport.sent[1]));
  EXPECT_TRUE(c.ChangeRunning());

  rig.Deliver(SecondDeviceAfterTheChange(true));
  EXPECT_EQ(rig.view->changeAnswers,
            (std::vector<FakeScanView::ChangeAnswerSeen>{{"00:11:22:33:44:02", true, std::nullopt}}));
  EXPECT_FALSE(c.ChangeRunning());
  EXPECT_EQ(rig.table().RowCount(), 0);
  EXPECT_FALSE(rig.view->setNetworkEnabled);
  EXPECT_EQ(c.SelectedDeviceMac(), "");
  ASSERT_EQ(rig.transport.sent.size(), 3u);
  EXPECT_TRUE(IsScanRequest(rig.transport.sent[2]));
  EXPECT_TRUE(rig.timer.running);
  ASSERT_GE(rig.view->statusTexts.size(), 2u);
  const auto n = rig.view->statusTexts.size();
  EXPECT_TRUE(IsBlank(rig.view->statusTexts[n - 2])) << Describe(rig.view->statusTexts[n - 2]);
  EXPECT_EQ(rig.view->statusTexts[n - 1], kScanStart);
  EXPECT_TRUE(rig.view->boxes.empty());

  rig.Deliver(Answer(REPLY_SET_OK));  // a second acknowledgement: answered already
  EXPECT_EQ(rig.transport.sent.size(), 3u);
  // The row is selected once the list's scan is done, not before.
  EXPECT_TRUE(rig.view->confirmedShown.empty());
  rig.Deliver(SecondDeviceAfterTheChange(true));
  rig.AdvanceTo(seconds(12));
  EXPECT_EQ(rig.view->confirmedShown, std::vector<std::string>{"00:11:22:33:44:02"});
}

// A device that answers "applied" and keeps its old values: never a
// success. The status line and a box say what the rescan shows, the list is
// scanned anew, and when that scan is done the status line says it again.
TEST_F(ScanControllerTest, AppliedButTheRescanShowsOtherwiseIsNotASuccess) {
  FillTwoDevices();
  SendChangeRequest(1);
  rig.Deliver(Answer(REPLY_SET_OK));
  rig.Deliver(SecondDeviceAfterTheChange(false));
  EXPECT_TRUE(c.ChangeRunning()) << "other values: the rescan goes on for its time";
  rig.AdvanceTo(milliseconds(2900));
  EXPECT_TRUE(c.ChangeRunning());
  EXPECT_EQ(rig.transport.sent.size(), 4u) << "the change request and the rescan's three";
  rig.AdvanceTo(milliseconds(3100));
  EXPECT_FALSE(c.ChangeRunning());

  ASSERT_EQ(rig.view->boxes.size(), 1u);
  const Message outcome = rig.view->boxes[0];
  EXPECT_EQ(outcome.id, MessageId::RescanShowsOtherwise) << Describe(outcome);
  EXPECT_EQ(outcome.args, (std::vector<std::string>{"00:11:22:33:44:02", "127.0.0.1"}));
  ASSERT_EQ(outcome.parts.size(), 1u);
  EXPECT_EQ(outcome.parts[0],
            (Message{MessageId::SettingsDhcp, {"10.0.0.2", "255.255.255.0", "192.168.0.1", "", "0"}}));
  EXPECT_TRUE(rig.view->changeAnswers.empty()) << "neither applied nor refused";
  EXPECT_EQ(rig.table().RowCount(), 0) << "the list is scanned anew";
  EXPECT_EQ(rig.view->statusTexts.back(), kScanStart);
  rig.Deliver(SecondDeviceAfterTheChange(false));
  rig.AdvanceTo(seconds(15));
  EXPECT_EQ(rig.view->statusTexts.back(), outcome);
  EXPECT_TRUE(rig.view->confirmedShown.empty());
}

// Closing the sockets (the window goes) ends a change under way: its
// rescan sends nothing more and nothing is said of it.
TEST_F(ScanControllerTest, ClosingTheSocketsEndsAChangeUnderWay) {
  FillTwoDevices();
  SendChangeRequest(1);
  rig.Deliver(Answer(REPLY_SET_OK));
  ASSERT_TRUE(c.ChangeRunning());
  const std::size_t boxes = rig.view->boxes.size();
  c.CloseSockets();
  const std::size_t sent = rig.transport.sent.size();
  EXPECT_FALSE(c.ChangeRunning());
  rig.AdvanceTo(seconds(40));
  c.OnTimer(CHANGE_TIMER_ID);  // a tick that was due when the timer stopped
  EXPECT_EQ(rig.transport.sent.size(), sent) << "no rescan request on closed sockets";
  EXPECT_EQ(rig.view->boxes.size(), boxes);
  EXPECT_TRUE(rig.view->confirmedShown.empty());
}

TEST_F(ScanControllerTest, FloodOfErrorAnswersOpensOneBox) {
  FillTwoDevices();
  SendChangeRequest();
  std::vector<DevicePacket> flood(1000, Answer(REPLY_ROUTER_ERROR));
  rig.Deliver(flood);
  EXPECT_EQ(rig.view->boxes.size(), 1u);
  EXPECT_EQ(rig.debug.lines.size(), 999u);
}

// An answer box opens only while no box is open: one still open keeps
// further failure answers on the status line, even for a new request.
TEST_F(ScanControllerTest, AnswerBoxesNeverStackEvenForANewRequest) {
  FillTwoDevices();
  SendChangeRequest();
  rig.Deliver(Answer(REPLY_BAD_PASSWORD));
  ASSERT_EQ(c.OpenBoxes(), 1);
  // While the box is open, another request goes out and is refused.
  SendChangeRequest();
  rig.Deliver(Answer(REPLY_PORT_MAPPING_ERROR));
  EXPECT_EQ(rig.view->boxes, std::vector<Message>{Message{MessageId::InvalidPassword}});
  EXPECT_EQ(rig.view->Status(), Message{MessageId::PortMappingError});
  EXPECT_TRUE(rig.debug.Contains("a message box is already open"));

  // Closed: the next refusal has its box again.
  c.OnMessageBoxClosed();
  EXPECT_EQ(c.OpenBoxes(), 0);
  SendChangeRequest();
  rig.Deliver(Answer(REPLY_ROUTER_ERROR));
  EXPECT_EQ(rig.view->boxes,
            (std::vector<Message>{Message{MessageId::InvalidPassword}, Message{MessageId::RouterConnectError}}));
}

// A refused change leaves the device as it was: while its row is still
// selected, Set Network is offered again, so the button agrees with the
// list (every refusal code: ChangeAnswerTest); with no row selected it
// stays disabled.
TEST_F(ScanControllerTest, RefusedChangeOffersSetNetworkAgainOnlyForASelectedRow) {
  for (const bool stillSelected : {true, false}) {
    SCOPED_TRACE(stillSelected ? "selected" : "deselected");
    ControllerRig r;
    r.Deliver({Announcement("00:11:22:33:44:01", "10.0.0.1")});
    r.c().OnClickDeviceList(MacAt(r.c(), 0));
    ASSERT_TRUE(
        r.c().SendSetNetworkRequest(ChangeRequest{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 20000, "pw"}));
    r.c().DisableSetNetworkButton();  // as the dialog does when it sends
    if (!stillSelected) r.c().OnClickDeviceList("");
    r.Deliver(Answer(REPLY_BAD_PASSWORD));
    ASSERT_EQ(r.view->boxes.size(), 1u);
    EXPECT_EQ(r.view->setNetworkEnabled, stillSelected);
    EXPECT_EQ(r.c().SelectedDeviceMac(), stillSelected ? "00:11:22:33:44:01" : "");
  }
}

// Socket failures always show, on top of an open answer box.
TEST_F(ScanControllerTest, SocketFailureBoxesOpenWhateverIsOpen) {
  FillTwoDevices();
  SendChangeRequest();
  rig.Deliver(Answer(REPLY_BAD_PASSWORD));
  rig.transport.sink->OnSocketError(MessageId::SocketNotificationError, 104);
  EXPECT_EQ(rig.view->boxes, (std::vector<Message>{Message{MessageId::InvalidPassword},
                                                   SocketErrorMessage(MessageId::SocketNotificationError, 104)}));
  EXPECT_EQ(c.OpenBoxes(), 2);
  c.OnMessageBoxClosed();
  c.OnMessageBoxClosed();
  c.OnMessageBoxClosed();  // one close too many is harmless
  EXPECT_EQ(c.OpenBoxes(), 0);
}

// A batch is handled in arrival order around the answers in it: an answer
// box opens and the announcements behind it still enter, in order.
TEST_F(ScanControllerTest, ABatchIsHandledInArrivalOrderAroundItsAnswers) {
  FillTwoDevices();
  SendChangeRequest();
  c.OnClickDeviceList("");  // announcements enter only while nothing is selected
  const std::string a = "00:11:22:33:44:0A";
  rig.Deliver({Announcement(a, "192.168.5.1"), Answer(REPLY_BAD_PASSWORD), Announcement(a, "192.168.5.2"),
               Announcement("00:11:22:33:44:0B", "192.168.5.3")});
  EXPECT_EQ(rig.view->boxes, std::vector<Message>{Message{MessageId::InvalidPassword}});
  ASSERT_EQ(rig.table().RowCount(), 4);
  EXPECT_EQ(rig.table().Row(rig.table().FindRow(a)).ipAddress, "192.168.5.2");
  EXPECT_EQ(rig.view->Status(), ScanItems(4));
}

TEST_F(ScanControllerTest, DeviceInfoShowsTheRecordAndRescansWhenItCloses) {
  FillTwoDevices();
  DevicePacket info = Announcement("00:11:22:33:44:01", "10.0.0.1");
  info.command = REPLY_DEVICE_INFO;
  rig.view->setNetworkEnabled = true;
  rig.Deliver(info);
  ASSERT_EQ(rig.view->detailsShown.size(), 1u);
  EXPECT_EQ(rig.view->detailsShown[0], info);
  EXPECT_TRUE(c.DeviceInfoOpen());
  EXPECT_TRUE(IsBlank(rig.view->Status())) << Describe(rig.view->Status());
  EXPECT_FALSE(rig.view->setNetworkEnabled);
  EXPECT_EQ(rig.table().RowCount(), 2);  // nothing happens until it closes
  EXPECT_TRUE(rig.transport.sent.empty());

  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Escape");
    ControllerRig r;
    r.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
    r.Deliver(info);
    r.view->statusTexts.clear();
    r.c().OnDeviceInfoClosed(ok);
    EXPECT_FALSE(r.c().DeviceInfoOpen());
    EXPECT_EQ(r.table().RowCount(), 0);
    ASSERT_EQ(r.transport.sent.size(), 1u);
    EXPECT_TRUE(IsScanRequest(r.transport.sent[0]));
    // OK blanks the status line before the rescan writes it; Escape does not.
    ASSERT_EQ(r.view->statusTexts.size(), ok ? 2u : 1u);
    if (ok) {
      EXPECT_TRUE(IsBlank(r.view->statusTexts.front())) << Describe(r.view->statusTexts.front());
    }
    EXPECT_EQ(r.view->statusTexts.back(), kScanStart);
    r.c().OnDeviceInfoClosed(ok);  // a second close is not a second rescan
    EXPECT_EQ(r.transport.sent.size(), 1u);
  }
}

// While the dialog is open, further details are ignored and announcements
// enter as usual; the rescan after it closes empties the list of them.
TEST_F(ScanControllerTest, DeviceInfoWhileItsDialogIsOpenIsIgnored) {
  DevicePacket info = Announcement("00:11:22:33:44:55", "192.168.1.20");
  info.command = REPLY_DEVICE_INFO;
  DevicePacket other = info;
  other.macAddress.assign("00:11:22:33:44:66");
  rig.Deliver({Announcement("00:11:22:33:44:55", "192.168.1.20"), Announcement("00:11:22:33:44:66", "192.168.1.20")});
  rig.Deliver(info);
  rig.Deliver({info, other, Announcement("00:11:22:33:44:01", "10.0.0.1")});
  EXPECT_EQ(rig.view->detailsShown.size(), 1u);
  EXPECT_TRUE(rig.debug.Contains("Device Information dialog is open"));
  EXPECT_EQ(rig.table().RowCount(), 3);
  c.OnDeviceInfoClosed(false);
  EXPECT_EQ(rig.table().RowCount(), 0);
}

// A device that answers every scan with its details must not trap the
// operator in its dialog: after the dialog closed, that device's details
// are ignored until Scan is pressed or 30 s have passed; another device's
// details still show.
TEST_F(ScanControllerTest, DeviceInfoShowsOnceUntilScanOrQuietTime) {
  DevicePacket info = Announcement("00:11:22:33:44:55", "192.168.1.20");
  info.command = REPLY_DEVICE_INFO;
  DevicePacket other = Announcement("00:11:22:33:44:66", "192.168.1.21");
  other.command = REPLY_DEVICE_INFO;
  // The device announces itself, then its details, as one answering a scan
  // does; the operator closes each dialog as soon as it shows.
  const auto answer = [&](const DevicePacket& packet) {
    DevicePacket announcement = packet;
    announcement.command = REPLY_DEVICE;
    rig.Deliver({announcement, packet});
    if (c.DeviceInfoOpen()) c.OnDeviceInfoClosed(true);
  };

  answer(info);
  ASSERT_EQ(rig.view->detailsShown.size(), 1u);
  answer(info);  // the rescan after closing brings it back
  rig.clock.Advance(milliseconds(29000));
  answer(info);
  EXPECT_EQ(rig.view->detailsShown.size(), 1u);
  EXPECT_TRUE(rig.debug.Contains("of 00:11:22:33:44:55 from 127.0.0.1: its details were shown already"));

  answer(other);
  ASSERT_EQ(rig.view->detailsShown.size(), 2u);
  EXPECT_EQ(rig.view->detailsShown[1], other);

  rig.clock.Advance(milliseconds(1000));  // 30 s since the first dialog closed
  answer(info);
  EXPECT_EQ(rig.view->detailsShown.size(), 3u);
  answer(other);
  answer(info);
  EXPECT_EQ(rig.view->detailsShown.size(), 3u);

  c.OnBnClickedScan();
  answer(info);
  answer(other);
  EXPECT_EQ(rig.view->detailsShown.size(), 5u);
}

// Datagrams from `sender`, as the transport hands them on.
void DeliverFrom(ControllerRig& rig, const std::string& sender, const std::vector<DevicePacket>& packets) {
  std::vector<ReceivedPacket> batch;
  for (const DevicePacket& p : packets) batch.push_back(ReceivedPacket{p, sender, 9000});
  rig.c().OnPackets(batch);
}

DevicePacket Details(const std::string& mac, const std::string& ip) {
  DevicePacket p = Announcement(mac, ip);
  p.command = REPLY_DEVICE_INFO;
  return p;
}

// Anyone on the segment can send details: they show only for a device the
// list has, sent by a host that announced it (either of two that claim it).
TEST_F(ScanControllerTest, DeviceInfoShowsOnlyForAListedDeviceFromAHostThatAnnouncedIt) {
  const struct {
    const char* name;
    const char* mac;
    const char* sender;
    bool shown;
    const char* debug;  // the line that says why not
  } cases[] = {
      {"a MAC the list does not have", "00:11:22:33:44:99", "192.168.1.5", false,
       "Ignored reply 44 of 00:11:22:33:44:99 from 192.168.1.5: no such device in the list"},
      {"a listed device, from another host", "00:11:22:33:44:01", "192.168.1.9", false,
       "Ignored reply 44 of 00:11:22:33:44:01 from 192.168.1.9: the device announced itself from 192.168.1.5"},
      {"a listed device, from its host", "00:11:22:33:44:01", "192.168.1.5", true, nullptr},
      {"a MAC two hosts announced, from the second", "00:11:22:33:44:02", "192.168.1.7", true, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ControllerRig r;
    DeliverFrom(r, "192.168.1.5", {Announcement("00:11:22:33:44:01", "192.168.1.5")});
    DeliverFrom(r, "192.168.1.6", {Announcement("00:11:22:33:44:02", "192.168.1.6")});
    DeliverFrom(r, "192.168.1.7", {Announcement("00:11:22:33:44:02", "192.168.1.7")});
    r.view->setNetworkEnabled = true;
    DeliverFrom(r, k.sender, {Details(k.mac, "192.168.1.5")});
    EXPECT_EQ(r.view->detailsShown.size(), k.shown ? 1u : 0u);
    EXPECT_EQ(r.c().DeviceInfoOpen(), k.shown);
    EXPECT_EQ(r.view->setNetworkEnabled, !k.shown);
    if (k.debug != nullptr) {
      EXPECT_TRUE(r.debug.Contains(k.debug)) << ::testing::PrintToString(r.debug.lines);
    }
    EXPECT_EQ(r.table().RowCount(), 2);
  }
}

// A host that sends details with a new MAC every second opens nothing, so
// nothing rescans and the list stays as it is.
TEST_F(ScanControllerTest, AFloodOfDetailsWithNewMacsOpensNothing) {
  DeliverFrom(rig, "192.168.1.5", {Announcement("00:11:22:33:44:01", "192.168.1.5")});
  c.OnScan();
  DeliverFrom(rig, "192.168.1.5", {Announcement("00:11:22:33:44:01", "192.168.1.5")});
  const std::size_t sent = rig.transport.sent.size();
  for (int i = 0; i < 60; ++i) {
    rig.clock.Advance(milliseconds(1000));
    DeliverFrom(rig, "192.168.1.66", {Details("02:00:00:00:00:" + std::to_string(10 + i), "192.168.1.66")});
  }
  EXPECT_TRUE(rig.view->detailsShown.empty());
  EXPECT_FALSE(c.DeviceInfoOpen());
  EXPECT_EQ(rig.transport.sent.size(), sent);
  EXPECT_EQ(rig.Macs(), std::vector<std::string>{"00:11:22:33:44:01"});
}

// Set Network sends to the selected row: a Device Information dialog that
// opens and closes meanwhile leaves the list, the selection and the button
// as they were, so OK still sends; once Set Network is closed, closing the
// dialog rescans again.
TEST_F(ScanControllerTest, DeviceInfoClosingUnderSetNetworkKeepsTheList) {
  FillTwoDevices();
  c.OnClickDeviceList("00:11:22:33:44:01");
  ASSERT_TRUE(rig.view->setNetworkEnabled);
  c.OnSetNetworkOpened();
  EXPECT_TRUE(c.SetNetworkOpen());
  const std::size_t sent = rig.transport.sent.size();
  rig.Deliver(Details("00:11:22:33:44:01", "10.0.0.1"));
  ASSERT_TRUE(c.DeviceInfoOpen());
  EXPECT_TRUE(rig.view->setNetworkEnabled);
  c.OnDeviceInfoClosed(true);
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:01");
  EXPECT_EQ(rig.transport.sent.size(), sent);
  EXPECT_TRUE(rig.view->setNetworkEnabled);
  EXPECT_TRUE(rig.debug.Contains("No rescan after the Device Information dialog: Set Network is open"));
  EXPECT_TRUE(c.SendSetNetworkRequest(ChangeRequest{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 20000, "pw"}));
  EXPECT_EQ(rig.transport.sent.size(), sent + 1);
  c.OnSetNetworkClosed();
  EXPECT_FALSE(c.SetNetworkOpen());

  rig.Deliver(Details("00:11:22:33:44:02", "10.0.0.2"));
  ASSERT_TRUE(c.DeviceInfoOpen());
  c.OnDeviceInfoClosed(false);
  EXPECT_EQ(rig.table().RowCount(), 0);
  EXPECT_TRUE(IsScanRequest(rig.transport.sent.back()));
}

// Device texts reach the debug channel (stderr when it is on) as they show
// everywhere else: no byte of theirs can drive the terminal.
TEST_F(ScanControllerTest, DebugLinesShowDeviceTextsVisibly) {
  const std::string mac = "00\x1b[2J\x07\xe9:11";
  const std::string shown = "00\\x1B[2J\\x07\xc3\xa9:11";
  FillTwoDevices();
  c.OnClickDeviceList("00:11:22:33:44:01");
  rig.Deliver({Announcement(mac, "10.0.0.7"), Details(mac, "10.0.0.7")});
  EXPECT_TRUE(rig.debug.Contains("Ignored announcement of " + shown + ": a device row is selected"))
      << ::testing::PrintToString(rig.debug.lines);
  EXPECT_TRUE(rig.debug.Contains("Ignored reply 44 of " + shown + " from 127.0.0.1: no such device in the list"))
      << ::testing::PrintToString(rig.debug.lines);
  for (const std::string& line : rig.debug.lines) {
    EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line;
  }
}

TEST_F(ScanControllerTest, PasswordNeverReachesTheDebugChannel) {
  FillTwoDevices();
  const std::string secret = "Zq8secret";
  SendChangeRequest(0, secret);
  for (std::uint8_t code : {REPLY_BAD_PASSWORD, REPLY_SET_OK, REPLY_ROUTER_ERROR, std::uint8_t{99}}) {
    DevicePacket reply = Answer(code);
    reply.password.assign(secret);
    rig.Deliver(reply);
  }
  c.SelectDevice(MacAt(c, 0));
  DevicePacket announcement = Announcement("00:11:22:33:44:01", "10.0.0.1");
  announcement.password.assign(secret);
  rig.Deliver(announcement);
  ASSERT_FALSE(rig.debug.lines.empty());
  EXPECT_FALSE(rig.debug.Contains(secret));
}

// --- Who may answer ------------------------------------------------------------

// Set Network takes its answer by the change engine's rules: only from the
// address that announced the device or the one the request gives it, only
// an answer's code, and not one naming another device.
TEST_F(ScanControllerTest, ChangeAnswersCountByTheChangeEnginesRules) {
  const struct {
    const char* sender;
    std::uint8_t code;
    const char* mac;
    bool counts;
  } cases[] = {
      {"192.168.1.10", REPLY_BAD_PASSWORD, "", true},               // announced the device
      {"10.0.0.9", REPLY_BAD_PASSWORD, "00:11:22:33:44:01", true},  // the address the request asks for
      {"192.168.1.66", REPLY_BAD_PASSWORD, "", false},              // another host
      {"127.0.0.1", REPLY_BAD_PASSWORD, "", false},
      {"192.168.1.10", CMD_SCAN, "", false},  // a request is no answer
      {"192.168.1.10", CMD_SET_NETWORK, "", false},
      {"192.168.1.10", REPLY_BAD_PASSWORD, "00:11:22:33:44:02", false},  // another device's answer
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.sender) + " code " + std::to_string(k.code) + " " + k.mac);
    ControllerRig r;
    std::vector<ReceivedPacket> announcement{{Announcement("00:11:22:33:44:01", "192.168.1.10"), "192.168.1.10", 9000}};
    r.c().OnPackets(announcement);
    r.c().OnClickDeviceList(MacAt(r.c(), 0));
    ASSERT_TRUE(
        r.c().SendSetNetworkRequest(ChangeRequest{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 20000, "pw"}));
    DevicePacket answer = Answer(k.code);
    answer.macAddress.assign(k.mac);
    std::vector<ReceivedPacket> batch{{answer, k.sender, 9000}};
    r.c().OnPackets(batch);
    // A refusal from the address asked for waits the rescan's time for the
    // device's own word, as set's does; the answer time is far from over.
    r.AdvanceTo(seconds(4));
    EXPECT_EQ(r.view->boxes.size(), k.counts ? 1u : 0u);
    EXPECT_EQ(r.c().ChangeRequestOutstanding(), !k.counts);
  }
}

// --- Two hosts for one MAC ------------------------------------------------------

TEST_F(ScanControllerTest, AMacAnnouncedByTwoHostsIsAConflictNamingBoth) {
  const auto deliverFrom = [&](const char* sender, const char* ip) {
    std::vector<ReceivedPacket> batch{{Announcement("00:11:22:33:44:01", ip), sender, 9000}};
    c.OnPackets(batch);
  };
  deliverFrom("192.168.1.10", "192.168.1.10");
  deliverFrom("192.168.1.10", "192.168.1.10");  // the same host again: no conflict
  c.SelectDevice(MacAt(c, 0));
  EXPECT_EQ(rig.table().Sender(0), "192.168.1.10");
  EXPECT_EQ(rig.table().OtherSender(0), "");
  EXPECT_EQ(c.SelectedDeviceConflict(), std::nullopt);

  c.SelectDevice("");
  deliverFrom("192.168.1.66", "192.168.1.10");
  c.SelectDevice(MacAt(c, 0));
  EXPECT_EQ(rig.table().OtherSender(0), "192.168.1.66");
  ASSERT_TRUE(c.SelectedDeviceConflict());
  EXPECT_EQ(*c.SelectedDeviceConflict(),
            Message(MessageId::MacConflict, {"00:11:22:33:44:01", "192.168.1.10", "192.168.1.66"}));
  c.OnScan();  // a new scan starts over
  deliverFrom("192.168.1.66", "192.168.1.10");
  EXPECT_EQ(rig.table().Sender(0), "192.168.1.66");
  EXPECT_EQ(rig.table().OtherSender(0), "");
}

// --- Change request ----------------------------------------------------------

TEST_F(ScanControllerTest, SetNetworkRequestCarriesTheSelectedMacAndTheValues) {
  rig.Deliver(Announcement("00:11:22:33:44:0f", "10.0.0.5"));
  c.OnClickDeviceList(MacAt(c, 0));
  ASSERT_TRUE(c.SendSetNetworkRequest(ChangeRequest{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 20000, "abc"}));
  ASSERT_EQ(rig.transport.sent.size(), 1u);
  const PacketBytes& bytes = rig.transport.sent[0];
  EXPECT_EQ(bytes[112], 0x20);
  EXPECT_EQ(bytes[113], 0x4E);
  const DevicePacket p = rig.transport.SentPacket(0);
  EXPECT_EQ(p.command, CMD_SET_NETWORK);
  EXPECT_EQ(p.macAddress, "00:11:22:33:44:0f");
  EXPECT_EQ(p.ipType, 1);
  EXPECT_EQ(p.ipAddress, "10.0.0.9");
  EXPECT_EQ(p.subnetMask, "255.0.0.0");
  EXPECT_EQ(p.gateway, "10.0.0.1");
  EXPECT_EQ(p.serverIp, "10.0.0.2");
  EXPECT_EQ(p.password, "abc");
  EXPECT_EQ(p.httpPort, 80);
  EXPECT_TRUE(c.ChangeRequestOutstanding());
  rig.clock.Advance(kChangeAnswerWindow - milliseconds(1));
  EXPECT_TRUE(c.ChangeRequestOutstanding());
  rig.clock.Advance(milliseconds(1));
  EXPECT_FALSE(c.ChangeRequestOutstanding());
}

TEST_F(ScanControllerTest, SetNetworkRequestThatCannotBeBuiltSendsNothing) {
  struct Case {
    std::string mac;
    std::string password;
    std::string ip;
    MessageId box;
  };
  const Case cases[] = {
      {"00:11:22:33:44:0f", std::string(20, 'p'), "10.0.0.9", MessageId::PasswordFieldTooLong},
      {"00:11:22:33:44:0f", "pw", "10.0.0.9.10.0.0.9", MessageId::IpTooLong},
      {"", "pw", "10.0.0.9", MessageId::NoDeviceSelected},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.box));
    rig.view->boxes.clear();
    c.ClearDeviceList();
    if (!k.mac.empty()) {
      rig.Deliver(Announcement(k.mac, "10.0.0.5"));
      c.SelectDevice(MacAt(c, 0));
    }
    EXPECT_FALSE(c.SendSetNetworkRequest(ChangeRequest{0, k.ip, "", "", "", 0, k.password}));
    ASSERT_EQ(rig.view->boxes.size(), 1u);
    EXPECT_EQ(rig.view->boxes[0].id, k.box) << Describe(rig.view->boxes[0]);
    EXPECT_TRUE(rig.transport.sent.empty());
    EXPECT_FALSE(c.ChangeRequestOutstanding());
  }
}

TEST_F(ScanControllerTest, SetNetworkRequestSendFailureLeavesNothingOutstanding) {
  rig.Deliver(Announcement("00:11:22:33:44:0f", "10.0.0.5"));
  c.SelectDevice(MacAt(c, 0));
  rig.transport.failSends = true;
  EXPECT_FALSE(c.SendSetNetworkRequest(ChangeRequest{0, "", "", "", "", 0, "pw"}));
  EXPECT_FALSE(c.ChangeRequestOutstanding());
  EXPECT_EQ(rig.view->boxes.size(), 1u);
}

// --- Selection ---------------------------------------------------------------

TEST_F(ScanControllerTest, ClickOnARowSelectsStopsTheTimerAndEnablesSetNetwork) {
  c.OnScan();
  FillTwoDevices();
  c.OnClickDeviceList(MacAt(c, 1));
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:02");
  EXPECT_FALSE(rig.timer.running);
  EXPECT_TRUE(rig.view->setNetworkEnabled);
}

TEST_F(ScanControllerTest, ClickBesideTheRowsDisablesSetNetworkAndDeselects) {
  c.OnScan();
  FillTwoDevices();
  c.OnClickDeviceList(MacAt(c, 0));
  rig.timer.running = true;
  c.OnClickDeviceList("");
  EXPECT_FALSE(rig.view->setNetworkEnabled);
  EXPECT_EQ(c.SelectedDeviceMac(), "");
  EXPECT_TRUE(rig.timer.running);
  c.OnClickDeviceList("00:11:22:33:44:99");  // a MAC the list does not have: selects nothing
  EXPECT_FALSE(rig.view->setNetworkEnabled);
  EXPECT_EQ(c.SelectedDeviceMac(), "");
  // Announcements enter again once nothing is selected.
  rig.Deliver(Announcement("00:11:22:33:44:03", "10.0.0.3"));
  EXPECT_EQ(rig.table().RowCount(), 3);
}

// The list reports every change of its selection; only a click (or a key
// acting as one) also stops the refresh and enables Set Network.
TEST_F(ScanControllerTest, SelectionChangeSetsTheSelectedDeviceOnly) {
  c.OnScan();
  FillTwoDevices();
  const int buttonCalls = rig.view->enableCalls;
  c.OnItemChangedDeviceList(MacAt(c, 1));
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:02");
  EXPECT_TRUE(rig.timer.running);
  EXPECT_EQ(rig.view->enableCalls, buttonCalls);
  c.OnItemChangedDeviceList("");
  EXPECT_EQ(c.SelectedDeviceMac(), "");
}

// Several rows picked at once: the list rests as for one row (no
// announcement enters, the refresh stops), Set Network is off, and the
// selection comes back to one row by a click as before.
TEST_F(ScanControllerTest, SeveralSelectedRowsHoldTheListAndDisableSetNetwork) {
  c.OnScan();
  rig.Deliver({Announcement("00:11:22:33:44:01", "10.0.0.1"), Announcement("00:11:22:33:44:02", "10.0.0.2"),
               Announcement("00:11:22:33:44:03", "10.0.0.3")});
  c.OnItemChangedDeviceList(MacAt(c, 1));  // the pick of a Ctrl+Shift key before any click
  c.OnSelectDevices({MacAt(c, 0), MacAt(c, 1), "00:11:22:33:44:99", MacAt(c, 1)});
  EXPECT_EQ(c.SelectedDeviceMacs(), (std::vector<std::string>{"00:11:22:33:44:01", "00:11:22:33:44:02"}));
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:02");  // still among them: stays
  EXPECT_FALSE(rig.timer.running);
  EXPECT_FALSE(rig.view->setNetworkEnabled);
  EXPECT_EQ(rig.view->states.back().phase, ScanState::Phase::Stopped);

  rig.Deliver({Announcement("00:11:22:33:44:01", "10.9.9.9"), Announcement("00:11:22:33:44:07", "1.1.1.1")});
  EXPECT_EQ(rig.table().RowCount(), 3);
  EXPECT_EQ(rig.table().Row(0).ipAddress, "10.0.0.1");
  c.OnTimer(SCAN_TIMER_ID);  // a tick that was due finds the list held
  EXPECT_FALSE(rig.timer.running);

  // A report of one row or none changes nothing: its click said it.
  c.OnSelectDevices({MacAt(c, 2)});
  EXPECT_EQ(c.SelectedDeviceMacs().size(), 2u);
  // Ctrl+click takes one of two away: the list reports the one left.
  c.OnClickDeviceList(MacAt(c, 0));
  EXPECT_EQ(c.SelectedDeviceMacs(), std::vector<std::string>{"00:11:22:33:44:01"});
  EXPECT_TRUE(rig.view->setNetworkEnabled);
  // A first pick that left the set gives way to the set's first.
  c.OnSelectDevices({MacAt(c, 1), MacAt(c, 2)});
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:02");
  // A scan empties the list and every pick with it.
  c.OnScan();
  EXPECT_TRUE(c.SelectedDeviceMacs().empty());
  EXPECT_EQ(c.SelectedDeviceMac(), "");
}

TEST_F(ScanControllerTest, ARefusedChangeDoesNotOfferSetNetworkWhileSeveralRowsAreSelected) {
  FillTwoDevices();
  c.OnClickDeviceList(MacAt(c, 0));
  ASSERT_TRUE(c.SendSetNetworkRequest(ChangeRequest{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 20000, "pw"}));
  c.DisableSetNetworkButton();
  c.OnSelectDevices({MacAt(c, 0), MacAt(c, 1)});
  rig.Deliver(Answer(REPLY_BAD_PASSWORD));
  ASSERT_EQ(rig.view->boxes.size(), 1u);
  EXPECT_FALSE(rig.view->setNetworkEnabled);
}

TEST_F(ScanControllerTest, DoubleClickOpensTheWebPageOnlyForADottedQuad) {
  struct Case {
    const char* ip;
    std::uint16_t port;
    const char* url;  // nullptr: nothing starts
  };
  const Case cases[] = {
      {"10.0.0.7", 8080, "http://10.0.0.7:8080"},
      {"223.255.255.254", 80, "http://223.255.255.254:80"},
      // A browser would read "010" as octal 8: the address goes out in decimal.
      {"192.168.001.010", 80, "http://192.168.1.10:80"},
      {"10.0.0.256", 80, nullptr},
      {"10.0.0", 80, nullptr},
      {"10.0.0.7 ", 80, nullptr},
      {"10.0.0.7/x", 80, nullptr},
      {"", 80, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ip);
    c.ClearDeviceList();
    rig.view->urls.clear();
    DevicePacket p = Announcement("00:11:22:33:44:01", k.ip);
    p.httpPort = k.port;
    rig.Deliver(p);
    c.OnDblClickDeviceList("");
    c.OnDblClickDeviceList(MacAt(c, 0));
    if (k.url) {
      EXPECT_EQ(rig.view->urls, std::vector<std::string>{k.url});
    } else {
      EXPECT_TRUE(rig.view->urls.empty());
    }
  }
}

// Rows may name addresses of this computer or of no single device: those
// pages are not opened, and the status line says why.
TEST_F(ScanControllerTest, DoubleClickRefusesAddressesThatAreNoDevicesPage) {
  const struct {
    const char* ip;
    MessageId why;
  } cases[] = {
      {"127.0.0.1", MessageId::NotOpenedOwnAddress},      {"127.200.1.1", MessageId::NotOpenedOwnAddress},
      {"0.0.0.0", MessageId::NotOpenedUnreachable},       {"0.10.0.1", MessageId::NotOpenedUnreachable},
      {"224.0.0.1", MessageId::NotOpenedMulticast},       {"239.255.255.250", MessageId::NotOpenedMulticast},
      {"255.255.255.255", MessageId::NotOpenedBroadcast},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.ip);
    c.ClearDeviceList();
    rig.Deliver(Announcement("00:11:22:33:44:01", k.ip));
    c.OnDblClickDeviceList(MacAt(c, 0));
    EXPECT_TRUE(rig.view->urls.empty());
    EXPECT_EQ(rig.view->Status(), Message(k.why, {k.ip}));
  }
}

TEST_F(ScanControllerTest, DoubleClickSaysSoWhenNoBrowserStarts) {
  DevicePacket p = Announcement("00:11:22:33:44:01", "10.0.0.7");
  p.httpPort = 8080;
  rig.Deliver(p);
  rig.view->browserStarts = false;
  c.OnDblClickDeviceList(MacAt(c, 0));
  EXPECT_EQ(rig.view->Status(), Message(MessageId::NoBrowser, {"http://10.0.0.7:8080"}));
  EXPECT_TRUE(rig.view->boxes.empty());
}

// --- Sorting through the window ----------------------------------------------

TEST_F(ScanControllerTest, ColumnClickSortsMarksAndKeepsTheSelectedDevice) {
  rig.Deliver({Announcement("00:11:22:33:44:03", "10.0.0.3"), Announcement("00:11:22:33:44:01", "10.0.0.1"),
               Announcement("00:11:22:33:44:02", "10.0.0.2")});
  c.SelectDevice(MacAt(c, 0));  // ...:03
  c.OnColumnClickDeviceList(kColumnIp);
  EXPECT_EQ(rig.Macs(), (std::vector<std::string>{"00:11:22:33:44:01", "00:11:22:33:44:02", "00:11:22:33:44:03"}));
  EXPECT_EQ(rig.table().FindRow(c.SelectedDeviceMac()), 2);
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:03");
  EXPECT_EQ(rig.view->arrows, (std::vector<std::pair<int, bool>>{{kColumnIp, true}}));

  // Every column of the list sorts and keeps its arrow; rows that arrive
  // take their place. The models sort by their shown names.
  c.OnColumnClickDeviceList(kColumnModel);
  EXPECT_EQ(rig.view->arrows.back(), (std::pair<int, bool>{kColumnModel, true}));
  EXPECT_EQ(c.SelectedDeviceMac(), "00:11:22:33:44:03");
  c.SelectDevice("");
  rig.Deliver(Announcement("00:11:22:33:44:00", "10.0.0.0", 1, 1));  // Dovrel-1 before Fennick2
  EXPECT_EQ(rig.Macs().front(), "00:11:22:33:44:00");

  // Something that is no column: the rows are no longer kept in order, so
  // the arrow goes rather than claim an order they will lose.
  c.OnColumnClickDeviceList(kColumnCount);
  EXPECT_EQ(rig.view->arrows.back(), (std::pair<int, bool>{-1, true}));
  rig.Deliver(Announcement("00:11:22:33:44:05", "10.0.0.5", 1, 0));
  EXPECT_EQ(rig.Macs().back(), "00:11:22:33:44:05");  // no longer re-sorted

  c.OnColumnClickDeviceList(kColumnIp);  // a new column again: ascending
  EXPECT_EQ(rig.view->arrows.back(), (std::pair<int, bool>{kColumnIp, true}));
  EXPECT_EQ(rig.Macs().front(), "00:11:22:33:44:00");
}

// The state line follows the scan: each of the three requests, the count
// of devices as they come, then done; a selection stops it part way.
TEST_F(ScanControllerTest, ScanStateFollowsTheRequestsAndTheDevices) {
  using Phase = ScanState::Phase;
  c.OnScan();
  EXPECT_EQ(c.State(), (ScanState{Phase::Running, 1, 3, 0, 0}));
  rig.Deliver({Announcement("00:11:22:33:44:01", "10.0.0.1"), Announcement("00:11:22:33:44:02", "10.0.0.2")});
  EXPECT_EQ(c.State(), (ScanState{Phase::Running, 1, 3, 2, 0}));
  c.OnTimer(SCAN_TIMER_ID);
  EXPECT_EQ(c.State(), (ScanState{Phase::Running, 2, 3, 2, 0}));
  c.OnTimer(SCAN_TIMER_ID);
  EXPECT_EQ(c.State(), (ScanState{Phase::Done, 3, 3, 2, 0}));
  // Late answers to the last request still count.
  rig.Deliver(Announcement("00:11:22:33:44:03", "10.0.0.3"));
  EXPECT_EQ(c.State(), (ScanState{Phase::Done, 3, 3, 3, 0}));

  c.OnScan();
  EXPECT_EQ(c.State(), (ScanState{Phase::Running, 1, 3, 0, 0}));
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
  c.OnClickDeviceList(MacAt(c, 0));  // the click stops the refresh at once
  EXPECT_EQ(c.State(), (ScanState{Phase::Stopped, 1, 3, 1, 0}));
  EXPECT_EQ(rig.view->states.back(), c.State());
  c.OnScan();
  rig.Deliver(Announcement("00:11:22:33:44:02", "10.0.0.2"));
  c.OnItemChangedDeviceList(MacAt(c, 0));  // selected without a click: the next tick stops
  EXPECT_EQ(c.State().phase, Phase::Running);
  c.OnTimer(SCAN_TIMER_ID);
  EXPECT_EQ(c.State(), (ScanState{Phase::Stopped, 1, 3, 1, 0}));
}

TEST_F(ScanControllerTest, ColumnClickOnEmptyListOnlyMarksTheHeader) {
  c.OnColumnClickDeviceList(kColumnMac);
  EXPECT_EQ(rig.view->arrows, (std::vector<std::pair<int, bool>>{{kColumnMac, true}}));
  EXPECT_EQ(rig.table().RowCount(), 0);
  EXPECT_EQ(rig.view->notifications, 0);
}

TEST_F(ScanControllerTest, ResortDeviceListKeepsTheDirection) {
  FillTwoDevices();
  c.OnColumnClickDeviceList(kColumnMac);
  c.OnColumnClickDeviceList(kColumnMac);
  c.ResortDeviceList();
  EXPECT_EQ(rig.view->arrows.back(), (std::pair<int, bool>{kColumnMac, false}));
  EXPECT_EQ(rig.Macs().front(), "00:11:22:33:44:02");
}

// --- A plan run takes the datagrams ----------------------------------------------

class RecordingConsumer : public IPacketConsumer {
 public:
  void OnPackets(std::span<const ReceivedPacket> packets) override {
    for (const ReceivedPacket& p : packets) commands.push_back(p.packet.command);
  }
  std::vector<std::uint8_t> commands;
};

TEST_F(ScanControllerTest, WhileAPlanRunsItsConsumerGetsEveryDatagramAndTheListRestsUntilItIsGivenBack) {
  c.OnScan();
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
  ASSERT_TRUE(rig.timer.running);
  RecordingConsumer consumer;
  c.ForwardPacketsTo(&consumer);
  EXPECT_EQ(c.PacketConsumer(), &consumer);
  EXPECT_FALSE(rig.timer.running) << "no refresh scan while the run sends its own";
  const std::size_t sentBefore = rig.transport.sent.size();

  // Announcements, change answers and details all go to the run.
  DevicePacket details = Announcement("00:11:22:33:44:02", "10.0.0.2");
  details.command = REPLY_DEVICE_INFO;
  rig.Deliver({Announcement("00:11:22:33:44:02", "10.0.0.2"), Answer(REPLY_SET_OK), details});
  EXPECT_EQ(consumer.commands, (std::vector<std::uint8_t>{REPLY_DEVICE, REPLY_SET_OK, REPLY_DEVICE_INFO}));
  EXPECT_EQ(rig.table().RowCount(), 1) << "the list is left as it was";
  EXPECT_TRUE(rig.view->detailsShown.empty());
  // A tick that was already due when the timer stopped does nothing.
  c.OnTimer(SCAN_TIMER_ID);
  EXPECT_EQ(rig.transport.sent.size(), sentBefore);

  c.ForwardPacketsTo(nullptr);
  EXPECT_EQ(c.PacketConsumer(), nullptr);
  rig.Deliver(Announcement("00:11:22:33:44:03", "10.0.0.3"));
  EXPECT_EQ(consumer.commands.size(), 3u);
  EXPECT_EQ(rig.table().RowCount(), 2);
}

// A plan dialog opened while a change's rescan was still on takes the
// answers: the change ends unconfirmed, says so, and leaves the list to the
// plan's closing scan.
TEST_F(ScanControllerTest, AChangeEndingUnderAPlanRunScansNothing) {
  FillTwoDevices();
  SendChangeRequest(1);
  rig.Deliver(Answer(REPLY_SET_OK));
  RecordingConsumer consumer;
  c.ForwardPacketsTo(&consumer);
  const std::size_t sent = rig.transport.sent.size();
  rig.clock.Advance(milliseconds(3100));
  c.OnTimer(CHANGE_TIMER_ID);
  EXPECT_FALSE(c.ChangeRunning());
  EXPECT_EQ(rig.view->boxes,
            (std::vector<Message>{{MessageId::RescanSilent, {}, {}, {SecondsMessage(milliseconds(3000))}}}));
  // The change's last two rescan requests, and no scan of the list.
  EXPECT_EQ(rig.transport.sent.size(), sent + 2);
  EXPECT_EQ(rig.table().RowCount(), 2);
  c.ForwardPacketsTo(nullptr);
}

// --- Recording into the site file ------------------------------------------------

// The list's panels go to the site file in one call when the scan is done,
// not one per answer; a scan that empties the list first records what the
// one before it saw.
TEST_F(ScanControllerTest, TheScansPanelsAreRecordedInOneCallWhenItIsDone) {
  FakeSiteRecorder recorder;
  c.SetRecorder(&recorder);
  c.OnScan();
  FillTwoDevices();
  rig.Deliver(Announcement("00:11:22:33:44:01", "10.0.0.1"));
  rig.AdvanceTo(seconds(6));
  EXPECT_TRUE(recorder.seen.empty()) << "not while the scan runs";
  rig.AdvanceTo(seconds(20));
  ASSERT_EQ(recorder.seen.size(), 1u);
  ASSERT_EQ(recorder.seen[0].size(), 2u);
  EXPECT_EQ(recorder.seen[0][1].mac, "00:11:22:33:44:02");
  EXPECT_EQ(recorder.seen[0][1].settings.ip, "10.0.0.2");
  EXPECT_EQ(recorder.seen[0][1].sender, "127.0.0.1");

  c.OnScan();
  rig.Deliver(Announcement("00:11:22:33:44:03", "10.0.0.3"));
  c.OnScan();  // pressed again before the scan is done
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(recorder.seen[1].size(), 1u);
  EXPECT_EQ(recorder.seen[1][0].mac, "00:11:22:33:44:03");
  EXPECT_TRUE(rig.view->boxes.empty());
}

// Seeing a panel changes nothing on it: a site file that cannot be written
// is said once, in a box, and the list goes on.
TEST_F(ScanControllerTest, APanelsSeenFailureIsShownOnceAndTheListGoesOn) {
  FakeSiteRecorder recorder;
  recorder.FailOn(FakeSiteRecorder::Call::PanelsSeen, 1);
  c.SetRecorder(&recorder);
  c.OnScan();
  FillTwoDevices();
  rig.AdvanceTo(seconds(20));
  ASSERT_EQ(rig.view->boxes, std::vector<Message>{*recorder.failure});
  c.OnMessageBoxClosed();
  EXPECT_EQ(rig.table().RowCount(), 2);

  c.OnScan();
  FillTwoDevices();
  rig.AdvanceTo(seconds(40));
  EXPECT_EQ(rig.view->boxes.size(), 1u) << "said once";
  EXPECT_EQ(rig.table().RowCount(), 2);
  EXPECT_EQ(rig.view->Status(), ScanDoneMessage(2, 0));
}

// Set Network records its change with the row's values before it, as the
// device answers "applied" and as the rescan confirms it; a change the
// site file could not take is said even when it was confirmed.
TEST_F(ScanControllerTest, SetNetworkRecordsItsChangeAndSaysWhenItCouldNot) {
  FakeSiteRecorder recorder;
  c.SetRecorder(&recorder);
  FillTwoDevices();
  SendChangeRequest(1);
  rig.Deliver(Answer(REPLY_SET_OK));
  ASSERT_EQ(recorder.changes.size(), 1u) << "applied, before the rescan has shown anything";
  EXPECT_EQ(recorder.changes[0].outcome, RecordedOutcome::Applied);
  rig.Deliver(SecondDeviceAfterTheChange(true));
  ASSERT_EQ(recorder.changes.size(), 2u);
  for (const ChangeRecord& record : recorder.changes) {
    EXPECT_EQ(record.source, ChangeSource::Set);
    EXPECT_EQ(record.mac, "00:11:22:33:44:02");
    EXPECT_EQ(record.before, SettingsOf(SecondDeviceAfterTheChange(false)));
    EXPECT_EQ(record.after.ip, "10.0.0.9");
    EXPECT_EQ(record.answer, REPLY_SET_OK);
  }
  EXPECT_EQ(recorder.changes[0].Confirmed(), std::nullopt);
  EXPECT_EQ(recorder.changes[1].outcome, RecordedOutcome::Confirmed);
  EXPECT_EQ(recorder.changes[1].Confirmed(), true);
  EXPECT_TRUE(rig.view->boxes.empty());

  // The list scanned anew holds the device with its new values; it is
  // asked again.
  recorder.FailOn(FakeSiteRecorder::Call::ChangeEnded, 3);
  rig.Deliver(SecondDeviceAfterTheChange(true));
  SendChangeRequest(0);
  rig.Deliver(Answer(REPLY_SET_OK));
  rig.Deliver(SecondDeviceAfterTheChange(true));
  EXPECT_FALSE(c.ChangeRunning());
  EXPECT_EQ(recorder.changes.size(), 2u);
  ASSERT_EQ(rig.view->boxes.size(), 1u);
  EXPECT_EQ(rig.view->boxes[0].id, MessageId::NotRecorded);
  ASSERT_EQ(rig.view->boxes[0].parts.size(), 2u);
  EXPECT_EQ(rig.view->boxes[0].parts[0], Message{MessageId::ChangeConfirmed});
  EXPECT_EQ(rig.view->boxes[0].parts[1], *recorder.failure);
}

}  // namespace
}  // namespace tarnwick::testing

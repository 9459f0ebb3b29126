#include "core/change/ChangeEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScanFakes.h"
#include "core/change/Change.h"
#include "support/FakeSiteRecorder.h"
#include "support/MessageDescription.h"

namespace tarnwick::testing {
namespace {

using std::chrono::milliseconds;

const std::string kMac = "00:1A:2B:00:00:0A";
const std::string kDeviceAt = "192.168.1.10";  // where the device announced itself
const std::string kNewAt = "192.168.1.50";     // the static address it is asked to take
const std::string kOtherHost = "192.168.1.77";

// The route of a request sent by SendToDevices: every card, or the one
// fixed destination.
const std::string kEveryCard = "SendToDevices";

class RecordingHost : public IChangeHost {
 public:
  bool SendToDevices(const PacketBytes& bytes) override { return Record(bytes, kEveryCard); }
  std::optional<std::vector<NetworkCard>> RequestCardsNow() override { return cardsNow; }
  bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    return Record(bytes, CardsText(card));
  }
  bool Record(const PacketBytes& bytes, const std::string& route) {
    if (failSendsFrom >= 0 && static_cast<int>(sent.size()) >= failSendsFrom) return false;
    sent.push_back(DecodePacket(bytes).packet);
    routes.push_back(route);
    return true;
  }
  void OnChangeAnswered(std::uint8_t code) override { answered.push_back(code); }

  int Scans() const {
    int count = 0;
    for (const DevicePacket& p : sent) count += p.command == CMD_SCAN ? 1 : 0;
    return count;
  }

  int failSendsFrom = -1;  // the first send that fails; -1: none
  // The cards requests go out by now; nothing: one fixed destination.
  std::optional<std::vector<NetworkCard>> cardsNow;
  std::vector<DevicePacket> sent;
  std::vector<std::string> routes;  // by `sent`: the card's addresses, or kEveryCard
  std::vector<std::uint8_t> answered;
};

DevicePacket Device() { return StaticDevice(kMac, kDeviceAt); }

ChangeRequest StaticRequest() {
  return {.ipType = 1,
          .ipAddress = kNewAt,
          .subnetMask = "255.255.255.0",
          .gateway = "192.168.1.1",
          .serverIp = "192.168.1.250",
          .serverPort = 20000,
          .password = "s3cret"};
}

// Differs from the static request in just two values: the type, and the address, which stays the
// one the device already has.
ChangeRequest DhcpRequest() {
  ChangeRequest request = StaticRequest();
  request.ipType = 0;
  request.ipAddress = kDeviceAt;
  return request;
}

// The device as the request leaves it.
DevicePacket Shows(const ChangeRequest& r) {
  DevicePacket p = Device();
  p.ipType = r.ipType;
  p.ipAddress.assign(r.ipAddress);
  p.subnetMask.assign(r.subnetMask);
  p.gateway.assign(r.gateway);
  p.serverIp.assign(r.serverIp);
  p.serverPort = r.serverPort;
  return p;
}

// Builds a packet with any command, so it also serves for codes that are no answer. An empty mac
// gives an answer that names no device.
DevicePacket Reply(std::uint8_t code, const std::string& mac = kMac) {
  DevicePacket p;
  InitDevicePacket(p);
  p.command = code;
  p.macAddress.assign(mac);
  return p;
}

class ChangeEngineTest : public ::testing::Test {
 public:
  bool Start(ChangeRequest request, ChangeEngine::Timing timing = {}) {
    engine = std::make_unique<ChangeEngine>(host, clock, timing);
    m_request = request;
    const bool started = engine->Start(target, request);
    EXPECT_TRUE(request.password.empty()) << "the caller's password is wiped";
    return started;
  }
  bool Deliver(const DevicePacket& packet, const std::string& sender) {
    return engine->OnPacket({packet, sender, kDevicePort});
  }
  void Advance(int ms) {
    clock.Advance(milliseconds(ms));
    engine->Poll();
  }
  const ChangeRequest& Request() const { return m_request; }

  FakeClock clock;
  RecordingHost host;
  std::unique_ptr<ChangeEngine> engine;
  ChangeEngine::Target target{kMac, kDeviceAt, true, 0, {}};

 private:
  ChangeRequest m_request;
};

TEST_F(ChangeEngineTest, SendsOneRequestThenScansUntilTheDeviceShowsTheValues) {
  ASSERT_TRUE(Start(StaticRequest()));
  ASSERT_EQ(host.sent.size(), 1u);
  const DevicePacket& request = host.sent[0];
  EXPECT_EQ(request.command, CMD_SET_NETWORK);
  EXPECT_EQ(request.macAddress.view(), kMac);
  EXPECT_EQ(request.ipAddress.view(), kNewAt);
  EXPECT_EQ(request.password.view(), "s3cret");
  EXPECT_TRUE(engine->AwaitingAnswer());
  Advance(9999);
  EXPECT_TRUE(engine->AwaitingAnswer());
  EXPECT_EQ(host.sent.size(), 1u) << "nothing more until the answer";

  EXPECT_TRUE(Deliver(Reply(REPLY_SET_OK), kDeviceAt));
  EXPECT_EQ(host.answered, std::vector<std::uint8_t>{REPLY_SET_OK});
  EXPECT_FALSE(engine->AwaitingAnswer());
  EXPECT_EQ(host.Scans(), 1) << "the rescan's first request goes out at once";
  Advance(1000);
  EXPECT_EQ(host.Scans(), 2);
  EXPECT_TRUE(Deliver(Device(), kDeviceAt)) << "an announcement from before the change";
  EXPECT_FALSE(engine->Done());
  EXPECT_TRUE(Deliver(Shows(Request()), kNewAt));
  // The new address's word counts only if the old one does not contradict
  // it while the rescan lasts.
  EXPECT_FALSE(engine->Done());
  Advance(1999);
  EXPECT_EQ(host.Scans(), 3);
  EXPECT_FALSE(engine->Done());
  Advance(1);
  EXPECT_TRUE(engine->Done());
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::Confirmed);
  EXPECT_EQ(engine->AfterSender(), kNewAt);
  EXPECT_EQ(engine->After()->ipAddress.view(), kNewAt);
  Advance(5000);
  EXPECT_EQ(host.Scans(), 3) << "a confirmed change scans no more";
}

TEST_F(ChangeEngineTest, TheAddressThatAnnouncedTheDeviceConfirmsAtOnce) {
  ASSERT_TRUE(Start(StaticRequest()));
  ASSERT_TRUE(Deliver(Reply(REPLY_SET_OK), kNewAt));
  EXPECT_TRUE(Deliver(Shows(Request()), kDeviceAt));
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::Confirmed);
  EXPECT_EQ(host.Scans(), 1);
}

// One change, one device, and what the segment does: the outcome the rules give.
struct RuleCase {
  const char* name;
  bool bStatic;
  std::function<void(ChangeEngineTest&)> segment;
  ChangeOutcome outcome;
  std::optional<std::uint8_t> answer;
  std::string afterSender;  // empty: no announcement counted
  std::vector<std::string> otherHosts;
  // A conflict as "applied by / denied by / failure code or the address
  // the denying side announces"; empty: none.
  std::string conflict = {};
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

std::string ConflictText(const std::optional<ChangeConflict>& conflict) {
  if (!conflict) return {};
  const std::string denial = conflict->refusal ? std::to_string(*conflict->refusal)
                             : conflict->shows ? conflict->shows->ipAddress.str()
                                               : "?";
  return conflict->appliedBy + " / " + conflict->deniedBy + " / " + denial;
}

class ChangeEngineRuleTest : public ChangeEngineTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ChangeEngineRuleTest, TheOutcomeFollowsTheRules) {
  const RuleCase& c = GetParam();
  ASSERT_TRUE(Start(c.bStatic ? StaticRequest() : DhcpRequest()));
  c.segment(*this);
  Advance(20000);  // whatever is still awaited ends
  EXPECT_TRUE(engine->Done());
  EXPECT_EQ(engine->Outcome(), c.outcome);
  EXPECT_EQ(engine->Answer(), c.answer);
  EXPECT_EQ(engine->After().has_value(), !c.afterSender.empty());
  EXPECT_EQ(engine->AfterSender(), c.afterSender);
  EXPECT_EQ(engine->OtherHosts(), c.otherHosts);
  EXPECT_EQ(ConflictText(engine->Conflict()), c.conflict);
}

// Returns void because ASSERT_TRUE needs it. A failure there leaves this helper only, and the
// calling case goes on to its outcome checks.
void AppliedThen(ChangeEngineTest& t, const std::string& sender, const DevicePacket& announcement) {
  ASSERT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kDeviceAt));
  t.Deliver(announcement, sender);
}

INSTANTIATE_TEST_SUITE_P(
    Segment, ChangeEngineRuleTest,
    ::testing::Values(
        RuleCase{"silent", true, [](ChangeEngineTest&) {}, ChangeOutcome::NoAnswer, std::nullopt, "", {}},
        RuleCase{"refused",
                 true,
                 [](ChangeEngineTest& t) { EXPECT_TRUE(t.Deliver(Reply(REPLY_BAD_PASSWORD), kDeviceAt)); },
                 ChangeOutcome::Refused,
                 REPLY_BAD_PASSWORD,
                 "",
                 {}},
        RuleCase{"an unknown code is a refusal",
                 true,
                 [](ChangeEngineTest& t) { EXPECT_TRUE(t.Deliver(Reply(99), kDeviceAt)); },
                 ChangeOutcome::Refused,
                 99,
                 "",
                 {}},
        RuleCase{"another host's answer does not count",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_FALSE(t.Deliver(Reply(REPLY_SET_OK), kOtherHost));
                   EXPECT_FALSE(t.Deliver(Reply(REPLY_BAD_PASSWORD), kOtherHost));
                 },
                 ChangeOutcome::NoAnswer,
                 std::nullopt,
                 "",
                 {}},
        RuleCase{"requests, announcements and details from the device are no answer",
                 true,
                 [](ChangeEngineTest& t) {
                   for (const std::uint8_t code : {CMD_SCAN, CMD_SET_NETWORK, REPLY_DEVICE, REPLY_DEVICE_INFO}) {
                     EXPECT_FALSE(t.Deliver(Reply(code), kDeviceAt)) << int{code};
                   }
                 },
                 ChangeOutcome::NoAnswer,
                 std::nullopt,
                 "",
                 {}},
        RuleCase{"an answer naming another MAC is another device's",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_FALSE(t.Deliver(Reply(REPLY_BAD_PASSWORD, "00:1A:2B:00:00:0B"), kDeviceAt));
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kDeviceAt));
                   t.Deliver(Shows(t.Request()), kNewAt);
                 },
                 ChangeOutcome::Confirmed,
                 REPLY_SET_OK,
                 kNewAt,
                 {}},
        RuleCase{"an answer without a MAC from the address asked for counts",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK, ""), kNewAt));
                   t.Deliver(Shows(t.Request()), kNewAt);
                 },
                 ChangeOutcome::Confirmed,
                 REPLY_SET_OK,
                 kNewAt,
                 {}},
        RuleCase{"applied, but the device shows its old values",
                 true,
                 [](ChangeEngineTest& t) { AppliedThen(t, kDeviceAt, Device()); },
                 ChangeOutcome::NotConfirmed,
                 REPLY_SET_OK,
                 kDeviceAt,
                 {}},
        RuleCase{"applied, and the rescan is silent",
                 true,
                 [](ChangeEngineTest& t) { EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kDeviceAt)); },
                 ChangeOutcome::NotConfirmed,
                 REPLY_SET_OK,
                 "",
                 {}},
        RuleCase{"the new values from another host do not count",
                 true,
                 [](ChangeEngineTest& t) { AppliedThen(t, kOtherHost, Shows(t.Request())); },
                 ChangeOutcome::NotConfirmed,
                 REPLY_SET_OK,
                 "",
                 {kOtherHost}},
        RuleCase{"another device's announcement is not this one's",
                 true,
                 [](ChangeEngineTest& t) {
                   DevicePacket other = Shows(t.Request());
                   other.macAddress.assign("00:1A:2B:00:00:0B");
                   AppliedThen(t, kNewAt, other);
                 },
                 ChangeOutcome::NotConfirmed,
                 REPLY_SET_OK,
                 "",
                 {}},
        // The address asked for may be held by another host, careless or
        // lazy, that answers and announces whatever it is asked.
        RuleCase{"a host at the address asked for says applied, the device refuses and keeps its values",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kNewAt));
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_BAD_PASSWORD), kDeviceAt));
                   t.Deliver(Shows(t.Request()), kNewAt);
                   t.Deliver(Device(), kDeviceAt);
                 },
                 ChangeOutcome::Conflict,
                 REPLY_SET_OK,
                 "",
                 {},
                 kNewAt + " / " + kDeviceAt + " / 33"},
        RuleCase{"the address asked for shows the values sent, the device its old values after them",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kNewAt));
                   EXPECT_TRUE(t.Deliver(Shows(t.Request()), kNewAt));
                   t.Advance(1000);
                   EXPECT_TRUE(t.Deliver(Device(), kDeviceAt));
                 },
                 ChangeOutcome::Conflict,
                 REPLY_SET_OK,
                 "",
                 {},
                 kNewAt + " / " + kDeviceAt + " / " + kDeviceAt},
        RuleCase{"a host at the address asked for refuses, the device applies",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_PORT_MAPPING_ERROR), kNewAt));
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kDeviceAt));
                 },
                 ChangeOutcome::Conflict,
                 REPLY_PORT_MAPPING_ERROR,
                 "",
                 {},
                 kDeviceAt + " / " + kNewAt + " / 55"},
        RuleCase{"the device applies, a host at the address asked for refuses",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kDeviceAt));
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_ROUTER_ERROR), kNewAt));
                   t.Deliver(Shows(t.Request()), kDeviceAt);
                 },
                 ChangeOutcome::Conflict,
                 REPLY_SET_OK,
                 "",
                 {},
                 kDeviceAt + " / " + kNewAt + " / 66"},
        RuleCase{"the device's refusal is final: a later applied from the address asked for is not heard",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_BAD_PASSWORD), kDeviceAt));
                   EXPECT_FALSE(t.Deliver(Reply(REPLY_SET_OK), kNewAt));
                 },
                 ChangeOutcome::Refused,
                 REPLY_BAD_PASSWORD,
                 "",
                 {}},
        RuleCase{"both addresses refuse: the device's own code is the answer",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_PORT_MAPPING_ERROR), kNewAt));
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_BAD_PASSWORD), kDeviceAt));
                   EXPECT_TRUE(t.engine->Done()) << "the device's own refusal ends the wait";
                 },
                 ChangeOutcome::Refused,
                 REPLY_BAD_PASSWORD,
                 "",
                 {}},
        RuleCase{"both addresses say applied, the device shows the values",
                 true,
                 [](ChangeEngineTest& t) {
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kNewAt));
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kDeviceAt));
                   EXPECT_TRUE(t.Deliver(Reply(REPLY_SET_OK), kNewAt)) << "an answer sent twice";
                   t.Deliver(Shows(t.Request()), kNewAt);
                 },
                 ChangeOutcome::Confirmed,
                 REPLY_SET_OK,
                 kNewAt,
                 {}},
        RuleCase{"DHCP: the device keeps its address",
                 false,
                 [](ChangeEngineTest& t) { AppliedThen(t, kDeviceAt, Shows(t.Request())); },
                 ChangeOutcome::Confirmed,
                 REPLY_SET_OK,
                 kDeviceAt,
                 {}},
        RuleCase{"DHCP: one host at a new address is the device",
                 false,
                 [](ChangeEngineTest& t) { AppliedThen(t, "10.0.0.44", Shows(t.Request())); },
                 ChangeOutcome::Confirmed,
                 REPLY_SET_OK,
                 "10.0.0.44",
                 {}},
        RuleCase{"DHCP: two hosts at new addresses confirm nothing", false,
                 [](ChangeEngineTest& t) {
                   AppliedThen(t, "10.0.0.44", Shows(t.Request()));
                   t.Advance(1500);
                   t.Deliver(Shows(t.Request()), "10.0.0.45");
                 },
                 ChangeOutcome::NotConfirmed, REPLY_SET_OK, "", (std::vector<std::string>{"10.0.0.44", "10.0.0.45"})},
        RuleCase{"DHCP: one host at a new address with other values",
                 false,
                 [](ChangeEngineTest& t) { AppliedThen(t, "10.0.0.44", Device()); },
                 ChangeOutcome::NotConfirmed,
                 REPLY_SET_OK,
                 "10.0.0.44",
                 {}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(ChangeEngineTest, ARefusalFromTheAddressAskedForWaitsForTheDevicesOwnWord) {
  ASSERT_TRUE(Start(StaticRequest()));
  ASSERT_TRUE(Deliver(Reply(REPLY_BAD_PASSWORD), kNewAt));
  EXPECT_EQ(host.answered, std::vector<std::uint8_t>{REPLY_BAD_PASSWORD});
  Advance(2999);
  EXPECT_FALSE(engine->Done()) << "the device may still answer \"applied\"";
  EXPECT_EQ(host.Scans(), 0) << "nothing is sent while waiting";
  Advance(1);
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::Refused);
  EXPECT_EQ(engine->Answer(), REPLY_BAD_PASSWORD);
  EXPECT_FALSE(engine->Conflict().has_value());
}

TEST_F(ChangeEngineTest, AskedToKeepItsAddressTheDeviceHasOneAddressAndNoWait) {
  ChangeRequest request = StaticRequest();
  request.ipAddress = kDeviceAt;
  ASSERT_TRUE(Start(request));
  ASSERT_TRUE(Deliver(Reply(REPLY_BAD_PASSWORD), kDeviceAt));
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::Refused);
}

TEST_F(ChangeEngineTest, UnderDhcpAHostAtANewAddressIsTakenOnlyAtTheEndOfTheRescan) {
  ASSERT_TRUE(Start(DhcpRequest()));
  ASSERT_TRUE(Deliver(Reply(REPLY_SET_OK), kDeviceAt));
  Deliver(Shows(Request()), "10.0.0.44");
  // The rescan lasts 3000 ms: at 2999 the matching host is still only a candidate, and the next
  // millisecond confirms it. A fixed address needs no such wait, as the request says where the
  // device must appear.
  Advance(2999);
  EXPECT_FALSE(engine->Done()) << "a second host may still answer for the MAC";
  Advance(1);
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::Confirmed);
}

TEST_F(ChangeEngineTest, TheAnswerTimeEndsTheWaitWithoutAPoll) {
  ASSERT_TRUE(Start(StaticRequest(), {.answerTime = milliseconds(30000)}));
  clock.Advance(milliseconds(30000));
  EXPECT_FALSE(engine->AwaitingAnswer());
  EXPECT_FALSE(Deliver(Reply(REPLY_SET_OK), kDeviceAt)) << "too late";
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::NoAnswer);
}

TEST_F(ChangeEngineTest, WhatCannotBeSent) {
  ChangeRequest tooLong = StaticRequest();
  tooLong.password = std::string(20, 'x');
  ASSERT_FALSE(Start(tooLong));
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::NotSent);
  // The field and its limit, never the password itself.
  EXPECT_EQ(engine->BuildError(), Message(MessageId::PasswordFieldTooLong, {"19"}));
  EXPECT_TRUE(host.sent.empty());

  host.failSendsFrom = 0;
  ASSERT_FALSE(Start(StaticRequest()));
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::NotSent);
  EXPECT_EQ(engine->BuildError(), std::nullopt) << "the host reported the send failure";

  host.failSendsFrom = 1;  // the request goes, the rescan does not
  ASSERT_TRUE(Start(StaticRequest()));
  ASSERT_TRUE(Deliver(Reply(REPLY_SET_OK), kDeviceAt));
  EXPECT_EQ(engine->Outcome(), ChangeOutcome::NotConfirmed);
  EXPECT_TRUE(engine->RescanNotSent());
}

// The change request carries the password in clear text: it leaves only by
// the card the device answered on (both addresses of a card with two), and
// where that card is gone nothing leaves at all, with the reason.
struct CardCase {
  const char* name;
  std::optional<std::vector<NetworkCard>> cardsNow;  // nothing: one fixed destination
  int cardIndex;
  const char* cardName;
  const char* sender;
  const char* route;               // where the request went; nullptr: not sent
  std::optional<Message> refusal;  // CardError, when not sent
  friend void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }
};

const NetworkCard kTwa{"twa", 0x0A4D0101u, 24, 5};        // 10.77.1.1/24
const NetworkCard kTwb{"twb", 0x0A4D0201u, 24, 6};        // 10.77.2.1/24
const NetworkCard kTwbSecond{"twb", 0xC0A80901u, 24, 6};  // 192.168.9.1/24 on the same card
const std::vector<NetworkCard> kBothCards{kTwa, kTwb, kTwbSecond};

class ChangeEngineCardTest : public ChangeEngineTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(ChangeEngineCardTest, TheRequestLeavesOnlyByTheCardTheDeviceAnsweredOn) {
  const CardCase& c = GetParam();
  host.cardsNow = c.cardsNow;
  target = {kMac, c.sender, true, c.cardIndex, c.cardName};
  EXPECT_EQ(Start(StaticRequest()), c.route != nullptr);
  if (c.route == nullptr) {
    EXPECT_TRUE(host.sent.empty()) << "by no card at all, rather than by every card";
    EXPECT_EQ(engine->Outcome(), ChangeOutcome::NotSent);
    EXPECT_EQ(engine->BuildError(), std::nullopt);
    EXPECT_EQ(engine->CardError(), c.refusal);
    return;
  }
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].command, CMD_SET_NETWORK);
  EXPECT_EQ(host.routes[0], c.route);
  EXPECT_EQ(engine->CardError(), std::nullopt);
  // The rescan's requests carry no password: they go as every scan does.
  ASSERT_TRUE(Deliver(Reply(REPLY_SET_OK), c.sender));
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[1].command, CMD_SCAN);
  EXPECT_EQ(host.routes[1], kEveryCard);
}

INSTANTIATE_TEST_SUITE_P(Cards, ChangeEngineCardTest,
                         ::testing::Values(CardCase{"ByTheSecondCardWithBothItsAddresses", kBothCards, 6, "twb",
                                                    "10.77.2.10", "twb 10.77.2.1/24, twb 192.168.9.1/24", std::nullopt},
                                           CardCase{"ByTheFirstCard", kBothCards, 5, "twa", "10.77.1.10",
                                                    "twa 10.77.1.1/24", std::nullopt},
                                           // The system did not say: the card whose subnet holds the sender.
                                           CardCase{"IndexNotKnownTheSendersSubnetsCard", kBothCards, 0, "",
                                                    "10.77.2.10", "twb 10.77.2.1/24, twb 192.168.9.1/24", std::nullopt},
                                           CardCase{"ToTheFixedDestination", std::nullopt, 6, "twb", "10.77.2.10",
                                                    "SendToDevices", std::nullopt},
                                           // twb unplugged (or no longer chosen) since the scan.
                                           CardCase{"CardGone", std::vector<NetworkCard>{kTwa}, 6, "twb", "10.77.2.10",
                                                    nullptr, Message{MessageId::ChangeCardGone, {"twb"}}},
                                           CardCase{"NoCardLeft", std::vector<NetworkCard>{}, 5, "twa", "10.77.1.10",
                                                    nullptr, Message{MessageId::ChangeCardGone, {"twa"}}},
                                           CardCase{"CardNotKnown", kBothCards, 0, "", "192.168.5.20", nullptr,
                                                    Message{MessageId::ChangeCardUnknown}}),
                         [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

// The Change confirms whatever timing it is given: "applied" alone is
// never its end.
TEST(ChangeTest, AppliedIsNotTheEndUntilTheRescanShowsTheValues) {
  RecordingHost host;
  FakeClock clock;
  Change change(host, clock, {milliseconds(1000), milliseconds(600)});
  ChangeRequest request{1, kNewAt, "255.255.255.0", "192.168.1.1", "192.168.1.250", 20000, "pw"};
  ASSERT_TRUE(change.Start({kMac, kDeviceAt, true, 0, ""}, request));
  DevicePacket applied;
  applied.command = REPLY_SET_OK;
  ASSERT_TRUE(change.OnPacket({applied, kDeviceAt, 9000}));
  EXPECT_TRUE(change.Running());
  EXPECT_EQ(change.Result().outcome, ChangeOutcome::Pending);
  clock.Advance(milliseconds(700));
  change.Poll();
  EXPECT_FALSE(change.Running());
  EXPECT_EQ(change.Result().outcome, ChangeOutcome::NotConfirmed);
  EXPECT_EQ(ChangeResultMessage(change.Result()),
            (Message{MessageId::RescanSilent, {}, {}, {SecondsMessage(milliseconds(600))}}));
}

// --- Recording into the site file --------------------------------------------------

// How a change ended, as the site file's journal is told it: as the device
// answers "applied" (the confirmation not known yet), and once more as soon
// as it ends; a change that the answer ends, or that gets none, once. Each
// entry with the device's values before, the values asked for (never the
// password) and the answer.
struct RecordCase {
  const char* name;
  // What the device and the clock do once the request is out.
  std::function<void(Change&, FakeClock&)> after;
  ChangeOutcome outcome;
  const char* recorded;  // the entries' outcomes, in the order written
  std::optional<std::uint8_t> answer;
  bool bConfirmed;
  friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeRecordTest : public ::testing::TestWithParam<RecordCase> {
 public:
  FakeClock clock;
  RecordingHost host;
  FakeSiteRecorder recorder;
  Change change{host, clock, {milliseconds(1000), milliseconds(600)}};
};

void From(Change& change, const DevicePacket& packet, const std::string& sender) {
  change.OnPacket({packet, sender, kDevicePort});
}

// The clock moves on by `ms` and the change sees it.
void Later(Change& change, FakeClock& clock, int ms) {
  clock.Advance(milliseconds(ms));
  change.Poll();
}

TEST_P(ChangeRecordTest, TheAnswerAndTheEndAreRecordedWithBeforeAfterAndAnswer) {
  const RecordCase& c = GetParam();
  change.SetRecorder(&recorder, ChangeSource::Plan, 12);
  ChangeRequest request = StaticRequest();
  ASSERT_TRUE(change.Start({kMac, kDeviceAt, true, 0, ""}, request, Device()));
  EXPECT_TRUE(recorder.changes.empty()) << "nothing is recorded before the device answers";
  c.after(change, clock);
  ASSERT_TRUE(change.Done());
  ASSERT_EQ(change.Result().outcome, c.outcome);
  // Whatever comes after the end adds nothing.
  clock.Advance(milliseconds(5000));
  change.Poll();
  change.Stop();
  From(change, Reply(REPLY_SET_OK), kDeviceAt);

  std::string outcomes;
  for (const ChangeRecord& record : recorder.changes) {
    outcomes += (outcomes.empty() ? "" : ", ") + std::string(OutcomeWord(record.outcome));
  }
  ASSERT_EQ(outcomes, c.recorded);
  const SiteSettings asked{1, kNewAt, "255.255.255.0", "192.168.1.1", "192.168.1.250", 20000};
  for (std::size_t i = 0; i < recorder.changes.size(); ++i) {
    SCOPED_TRACE(i);
    const ChangeRecord& record = recorder.changes[i];
    const bool bLast = i + 1 == recorder.changes.size();
    EXPECT_EQ(record.source, ChangeSource::Plan);
    EXPECT_EQ(record.run, 12);
    EXPECT_EQ(record.mac, kMac);
    EXPECT_EQ(record.before, SettingsOf(Device()));
    EXPECT_EQ(record.after, asked);
    EXPECT_EQ(record.answer, bLast ? c.answer : std::optional<std::uint8_t>(REPLY_SET_OK));
    EXPECT_EQ(record.Confirmed(), bLast ? std::optional<bool>(c.bConfirmed) : std::nullopt)
        << "the confirmation is known only at the end";
    EXPECT_FALSE(record.door || record.location) << "one device's change names no door";
  }
  EXPECT_FALSE(change.Result().recordError);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ChangeRecordTest,
    ::testing::Values(RecordCase{"confirmed",
                                 [](Change& change, FakeClock&) {
                                   From(change, Reply(REPLY_SET_OK), kDeviceAt);
                                   From(change, Shows(StaticRequest()), kDeviceAt);
                                 },
                                 ChangeOutcome::Confirmed, "applied, confirmed", REPLY_SET_OK, true},
                      RecordCase{"refused",
                                 [](Change& change, FakeClock&) { From(change, Reply(REPLY_BAD_PASSWORD), kDeviceAt); },
                                 ChangeOutcome::Refused, "refused", REPLY_BAD_PASSWORD, false},
                      RecordCase{"refused from the address asked for, and not contradicted",
                                 [](Change& change, FakeClock& clock) {
                                   From(change, Reply(REPLY_BAD_PASSWORD), kNewAt);
                                   Later(change, clock, 600);
                                 },
                                 ChangeOutcome::Refused, "refused", REPLY_BAD_PASSWORD, false},
                      RecordCase{"no answer", [](Change& change, FakeClock& clock) { Later(change, clock, 1000); },
                                 ChangeOutcome::NoAnswer, "no answer", std::nullopt, false},
                      RecordCase{"not confirmed: the rescan is silent",
                                 [](Change& change, FakeClock& clock) {
                                   From(change, Reply(REPLY_SET_OK), kDeviceAt);
                                   Later(change, clock, 700);
                                 },
                                 ChangeOutcome::NotConfirmed, "applied, not confirmed", REPLY_SET_OK, false},
                      RecordCase{"stopped while awaiting the answer", [](Change& change, FakeClock&) { change.Stop(); },
                                 ChangeOutcome::NoAnswer, "no answer", std::nullopt, false},
                      RecordCase{"stopped in the rescan",
                                 [](Change& change, FakeClock&) {
                                   From(change, Reply(REPLY_SET_OK), kDeviceAt);
                                   change.Stop();
                                 },
                                 ChangeOutcome::NotConfirmed, "applied, not confirmed", REPLY_SET_OK, false},
                      RecordCase{"the two addresses contradict each other",
                                 [](Change& change, FakeClock&) {
                                   From(change, Reply(REPLY_SET_OK), kNewAt);
                                   From(change, Reply(REPLY_BAD_PASSWORD), kDeviceAt);
                                 },
                                 ChangeOutcome::Conflict, "applied, conflict", REPLY_SET_OK, false}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return "case" + std::to_string(info.index); });

// "Applied" is in the journal the moment it comes: before the program is
// told of it and before the rescan's first request, so that a program
// killed while the rescan lasts (seconds) leaves the change recorded. The
// end follows when the rescan has shown the values, not before.
class ChangeRecordAnswerTest : public ::testing::Test {
 public:
  void Start() {
    change.SetRecorder(&recorder);
    ChangeRequest request = StaticRequest();
    ASSERT_TRUE(change.Start({kMac, kDeviceAt, true, 0, ""}, request, Device()));
  }

  FakeClock clock;
  RecordingHost host;
  FakeSiteRecorder recorder;
  Change change{host, clock, {milliseconds(1000), milliseconds(3000)}};
};

TEST_F(ChangeRecordAnswerTest, AppliedIsRecordedAsItComesBeforeTheRescan) {
  struct Seen {
    int scans;
    std::size_t told;
  };
  std::vector<Seen> seen;
  recorder.onChangeEnded = [&](const ChangeRecord&) { seen.push_back({host.Scans(), host.answered.size()}); };
  Start();
  Later(change, clock, 400);
  EXPECT_TRUE(recorder.changes.empty()) << "no answer yet";

  From(change, Reply(REPLY_SET_OK), kDeviceAt);
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].outcome, RecordedOutcome::Applied);
  EXPECT_EQ(recorder.changes[0].answer, REPLY_SET_OK);
  EXPECT_EQ(recorder.changes[0].Confirmed(), std::nullopt);
  EXPECT_EQ(recorder.changes[0].source, ChangeSource::Set);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].scans, 0) << "recorded before the rescan's first request";
  EXPECT_EQ(seen[0].told, 0u) << "recorded before the program is told";
  EXPECT_EQ(host.answered, (std::vector<std::uint8_t>{REPLY_SET_OK}));
  EXPECT_GE(host.Scans(), 1) << "the rescan is under way";

  // The rescan's time, all but its end: nothing more is written.
  Later(change, clock, 2999);
  From(change, Device(), kDeviceAt);  // the old values: not yet
  EXPECT_TRUE(change.Running());
  EXPECT_EQ(recorder.changes.size(), 1u);

  From(change, Shows(StaticRequest()), kDeviceAt);
  ASSERT_TRUE(change.Done());
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[1].outcome, RecordedOutcome::Confirmed);
  EXPECT_EQ(recorder.changes[1].Confirmed(), true);
  EXPECT_FALSE(change.Result().recordError);
}

// Models without server settings are sent a placeholder server; their
// entries keep the server they showed, as the list shows none changed.
TEST_F(ChangeRecordAnswerTest, AModelWithoutServerSettingsKeepsItsServerInTheRecord) {
  change.SetRecorder(&recorder);
  ChangeRequest request = StaticRequest();
  request.serverIp = "0.0.0.0";
  request.serverPort = 20000;
  DevicePacket before = Device();
  before.serverIp.assign("192.168.1.250");
  before.serverPort = 20100;
  ASSERT_TRUE(change.Start({kMac, kDeviceAt, false, 0, ""}, request, before));
  From(change, Reply(REPLY_SET_OK), kDeviceAt);
  ASSERT_EQ(recorder.changes.size(), 1u);
  const ChangeRecord& applied = recorder.changes[0];
  ASSERT_TRUE(applied.before);
  EXPECT_EQ(applied.after.serverIp, "192.168.1.250");
  EXPECT_EQ(applied.after.serverPort, 20100);
  EXPECT_EQ(applied.after.ip, StaticRequest().ipAddress) << "the addresses are those asked for";
}

// An "applied" the site file could not take is said with the change's end,
// even when the end itself is written.
TEST_F(ChangeRecordAnswerTest, AnAppliedTheFileCannotTakeIsToldWithTheEnd) {
  recorder.FailOn(FakeSiteRecorder::Call::ChangeEnded, 1, true);
  Start();
  From(change, Reply(REPLY_SET_OK), kDeviceAt);
  EXPECT_TRUE(change.Running()) << "the device has applied it: the rescan goes on";
  From(change, Shows(StaticRequest()), kDeviceAt);
  ASSERT_EQ(change.Result().outcome, ChangeOutcome::Confirmed);
  EXPECT_EQ(recorder.Calls(FakeSiteRecorder::Call::ChangeEnded), 2);
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].outcome, RecordedOutcome::Confirmed);
  EXPECT_EQ(change.Result().recordError, recorder.failure);
}

// A request that was built and could not leave is a change tried and
// recorded as not sent; one that could not be built (a value too long for
// its field) never reached the network, and a device the list no longer
// had is no device to record.
TEST(ChangeRecordNotSentTest, OnlyARequestTriedForAKnownDeviceIsRecorded) {
  FakeClock clock;
  RecordingHost host;
  FakeSiteRecorder recorder;
  Change change(host, clock, {milliseconds(1000), milliseconds(600)});
  change.SetRecorder(&recorder);
  const ChangeEngine::Target target{kMac, kDeviceAt, true, 0, ""};

  ChangeRequest tooLong = StaticRequest();
  tooLong.password = std::string(20, 'x');
  ASSERT_FALSE(change.Start(target, tooLong, Device()));
  EXPECT_TRUE(recorder.changes.empty());

  host.failSendsFrom = 0;
  ChangeRequest request = StaticRequest();
  ASSERT_FALSE(change.Start(target, request));
  EXPECT_TRUE(recorder.changes.empty()) << "no device record: nothing to record";

  request = StaticRequest();
  ASSERT_FALSE(change.Start(target, request, Device()));
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].outcome, RecordedOutcome::NotSent);
  EXPECT_EQ(recorder.changes[0].source, ChangeSource::Set);
  EXPECT_EQ(recorder.changes[0].run, std::nullopt);
  EXPECT_EQ(recorder.changes[0].answer, std::nullopt);
  EXPECT_FALSE(recorder.changes[0].bConfirmed);

  // A change dropped for a new one went out: its end is recorded first.
  host.failSendsFrom = -1;
  request = StaticRequest();
  ASSERT_TRUE(change.Start(target, request, Device()));
  request = StaticRequest();
  ASSERT_TRUE(change.Start(target, request, Device()));
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[1].outcome, RecordedOutcome::NoAnswer);
}

// A change the site file could not take is said with its outcome; the
// next change is recorded again.
TEST(ChangeRecordFailureTest, TheRecordersReasonJoinsTheOutcome) {
  FakeClock clock;
  RecordingHost host;
  FakeSiteRecorder recorder;
  recorder.FailOn(FakeSiteRecorder::Call::ChangeEnded, 1, true);
  Change change(host, clock, {milliseconds(1000), milliseconds(600)});
  change.SetRecorder(&recorder);
  const ChangeEngine::Target target{kMac, kDeviceAt, true, 0, ""};
  ChangeRequest request = StaticRequest();
  ASSERT_TRUE(change.Start(target, request, Device()));
  From(change, Reply(REPLY_BAD_PASSWORD), kDeviceAt);
  const ChangeResult result = change.Result();
  EXPECT_EQ(result.outcome, ChangeOutcome::Refused);
  ASSERT_EQ(result.recordError, recorder.failure);
  EXPECT_EQ(ChangeResultMessage(result),
            (Message{MessageId::NotRecorded, {}, {}, {Message{MessageId::InvalidPassword}, *recorder.failure}}));
  EXPECT_EQ(recorder.Calls(FakeSiteRecorder::Call::ChangeEnded), 1);

  request = StaticRequest();
  ASSERT_TRUE(change.Start(target, request, Device()));
  From(change, Reply(REPLY_BAD_PASSWORD), kDeviceAt);
  EXPECT_EQ(change.Result().recordError, std::nullopt);
  EXPECT_EQ(ChangeResultMessage(change.Result()), Message{MessageId::InvalidPassword});
  EXPECT_EQ(recorder.changes.size(), 1u);

  recorder.failure.reset();
  recorder.FailOn(FakeSiteRecorder::Call::ChangeEnded, 3);
  request = StaticRequest();
  ASSERT_TRUE(change.Start(target, request, Device()));
  From(change, Reply(REPLY_BAD_PASSWORD), kDeviceAt);
  EXPECT_EQ(change.Result().recordError, Message{MessageId::SiteWriteFailed}) << "a recorder that gives no reason";
}

}  // namespace
}  // namespace tarnwick::testing

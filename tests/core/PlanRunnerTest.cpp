#include "core/plan/PlanRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ScanFakes.h"
#include "core/plan/PlanReport.h"
#include "core/plan/PlanRun.h"
#include "support/FakeSiteRecorder.h"
#include "support/MessageDescription.h"

namespace tarnwick::testing {
namespace {

// The words of the report's answer and note cells: here a message's id and values.
std::string Words(const Message& message) { return Describe(message); }

using std::chrono::milliseconds;

// The program around the runner: records what it sends and hears.
class FakeHost : public IPlanRunnerHost {
 public:
  std::vector<NetworkCard> SendingCards() const override { return cards; }
  bool SendToDevices(const PacketBytes& bytes) override {
    if (failSends) return false;
    sent.push_back(DecodePacket(bytes).packet);
    return true;
  }
  std::optional<std::vector<NetworkCard>> RequestCardsNow() override { return cardsNow; }
  bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    sentBy.push_back(CardsText(card));
    return SendToDevices(bytes);
  }
  void OnSurveyDone() override { events.push_back("survey done"); }
  void OnRowStarted(int index) override { events.push_back("start " + std::to_string(index)); }
  void OnRowDone(int index) override {
    events.push_back("done " + std::to_string(index));
    if (onRowDone) onRowDone(index);
  }
  void OnRunDone() override { events.push_back("run done"); }
  void OnChangeAnswered(std::uint8_t code) override { answered.push_back(code); }

  // Returns copies in the order they were sent. Scans and change requests share one list, so
  // counting one kind needs this filter.
  std::vector<DevicePacket> Sent(std::uint8_t command) const {
    std::vector<DevicePacket> out;
    for (const DevicePacket& p : sent) {
      if (p.command == command) out.push_back(p);
    }
    return out;
  }

  bool failSends = false;
  std::vector<NetworkCard> cards;
  // The cards a change may leave by at the time; nothing: one fixed
  // destination, where SendToDevices carries the change.
  std::optional<std::vector<NetworkCard>> cardsNow;
  std::vector<std::string> sentBy;  // each change request's card
  std::vector<DevicePacket> sent;
  std::vector<std::string> events;
  std::vector<std::uint8_t> answered;  // each change's answer, as told
  std::function<void(int)> onRowDone;
};

DevicePacket Device(const std::string& mac, const std::string& ip) { return StaticDevice(mac, ip); }

// The device as a change request leaves it.
DevicePacket Changed(DevicePacket device, const DevicePacket& request) {
  // Copies the six network settings and nothing else: the command stays the device's own, so the
  // result can be delivered as a fresh announcement, and the request's password is not carried
  // over.
  device.ipType = request.ipType;
  device.ipAddress = request.ipAddress;
  device.subnetMask = request.subnetMask;
  device.gateway = request.gateway;
  device.serverIp = request.serverIp;
  device.serverPort = request.serverPort;
  return device;
}

DevicePacket AnswerFor(const DevicePacket& device, std::uint8_t code) {
  // The answer keeps the device's MAC and its old settings; only the command says how the request
  // went. The new settings have to come from a later announcement.
  DevicePacket answer = device;
  answer.command = code;
  return answer;
}

const std::string kMacA = "00:1A:2B:00:00:0A";
const std::string kMacB = "00:1A:2B:00:00:0B";
const std::string kMacC = "00:1A:2B:00:00:0C";

std::vector<PlanRow> Rows(const std::string& lines) {
  const PlanParse plan = ParsePlan("mac,ipType,ip,mask,gateway,serverIp,serverPort\n" + lines);
  // A bad row in a test's own text shows up here, before it can pass for a fault of the runner.
  EXPECT_TRUE(plan.ok());
  return plan.rows;
}

class PlanRunnerTest : public ::testing::Test {
 public:
  void Make(const std::string& rows) {
    // The first time is the length of a scan, 3 s, and the second is how long a device's answer is
    // awaited, 10 s. The steps passed to Advance in these tests are measured against these two.
    runner = std::make_unique<PlanRunner>(Rows(rows), host, clock,
                                          PlanRunner::Timing{milliseconds(3000), milliseconds(10000)});
  }

  void Deliver(const DevicePacket& packet, const std::string& sender = "127.0.0.1", int cardIndex = 0) {
    const ReceivedPacket received{packet, sender, kDevicePort, cardIndex};
    runner->OnPackets(std::span<const ReceivedPacket>(&received, 1));
  }

  void Advance(milliseconds ms) {
    clock.Advance(ms);
    // Moving the clock does nothing by itself; the runner looks at its deadlines when polled. One
    // call is one poll, however long the step is.
    runner->Poll();
  }

  // The scan before the run, every device in `devices` answering at once,
  // by the card of the system index `cardIndex` (0: not known).
  void Survey(const std::vector<DevicePacket>& devices, int cardIndex = 0) {
    ASSERT_TRUE(runner->StartSurvey());
    for (const DevicePacket& device : devices) Deliver(device, "127.0.0.1", cardIndex);
    Advance(milliseconds(3000));
    ASSERT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Checked);
  }

  bool Apply(const std::string& text = "s3cret", bool skip = false) {
    // Shortens Start to yes or no, for tests that don't ask which consent was missing.
    return Start(text, {.bSkipProblemRows = skip}) == ApplyStart::Started;
  }

  ApplyStart Start(const std::string& text, ApplyConsent consent) {
    // StartApply empties the string it is given, so it gets a copy and the caller's text stays
    // usable for comparing.
    std::string password = text;
    const ApplyStart started = runner->StartApply(password, consent);
    // Holds for a refused start too: the password is wiped even when nothing is sent.
    EXPECT_TRUE(password.empty()) << "the caller's copy is wiped";
    return started;
  }

  // The clock and the host are declared before the runner, so they are destroyed after it, and the
  // runner does not outlive the objects it was given.
  FakeClock clock;
  FakeHost host;
  std::unique_ptr<PlanRunner> runner;
};

TEST_F(PlanRunnerTest, TheSurveySendsThreeScanRequestsAndChecksThePlanWhenItsTimeIsUp) {
  Make(kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",DHCP,,,,,\n" + kMacC + ",DHCP,,,,,\n");
  ASSERT_TRUE(runner->StartSurvey());
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 1u);
  Deliver(Device(kMacA, "192.168.1.10"));
  Deliver(Device(kMacB, "192.168.1.11"), "192.168.1.11");
  Advance(milliseconds(999));
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 1u);
  Advance(milliseconds(1));
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 2u);
  Deliver(Device(kMacB, "192.168.1.11"), "192.168.1.77");  // another host claims B
  Advance(milliseconds(1000));
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 3u);
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Surveying);
  EXPECT_TRUE(host.events.empty());
  Advance(milliseconds(1000));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Checked);
  EXPECT_EQ(host.events, std::vector<std::string>{"survey done"});
  EXPECT_EQ(host.sent.size(), 3u) << "nothing but scan requests before StartApply";
  EXPECT_EQ(runner->DevicesAnswered(), 2);

  const PlanCheck& check = runner->Check();
  ASSERT_EQ(check.changes.size(), 3u);
  EXPECT_TRUE(check.changes[0].ok());
  EXPECT_EQ(check.changes[0].sender, "127.0.0.1");
  ASSERT_EQ(check.changes[1].problems.size(), 1u);
  EXPECT_EQ(check.changes[1].problems[0].id, MessageId::MacConflict);
  EXPECT_EQ(
      std::vector<std::string>(check.changes[1].problems[0].args.begin() + 1, check.changes[1].problems[0].args.end()),
      (std::vector<std::string>{"192.168.1.11", "192.168.1.77"}));
  EXPECT_EQ(check.changes[2].problems, std::vector<Message>{Message{MessageId::NotFound}});
  EXPECT_FALSE(Apply()) << "rows with problems stop the run";
  EXPECT_EQ(host.sent.size(), 3u);
}

TEST_F(PlanRunnerTest, TheCheckKnowsTheCardsRequestsGoOutBy) {
  Make(kMacA + ",,10.0.0.5,255.0.0.0,10.0.0.1,,\n");
  host.cards = {{"eth0", 0xC0A80105u, 24, 2}};
  Survey({Device(kMacA, "192.168.1.10")}, 2);
  EXPECT_TRUE(runner->Check().changes[0].ok());
  EXPECT_EQ(runner->Check().changes[0].outside, OutsideCardsMessage("10.0.0.5", host.cards));
}

// Two cards, a device on each. The check judges each static address by the
// network of the card its device answered on; the run sends each request by
// that card only, and a card gone since the scan costs only its own rows.
TEST_F(PlanRunnerTest, EachRequestLeavesByItsDevicesCardAndIsJudgedByItsNetwork) {
  const NetworkCard twa{"twa", 0x0A4D0101u, 24, 5};  // 10.77.1.1/24
  const NetworkCard twb{"twb", 0x0A4D0201u, 24, 6};  // 10.77.2.1/24
  // B, wired to twb, is given an address of twa's network.
  Make(kMacB + ",,10.77.1.60,,10.77.1.1,,\n" + kMacA + ",,10.77.1.50,,10.77.1.1,,\n");
  host.cards = {twa, twb};
  ASSERT_TRUE(runner->StartSurvey());
  const auto deliver = [this](const DevicePacket& packet, const std::string& sender, int cardIndex) {
    const ReceivedPacket received{packet, sender, kDevicePort, cardIndex};
    runner->OnPackets(std::span<const ReceivedPacket>(&received, 1));
  };
  deliver(Device(kMacA, "10.77.1.10"), "10.77.1.10", twa.index);
  deliver(Device(kMacB, "10.77.2.10"), "10.77.2.10", twb.index);
  Advance(milliseconds(3000));
  ASSERT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Checked);
  const PlanCheck& check = runner->Check();
  EXPECT_EQ(check.changes[0].outside, OutsideCardsMessage("10.77.1.60", std::vector<NetworkCard>{twb}))
      << "twa's network holds the address, but B's cable ends on twb";
  EXPECT_FALSE(check.changes[1].outside);
  EXPECT_EQ(check.changes[0].cardName, "twb");

  // twb is unplugged before the run.
  host.cardsNow = std::vector<NetworkCard>{twa};
  ASSERT_EQ(Start("pw", {.bOutsideNetworks = true}), ApplyStart::Started);
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::NotSent);
  EXPECT_EQ(runner->Outcomes()[0].note,
            Message(MessageId::NotSent, {}, {}, {Message{MessageId::ChangeCardGone, {"twb"}}}));
  EXPECT_EQ(runner->Outcomes()[1].state, RowState::Sending) << "the run goes on with the other card's device";
  EXPECT_EQ(host.sentBy, std::vector<std::string>{"twa 10.77.1.1/24"});
  ASSERT_EQ(host.Sent(CMD_SET_NETWORK).size(), 1u);
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK)[0].macAddress.view(), kMacA);
}

// What a run needs the operator's consent for, and what it sends with it.
struct ConsentCase {
  const char* name;
  std::string rows;
  // An empty text is a case of its own here: it needs consent before it is sent.
  std::string password;
  ApplyConsent consent;
  // Any value but Started also means that the phase stays Checked and no request goes out.
  ApplyStart expected;
  friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the parameter interface alone, because the fixture already derives from ::testing::Test
// and TestWithParam would bring in a second one.
class PlanRunnerConsentTest : public PlanRunnerTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(PlanRunnerConsentTest, ARunStartsOnlyWithTheConsentItNeeds) {
  const ConsentCase& c = GetParam();
  Make(c.rows);
  host.cards = {{"eth0", 0xC0A80105u, 24, 2}};
  Survey({Device(kMacA, "192.168.1.10"), Device(kMacB, "192.168.1.11")}, 2);
  host.sent.clear();
  EXPECT_EQ(Start(c.password, c.consent), c.expected);
  const bool bStarted = c.expected == ApplyStart::Started;
  EXPECT_EQ(runner->CurrentPhase(), bStarted ? PlanRunner::Phase::Applying : PlanRunner::Phase::Checked);
  const std::vector<DevicePacket> requests = host.Sent(CMD_SET_NETWORK);
  ASSERT_EQ(requests.size(), bStarted ? 1u : 0u);
  if (bStarted) {
    EXPECT_EQ(requests[0].password.view(), c.password);
  }
}

const std::string kInside = kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.51,,,,\n";
// The outside address is in the second row. The start must look through all rows before it sends,
// or A would be changed before the question was asked.
const std::string kOneOutside = kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,10.0.0.51,255.0.0.0,10.0.0.1,,\n";

INSTANTIATE_TEST_SUITE_P(
    Consents, PlanRunnerConsentTest,
    ::testing::Values(
        ConsentCase{"a password", kInside, "pw", {}, ApplyStart::Started},
        ConsentCase{"an empty password, not agreed", kInside, "", {}, ApplyStart::EmptyPassword},
        ConsentCase{"an empty password, agreed", kInside, "", {.bEmptyPassword = true}, ApplyStart::Started},
        ConsentCase{"an address outside, not agreed", kOneOutside, "pw", {}, ApplyStart::OutsideNetworks},
        ConsentCase{"an address outside, agreed", kOneOutside, "pw", {.bOutsideNetworks = true}, ApplyStart::Started},
        ConsentCase{
            "both, only the password agreed", kOneOutside, "", {.bEmptyPassword = true}, ApplyStart::OutsideNetworks},
        ConsentCase{"a problem row",
                    kInside + kMacC + ",DHCP,,,,,\n",
                    "pw",
                    {.bOutsideNetworks = true},
                    ApplyStart::ProblemRows}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return "case" + std::to_string(info.index); });

// Nothing to send: an empty password reaches no device, so it needs no consent.
TEST_F(PlanRunnerTest, AnEmptyPasswordNeedsNoConsentWhenNothingIsSent) {
  // The row asks for the mode and address the device already has, so the run has nothing to send.
  Make(kMacA + ",STATIC,192.168.1.10,,,,\n");
  Survey({Device(kMacA, "192.168.1.10")});
  // The run starts and ends within this one call, so Started does not mean that the phase is
  // Applying afterwards.
  EXPECT_EQ(Start("", {}), ApplyStart::Started);
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 0u);
}

// The first "Invalid Password!" ends that row and rests the run before the
// next device; what the operator chooses then decides what goes out.
struct RefusedCase {
  const char* name;
  // Gets the runner while it rests in PasswordRefused and must make one choice that moves it on.
  std::function<void(PlanRunner&)> choose;
  // The requests after the refused one: MAC and password each.
  std::vector<std::pair<std::string, std::string>> requests;
  // A stays Refused unless the operator types the password again, because only then is it asked a
  // second time.
  RowState stateA;
  RowState stateB;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class PlanRunnerRefusedTest : public PlanRunnerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PlanRunnerRefusedTest, TheRunRestsUntilTheOperatorChooses) {
  const RefusedCase& c = GetParam();
  Make(kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.51,,,,\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  const DevicePacket b = Device(kMacB, "192.168.1.11");
  Survey({a, b});
  host.sent.clear();
  ASSERT_TRUE(Apply("typo"));
  Deliver(AnswerFor(a, REPLY_BAD_PASSWORD));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::PasswordRefused);
  EXPECT_EQ(runner->RefusedRow(), 0);
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::Refused);
  EXPECT_EQ(AnswerText(runner->Outcomes()[0], Words), Describe(Message{MessageId::InvalidPassword}));
  EXPECT_EQ(runner->Outcomes()[0].note, Message{MessageId::InvalidPassword});
  EXPECT_EQ(host.events.back(), "done 0");
  Advance(milliseconds(60000));
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 1u) << "nothing goes out while the run rests";
  std::string empty;
  EXPECT_FALSE(runner->RetypePassword(empty)) << "an empty password was not agreed";
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::PasswordRefused);

  c.choose(*runner);
  // Whoever is asked now agrees and shows the values.
  for (int round = 0; round < 3 && runner->CurrentPhase() == PlanRunner::Phase::Applying; ++round) {
    const DevicePacket request = host.sent.back();
    const DevicePacket& device = request.macAddress.view() == kMacA ? a : b;
    Deliver(AnswerFor(device, REPLY_SET_OK));
    Deliver(Changed(device, request));
  }
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  std::vector<std::pair<std::string, std::string>> requests;
  const std::vector<DevicePacket> sent = host.Sent(CMD_SET_NETWORK);
  for (std::size_t i = 1; i < sent.size(); ++i) requests.emplace_back(sent[i].macAddress.str(), sent[i].password.str());
  EXPECT_EQ(requests, c.requests);
  EXPECT_EQ(runner->Outcomes()[0].state, c.stateA);
  EXPECT_EQ(runner->Outcomes()[1].state, c.stateB);
  EXPECT_EQ(runner->RefusedRow(), -1);
}

INSTANTIATE_TEST_SUITE_P(Choices, PlanRunnerRefusedTest,
                         ::testing::Values(RefusedCase{"retype: the device again, then the rest, with the new password",
                                                       [](PlanRunner& r) {
                                                         std::string password = "right";
                                                         EXPECT_TRUE(r.RetypePassword(password));
                                                         EXPECT_TRUE(password.empty());
                                                       },
                                                       {{kMacA, "right"}, {kMacB, "right"}},
                                                       RowState::Confirmed,
                                                       RowState::Confirmed},
                                           RefusedCase{"skip this device: the rest with the same password",
                                                       [](PlanRunner& r) { r.SkipRefusedRow(); },
                                                       {{kMacB, "typo"}},
                                                       RowState::Refused,
                                                       RowState::Confirmed},
                                           RefusedCase{"stop: nothing more goes out",
                                                       [](PlanRunner& r) { r.Cancel(); },
                                                       {},
                                                       RowState::Refused,
                                                       RowState::Stopped}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

TEST_F(PlanRunnerTest, DevicesAreChangedOneAtATimeEachConfirmedByARescan) {
  Make(kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",DHCP,,,,10.0.0.9,20100\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  const DevicePacket b = Device(kMacB, "192.168.1.11");
  Survey({a, b});
  host.sent.clear();
  ASSERT_TRUE(Apply("pw 19 characters..", false));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Applying);

  // A's request, and nothing else until A answers.
  ASSERT_EQ(host.sent.size(), 1u);
  const DevicePacket requestA = host.sent[0];
  EXPECT_EQ(requestA.command, CMD_SET_NETWORK);
  EXPECT_EQ(requestA.macAddress.view(), kMacA);
  EXPECT_EQ(requestA.ipType, 1);
  EXPECT_EQ(requestA.ipAddress.view(), "192.168.1.50");
  EXPECT_EQ(requestA.gateway.view(), "192.168.1.1");
  EXPECT_EQ(requestA.password.view(), "pw 19 characters..");
  EXPECT_EQ(requestA.httpPort, 80);
  Advance(milliseconds(5000));
  EXPECT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::Sending);

  // "Applied": the devices are scanned again until A shows the new values.
  Deliver(AnswerFor(a, REPLY_SET_OK));
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[1].command, CMD_SCAN);
  Deliver(a);  // an announcement sent before the change: not yet
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::Sending);
  Deliver(Changed(a, requestA));
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::Confirmed);
  EXPECT_EQ(runner->Outcomes()[0].answer, REPLY_SET_OK);
  EXPECT_EQ(runner->RowsDone(), 1);

  // B goes out only now.
  ASSERT_EQ(host.sent.size(), 3u);
  const DevicePacket requestB = host.sent[2];
  EXPECT_EQ(requestB.macAddress.view(), kMacB);
  EXPECT_EQ(requestB.ipType, 0);
  EXPECT_EQ(requestB.serverIp.view(), "10.0.0.9");
  EXPECT_EQ(requestB.serverPort, 20100);
  EXPECT_EQ(requestB.password.view(), "pw 19 characters..");
  Deliver(AnswerFor(b, REPLY_SET_OK));
  // Under DHCP the device answers the rescan from an address of its new
  // lease: a single host there is taken to be it when the rescan ends.
  Deliver(Changed(b, requestB), "10.0.0.44");
  EXPECT_EQ(runner->Outcomes()[1].state, RowState::Sending);
  Advance(milliseconds(3000));
  EXPECT_EQ(runner->Outcomes()[1].state, RowState::Confirmed);
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_TRUE(runner->AllApplied());
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"survey done", "start 0", "done 0", "start 1", "done 1", "run done"}));
}

// What one device does with its request, and what the row and its note
// become (whose answers count is the change engine's, tested there).
struct DeviceCase {
  const char* name;
  // Runs when the request is out; `runner` is driven through the fixture.
  std::function<void(PlanRunnerTest&, const DevicePacket& device, const DevicePacket& request)> behave;
  RowState state;
  std::string answer;  // the report's cell, a message's by its id and values
  std::optional<Message> note;
  friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
};

class PlanRunnerDeviceTest : public PlanRunnerTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(PlanRunnerDeviceTest, EndsTheRowAsTheDeviceAnswers) {
  const DeviceCase& c = GetParam();
  Make(kMacA + ",STATIC,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.51,,,,\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  Survey({a, Device(kMacB, "192.168.1.11")});
  host.sent.clear();
  ASSERT_TRUE(Apply());
  ASSERT_EQ(host.sent.size(), 1u);
  c.behave(*this, a, host.sent[0]);
  const RowOutcome& outcome = runner->Outcomes()[0];
  EXPECT_EQ(outcome.state, c.state);
  EXPECT_EQ(AnswerText(outcome, Words), c.answer);
  EXPECT_EQ(outcome.note, c.note);
  // Whatever A did, B's request follows, once.
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 2u);
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).back().macAddress.view(), kMacB);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PlanRunnerDeviceTest,
    ::testing::Values(
        DeviceCase{"applies and shows it",
                   [](PlanRunnerTest& t, const DevicePacket& a, const DevicePacket& request) {
                     t.Deliver(AnswerFor(a, REPLY_SET_OK));
                     t.Deliver(Changed(a, request));
                   },
                   RowState::Confirmed, Describe(Message{MessageId::RowApplied}), std::nullopt},
        DeviceCase{"another failure code",
                   [](PlanRunnerTest& t, const DevicePacket& a, const DevicePacket&) { t.Deliver(AnswerFor(a, 99)); },
                   RowState::Refused, Describe(Message{MessageId::Error}), Message{MessageId::Error}},
        DeviceCase{"silent",
                   [](PlanRunnerTest& t, const DevicePacket&, const DevicePacket&) {
                     t.Advance(milliseconds(9999));
                     EXPECT_EQ(t.runner->Outcomes()[0].state, RowState::Sending);
                     t.Advance(milliseconds(1));
                   },
                   RowState::NoAnswer, Describe(Message{MessageId::RowNoAnswer}),
                   Message{MessageId::NoAnswerWithin, {}, {}, {SecondsMessage(std::chrono::seconds(10))}}},
        DeviceCase{"says applied, shows the old values",
                   [](PlanRunnerTest& t, const DevicePacket& a, const DevicePacket&) {
                     t.Deliver(AnswerFor(a, REPLY_SET_OK));
                     t.Deliver(a);
                     t.Advance(milliseconds(2999));
                     EXPECT_EQ(t.runner->Outcomes()[0].state, RowState::Sending);
                     t.Advance(milliseconds(1));
                   },
                   RowState::NotConfirmed, Describe(Message{MessageId::RowApplied}),
                   Message{MessageId::RescanShows,
                           {},
                           {},
                           {Message{MessageId::SettingsStatic,
                                    {"192.168.1.10", "255.255.255.0", "192.168.1.1", "192.168.1.250", "20000"}}}}},
        DeviceCase{"says applied, and the rescan is silent",
                   [](PlanRunnerTest& t, const DevicePacket& a, const DevicePacket&) {
                     t.Deliver(AnswerFor(a, REPLY_SET_OK));
                     t.Advance(milliseconds(3000));
                   },
                   RowState::NotConfirmed, Describe(Message{MessageId::RowApplied}),
                   Message{MessageId::RescanNoAnswer, {}, {}, {SecondsMessage(std::chrono::seconds(3))}}},
        DeviceCase{"the new values come only from other hosts",
                   [](PlanRunnerTest& t, const DevicePacket& a, const DevicePacket& request) {
                     t.Deliver(AnswerFor(a, REPLY_SET_OK));
                     t.Deliver(Changed(a, request), "127.0.0.9");
                     t.Advance(milliseconds(3000));
                   },
                   RowState::NotConfirmed, Describe(Message{MessageId::RowApplied}),
                   Message{MessageId::RescanOtherHosts, {"127.0.0.9"}}}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(PlanRunnerTest, ContradictingAddressesEndTheRowNotConfirmedWithBothNamed) {
  // A host that silently holds A's planned address says "applied" before
  // A's refusal and then announces the planned values.
  Make(kMacA + ",,192.168.1.50,,,,\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  Survey({a});
  host.sent.clear();
  ASSERT_TRUE(Apply());
  const DevicePacket request = host.sent[0];
  Deliver(AnswerFor(a, REPLY_SET_OK), "192.168.1.50");
  Deliver(AnswerFor(a, REPLY_BAD_PASSWORD));  // from 127.0.0.1, where A answered the scan
  Deliver(Changed(a, request), "192.168.1.50");
  Advance(milliseconds(3000));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done) << "no rest for a password: the answers contradict";
  const RowOutcome& outcome = runner->Outcomes()[0];
  EXPECT_EQ(outcome.state, RowState::NotConfirmed);
  EXPECT_EQ(ConfirmedText(outcome, Words), Describe(Message{MessageId::RowNo}));
  EXPECT_EQ(StatusText(outcome.state), "not confirmed");
  EXPECT_FALSE(outcome.after.has_value()) << "neither side's values are kept as the device's";
  EXPECT_EQ(outcome.note, Message(MessageId::AnswersContradict, {"192.168.1.50", "127.0.0.1"}, {},
                                  {Message{MessageId::InvalidPassword}}));
  EXPECT_FALSE(runner->AllApplied());
}

// B is to take the address A gives up (A goes first): what became of A
// decides whether B is sent.
struct HoldCase {
  const char* name;
  std::string rowA;  // A is at 192.168.1.10; B at 192.168.1.11 is to take 192.168.1.10
  std::function<void(PlanRunnerTest&, const DevicePacket& a)> behaveA;
  RowState stateA;
  bool bSentB;
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class PlanRunnerHoldTest : public PlanRunnerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PlanRunnerHoldTest, ARowIsNotSentToAnAddressAnotherDeviceStillHolds) {
  const HoldCase& c = GetParam();
  Make(c.rowA + kMacB + ",,192.168.1.10,,,,\n");
  DevicePacket a = Device(kMacA, "192.168.1.10");
  if (c.rowA.find("DHCP") != std::string::npos) a.ipType = 0;
  const DevicePacket b = Device(kMacB, "192.168.1.11");
  Survey({a, b});
  host.sent.clear();
  ASSERT_TRUE(Apply("pw", true));
  if (c.behaveA) c.behaveA(*this, a);
  EXPECT_EQ(runner->Outcomes()[0].state, c.stateA);
  std::vector<std::string> sentTo;
  for (const DevicePacket& request : host.Sent(CMD_SET_NETWORK)) sentTo.push_back(request.macAddress.str());
  EXPECT_EQ(std::count(sentTo.begin(), sentTo.end(), kMacB), c.bSentB ? 1 : 0);
  const RowOutcome& outcomeB = runner->Outcomes()[1];
  if (c.bSentB) {
    EXPECT_EQ(outcomeB.state, RowState::Sending);
    return;
  }
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_EQ(outcomeB.state, RowState::AddressHeld);
  EXPECT_EQ(outcomeB.note, Message(MessageId::NotSentAddressHeld, {"192.168.1.10", "2"}));
  EXPECT_EQ(StatusText(outcomeB.state), "not reached") << "a run of the rows left takes it";
  EXPECT_EQ(ConfirmedText(outcomeB, Words), Describe(Message{MessageId::RowNo}));
  EXPECT_EQ(host.events.back(), "run done");
}

INSTANTIATE_TEST_SUITE_P(
    Holders, PlanRunnerHoldTest,
    ::testing::Values(
        HoldCase{"A is confirmed at its new address: B goes", kMacA + ",,192.168.1.50,,,,\n",
                 [](PlanRunnerTest& t, const DevicePacket& a) {
                   const DevicePacket request = t.host.sent.back();
                   t.Deliver(AnswerFor(a, REPLY_SET_OK));
                   t.Deliver(Changed(a, request));
                 },
                 RowState::Confirmed, true},
        HoldCase{"A refuses", kMacA + ",,192.168.1.50,,,,\n",
                 [](PlanRunnerTest& t, const DevicePacket& a) { t.Deliver(AnswerFor(a, REPLY_PORT_MAPPING_ERROR)); },
                 RowState::Refused, false},
        HoldCase{"A does not answer", kMacA + ",,192.168.1.50,,,,\n",
                 [](PlanRunnerTest& t, const DevicePacket&) { t.Advance(milliseconds(10000)); }, RowState::NoAnswer,
                 false},
        HoldCase{"A says applied and shows its old values", kMacA + ",,192.168.1.50,,,,\n",
                 [](PlanRunnerTest& t, const DevicePacket& a) {
                   t.Deliver(AnswerFor(a, REPLY_SET_OK));
                   t.Deliver(a);
                   t.Advance(milliseconds(3000));
                 },
                 RowState::NotConfirmed, false},
        HoldCase{"A's row is skipped for its problems", kMacA + ",,192.168.1.0,,,,\n", nullptr, RowState::Skipped,
                 false},
        HoldCase{"A stays on DHCP at its address", kMacA + ",DHCP,,,,,\n", nullptr, RowState::Unchanged, false}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(PlanRunnerTest, DevicesSwappingAddressesAreNeitherSent) {
  Make(kMacA + ",,192.168.1.11,,,,\n" + kMacB + ",,192.168.1.10,,,,\n");
  Survey({Device(kMacA, "192.168.1.10"), Device(kMacB, "192.168.1.11")});
  host.sent.clear();
  ASSERT_TRUE(Apply());
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_TRUE(host.Sent(CMD_SET_NETWORK).empty());
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::AddressHeld);
  EXPECT_EQ(runner->Outcomes()[1].state, RowState::AddressHeld);
  ASSERT_TRUE(runner->Outcomes()[1].note.has_value());
  EXPECT_EQ(runner->Outcomes()[1].note->id, MessageId::NotSentAddressHeld);
  EXPECT_EQ(runner->Outcomes()[1].note->args.front(), "192.168.1.10");
}

TEST_F(PlanRunnerTest, TheRowsLeftTakeAHeldRowOnceTheWayIsClear) {
  const std::string plan = kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.10,,,,\n";
  Make(plan);
  DevicePacket a = Device(kMacA, "192.168.1.10");
  const DevicePacket b = Device(kMacB, "192.168.1.11");
  Survey({a, b});
  ASSERT_TRUE(Apply());
  Advance(milliseconds(10000));  // A does not answer
  ASSERT_EQ(runner->Outcomes()[1].state, RowState::AddressHeld);
  const PlanParse left = ParseRowsLeft(PlanReportCsv(runner->Check(), runner->Outcomes(), Words));
  ASSERT_TRUE(left.ok());
  ASSERT_EQ(left.rows.size(), 2u);

  // A took its new address after all (its answer was lost): the way is clear.
  host.sent.clear();
  runner =
      std::make_unique<PlanRunner>(left.rows, host, clock, PlanRunner::Timing{milliseconds(3000), milliseconds(10000)});
  a.ipAddress.assign("192.168.1.50");
  Survey({a, b});
  EXPECT_TRUE(runner->Check().changes[0].bUnchanged);
  ASSERT_TRUE(Apply());
  const std::vector<DevicePacket> requests = host.Sent(CMD_SET_NETWORK);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].macAddress.view(), kMacB);
  EXPECT_EQ(requests[0].ipAddress.view(), "192.168.1.10");
}

TEST_F(PlanRunnerTest, TheRescanAsksThreeTimesOverTheScanTime) {
  Make(kMacA + ",,192.168.1.50,,,,\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  Survey({a});
  host.sent.clear();
  ASSERT_TRUE(Apply());
  // The answer starts the rescan, and its first request goes out in the same call. The next two
  // follow at 1000 and 2000 ms, as in the survey.
  Deliver(AnswerFor(a, REPLY_SET_OK));
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 1u);
  Advance(milliseconds(1000));
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 2u);
  Advance(milliseconds(1000));
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 3u);
  // 1000 + 1000 + 999 is 2999 ms, one short of the end, so the row is still open and no fourth
  // request has gone out.
  Advance(milliseconds(999));
  EXPECT_EQ(host.Sent(CMD_SCAN).size(), 3u);
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::Sending);
}

TEST_F(PlanRunnerTest, CancelStopsAfterTheDeviceUnderWay) {
  Make(kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.51,,,,\n" + kMacC + ",,192.168.1.52,,,,\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  Survey({a, Device(kMacB, "192.168.1.11"), Device(kMacC, "192.168.1.12")});
  host.sent.clear();
  std::vector<int> doneCounts;  // RowsDone() as each row is reported
  std::vector<int> reached;     // RowsReached(): the progress a window shows
  host.onRowDone = [&](int) {
    doneCounts.push_back(runner->RowsDone());
    reached.push_back(runner->RowsReached());
  };
  ASSERT_TRUE(Apply());
  runner->Cancel();
  EXPECT_TRUE(runner->CancelRequested());
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Applying) << "A's request is out: its answer is awaited";
  Deliver(AnswerFor(a, REPLY_SET_OK));
  Deliver(Changed(a, host.sent[0]));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 1u);
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::Confirmed);
  for (int row : {1, 2}) {
    EXPECT_EQ(runner->Outcomes()[row].state, RowState::Stopped);
    EXPECT_EQ(runner->Outcomes()[row].note, Message{MessageId::NotSentStopped});
  }
  EXPECT_FALSE(runner->AllApplied());
  EXPECT_EQ(runner->RowsDone(), 3);
  EXPECT_EQ(doneCounts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(runner->RowsReached(), 1) << "the rows the stop left out were not reached";
  EXPECT_EQ(reached, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(host.events.back(), "run done");
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "run done"), 1);
}

TEST_F(PlanRunnerTest, CancelFromTheRowDoneReportStopsTheRest) {
  // tarnwick-cli looks at Ctrl-C between rows: the flag set in between counts.
  Make(kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.51,,,,\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  Survey({a, Device(kMacB, "192.168.1.11")});
  ASSERT_TRUE(Apply());
  host.onRowDone = [this](int) { runner->Cancel(); };
  // A refused password would make the run rest, but the cancel made during the row's report comes
  // first, so the run ends without asking for a choice.
  Deliver(AnswerFor(a, REPLY_BAD_PASSWORD));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 1u);
  EXPECT_EQ(runner->Outcomes()[1].state, RowState::Stopped);
}

TEST_F(PlanRunnerTest, SkippingProblemRowsSendsTheOthersAndNothingForUnchangedOnes) {
  Make(kMacA + ",,192.168.1.0,,,,\n" + kMacB + ",STATIC,192.168.1.11,,,,\n" + kMacC + ",,192.168.1.52,,,,\n" +
       "00:1A:2B:00:00:0D,DHCP,,,,,\n");
  const DevicePacket c = Device(kMacC, "192.168.1.12");
  Survey({Device(kMacA, "192.168.1.10"), Device(kMacB, "192.168.1.11"), c});
  EXPECT_EQ(runner->Check().ProblemRows(), 2);
  EXPECT_FALSE(Apply("pw", false));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Checked);
  host.sent.clear();
  ASSERT_TRUE(Apply("pw", true));
  ASSERT_EQ(host.sent.size(), 1u) << "only C has something to change";
  EXPECT_EQ(host.sent[0].macAddress.view(), kMacC);
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::Skipped);
  EXPECT_EQ(
      runner->Outcomes()[0].note,
      Message(MessageId::Skipped, {}, {}, {Message{MessageId::IpNetworkAddress, {"192.168.1.0", "192.168.1.0/24"}}}));
  EXPECT_EQ(runner->Outcomes()[1].state, RowState::Unchanged);
  EXPECT_EQ(runner->Outcomes()[3].state, RowState::Skipped);
  Deliver(AnswerFor(c, REPLY_SET_OK));
  Deliver(Changed(c, host.sent[0]));
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_FALSE(runner->AllApplied()) << "skipped rows are not applied";
  EXPECT_TRUE(IsApplied(runner->Outcomes()[1].state));
  EXPECT_TRUE(IsApplied(runner->Outcomes()[2].state));
}

TEST_F(PlanRunnerTest, ASendFailureEndsTheRun) {
  Make(kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.51,,,,\n");
  Survey({Device(kMacA, "192.168.1.10"), Device(kMacB, "192.168.1.11")});
  host.failSends = true;
  ASSERT_TRUE(Apply());
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::NotSent);
  EXPECT_EQ(runner->Outcomes()[0].note, Message{MessageId::NotSentUnsent});
  EXPECT_EQ(runner->Outcomes()[1].state, RowState::Stopped);
}

TEST_F(PlanRunnerTest, ATooLongPasswordIsNotSentAndNamedWithoutItsText) {
  Make(kMacA + ",,192.168.1.50,,,,\n");
  Survey({Device(kMacA, "192.168.1.10")});
  host.sent.clear();
  ASSERT_TRUE(Apply("twenty characters!!!"));
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(runner->Outcomes()[0].state, RowState::NotSent);
  EXPECT_EQ(runner->Outcomes()[0].note,
            Message(MessageId::NotSent, {}, {}, {Message{MessageId::PasswordFieldTooLong, {"19"}}}));
}

TEST_F(PlanRunnerTest, ApplyIsRefusedBeforeTheCheckAndWhileARunIsOn) {
  Make(kMacA + ",,192.168.1.50,,,,\n");
  // Still Idle: without a survey there is no check to apply. The next attempt comes during the
  // survey and fails as well.
  EXPECT_FALSE(Apply());
  ASSERT_TRUE(runner->StartSurvey());
  EXPECT_FALSE(Apply());
  runner->Cancel();
  EXPECT_EQ(runner->CurrentPhase(), PlanRunner::Phase::Idle) << "Cancel ends a scan at once";
  // A cancelled scan leaves the runner ready for a new one, and the new survey goes through to its
  // check.
  Survey({Device(kMacA, "192.168.1.10")});
  ASSERT_TRUE(Apply());
  // A second start must not disturb the run under way, and neither must a new survey. The count
  // below shows that A was asked just once.
  EXPECT_FALSE(Apply());
  EXPECT_FALSE(runner->StartSurvey());
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 1u);
}

// --- PlanRun: the run as both programs drive it --------------------------------------

// The plan run over the same fakes: the consent it asks for, the choice at a
// refused password, the tally, and the rows left merged into the whole plan.
class PlanRunTest : public ::testing::Test {
 public:
  void Make(const std::string& rows) {
    run = std::make_unique<PlanRun>(Rows(rows), host, clock, PlanRun::Timing{milliseconds(3000), milliseconds(10000)});
  }
  void Deliver(const DevicePacket& packet, int cardIndex = 0) {
    const ReceivedPacket received{packet, "127.0.0.1", kDevicePort, cardIndex};
    run->OnPackets(std::span<const ReceivedPacket>(&received, 1));
  }
  // The scan before the run; the devices answer by the card of the system
  // index `cardIndex` (0: not known).
  void Survey(const std::vector<DevicePacket>& devices, int cardIndex = 0) {
    ASSERT_TRUE(run->StartSurvey());
    for (const DevicePacket& device : devices) Deliver(device, cardIndex);
    clock.Advance(milliseconds(3000));
    run->Poll();
    ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Checked);
  }
  // The device of the last request agrees and shows the values sent.
  void Agree(const DevicePacket& device) {
    const DevicePacket request = host.Sent(CMD_SET_NETWORK).back();
    Deliver(AnswerFor(device, REPLY_SET_OK));
    Deliver(Changed(device, request));
  }
  ApplyStart Start(std::string password, ApplyConsent consent = {}) { return run->Start(password, consent); }

  FakeClock clock;
  FakeHost host;
  std::unique_ptr<PlanRun> run;
};

const std::string kTwoRows = kMacA + ",,192.168.1.50,,,,\n" + kMacB + ",,192.168.1.51,,,,\n";

// The consent in the order the programs ask: problems, addresses outside,
// then (once the password is known) an empty one; Apply only when the check
// is done and something is to be sent.
TEST_F(PlanRunTest, TheConsentIsAskedInTheOrderThePasswordComesLast) {
  Make(kTwoRows + kMacC + ",DHCP,,,,,\n");
  host.cards = {{"eth0", 0xC0A80105u, 24, 2}};
  EXPECT_EQ(run->MissingConsent({}), ApplyStart::NotReady);
  EXPECT_FALSE(run->CanStart({.bSkipProblemRows = true}));
  Survey({Device(kMacA, "192.168.1.10"), Device(kMacB, "192.168.1.11")});
  EXPECT_EQ(run->MissingConsent({}, true), ApplyStart::ProblemRows) << "C was not found";
  EXPECT_FALSE(run->CanStart({}));
  EXPECT_EQ(run->MissingConsent({.bSkipProblemRows = true}, false), ApplyStart::Started);
  EXPECT_EQ(run->MissingConsent({.bSkipProblemRows = true}, true), ApplyStart::EmptyPassword);
  EXPECT_EQ(run->MissingConsent({.bSkipProblemRows = true, .bEmptyPassword = true}, true), ApplyStart::Started);
  EXPECT_TRUE(run->CanStart({.bSkipProblemRows = true}));
  EXPECT_EQ(Start("", {.bSkipProblemRows = true}), ApplyStart::EmptyPassword);
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 0u);
}

TEST_F(PlanRunTest, OutsideAddressesAreAgreedBeforeAnEmptyPassword) {
  Make(kMacA + ",,10.0.0.50,255.0.0.0,10.0.0.1,,\n");
  host.cards = {{"eth0", 0xC0A80105u, 24, 2}};
  Survey({Device(kMacA, "192.168.1.10")}, 2);
  EXPECT_EQ(run->MissingConsent({}, true), ApplyStart::OutsideNetworks);
  EXPECT_FALSE(run->CanStart({}));
  EXPECT_TRUE(run->CanStart({.bOutsideNetworks = true}));
  EXPECT_EQ(run->MissingConsent({.bOutsideNetworks = true}, true), ApplyStart::EmptyPassword);
}

// Nothing to send: nothing to start, and an empty password needs no consent.
TEST_F(PlanRunTest, APlanAlreadyAppliedCannotStartAndAsksForNoPassword) {
  Make(kMacA + ",STATIC,192.168.1.10,,,,\n");
  Survey({Device(kMacA, "192.168.1.10")});
  EXPECT_FALSE(run->CanStart({}));
  EXPECT_EQ(run->MissingConsent({}, true), ApplyStart::Started);
}

// The choice at a refused password: an empty password retyped is agreed to
// anew, whatever the run's consent was; stop ends the run there.
TEST_F(PlanRunTest, ARetypedEmptyPasswordNeedsItsOwnAgreement) {
  Make(kTwoRows);
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  const DevicePacket b = Device(kMacB, "192.168.1.11");
  Survey({a, b});
  std::string typed = "x";
  EXPECT_EQ(run->Choose(RefusalChoice::Retype, typed), RefusalAnswer::NotResting);
  EXPECT_TRUE(typed.empty()) << "wiped all the same";
  ASSERT_EQ(Start("", {.bEmptyPassword = true}), ApplyStart::Started);
  Deliver(AnswerFor(a, REPLY_BAD_PASSWORD));
  ASSERT_EQ(run->RefusedRow(), 0);

  std::string empty;
  EXPECT_EQ(run->Choose(RefusalChoice::Retype, empty), RefusalAnswer::EmptyPassword);
  EXPECT_EQ(run->CurrentPhase(), PlanRunner::Phase::PasswordRefused) << "the run keeps resting";
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 1u);
  EXPECT_EQ(run->Choose(RefusalChoice::Retype, empty, true), RefusalAnswer::GoesOn);
  ASSERT_EQ(host.Sent(CMD_SET_NETWORK).size(), 2u);
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).back().macAddress.view(), kMacA) << "the refused device is asked again";
  Deliver(AnswerFor(a, REPLY_BAD_PASSWORD));
  ASSERT_EQ(run->RefusedRow(), 0);
  std::string none;
  EXPECT_EQ(run->Choose(RefusalChoice::Stop, none), RefusalAnswer::Stopped);
  EXPECT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
  const RunTally tally = run->Tally();
  EXPECT_EQ(tally.rows, 2);
  EXPECT_EQ(tally.applied, 0);
  EXPECT_EQ(tally.stopped, 1);
  EXPECT_EQ(tally.NotApplied(), 1);
}

// "Apply the Rows Left": the rows not applied, scanned anew; the reports
// hold the whole plan, each row with its newest outcome.
TEST_F(PlanRunTest, TheRowsLeftRunAgainAndTheWholePlanKeepsEveryRowsNewestOutcome) {
  Make(kTwoRows + kMacC + ",,192.168.1.52,,,,\n");
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  const DevicePacket b = Device(kMacB, "192.168.1.11");
  const DevicePacket c = Device(kMacC, "192.168.1.12");
  Survey({a, b, c});
  EXPECT_FALSE(run->TakeRowsLeft()) << "not before the run";
  ASSERT_EQ(Start("pw"), ApplyStart::Started);
  Agree(a);
  Deliver(AnswerFor(b, REPLY_BAD_PASSWORD));
  std::string none;
  ASSERT_EQ(run->Choose(RefusalChoice::Stop, none), RefusalAnswer::Stopped);
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_EQ(run->Tally().applied, 1);

  ASSERT_TRUE(run->TakeRowsLeft());
  ASSERT_EQ(run->Check().changes.size(), 0u) << "not checked yet";
  const std::vector<RowOutcome> before = run->Whole().outcomes;
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0].state, RowState::Confirmed);
  EXPECT_EQ(before[1].state, RowState::Refused);
  EXPECT_EQ(before[2].state, RowState::Stopped);

  Survey({Changed(a, host.Sent(CMD_SET_NETWORK)[0]), b, c});
  ASSERT_EQ(run->Check().changes.size(), 2u);
  EXPECT_EQ(run->Check().changes[0].row.mac, kMacB);
  EXPECT_EQ(run->Check().changes[1].row.mac, kMacC);
  // Checked, not yet run: the earlier outcomes stand.
  EXPECT_EQ(run->Whole().outcomes[1].state, RowState::Refused);
  ASSERT_EQ(Start("right"), ApplyStart::Started);
  Agree(b);
  EXPECT_EQ(run->Whole().outcomes[1].state, RowState::Confirmed);
  EXPECT_EQ(run->Whole().outcomes[2].state, RowState::Sending) << "C is under way: the run got to it";
  Agree(c);
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
  const WholePlan whole = run->Whole();
  ASSERT_EQ(whole.check.changes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(whole.check.changes[i].row.mac, (std::vector<std::string>{kMacA, kMacB, kMacC})[i]);
    EXPECT_EQ(whole.outcomes[i].state, RowState::Confirmed) << i;
  }
  EXPECT_EQ(run->Tally().rows, 2) << "the tally is the rows of this run";
  EXPECT_FALSE(run->TakeRowsLeft()) << "every row is applied";
}

// The merge by plan line: a row the later run got to takes its outcome,
// one it did not reach keeps the earlier one, a new row is added.
TEST(PlanRunMergeTest, ALaterRunReplacesTheRowsItGotTo) {
  const std::vector<PlanRow> rows = Rows(kTwoRows + kMacC + ",,192.168.1.52,,,,\n");
  WholePlan earlier;
  earlier.check = CheckPlan(std::span<const PlanRow>(rows.data(), 2), {});
  earlier.outcomes.resize(2);
  earlier.outcomes[0].state = RowState::Confirmed;
  earlier.outcomes[1].state = RowState::Refused;

  const PlanCheck later = CheckPlan(std::span<const PlanRow>(rows.data() + 1, 2), {});
  for (const auto& [state, expected] :
       std::vector<std::pair<RowState, RowState>>{{RowState::Waiting, RowState::Refused},
                                                  {RowState::Stopped, RowState::Refused},
                                                  {RowState::NoAnswer, RowState::NoAnswer},
                                                  {RowState::Confirmed, RowState::Confirmed}}) {
    std::vector<RowOutcome> outcomes(2);
    outcomes[0].state = state;
    outcomes[1].state = RowState::Skipped;
    const WholePlan whole = MergeRun(earlier, later, outcomes);
    ASSERT_EQ(whole.check.changes.size(), 3u);
    EXPECT_EQ(whole.outcomes[0].state, RowState::Confirmed) << "a row the later run did not have";
    EXPECT_EQ(whole.outcomes[1].state, expected) << static_cast<int>(state);
    EXPECT_EQ(whole.check.changes[2].row.mac, kMacC) << "a row the earlier runs did not have";
    EXPECT_EQ(whole.outcomes[2].state, RowState::Skipped);
  }
  // Fewer outcomes than rows (a check alone): the rows count as waiting.
  const WholePlan checked = MergeRun(earlier, later, {});
  EXPECT_EQ(checked.outcomes[1].state, RowState::Refused);
  EXPECT_EQ(checked.outcomes[2].state, RowState::Waiting);
}

// --- PlanRun into a site file ------------------------------------------------------

const std::string kMacD = "00:1A:2B:00:00:0D";

// A plan with the panels' places: A and B have a door, B a location, C
// neither; D is already as planned.
const std::string kPlacedPlan =
    "mac,ipType,ip,mask,gateway,serverIp,serverPort,Door,LOCATION\n" + kMacA + ",,192.168.1.50,,,,,D-101,\n" + kMacB +
    ",,192.168.1.51,,,,,D-102,North Wing 2nd floor\n" + kMacC + ",,192.168.1.52,,,,,,\n" + kMacD +
    ",,192.168.1.13,,,,,D-104,\n";

// The run records itself: the run when its changes start, a row as its
// device answers "applied" and each row whose request was tried as it ends
// (with the run's number, the values before and after, the answer and the
// row's door and location), the run's end.
class PlanRunRecordTest : public PlanRunTest {
 public:
  void MakePlaced() {
    const PlanParse plan = ParsePlan(kPlacedPlan);
    ASSERT_TRUE(plan.ok()) << ::testing::PrintToString(plan.errors.size());
    run = std::make_unique<PlanRun>(plan.rows, host, clock, PlanRun::Timing{milliseconds(3000), milliseconds(10000)});
    run->SetRecorder(&recorder, ChangeSource::Plan, "site-plan.csv");
  }
  // The recorded rows: MAC, outcome, answer.
  std::vector<std::tuple<std::string, RecordedOutcome, std::optional<std::uint8_t>>> Recorded() const {
    std::vector<std::tuple<std::string, RecordedOutcome, std::optional<std::uint8_t>>> rows;
    for (const ChangeRecord& change : recorder.changes) rows.emplace_back(change.mac, change.outcome, change.answer);
    return rows;
  }

  FakeSiteRecorder recorder;
  const DevicePacket a = Device(kMacA, "192.168.1.10");
  const DevicePacket b = Device(kMacB, "192.168.1.11");
  const DevicePacket c = Device(kMacC, "192.168.1.12");
  const DevicePacket d = Device(kMacD, "192.168.1.13");
};

TEST_F(PlanRunRecordTest, EveryRowTriedIsRecordedARefusalAndItsRetypeEachOnce) {
  MakePlaced();
  Survey({a, b, c, d});
  EXPECT_TRUE(recorder.started.empty()) << "the scan and the check record nothing";
  ASSERT_EQ(Start("typo"), ApplyStart::Started);
  ASSERT_EQ(recorder.started.size(), 1u);
  EXPECT_EQ(recorder.started[0].source, ChangeSource::Plan);
  EXPECT_EQ(recorder.started[0].sourceFile, "site-plan.csv");
  EXPECT_EQ(recorder.started[0].rows, 4);
  Agree(a);
  Deliver(AnswerFor(b, REPLY_BAD_PASSWORD));
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::PasswordRefused);
  EXPECT_EQ(recorder.changes.size(), 3u) << "the refusal is recorded before the run rests";
  std::string password = "right";
  ASSERT_EQ(run->Choose(RefusalChoice::Retype, password), RefusalAnswer::GoesOn);
  Agree(b);
  Agree(c);
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);

  using Row = std::tuple<std::string, RecordedOutcome, std::optional<std::uint8_t>>;
  EXPECT_EQ(Recorded(), (std::vector<Row>{{kMacA, RecordedOutcome::Applied, REPLY_SET_OK},
                                          {kMacA, RecordedOutcome::Confirmed, REPLY_SET_OK},
                                          {kMacB, RecordedOutcome::Refused, REPLY_BAD_PASSWORD},
                                          {kMacB, RecordedOutcome::Applied, REPLY_SET_OK},
                                          {kMacB, RecordedOutcome::Confirmed, REPLY_SET_OK},
                                          {kMacC, RecordedOutcome::Applied, REPLY_SET_OK},
                                          {kMacC, RecordedOutcome::Confirmed, REPLY_SET_OK}}))
      << "D was as planned: nothing sent, no change recorded";
  EXPECT_EQ(recorder.places, (std::vector<FakeSiteRecorder::Place>{{kMacD, "D-104", std::nullopt, 7}}))
      << "but its place is";
  const std::vector<DevicePacket> devices{a, a, b, b, b, c, c};
  const std::vector<std::string> ips{"192.168.1.50", "192.168.1.50", "192.168.1.51", "192.168.1.51",
                                     "192.168.1.51", "192.168.1.52", "192.168.1.52"};
  const std::optional<std::string> wing = "North Wing 2nd floor";
  const std::vector<std::optional<std::string>> doors{"D-101", "D-101",      "D-102",     "D-102",
                                                      "D-102", std::nullopt, std::nullopt};
  const std::vector<std::optional<std::string>> locations{std::nullopt, std::nullopt, wing,        wing,
                                                          wing,         std::nullopt, std::nullopt};
  for (std::size_t i = 0; i < recorder.changes.size(); ++i) {
    SCOPED_TRACE(i);
    const ChangeRecord& change = recorder.changes[i];
    EXPECT_EQ(change.source, ChangeSource::Plan);
    EXPECT_EQ(change.run, recorder.nextRun - 1);
    EXPECT_EQ(change.before, SettingsOf(devices[i]));
    EXPECT_EQ(change.after.ip, ips[i]);
    EXPECT_EQ(change.after.mask, "255.255.255.0") << "the device's own values under the plan's";
    EXPECT_EQ(change.Confirmed(), change.outcome == RecordedOutcome::Applied
                                      ? std::nullopt
                                      : std::optional<bool>(change.outcome == RecordedOutcome::Confirmed));
    EXPECT_EQ(change.door, doors[i]);
    EXPECT_EQ(change.location, locations[i]);
  }
  ASSERT_EQ(recorder.ended.size(), 1u);
  EXPECT_EQ(recorder.ended[0].first, recorder.nextRun - 1);
  EXPECT_EQ(recorder.ended[0].second.rows, 4);
  EXPECT_EQ(recorder.ended[0].second.applied, 4);
  EXPECT_EQ(recorder.ended[0].second.stopped, 0);
  EXPECT_FALSE(recorder.ended[0].second.bCutShort);
  EXPECT_FALSE(run->RecordError());
}

// A stop: the device under way ends and is recorded, the rows not reached
// are not changes; the run's end says it was cut short. The rows left are
// a run of their own.
TEST_F(PlanRunRecordTest, AStopRecordsTheRowsReachedAndTheRowsLeftAreANewRun) {
  MakePlaced();
  Survey({a, b, c, d});
  ASSERT_EQ(Start("pw"), ApplyStart::Started);
  Agree(a);
  run->Cancel();
  Deliver(AnswerFor(b, REPLY_SET_OK));
  clock.Advance(milliseconds(3000));
  run->Poll();
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
  using Row = std::tuple<std::string, RecordedOutcome, std::optional<std::uint8_t>>;
  EXPECT_EQ(Recorded(), (std::vector<Row>{{kMacA, RecordedOutcome::Applied, REPLY_SET_OK},
                                          {kMacA, RecordedOutcome::Confirmed, REPLY_SET_OK},
                                          {kMacB, RecordedOutcome::Applied, REPLY_SET_OK},
                                          {kMacB, RecordedOutcome::NotConfirmed, REPLY_SET_OK}}));
  ASSERT_EQ(recorder.ended.size(), 1u);
  EXPECT_EQ(recorder.ended[0].second.applied, 2) << "A confirmed, D as planned";
  EXPECT_EQ(recorder.ended[0].second.stopped, 1);
  EXPECT_TRUE(recorder.ended[0].second.bCutShort);

  ASSERT_TRUE(run->TakeRowsLeft());
  Survey({Changed(a, host.Sent(CMD_SET_NETWORK)[0]), b, c, d});
  ASSERT_EQ(Start("pw"), ApplyStart::Started);
  ASSERT_EQ(recorder.started.size(), 2u);
  EXPECT_EQ(recorder.started[1].rows, 2) << "B and C";
  Agree(b);
  Agree(c);
  ASSERT_EQ(recorder.changes.size(), 8u);
  for (std::size_t i = 4; i < 8; ++i) {
    EXPECT_EQ(recorder.changes[i].run, recorder.nextRun - 1) << i;
    EXPECT_NE(recorder.changes[i].run, recorder.changes[0].run) << i;
  }
  EXPECT_EQ(recorder.changes[7].mac, kMacC);
  EXPECT_EQ(recorder.changes[7].door, std::nullopt);
  ASSERT_EQ(recorder.ended.size(), 2u);
  EXPECT_EQ(recorder.ended[1].first, recorder.nextRun - 1);
  EXPECT_FALSE(recorder.ended[1].second.bCutShort);
}

// A row the site file cannot take ends the run there: nothing further is
// sent, the run's end is recorded cut short, and the reason is kept. So
// does C's "applied" the file cannot take: the device has it, its rescan
// goes on, and nothing more is written of the run's rows.
TEST_F(PlanRunRecordTest, AFailedWriteStopsTheRunWithItsReason) {
  for (const int failing : {6, 5}) {
    SCOPED_TRACE(failing == 6 ? "C's end" : "C's applied");
    MakePlaced();
    FakeSiteRecorder fresh;
    host.sent.clear();
    run->SetRecorder(&fresh, ChangeSource::Plan, "site-plan.csv");
    fresh.FailOn(FakeSiteRecorder::Call::ChangeEnded, failing);
    Survey({a, b, c, Device(kMacD, "192.168.1.14")});
    ASSERT_EQ(Start("pw"), ApplyStart::Started);
    Agree(a);
    Agree(b);
    Agree(c);
    ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
    EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 3u) << "D is not sent";
    EXPECT_EQ(run->Runner().Outcomes()[2].state, RowState::Confirmed);
    EXPECT_EQ(run->Runner().Outcomes()[3].state, RowState::Stopped);
    EXPECT_EQ(fresh.changes.size(), static_cast<std::size_t>(failing - 1));
    EXPECT_EQ(fresh.Calls(FakeSiteRecorder::Call::ChangeEnded), failing);
    EXPECT_EQ(run->RecordError(), fresh.failure);
    ASSERT_EQ(fresh.ended.size(), 1u) << "the run's end is still tried";
    EXPECT_TRUE(fresh.ended[0].second.bCutShort);
    EXPECT_EQ(fresh.ended[0].second.applied, 3) << "C has its values, though the journal lacks its end";
    EXPECT_EQ(fresh.ended[0].second.stopped, 1);
  }
}

// "Applied" is in the journal the moment it comes, before the program is
// told and before the rescan's first request: a run killed while a row's
// device is awaited in the rescan (seconds) leaves the row recorded. A
// refusal and a silence are recorded once, as they end the row.
TEST_F(PlanRunRecordTest, AnAppliedRowIsRecordedAsTheAnswerComesAndAgainAtItsEnd) {
  MakePlaced();
  Survey({a, b, c, d});
  ASSERT_EQ(Start("pw"), ApplyStart::Started);
  const std::size_t scansBefore = host.Sent(CMD_SCAN).size();
  struct Seen {
    std::size_t scans;
    std::size_t told;
  };
  std::vector<Seen> seen;
  recorder.onChangeEnded = [&](const ChangeRecord&) {
    seen.push_back({host.Sent(CMD_SCAN).size(), host.answered.size()});
  };
  const DevicePacket requestA = host.Sent(CMD_SET_NETWORK).back();

  Deliver(AnswerFor(a, REPLY_SET_OK));
  ASSERT_EQ(recorder.changes.size(), 1u);
  const ChangeRecord& applied = recorder.changes[0];
  EXPECT_EQ(applied.mac, kMacA);
  EXPECT_EQ(applied.outcome, RecordedOutcome::Applied);
  EXPECT_EQ(applied.answer, REPLY_SET_OK);
  EXPECT_EQ(applied.Confirmed(), std::nullopt);
  EXPECT_EQ(applied.run, recorder.nextRun - 1);
  EXPECT_EQ(applied.before, SettingsOf(a));
  EXPECT_EQ(applied.after.ip, "192.168.1.50");
  EXPECT_EQ(applied.door, "D-101") << "the panel takes its door with the first entry";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].scans, scansBefore) << "recorded before the rescan's first request";
  EXPECT_EQ(seen[0].told, 0u) << "recorded before the program is told";
  EXPECT_GT(host.Sent(CMD_SCAN).size(), scansBefore) << "the rescan is under way";

  // All of the rescan's time but its end: nothing more is written.
  clock.Advance(milliseconds(2999));
  run->Poll();
  Deliver(a);  // the old values: not yet
  EXPECT_EQ(run->Runner().Outcomes()[0].state, RowState::Sending);
  EXPECT_EQ(recorder.changes.size(), 1u);
  Deliver(Changed(a, requestA));
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[1].outcome, RecordedOutcome::Confirmed);
  EXPECT_EQ(recorder.changes[1].Confirmed(), true);

  // B refuses: one entry, final at once.
  Deliver(AnswerFor(b, REPLY_BAD_PASSWORD));
  ASSERT_EQ(recorder.changes.size(), 3u);
  EXPECT_EQ(recorder.changes[2].mac, kMacB);
  EXPECT_EQ(recorder.changes[2].outcome, RecordedOutcome::Refused);
  EXPECT_EQ(recorder.changes[2].Confirmed(), false);
  std::string none;
  ASSERT_EQ(run->Choose(RefusalChoice::Skip, none), RefusalAnswer::GoesOn);

  // C stays silent: one entry, when its answer time is over.
  clock.Advance(milliseconds(9999));
  run->Poll();
  EXPECT_EQ(recorder.changes.size(), 3u);
  clock.Advance(milliseconds(1));
  run->Poll();
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
  ASSERT_EQ(recorder.changes.size(), 4u);
  EXPECT_EQ(recorder.changes[3].mac, kMacC);
  EXPECT_EQ(recorder.changes[3].outcome, RecordedOutcome::NoAnswer);
  EXPECT_EQ(recorder.changes[3].answer, std::nullopt);
  EXPECT_EQ(recorder.changes[3].Confirmed(), false);
  EXPECT_EQ(host.answered, (std::vector<std::uint8_t>{REPLY_SET_OK, REPLY_BAD_PASSWORD}));
}

TEST_F(PlanRunRecordTest, AFailedRunEndIsKeptAsTheReasonAndTheRowsStay) {
  MakePlaced();
  recorder.FailOn(FakeSiteRecorder::Call::RunEnded, 1);
  Survey({a, b, c, d});
  ASSERT_EQ(Start("pw"), ApplyStart::Started);
  Agree(a);
  Agree(b);
  Agree(c);
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_EQ(recorder.changes.size(), 6u) << "each row's applied and its end";
  EXPECT_EQ(run->RecordError(), recorder.failure);
}

// The place of a row already as planned is written as a change's is: a
// write that fails stops the run there.
TEST_F(PlanRunRecordTest, APlaceTheSiteFileCannotTakeStopsTheRun) {
  MakePlaced();
  recorder.FailOn(FakeSiteRecorder::Call::PlaceGiven, 1);
  Survey({Device(kMacA, "192.168.1.50"), b, c, d});
  host.sent.clear();
  ASSERT_EQ(Start("pw"), ApplyStart::Started);
  ASSERT_EQ(run->CurrentPhase(), PlanRunner::Phase::Done);
  EXPECT_TRUE(host.Sent(CMD_SET_NETWORK).empty()) << "A came first, as planned already; the rest are not sent";
  EXPECT_EQ(run->RecordError(), recorder.failure);
  EXPECT_EQ(recorder.Calls(FakeSiteRecorder::Call::PlaceGiven), 1);
  ASSERT_EQ(recorder.ended.size(), 1u);
  EXPECT_TRUE(recorder.ended[0].second.bCutShort);
}

// A run the site file cannot begin sends nothing; once the file takes it,
// the same check starts.
TEST_F(PlanRunRecordTest, ARunTheSiteFileRefusesDoesNotStart) {
  MakePlaced();
  run->SetRecorder(&recorder, ChangeSource::Assign, "");
  recorder.FailOn(FakeSiteRecorder::Call::RunStarted, 1, true);
  Survey({a, b, c, d});
  host.sent.clear();
  ASSERT_EQ(Start("pw"), ApplyStart::NotReady);
  EXPECT_EQ(run->RecordError(), recorder.failure);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(run->CurrentPhase(), PlanRunner::Phase::Checked);
  EXPECT_EQ(Start("pw", {.bSkipProblemRows = false}), ApplyStart::Started);
  EXPECT_FALSE(run->RecordError());
  ASSERT_EQ(recorder.started.size(), 1u);
  EXPECT_EQ(recorder.started[0].source, ChangeSource::Assign);
  EXPECT_EQ(recorder.started[0].sourceFile, "");
  EXPECT_EQ(host.Sent(CMD_SET_NETWORK).size(), 1u);
}

// A start the run refuses anyway (no consent) asks the site file nothing.
TEST_F(PlanRunRecordTest, AStartWithoutConsentRecordsNothing) {
  MakePlaced();
  Survey({a, b, c});  // D did not answer: a row with a problem
  ASSERT_EQ(Start("pw"), ApplyStart::ProblemRows);
  EXPECT_EQ(recorder.Calls(FakeSiteRecorder::Call::RunStarted), 0);
}

}  // namespace
}  // namespace tarnwick::testing

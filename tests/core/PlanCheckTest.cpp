#include "core/plan/PlanCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/change/Change.h"
#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

// Plan rows from the lines after the header.
std::vector<PlanRow> Rows(const std::string& lines) {
  const PlanParse plan = ParsePlan("mac,ipType,ip,mask,gateway,serverIp,serverPort\n" + lines);
  EXPECT_TRUE(plan.ok()) << (plan.ok() ? "" : Describe(plan.errors.front().message));
  return plan.rows;
}

// A device on 192.168.1.0/24 as a scan sees it, model 4 (with server
// settings) unless told otherwise.
SurveyedDevice Device(const char* mac, const char* ip, std::uint16_t model = 4, std::uint8_t ipType = 1) {
  SurveyedDevice d;
  // Must come first, as it clears the record. The mask, gateway and server set below are the
  // values that empty plan cells are expected to fall back to.
  InitDevicePacket(d.record);
  d.record.command = REPLY_DEVICE;
  d.record.macAddress.assign(mac);
  d.record.ipType = ipType;
  d.record.ipAddress.assign(ip);
  d.record.subnetMask.assign("255.255.255.0");
  d.record.gateway.assign("192.168.1.1");
  d.record.serverIp.assign("192.168.1.250");
  d.record.serverPort = 20000;
  d.record.model = model;
  d.record.modelSuffix = 1;
  d.sender = ip;
  return d;
}

TEST(PlanCheckTest, EmptyCellsKeepTheDevicesValuesAndTheRequestUsesItsSpelling) {
  const std::vector<SurveyedDevice> devices = {Device("00:1a:2b:00:00:05", "192.168.1.15"),
                                               Device("00:1A:2B:00:00:06", "192.168.1.16", 2),
                                               Device("00:1A:2B:00:00:07", "192.168.1.17", 5, 0)};
  const PlanCheck check = CheckPlan(Rows("00:1A:2B:00:00:05,,192.168.1.50,,,,20100\n"
                                         "00:1A:2B:00:00:06,STATIC,192.168.1.60,255.255.255.128,,,\n"
                                         "00:1A:2B:00:00:07,DHCP,,,,10.1.1.1,\n"),
                                    devices);
  ASSERT_EQ(check.changes.size(), 3u);
  for (const PlannedChange& change : check.changes) {
    EXPECT_TRUE(change.ok()) << change.row.mac << ": " << Describe(change.problems.front());
    EXPECT_FALSE(change.bUnchanged);
    ASSERT_TRUE(change.device.has_value());
  }
  EXPECT_EQ(check.changes[0].device->macAddress.view(), "00:1a:2b:00:00:05") << "the device's own spelling";
  EXPECT_EQ(check.changes[0].sender, "192.168.1.15");
  const ChangeRequest& kept = check.changes[0].request;
  EXPECT_EQ(kept.ipType, 1) << "an empty ipType keeps the device's static mode";
  EXPECT_EQ(kept.ipAddress, "192.168.1.50");
  EXPECT_EQ(kept.subnetMask, "255.255.255.0");
  EXPECT_EQ(kept.gateway, "192.168.1.1");
  EXPECT_EQ(kept.serverIp, "192.168.1.250");
  EXPECT_EQ(kept.serverPort, 20100);
  EXPECT_TRUE(kept.password.empty());

  // Model 2 has no server settings: the fixed values go, as from the dialog.
  const ChangeRequest& fixed = check.changes[1].request;
  EXPECT_EQ(fixed.subnetMask, "255.255.255.128");
  EXPECT_EQ(fixed.serverIp, "0.0.0.0");
  EXPECT_EQ(fixed.serverPort, 20000);
  EXPECT_FALSE(check.changes[1].bServerSettings);

  const ChangeRequest& dhcp = check.changes[2].request;
  EXPECT_EQ(dhcp.ipType, 0);
  EXPECT_EQ(dhcp.ipAddress, "192.168.1.17") << "DHCP sends the greyed values";
  EXPECT_EQ(dhcp.serverIp, "10.1.1.1");
  EXPECT_EQ(SettingsMessage(dhcp),
            (Message{MessageId::SettingsDhcp, {"192.168.1.17", "255.255.255.0", "192.168.1.1", "10.1.1.1", "20000"}}));
  EXPECT_EQ(check.ProblemRows(), 0);
  EXPECT_EQ(check.RowsToSend(), 3);
}

// Each fault the check finds, on the row it concerns; the other rows of
// the plan stay without problems.
struct ProblemCase {
  const char* name;
  std::vector<SurveyedDevice> devices;
  std::string rows;
  std::vector<std::vector<Message>> problems;  // per row
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // object's raw bytes.
  friend void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }
};

class PlanProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(PlanProblemTest, IsFoundBeforeAnythingIsSent) {
  const ProblemCase& c = GetParam();
  const PlanCheck check = CheckPlan(Rows(c.rows), c.devices);
  ASSERT_EQ(check.changes.size(), c.problems.size());
  int withProblems = 0;
  for (std::size_t i = 0; i < c.problems.size(); ++i) {
    EXPECT_EQ(check.changes[i].problems, c.problems[i]) << "row " << i;
    withProblems += c.problems[i].empty() ? 0 : 1;
  }
  EXPECT_EQ(check.ProblemRows(), withProblems);
}

// The same MAC heard from a second host, which CheckPlan must report instead of choosing between
// the two.
SurveyedDevice Conflicted() {
  SurveyedDevice d = Device("00:1A:2B:00:00:05", "192.168.1.15");
  d.otherSender = "192.168.1.99";
  return d;
}

const char* const kSecond = "00:1A:2B:00:00:06,,192.168.1.66,,,,\n";

INSTANTIATE_TEST_SUITE_P(
    Checks, PlanProblemTest,
    ::testing::Values(
        ProblemCase{"unknown MAC",
                    {Device("00:1A:2B:00:00:06", "192.168.1.16")},
                    std::string("00:1A:2B:00:00:05,DHCP,,,,,\n") + kSecond,
                    {{Message{MessageId::NotFound}}, {}}},
        ProblemCase{"two hosts answer for the MAC",
                    {Conflicted(), Device("00:1A:2B:00:00:06", "192.168.1.16")},
                    std::string("00:1A:2B:00:00:05,DHCP,,,,,\n") + kSecond,
                    {{Message{MessageId::MacConflict, {"00:1A:2B:00:00:05", "192.168.1.15", "192.168.1.99"}}}, {}}},
        ProblemCase{"two devices spell the MAC differently",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1a:2b:00:00:05", "192.168.1.25"),
                     Device("00:1A:2B:00:00:06", "192.168.1.16")},
                    std::string("00:1A:2B:00:00:05,DHCP,,,,,\n") + kSecond,
                    {{Message{MessageId::MacSpellings, {"'00:1A:2B:00:00:05', '00:1a:2b:00:00:05'"}}}, {}}},
        ProblemCase{"server values for a model without them",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15", 3), Device("00:1A:2B:00:00:06", "192.168.1.16")},
                    std::string("00:1A:2B:00:00:05,,,,,,20100\n") + kSecond,
                    {{Message{MessageId::ModelWithoutServer, {"Morvath-1"}}}, {}}},
        ProblemCase{"addresses for a device on DHCP",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15", 4, 0), Device("00:1A:2B:00:00:06", "192.168.1.16")},
                    "00:1A:2B:00:00:05,,192.168.1.50,,,,\n00:1A:2B:00:00:06,DHCP,,,10.0.0.1,,\n",
                    {{Message{MessageId::DhcpStays}}, {Message{MessageId::DhcpToUse}}}},
        ProblemCase{"network and broadcast addresses of the subnet",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.16")},
                    "00:1A:2B:00:00:05,STATIC,192.168.1.0,,,,\n00:1A:2B:00:00:06,,192.168.1.127,255.255.255.128,,,\n",
                    {{Message{MessageId::IpNetworkAddress, {"192.168.1.0", "192.168.1.0/24"}}},
                     {Message{MessageId::IpSubnetBroadcast, {"192.168.1.127", "192.168.1.0/25"}}}}},
        ProblemCase{"gateway outside the subnet and a mask with holes",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.16")},
                    "00:1A:2B:00:00:05,,10.0.0.5,255.0.0.0,,,\n00:1A:2B:00:00:06,,,255.0.255.0,,,\n",
                    {{Message{MessageId::GatewayOutsideSubnet, {"192.168.1.1", "10.0.0.0/8", "10.0.0.5"}}},
                     {Message{MessageId::MaskNotContiguous, {"255.0.255.0"}}}}},
        ProblemCase{"an address a device outside the plan keeps",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.16"),
                     Device("00:1A:2B:00:00:09", "192.168.1.19")},
                    std::string("00:1A:2B:00:00:05,,192.168.1.19,,,,\n") + kSecond,
                    {{Message{MessageId::IpAnnouncedByDevice, {"192.168.1.19", "00:1A:2B:00:00:09"}, 1}}, {}}},
        ProblemCase{
            "one address planned for three rows, one of them not found",
            {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.16")},
            "00:1A:2B:00:00:05,,192.168.1.77,,,,\n00:1A:2B:00:00:06,,192.168.1.77,,,,\n"
            "00:1A:2B:00:00:07,STATIC,192.168.1.77,,,,\n",
            {{Message{MessageId::IpPlannedForLine, {"192.168.1.77", "3, 4"}, 2}},
             {Message{MessageId::IpPlannedForLine, {"192.168.1.77", "2, 4"}, 2}},
             {Message{MessageId::NotFound}, Message{MessageId::IpPlannedForLine, {"192.168.1.77", "2, 3"}, 2}}}},
        ProblemCase{"an address a planned device gives up is free",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.16"),
                     Device("00:1A:2B:00:00:07", "192.168.1.17")},
                    "00:1A:2B:00:00:05,,192.168.1.16,,,,\n00:1A:2B:00:00:06,,192.168.1.17,,,,\n"
                    "00:1A:2B:00:00:07,DHCP,,,,,\n",
                    {{}, {}, {}}},
        ProblemCase{"two DHCP rows share no address",
                    {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.15")},
                    "00:1A:2B:00:00:05,DHCP,,,,,\n00:1A:2B:00:00:06,DHCP,,,,,\n",
                    {{}, {}}}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return "case" + std::to_string(info.index); });

TEST(PlanCheckTest, RowsTheDeviceShowsAlreadyAreUnchanged) {
  const std::vector<SurveyedDevice> devices = {Device("00:1A:2B:00:00:05", "192.168.1.15"),
                                               Device("00:1A:2B:00:00:06", "192.168.1.16", 2, 0),
                                               Device("00:1A:2B:00:00:07", "192.168.1.17")};
  // The first row names values equal to the record and leaves gateway and port empty, which keep
  // the device's own. The completed request therefore matches the record and the row counts as
  // unchanged. In the last row, 20001 against the recorded 20000 is enough to make it a change.
  const PlanCheck check = CheckPlan(Rows("00:1A:2B:00:00:05,STATIC,192.168.1.15,255.255.255.0,,192.168.1.250,\n"
                                         "00:1A:2B:00:00:06,DHCP,,,,,\n"
                                         "00:1A:2B:00:00:07,,,,,,20001\n"),
                                    devices);
  EXPECT_TRUE(check.changes[0].bUnchanged);
  EXPECT_TRUE(check.changes[1].bUnchanged) << "DHCP, and model 2 has no server to compare";
  EXPECT_FALSE(check.changes[2].bUnchanged) << "the server port differs";
  // Unchanged rows are left out of the count, so only the one with the new port remains.
  EXPECT_EQ(check.RowsToSend(), 1);
}

// The order of the run: a device leaving an address goes before the one
// that takes it; otherwise plan order.
struct OrderCase {
  const char* name;
  std::string rows;
  // Indices into the plan's rows, counted from 0; neither file lines nor device numbers. The first
  // case lists devices 2, 0 and 1 and still expects 0, 1, 2.
  std::vector<int> order;
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class PlanOrderTest : public ::testing::TestWithParam<OrderCase> {};

// The plans must be free of problems, since an address held by another planned device is allowed
// as long as that device leaves it.
TEST_P(PlanOrderTest, NoTwoDevicesShareAnAddressOnTheWay) {
  std::vector<SurveyedDevice> devices;
  // Device i has a MAC ending in i and the address 192.168.1.(10 + i), so the four start on .10 to
  // .13. The cases rely on this to tell which address is taken.
  for (int i = 0; i < 4; ++i) {
    const std::string mac = "00:1A:2B:00:00:0" + std::to_string(i);
    const std::string ip = "192.168.1." + std::to_string(10 + i);
    devices.push_back(Device(mac.c_str(), ip.c_str()));
  }
  const PlanCheck check = CheckPlan(Rows(GetParam().rows), devices);
  EXPECT_EQ(check.ProblemRows(), 0);
  EXPECT_EQ(check.order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PlanOrderTest,
    ::testing::Values(OrderCase{"independent rows keep plan order",
                                "00:1A:2B:00:00:02,,192.168.1.52,,,,\n00:1A:2B:00:00:00,,192.168.1.50,,,,\n"
                                "00:1A:2B:00:00:01,,192.168.1.51,,,,\n",
                                {0, 1, 2}},
                      OrderCase{"a shift by one runs from its end",
                                "00:1A:2B:00:00:00,,192.168.1.11,,,,\n00:1A:2B:00:00:01,,192.168.1.12,,,,\n"
                                "00:1A:2B:00:00:02,,192.168.1.13,,,,\n00:1A:2B:00:00:03,,192.168.1.14,,,,\n",
                                {3, 2, 1, 0}},
                      OrderCase{"a device going to DHCP frees its address first",
                                "00:1A:2B:00:00:00,,192.168.1.13,,,,\n00:1A:2B:00:00:03,DHCP,,,,,\n",
                                {1, 0}},
                      OrderCase{"a swap keeps plan order after the rest",
                                "00:1A:2B:00:00:00,,192.168.1.11,,,,\n00:1A:2B:00:00:01,,192.168.1.10,,,,\n"
                                "00:1A:2B:00:00:02,,192.168.1.52,,,,\n",
                                {2, 0, 1}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return "case" + std::to_string(info.index); });

TEST(PlanCheckTest, ChangedValuesNameWhatTheRequestSetsAnew) {
  const std::vector<SurveyedDevice> devices = {Device("00:1A:2B:00:00:05", "192.168.1.15"),
                                               Device("00:1A:2B:00:00:06", "192.168.1.16"),
                                               Device("00:1A:2B:00:00:07", "192.168.1.17", 1, 0)};
  const PlanCheck check = CheckPlan(Rows("00:1A:2B:00:00:05,,192.168.1.50,255.255.0.0,,,20100\n"
                                         "00:1A:2B:00:00:06,DHCP,,,,10.0.0.9,\n"
                                         "00:1A:2B:00:00:07,STATIC,192.168.1.70,,,,\n"
                                         "00:1A:2B:00:00:08,STATIC,192.168.1.80,,,,\n"),
                                    devices);
  EXPECT_EQ(ChangedValues(check.changes[0]), (std::vector<ValueChange>{{"IP", "192.168.1.15", "192.168.1.50"},
                                                                       {"mask", "255.255.255.0", "255.255.0.0"},
                                                                       {"port", "20000", "20100"}}));
  EXPECT_EQ(ChangedValues(check.changes[1]),
            (std::vector<ValueChange>{{"mode", "static", "DHCP"}, {"server", "192.168.1.250", "10.0.0.9"}}))
      << "under DHCP the greyed address is no change";
  EXPECT_EQ(ChangedValues(check.changes[2]),
            (std::vector<ValueChange>{{"mode", "DHCP", "static"}, {"IP", "192.168.1.17", "192.168.1.70"}}))
      << "model 1 has no server to change";
  EXPECT_TRUE(ChangedValues(check.changes[3]).empty()) << "not found";
}

// When requests go out by network cards, a static address in none of their
// networks is out of this computer's reach, as `set` finds it: marked for
// the operator's consent, not a problem that stops the plan.
TEST(PlanCheckTest, AStaticAddressOutsideTheSendingCardsIsMarkedForConsent) {
  const std::vector<SurveyedDevice> devices = {Device("00:1A:2B:00:00:05", "192.168.1.15"),
                                               Device("00:1A:2B:00:00:06", "192.168.1.16"),
                                               Device("00:1A:2B:00:00:07", "192.168.1.17")};
  const std::vector<PlanRow> rows = Rows(
      "00:1A:2B:00:00:05,,10.0.0.5,255.0.0.0,10.0.0.1,,\n"
      "00:1A:2B:00:00:06,,192.168.1.66,,,,\n"
      "00:1A:2B:00:00:07,DHCP,,,,,\n");
  const std::vector<NetworkCard> cards = {{"eth0", 0xC0A80105u, 24, 2}};
  const PlanCheck check = CheckPlan(rows, devices, cards);
  EXPECT_TRUE(check.changes[0].ok());
  EXPECT_EQ(check.changes[0].outside, Message(MessageId::IpOutsideSendingCards, {"10.0.0.5", "eth0 192.168.1.5/24"}));
  EXPECT_FALSE(check.changes[1].outside);
  EXPECT_FALSE(check.changes[2].outside) << "under DHCP the address is the DHCP server's";
  EXPECT_EQ(check.OutsideRows(), 1);
  EXPECT_EQ(check.ProblemRows(), 0);
  EXPECT_EQ(CheckPlan(rows, devices).OutsideRows(), 0) << "one fixed destination: no cards to hold it";
}

// Two cards: each row is judged by the network of the card its device
// answered on, which alone carries its request, whichever other card's
// network holds the address.
TEST(PlanCheckTest, EachStaticAddressIsJudgedByTheNetworkOfItsDevicesCard) {
  const NetworkCard twa{"twa", 0x0A4D0101u, 24, 5};  // 10.77.1.1/24
  const NetworkCard twb{"twb", 0x0A4D0201u, 24, 6};  // 10.77.2.1/24
  SurveyedDevice onA = Device("00:1A:2B:00:00:05", "10.77.1.10");
  onA.cardIndex = twa.index;
  SurveyedDevice onB = Device("00:1A:2B:00:00:06", "10.77.2.10");
  onB.cardIndex = twb.index;
  // The system did not say: the card whose subnet holds the sender.
  SurveyedDevice onBUnsaid = Device("00:1A:2B:00:00:07", "10.77.2.11");
  const std::vector<SurveyedDevice> devices = {onA, onB, onBUnsaid};
  const std::vector<PlanRow> rows = Rows(
      "00:1A:2B:00:00:05,,10.77.1.50,,10.77.1.1,,\n"
      "00:1A:2B:00:00:06,,10.77.1.60,,10.77.1.1,,\n"
      "00:1A:2B:00:00:07,,10.77.2.70,,10.77.2.1,,\n");
  const PlanCheck check = CheckPlan(rows, devices, std::vector<NetworkCard>{twa, twb});
  EXPECT_FALSE(check.changes[0].outside);
  EXPECT_EQ(check.changes[1].outside, OutsideCardsMessage("10.77.1.60", std::vector<NetworkCard>{twb}))
      << "twa's network holds it, but the device's cable ends on twb";
  EXPECT_FALSE(check.changes[2].outside);
  EXPECT_EQ(check.changes[1].cardIndex, twb.index);
  EXPECT_EQ(check.changes[1].cardName, "twb");
  EXPECT_EQ(check.changes[2].cardName, "") << "its index is not known; the request finds its card by the sender";
  EXPECT_EQ(check.OutsideRows(), 1);
}

// The text is made from the row alone, without a device, so empty cells are skipped and not filled
// in. The MAC is not counted as a value, which is why the second row has none.
TEST(PlanCheckTest, RowValuesTextNamesOnlyTheCellsGiven) {
  const std::vector<PlanRow> rows = Rows("00:1A:2B:00:00:05,STATIC,10.0.0.5,,,,20100\n00:1A:2B:00:00:06,,,,,,\n");
  EXPECT_EQ(RowValuesText(rows[0]), "static, IP 10.0.0.5, port 20100");
  EXPECT_EQ(RowValuesText(rows[1]), "no values");
}

// The summary's list of problem lines: all of them while they are few, the
// first ones and a count of the rest beyond.
TEST(PlanCheckTest, ProblemLinesNameTheFirstLinesAndCountTheRest) {
  const struct {
    std::vector<int> lines;
    std::size_t shown;
    Message summary;
  } cases[] = {
      {{4}, 10, {MessageId::ProblemOnLine, {"4"}, 1}},
      {{4, 17, 33}, 10, {MessageId::ProblemOnLine, {"4, 17, 33"}, 3}},
      {{4, 17, 33}, 3, {MessageId::ProblemOnLine, {"4, 17, 33"}, 3}},
      {{4, 17, 33, 40}, 3, {MessageId::ProblemLinesMore, {"4, 17, 33", "1"}}},
      {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       10,
       {MessageId::ProblemLinesMore, {"2, 3, 4, 5, 6, 7, 8, 9, 10, 11", "3"}}},
      {{8, 9}, 0, {MessageId::ProblemLinesMore, {"8", "1"}}},  // never fewer than one line named
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.summary));
    EXPECT_EQ(ProblemLinesMessage(c.lines, c.shown), c.summary);
  }
}

}  // namespace
}  // namespace tarnwick

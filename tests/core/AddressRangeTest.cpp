// An address range for several devices: which device gets which address,
// the subnet's own addresses passed over, ranges that do not fit, and the
// rows going through the plan check as a plan file's rows do.
#include <gtest/gtest.h>

#include "ScanFakes.h"
#include "core/plan/AddressRange.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanTemplate.h"

namespace tarnwick::testing {
namespace {

Octets Ip(const char* text) { return *ParseDottedQuadNoLeadingZeros(text); }

std::vector<DevicePacket> Devices(int count) {
  std::vector<DevicePacket> devices;
  for (int i = 0; i < count; ++i) {
    devices.push_back(StaticDevice("00:1A:2B:00:00:0" + std::to_string(i), "192.168.1." + std::to_string(20 + i)));
  }
  return devices;
}

std::vector<std::string> Addresses(const AssignedAddresses& assigned) {
  std::vector<std::string> texts;
  for (const PlanRow& row : assigned.rows) texts.push_back(FormatDottedQuad(*row.ipAddress));
  return texts;
}

std::vector<std::string> Texts(const std::vector<Octets>& addresses) {
  std::vector<std::string> texts;
  for (const Octets& octets : addresses) texts.push_back(FormatDottedQuad(octets));
  return texts;
}

struct RangeCase {
  const char* name;
  const char* start;
  const char* mask;
  int devices;
  RangeFault fault;
  int fitting;
  std::vector<std::string> addresses;  // on success
  std::vector<std::string> skipped;
};

class RangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTable, GivesConsecutiveAddressesInsideTheSubnetOrSaysWhyNot) {
  const RangeCase& c = GetParam();
  const AssignedAddresses assigned =
      AssignAddresses(Devices(c.devices), {Ip(c.start), Ip(c.mask), {}, {}, {}}, AssignOrder::List);
  EXPECT_EQ(assigned.fault, c.fault);
  EXPECT_EQ(assigned.fitting, c.fitting);
  EXPECT_EQ(Addresses(assigned), c.addresses);
  EXPECT_EQ(Texts(assigned.skipped), c.skipped);
  EXPECT_EQ(assigned.ok(), c.fault == RangeFault::None);
}

INSTANTIATE_TEST_SUITE_P(
    AddressRangeTest, RangeTable,
    ::testing::Values(
        RangeCase{"Plain",
                  "192.168.1.100",
                  "255.255.255.0",
                  3,
                  RangeFault::None,
                  3,
                  {"192.168.1.100", "192.168.1.101", "192.168.1.102"},
                  {}},
        RangeCase{"EndsOnTheLastHost",
                  "192.168.1.252",
                  "255.255.255.0",
                  3,
                  RangeFault::None,
                  3,
                  {"192.168.1.252", "192.168.1.253", "192.168.1.254"},
                  {}},
        RangeCase{"PastTheSubnetsEnd", "192.168.1.250", "255.255.255.0", 10, RangeFault::PastSubnet, 5, {}, {}},
        RangeCase{"StartOnTheNetworkAddress",
                  "192.168.1.0",
                  "255.255.255.0",
                  2,
                  RangeFault::None,
                  2,
                  {"192.168.1.1", "192.168.1.2"},
                  {"192.168.1.0"}},
        // In a /16 the .255 and .0 inside it are ordinary hosts.
        RangeCase{"AcrossAnOctetInAWideSubnet",
                  "10.0.0.254",
                  "255.255.0.0",
                  3,
                  RangeFault::None,
                  3,
                  {"10.0.0.254", "10.0.0.255", "10.0.1.0"},
                  {}},
        RangeCase{"StartOnTheBroadcastAddress", "192.168.1.255", "255.255.255.0", 1, RangeFault::PastSubnet, 0, {}, {}},
        RangeCase{"PastTheLastAddress", "255.255.255.250", "255.255.255.0", 10, RangeFault::PastLastAddress, 5, {}, {}},
        RangeCase{"PastTheLastAddressWithoutABroadcast",
                  "255.255.255.254",
                  "255.255.255.254",
                  3,
                  RangeFault::PastLastAddress,
                  2,
                  {},
                  {}},
        RangeCase{"SmallSubnetExactlyFull",
                  "10.1.1.8",
                  "255.255.255.252",
                  2,
                  RangeFault::None,
                  2,
                  {"10.1.1.9", "10.1.1.10"},
                  {"10.1.1.8"}},
        // A /31 has two hosts and no network or broadcast address.
        RangeCase{
            "PointToPointSubnet", "10.1.1.8", "255.255.255.254", 2, RangeFault::None, 2, {"10.1.1.8", "10.1.1.9"}, {}},
        RangeCase{"SingleHostSubnet", "10.1.1.8", "255.255.255.255", 2, RangeFault::PastSubnet, 1, {}, {}},
        RangeCase{"MaskWithAHole", "10.1.1.8", "255.0.255.0", 1, RangeFault::MaskNotContiguous, 0, {}, {}},
        RangeCase{"NoDevices", "192.168.1.100", "255.255.255.0", 0, RangeFault::None, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Devices listed as 3, 1, 2 by MAC and with addresses in yet another order.
std::vector<DevicePacket> Shuffled() {
  return {StaticDevice("00:1A:2B:00:00:03", "192.168.1.9"), StaticDevice("00:1a:2b:00:00:01", "192.168.1.30"),
          StaticDevice("00-1A-2B-00-00-02", "192.168.1.100"), StaticDevice("00:1A:2B:00:00:04", "unknown")};
}

TEST(AddressRangeTest, TheOrderDecidesWhoGetsWhichAddress) {
  struct Case {
    AssignOrder order;
    std::vector<std::string> macs;
  };
  const Case cases[] = {
      {AssignOrder::List, {"00:1A:2B:00:00:03", "00:1a:2b:00:00:01", "00-1A-2B-00-00-02", "00:1A:2B:00:00:04"}},
      // MAC order ignores letter case and separators.
      {AssignOrder::Mac, {"00:1a:2b:00:00:01", "00-1A-2B-00-00-02", "00:1A:2B:00:00:03", "00:1A:2B:00:00:04"}},
      // Numeric, not text order (.9 before .30 before .100); no address last.
      {AssignOrder::CurrentAddress,
       {"00:1A:2B:00:00:03", "00:1a:2b:00:00:01", "00-1A-2B-00-00-02", "00:1A:2B:00:00:04"}},
  };
  const std::vector<DevicePacket> devices = Shuffled();
  for (const Case& c : cases) {
    const AssignedAddresses assigned =
        AssignAddresses(devices, {Ip("10.0.0.10"), Ip("255.255.255.0"), {}, {}, {}}, c.order);
    ASSERT_EQ(assigned.rows.size(), c.macs.size());
    for (std::size_t i = 0; i < c.macs.size(); ++i) {
      EXPECT_EQ(assigned.rows[i].mac, c.macs[i]) << static_cast<int>(c.order) << " row " << i;
      EXPECT_EQ(assigned.rows[i].line, static_cast<int>(i) + 1);
      EXPECT_EQ(FormatDottedQuad(*assigned.rows[i].ipAddress), "10.0.0." + std::to_string(10 + i));
    }
  }
  // Current-address order that differs from list order.
  std::vector<DevicePacket> reversed = {StaticDevice("00:1A:2B:00:00:01", "192.168.1.100"),
                                        StaticDevice("00:1A:2B:00:00:02", "192.168.1.9")};
  const AssignedAddresses byAddress =
      AssignAddresses(reversed, {Ip("10.0.0.10"), Ip("255.255.255.0"), {}, {}, {}}, AssignOrder::CurrentAddress);
  ASSERT_EQ(byAddress.rows.size(), 2u);
  EXPECT_EQ(byAddress.rows[0].mac, "00:1A:2B:00:00:02");
}

// Rows are static settings with the shared values; a model without server
// settings gets none, and empty values keep the devices' own.
TEST(AddressRangeTest, RowsCarryTheSharedValuesWhereTheModelHasThem) {
  DevicePacket fixedServer = StaticDevice("00:1A:2B:00:00:02", "192.168.1.21");
  fixedServer.model = 2;
  DevicePacket onDhcp = StaticDevice("00:1A:2B:00:00:03", "192.168.1.22");
  onDhcp.ipType = 0;
  const std::vector<DevicePacket> devices = {StaticDevice("00:1A:2B:00:00:01", "192.168.1.20"), fixedServer, onDhcp};
  const AssignedAddresses assigned = AssignAddresses(
      devices, {Ip("10.0.5.20"), Ip("255.255.255.0"), Ip("10.0.5.1"), Ip("10.0.5.250"), 20001}, AssignOrder::List);
  ASSERT_TRUE(assigned.ok());
  EXPECT_EQ(PlanCsv(assigned.rows),
            "mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n"
            "00:1A:2B:00:00:01,STATIC,10.0.5.20,255.255.255.0,10.0.5.1,10.0.5.250,20001\r\n"
            "00:1A:2B:00:00:02,STATIC,10.0.5.21,255.255.255.0,10.0.5.1,,\r\n"
            "00:1A:2B:00:00:03,STATIC,10.0.5.22,255.255.255.0,10.0.5.1,10.0.5.250,20001\r\n");

  const AssignedAddresses keeping =
      AssignAddresses(devices, {Ip("10.0.5.20"), Ip("255.255.255.0"), {}, {}, {}}, AssignOrder::List);
  EXPECT_EQ(PlanCsv(keeping.rows),
            "mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n"
            "00:1A:2B:00:00:01,STATIC,10.0.5.20,255.255.255.0,,,\r\n"
            "00:1A:2B:00:00:02,STATIC,10.0.5.21,255.255.255.0,,,\r\n"
            "00:1A:2B:00:00:03,STATIC,10.0.5.22,255.255.255.0,,,\r\n");
  // A saved range reads back as the same rows (line numbers aside).
  const PlanParse read = ParsePlan(PlanCsv(assigned.rows));
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    PlanRow row = read.rows[i];
    row.line = assigned.rows[i].line;
    EXPECT_EQ(row, assigned.rows[i]) << i;
  }
}

// The rows go through the plan check as they are: an address of the range
// that a device outside the selection announces is flagged there, and the
// selected devices' own addresses are free to be taken over.
TEST(AddressRangeTest, ThePlanCheckFlagsAnAddressAnnouncedOutsideTheSelection) {
  const std::vector<DevicePacket> everyone = {
      StaticDevice("00:1A:2B:00:00:01", "192.168.1.20"), StaticDevice("00:1A:2B:00:00:02", "192.168.1.21"),
      StaticDevice("00:1A:2B:00:00:03", "192.168.1.22"), StaticDevice("00:1A:2B:00:00:09", "192.168.1.41")};
  const std::vector<DevicePacket> selected(everyone.begin(), everyone.begin() + 3);
  // .40 .. .42: .41 is the unselected device's; .21 was device 2's own.
  const AssignedAddresses assigned =
      AssignAddresses(selected, {Ip("192.168.1.40"), Ip("255.255.255.0"), {}, {}, {}}, AssignOrder::List);
  std::vector<SurveyedDevice> surveyed;
  for (const DevicePacket& device : everyone) surveyed.push_back({device, device.ipAddress.str(), {}});
  const PlanCheck check = CheckPlan(assigned.rows, surveyed);
  ASSERT_EQ(check.changes.size(), 3u);
  EXPECT_TRUE(check.changes[0].ok());
  ASSERT_EQ(check.changes[1].problems.size(), 1u);
  EXPECT_EQ(check.changes[1].problems[0].id, MessageId::IpAnnouncedByDevice);
  EXPECT_TRUE(check.changes[2].ok());

  const AssignedAddresses shifted =
      AssignAddresses(selected, {Ip("192.168.1.21"), Ip("255.255.255.0"), {}, {}, {}}, AssignOrder::List);
  const PlanCheck shiftedCheck = CheckPlan(shifted.rows, surveyed);
  EXPECT_EQ(shiftedCheck.ProblemRows(), 0);
  EXPECT_EQ(shiftedCheck.RowsToSend(), 3);
}

}  // namespace
}  // namespace tarnwick::testing

#include "core/config/SetNetworkForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

// The defaults make an unremarkable device: type 0, gateway and server in the same /24 as the
// address, and a model whose server boxes are enabled. A test sets just the fields it is about, so
// a changed default shifts the expectations of several tests.
struct DeviceValues {
  std::uint8_t ipType = 0;
  const char* ip = "192.168.1.10";
  const char* mask = "255.255.255.0";
  const char* gateway = "192.168.1.1";
  const char* serverIp = "192.168.1.200";
  std::uint16_t serverPort = 5000;
  std::uint16_t model = 0;
};

// InitDevicePacket runs first so that fields not set here have a defined value; called later, it
// could undo the assignments.
DevicePacket MakeDevice(const DeviceValues& s) {
  DevicePacket p;
  InitDevicePacket(p);
  p.command = REPLY_DEVICE;
  p.macAddress.assign("00:11:22:33:44:55");
  p.ipType = s.ipType;
  p.ipAddress.assign(s.ip);
  p.subnetMask.assign(s.mask);
  p.gateway.assign(s.gateway);
  p.serverIp.assign(s.serverIp);
  p.serverPort = s.serverPort;
  p.httpPort = 8080;
  p.model = s.model;
  return p;
}

TEST(SetNetworkFormTest, OpeningChoiceFollowsIpType) {
  struct Case {
    std::uint8_t ipType;
    bool expectedStatic;
  };
  // 1 is not the sole static value: 2 and 255, the largest the byte holds, show that anything but
  // 0 opens as static.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{255, true}}) {
    // Widened to int because a uint8_t is streamed as a character, which would make the trace
    // unreadable.
    SCOPED_TRACE(int{c.ipType});
    DeviceValues values;
    values.ipType = c.ipType;
    const SetNetworkForm form = InitSetNetworkForm(MakeDevice(values));
    EXPECT_EQ(form.m_bStatic, c.expectedStatic);
    EXPECT_EQ(form.addressBoxesEnabled, c.expectedStatic);
    // Filled whatever the choice: greyed boxes still show the device's values.
    EXPECT_EQ(form.ipAddress, (Octets{192, 168, 1, 10}));
    EXPECT_EQ(form.subnetMask, (Octets{255, 255, 255, 0}));
    EXPECT_EQ(form.gateway, (Octets{192, 168, 1, 1}));
    EXPECT_TRUE(form.password.empty());
    // OK sends 0 or 1, never the device's own value.
    EXPECT_EQ(CollectRequest(form).ipType, c.expectedStatic);
  }
}

TEST(SetNetworkFormTest, ServerBoxesByModel) {
  struct Case {
    std::uint16_t model;
    bool enabled;
  };
  const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, true},
                        {5, true}, {6, true},  {7, true},  {8, true},  {0xFFFF, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    DeviceValues values;
    values.model = c.model;
    values.serverPort = 65535;
    const SetNetworkForm form = InitSetNetworkForm(MakeDevice(values));
    EXPECT_EQ(form.serverBoxesEnabled, c.enabled);
    const CollectedRequest request = CollectRequest(form);
    ASSERT_TRUE(request.ok()) << Describe(request.error);
    if (c.enabled) {
      EXPECT_EQ(form.serverIp, (Octets{192, 168, 1, 200}));
      EXPECT_EQ(form.serverPortText, "65535");
      EXPECT_EQ(request.serverIp, "192.168.1.200");
      EXPECT_EQ(request.serverPort, 65535);
    } else {
      EXPECT_EQ(form.serverIp, std::nullopt);
      EXPECT_EQ(form.serverPortText, "");
      EXPECT_EQ(request.serverIp, "0.0.0.0");
      EXPECT_EQ(request.serverPort, kFixedServerPort);
    }
  }
}

TEST(SetNetworkFormTest, ReadingRuleKeepsLowEightBitsAndBlanksWhatIsNotAnAddress) {
  DeviceValues values;
  // 300 is 0x12C; its low eight bits are 0x2C, which is 44, so the box shows 192.168.1.44.
  values.ip = "192.168.1.300";
  values.mask = "";
  values.gateway = "gateway";
  // Three parts are not padded to four: the whole box goes blank, as it does for empty text or a
  // word.
  values.serverIp = "10.0.0";
  const SetNetworkForm form = InitSetNetworkForm(MakeDevice(values));
  EXPECT_EQ(form.ipAddress, (Octets{192, 168, 1, 44}));
  EXPECT_EQ(form.subnetMask, std::nullopt);
  EXPECT_EQ(form.gateway, std::nullopt);
  EXPECT_EQ(form.serverIp, std::nullopt);
  const CollectedRequest request = CollectRequest(form);
  EXPECT_EQ(request.ipAddress, "192.168.1.44");
  EXPECT_EQ(request.subnetMask, "0.0.0.0");
  EXPECT_EQ(request.gateway, "0.0.0.0");
  EXPECT_EQ(request.serverIp, "0.0.0.0");
}

TEST(SetNetworkFormTest, ChoiceChangesOnlyModeAndEnablement) {
  DeviceValues values;
  values.ipType = 1;
  SetNetworkForm form = InitSetNetworkForm(MakeDevice(values));
  form.ipAddress = Octets{10, 1, 2, 3};
  // Copied after the edit, so the comparisons below are with what was typed.
  const SetNetworkForm before = form;
  ChooseDhcp(form);
  EXPECT_FALSE(form.m_bStatic);
  EXPECT_FALSE(form.addressBoxesEnabled);
  EXPECT_EQ(form.ipAddress, before.ipAddress);
  EXPECT_EQ(form.serverBoxesEnabled, before.serverBoxesEnabled);
  EXPECT_EQ(form.serverPortText, before.serverPortText);
  // DHCP still sends the typed (now greyed) address.
  const CollectedRequest dhcp = CollectRequest(form);
  EXPECT_EQ(dhcp.ipType, 0);
  EXPECT_EQ(dhcp.ipAddress, "10.1.2.3");
  // Going back to static must enable the boxes again and change the type sent, without the form
  // being rebuilt.
  ChooseStatic(form);
  EXPECT_TRUE(form.m_bStatic);
  EXPECT_TRUE(form.addressBoxesEnabled);
  EXPECT_EQ(CollectRequest(form).ipType, 1);
}

TEST(SetNetworkFormTest, CollectCarriesEveryBoxAndThePassword) {
  DeviceValues values;
  values.ipType = 1;
  SetNetworkForm form = InitSetNetworkForm(MakeDevice(values));
  form.password = "secret123";
  const CollectedRequest r = CollectRequest(form);
  ASSERT_TRUE(r.ok()) << Describe(r.error);
  EXPECT_EQ(r.ipType, 1);
  EXPECT_EQ(r.ipAddress, "192.168.1.10");
  EXPECT_EQ(r.subnetMask, "255.255.255.0");
  EXPECT_EQ(r.gateway, "192.168.1.1");
  EXPECT_EQ(r.serverIp, "192.168.1.200");
  EXPECT_EQ(r.serverPort, 5000);
  EXPECT_EQ(r.password, "secret123");

  form.password = "0123456789";  // one more than the box takes
  EXPECT_FALSE(CollectRequest(form).ok());
}

TEST(SetNetworkFormTest, ServerPortRule) {
  struct Case {
    const char* text;
    std::optional<std::uint16_t> port;  // nullopt: refused
  };
  const Case cases[] = {
      {"0", 0},      {"80", 80},    {"65535", 65535},   {"020000", 20000}, {" 80", 80}, {"80 ", 80},
      {"70000", {}}, {"65536", {}}, {"4294967376", {}}, {"-1", {}},        {"+80", {}}, {"", {}},
      {"   ", {}},   {"8o", {}},    {"80.5", {}},       {"1e3", {}},
  };
  DeviceValues values;
  values.model = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetNetworkForm form = InitSetNetworkForm(MakeDevice(values));
    form.serverPortText = c.text;
    const CollectedRequest r = CollectRequest(form);
    if (c.port) {
      EXPECT_TRUE(r.ok()) << Describe(r.error);
      EXPECT_EQ(r.serverPort, *c.port);
    } else {
      EXPECT_EQ(r.error, Message{MessageId::ServerPortRange});
    }
  }
}

TEST(SetNetworkFormTest, DisabledServerBoxesSendFixedPortWhateverTheText) {
  DeviceValues values;
  values.model = 2;
  SetNetworkForm form = InitSetNetworkForm(MakeDevice(values));
  form.serverPortText = "garbage";
  const CollectedRequest r = CollectRequest(form);
  ASSERT_TRUE(r.ok()) << Describe(r.error);
  EXPECT_EQ(r.serverPort, 20000);
}

// A reason expected: its id and, where it matters, one of its values.
struct Reason {
  MessageId id;
  const char* value = nullptr;
  std::optional<long long> count = {};  // the devices that hold the address
};

void ExpectReasons(const std::vector<Message>& reasons, const std::vector<Reason>& expected) {
  ASSERT_EQ(reasons.size(), expected.size());
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    EXPECT_EQ(reasons[i].id, expected[i].id) << Describe(reasons[i]);
    if (expected[i].count) {
      EXPECT_EQ(reasons[i].count, expected[i].count) << Describe(reasons[i]);
    }
    if (expected[i].value == nullptr) continue;
    const auto& args = reasons[i].args;
    EXPECT_NE(std::find(args.begin(), args.end(), expected[i].value), args.end()) << Describe(reasons[i]);
  }
}

// Takes the addresses as given, without the form's reading rule, so a test can pair any address,
// mask and gateway. A test that needs DHCP sets ipType back to 0 afterwards.
CollectedRequest StaticRequest(const char* ip, const char* mask, const char* gateway) {
  CollectedRequest r;
  r.ipType = 1;
  r.ipAddress = ip;
  r.subnetMask = mask;
  r.gateway = gateway;
  r.serverIp = "0.0.0.0";
  return r;
}

TEST(SetNetworkFormTest, ReachabilityWarnings) {
  struct Case {
    const char* ip;
    const char* mask;
    const char* gateway;
    std::vector<Reason> reasons;  // in order
  };
  constexpr MessageId kZero = MessageId::IpZero;
  constexpr MessageId kMulticast = MessageId::IpMulticast;
  constexpr MessageId kNotContiguous = MessageId::MaskNotContiguous;
  constexpr MessageId kOutside = MessageId::GatewayOutsideSubnet;
  constexpr MessageId kNetwork = MessageId::IpNetworkAddress;
  constexpr MessageId kBroadcast = MessageId::IpSubnetBroadcast;
  const Case cases[] = {
      {"192.168.1.10", "255.255.255.0", "192.168.1.1", {}},
      {"10.0.0.5", "255.0.0.0", "10.255.255.254", {}},
      {"192.168.1.10", "255.255.255.0", "0.0.0.0", {}},  // no gateway
      {"192.168.1.10", "0.0.0.0", "8.8.8.8", {}},
      {"0.0.0.0", "255.255.255.0", "0.0.0.1", {{kZero}}},
      {"255.255.255.255", "255.255.255.0", "255.255.255.1", {{MessageId::IpLimitedBroadcast}}},
      {"224.0.0.1", "255.255.255.0", "224.0.0.2", {{kMulticast, "224.0.0.1"}}},
      {"239.255.255.255", "255.0.0.0", "239.0.0.1", {{kMulticast}}},
      {"223.255.255.1", "255.255.255.0", "223.255.255.254", {}},
      {"240.0.0.1", "255.255.255.0", "240.0.0.2", {}},
      {"192.168.1.10", "255.0.255.0", "192.168.1.1", {{kNotContiguous, "255.0.255.0"}}},
      {"192.168.1.10", "255.255.255.1", "192.168.1.1", {{kNotContiguous}}},
      {"192.168.1.10", "255.255.255.0", "192.168.2.1", {{kOutside, "192.168.1.0/24"}}},
      {"192.168.1.10", "255.255.255.128", "192.168.1.200", {{kOutside, "192.168.1.0/25"}}},
      {"0.0.0.0", "255.0.255.0", "1.1.1.1", {{kZero}, {kNotContiguous}}},
      {"230.1.1.1", "255.255.0.0", "10.0.0.1", {{kMulticast}, {kOutside}}},
      // The network and broadcast address of the address's own subnet.
      {"192.168.1.0", "255.255.255.0", "192.168.1.1", {{kNetwork, "192.168.1.0/24"}}},
      {"192.168.1.255", "255.255.255.0", "192.168.1.1", {{kBroadcast, "192.168.1.0/24"}}},
      {"10.255.255.255", "255.0.0.0", "10.0.0.1", {{kBroadcast, "10.0.0.0/8"}}},
      {"192.168.1.128", "255.255.255.128", "192.168.1.129", {{kNetwork, "192.168.1.128/25"}}},
      {"192.168.1.127", "255.255.255.128", "192.168.1.1", {{kBroadcast, "192.168.1.0/25"}}},
      {"192.168.1.4", "255.255.255.252", "192.168.1.5", {{kNetwork, "192.168.1.4/30"}}},
      {"192.168.1.7", "255.255.255.252", "192.168.1.5", {{kBroadcast, "192.168.1.4/30"}}},
      {"192.168.1.5", "255.255.255.252", "192.168.1.6", {}},
      // A /31 has two hosts and no network or broadcast address, a /32 one.
      {"192.168.1.0", "255.255.255.254", "192.168.1.1", {}},
      {"192.168.1.1", "255.255.255.254", "192.168.1.0", {}},
      {"192.168.1.0", "255.255.255.255", "0.0.0.0", {}},
      {"192.168.1.255", "255.255.255.255", "0.0.0.0", {}},
      // Without a contiguous mask there is no subnet to speak of.
      {"192.168.1.0", "255.0.255.0", "0.0.0.0", {{kNotContiguous}}},
      // An address already reported for itself is not reported again.
      {"224.0.0.0", "255.255.255.0", "0.0.0.0", {{kMulticast, "224.0.0.0"}}},
      {"192.168.1.255", "255.255.255.0", "10.0.0.1", {{kBroadcast}, {kOutside}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " " + c.gateway);
    ExpectReasons(ReachabilityWarnings(StaticRequest(c.ip, c.mask, c.gateway)), c.reasons);
  }
}

TEST(SetNetworkFormTest, ReasonTextsForTheSubnetsOwnAddressesAndAnotherDevicesAddress) {
  EXPECT_EQ(ReachabilityWarnings(StaticRequest("192.168.1.0", "255.255.255.0", "192.168.1.1")),
            std::vector<Message>{Message(MessageId::IpNetworkAddress, {"192.168.1.0", "192.168.1.0/24"})});
  EXPECT_EQ(ReachabilityWarnings(StaticRequest("192.168.1.255", "255.255.255.0", "192.168.1.1")),
            std::vector<Message>{Message(MessageId::IpSubnetBroadcast, {"192.168.1.255", "192.168.1.0/24"})});
  const std::vector<AnnouncedDevice> devices = {{"00:1A:2B:00:00:01", "192.168.1.11"}};
  EXPECT_EQ(
      ReachabilityWarnings(StaticRequest("192.168.1.11", "255.255.255.0", "192.168.1.1"), "00:1A:2B:00:00:00", devices),
      std::vector<Message>{Message(MessageId::IpAnnouncedByDevice, {"192.168.1.11", "00:1A:2B:00:00:01"}, 1)});
}

TEST(SetNetworkFormTest, AnAddressAnotherDeviceAnnouncedIsWarnedAbout) {
  const std::string self = "00:1A:2B:00:00:00";
  const std::vector<AnnouncedDevice> devices = {
      {self, "192.168.1.10"},
      {"00:1A:2B:00:00:01", "192.168.1.11"},
      {"00:1A:2B:00:00:02", "192.168.1.012"},  // read as 192.168.1.12
      {"00:1A:2B:00:00:03", ""},               // no address at all
      {"00:1A:2B:00:00:04", "0.0.0.0"},
      {"00:1A:2B:00:00:05", "192.168.1.11"},
      {"00:1A:2B:00:00:06", "192.168.1.255"},
      {"AB\x01\\", "192.168.1.30"},
  };
  struct Case {
    const char* ip;
    const char* gateway;
    std::string mac;              // the device being changed
    std::vector<Reason> reasons;  // in order
  };
  constexpr MessageId kBy = MessageId::IpAnnouncedByDevice;
  const Case cases[] = {
      {"192.168.1.10", "192.168.1.1", self, {}},  // its own address
      {"192.168.1.99", "192.168.1.1", self, {}},
      {"192.168.1.11", "192.168.1.1", self, {{kBy, "00:1A:2B:00:00:01, 00:1A:2B:00:00:05", 2}}},
      {"192.168.1.12", "192.168.1.1", self, {{kBy, "00:1A:2B:00:00:02", 1}}},
      {"192.168.1.30", "192.168.1.1", self, {{kBy, "AB\\x01\\x5C", 1}}},
      // The own row is known by its MAC byte for byte: in other letters it
      // is another device.
      {"192.168.1.10", "192.168.1.1", "00:1a:2b:00:00:00", {{kBy, "00:1A:2B:00:00:00", 1}}},
      {"192.168.1.11", "192.168.1.11", "00:1A:2B:00:00:01", {{kBy, "00:1A:2B:00:00:05", 1}}},
      {"192.168.1.11", "10.0.0.1", self, {{kBy, nullptr, 2}, {MessageId::GatewayOutsideSubnet}}},
      // Unusable in itself: that is the one reason given.
      {"0.0.0.0", "0.0.0.0", self, {{MessageId::IpZero}}},
      {"192.168.1.255", "192.168.1.1", self, {{MessageId::IpSubnetBroadcast}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + " for " + c.mac);
    ExpectReasons(ReachabilityWarnings(StaticRequest(c.ip, "255.255.255.0", c.gateway), c.mac, devices), c.reasons);
  }

  CollectedRequest dhcp = StaticRequest("192.168.1.11", "255.255.255.0", "192.168.1.1");
  dhcp.ipType = 0;
  EXPECT_TRUE(ReachabilityWarnings(dhcp, self, devices).empty());
}

TEST(SetNetworkFormTest, DhcpIsNeverWarnedAbout) {
  CollectedRequest r = StaticRequest("0.0.0.0", "255.0.255.0", "1.2.3.4");
  // Shows first that these values do draw warnings as static, so the empty result below comes from
  // the type and not from harmless addresses.
  EXPECT_FALSE(ReachabilityWarnings(r).empty());
  r.ipType = 0;
  EXPECT_TRUE(ReachabilityWarnings(r).empty());
}

}  // namespace
}  // namespace tarnwick

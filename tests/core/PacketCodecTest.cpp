#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/PacketCodec.h"
#include "support/MessageDescription.h"
#include "support/PacketBuilder.h"

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the packet the same type as a hand-built expectation, so the two compare as wholes.
Bytes ToVector(const PacketBytes& bytes) { return Bytes(bytes.begin(), bytes.end()); }

// Bytes [offset, offset + width) as text, NULs included.
std::string Slice(const PacketBytes& bytes, std::size_t offset, std::size_t width) {
  // The explicit width keeps the copy from stopping at the first NUL. Nothing checks the range, so
  // offset + width must stay within the packet.
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, width);
}

// Fills up with NULs to the field's width; a longer text would be cut by the same resize, so
// callers pass texts that fit.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, '\0');
  return text;
}

TEST(PacketCodec, ScanRequestIsExactlyTheDocumentedBytes) {
  const EncodeResult encoded = EncodePacket(BuildScanRequest());
  ASSERT_TRUE(encoded.ok()) << Describe(encoded.error);

  Bytes expected(120, 0x00);
  const char* stamp = "korvane";
  for (int i = 0; i < 7; ++i) expected[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stamp[i]);
  expected[8] = 0x01;
  expected[114] = 0x50;
  EXPECT_EQ(ToVector(encoded.bytes), expected);
}

// Every field set beforehand must vanish, so the packet is dirtied first and then compared as a
// whole with a fresh one that has only the stamp and port 80.
TEST(PacketCodec, InitDevicePacketClearsEverythingButStampAndWebPort) {
  DevicePacket p;
  p.command = 9;
  p.macAddress.assign("AA");
  p.password.assign("secret");
  p.serverPort = 7;
  p.model = 3;
  p.modelSuffix = 4;
  InitDevicePacket(p);
  DevicePacket expected;
  expected.magic.assign("korvane");
  expected.httpPort = 80;
  EXPECT_EQ(p, expected);
}

// 17 characters, which with the NUL exactly fill the 18-byte MAC field.
constexpr const char* kMac = "00:1A:2B:00:00:07";

// A valid set of values that other tests copy and alter in one place, so a refusal there can only
// come from the altered value.
ChangeRequest DhcpFields() {
  ChangeRequest f;
  f.ipType = 0;  // DHCP chosen: the disabled boxes still go out
  f.ipAddress = "192.168.1.77";
  f.subnetMask = "255.255.255.0";
  f.gateway = "192.168.1.1";
  f.serverIp = "10.0.0.5";
  f.serverPort = 20000;
  f.password = "abcdefghi";  // 9 characters
  return f;
}

TEST(PacketCodec, ChangeRequestGoldenFields) {
  const RequestBuild build = BuildSetNetworkRequest(kMac, DhcpFields());
  ASSERT_TRUE(build.ok()) << Describe(build.error);
  const EncodeResult encoded = EncodePacket(build.packet);
  ASSERT_TRUE(encoded.ok()) << Describe(encoded.error);
  const PacketBytes& b = encoded.bytes;

  struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
    std::string bytes;
  };
  const Field fields[] = {
      {"magic", 0, 8, std::string("korvane\0", 8)},
      {"command", 8, 1, std::string("\x02", 1)},
      {"macAddress", 9, 18, Padded("00:1A:2B:00:00:07", 18)},
      {"ipType (DHCP)", 27, 1, std::string(1, '\0')},
      {"ipAddress", 28, 16, Padded("192.168.1.77", 16)},
      {"subnetMask", 44, 16, Padded("255.255.255.0", 16)},
      {"gateway", 60, 16, Padded("192.168.1.1", 16)},
      {"password: 9 characters at 76-84, NUL at 85", 76, 20, Padded("abcdefghi", 20)},
      {"serverIp", 96, 16, Padded("10.0.0.5", 16)},
      {"serverPort 20000", 112, 2, std::string("\x20\x4E", 2)},
      {"httpPort 80", 114, 2, std::string("\x50\x00", 2)},
      {"model", 116, 2, std::string(2, '\0')},
      {"modelSuffix", 118, 2, std::string(2, '\0')},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(Slice(b, f.offset, f.width), f.bytes) << f.name;
  }
  EXPECT_EQ(b[84], 'i');
  EXPECT_EQ(b[85], 0x00);
}

// Only the mode differs from the golden request, and it is the single byte at offset 27.
TEST(PacketCodec, StaticChoiceSetsIpTypeOne) {
  ChangeRequest f = DhcpFields();
  f.ipType = 1;
  const RequestBuild build = BuildSetNetworkRequest(kMac, f);
  ASSERT_TRUE(build.ok());
  EXPECT_EQ(EncodePacket(build.packet).bytes[27], 0x01);
}

TEST(PacketCodec, BuilderRefusesTextsThatDoNotFit) {
  struct Case {
    const char* name;
    void (*change)(std::string& mac, ChangeRequest&);
    Message error;  // the field and its limit
  };
  const Case cases[] = {
      {"MAC of 18 characters", [](std::string& mac, ChangeRequest&) { mac = "00:1A:2B:00:00:07X"; },
       Message{MessageId::MacTooLong, {"17"}}},
      {"address of 16 characters", [](std::string&, ChangeRequest& f) { f.ipAddress = "192.168.100.1000"; },
       Message{MessageId::IpTooLong, {"15"}}},
      {"gateway of 16 characters", [](std::string&, ChangeRequest& f) { f.gateway = "1234567890123456"; },
       Message{MessageId::GatewayTooLong, {"15"}}},
      {"password of 20 characters", [](std::string&, ChangeRequest& f) { f.password = "abcdefghijklmnopqrst"; },
       Message{MessageId::PasswordFieldTooLong, {"19"}}},
  };
  for (const Case& c : cases) {
    std::string mac = kMac;
    ChangeRequest f = DhcpFields();
    c.change(mac, f);
    const RequestBuild build = BuildSetNetworkRequest(mac, f);
    EXPECT_FALSE(build.ok()) << c.name;
    EXPECT_EQ(build.error, c.error) << c.name;
  }
  // The longest texts that fit are accepted, whole.
  ChangeRequest f = DhcpFields();
  f.password = "abcdefghijklmnopqrs";  // 19
  f.ipAddress = "255.255.255.255";     // 15
  const RequestBuild build = BuildSetNetworkRequest(kMac, f);
  ASSERT_TRUE(build.ok()) << Describe(build.error);
  EXPECT_EQ(build.packet.password, "abcdefghijklmnopqrs");
  const EncodeResult encoded = EncodePacket(build.packet);
  ASSERT_TRUE(encoded.ok());
  EXPECT_EQ(encoded.bytes[95], 0x00);
}

TEST(PacketCodec, EncoderRefusesFieldWithoutRoomForItsNul) {
  DevicePacket p = BuildScanRequest();
  ASSERT_TRUE(p.password.assign("abcdefghijklmnopqrst"));  // 20: fills the field, no NUL
  const EncodeResult encoded = EncodePacket(p);
  EXPECT_EQ(encoded.status, EncodeStatus::TextTooLong);
  EXPECT_EQ(encoded.error, Message(MessageId::PasswordFieldTooLong, {"19"}));
}

// A reply assembled without the encoder, leaving the stamp, mask, gateway, password and server
// address zero. The numbers are low byte first: 20 4E is 20000, 90 1F is 8080 and 34 12 is 0x1234.
PacketBytes ReplyBytes() {
  PacketBytes b{};
  const std::string mac = "00:1A:2B:00:01:FF";
  b[8] = REPLY_DEVICE;
  for (std::size_t i = 0; i < mac.size(); ++i) b[9 + i] = static_cast<std::uint8_t>(mac[i]);
  b[27] = 2;
  const std::string ip = "10.1.2.3";
  for (std::size_t i = 0; i < ip.size(); ++i) b[28 + i] = static_cast<std::uint8_t>(ip[i]);
  b[112] = 0x20;
  b[113] = 0x4E;
  b[114] = 0x90;
  b[115] = 0x1F;  // 8080
  b[116] = 0x05;
  b[118] = 0x34;
  b[119] = 0x12;
  return b;
}

TEST(PacketCodec, DecodesEveryFieldOfAReply) {
  const PacketBytes bytes = ReplyBytes();
  const DecodeResult decoded = DecodePacket(bytes);
  ASSERT_TRUE(decoded.ok());
  const DevicePacket& p = decoded.packet;
  EXPECT_TRUE(p.magic.empty());  // replies are not checked for the stamp
  EXPECT_EQ(p.command, REPLY_DEVICE);
  EXPECT_EQ(p.macAddress, "00:1A:2B:00:01:FF");
  EXPECT_EQ(p.ipType, 2);  // any non-zero value means static
  EXPECT_NE(p.ipType, 0);
  EXPECT_EQ(p.ipAddress, "10.1.2.3");
  EXPECT_TRUE(p.subnetMask.empty());
  EXPECT_EQ(p.serverPort, 20000);
  EXPECT_EQ(p.httpPort, 8080);
  EXPECT_EQ(p.model, 5);
  EXPECT_EQ(p.modelSuffix, 0x1234);
}

TEST(PacketCodec, DecodeOfEncodeGivesTheSameRecord) {
  const DevicePacket p = test::PacketBuilder::Stamped(REPLY_DEVICE_INFO)
                             .Mac("00:1A:2B:FF:FF:FF")
                             .IpType(1)
                             .Ip("255.255.255.255")
                             .Mask("255.255.0.0")
                             .Gateway("0.0.0.0")
                             .Password("pw")
                             .ServerIp("172.16.0.9")
                             .ServerPort(0xFFFF)
                             .HttpPort(0x8001)
                             .Model(7)
                             .Suffix(65535);
  const EncodeResult encoded = EncodePacket(p);
  ASSERT_TRUE(encoded.ok()) << Describe(encoded.error);
  const DecodeResult decoded = DecodePacket(encoded.bytes);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.packet, p);
  // And the bytes come back the same.
  EXPECT_EQ(EncodePacket(decoded.packet).bytes, encoded.bytes);
}

// Text fields lie next to each other, so a read that looked only for a NUL would run from the MAC
// into the bytes after it. Each text must end at its own width instead: 18, 16 and 20 characters.
TEST(PacketCodec, UnterminatedTextIsReadToTheFieldsEndOnly) {
  PacketBytes b{};
  for (std::size_t i = 9; i < 27; ++i) b[i] = 'M';    // MAC: 18 bytes, no NUL
  for (std::size_t i = 27; i < 120; ++i) b[i] = 'x';  // everything after is non-NUL too
  const DecodeResult decoded = DecodePacket(b);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.packet.macAddress, std::string(18, 'M'));
  EXPECT_EQ(decoded.packet.ipAddress, std::string(16, 'x'));
  EXPECT_EQ(decoded.packet.password, std::string(20, 'x'));
  // Such a record cannot go out again unchanged: nothing is cut silently.
  EXPECT_FALSE(EncodePacket(decoded.packet).ok());
}

TEST(PacketCodec, HighBytesAreKeptAsSingleByteText) {
  PacketBytes b{};
  const std::uint8_t mac[] = {0x80, 0xC3, 0xA9, 0xFF, 'A'};
  for (std::size_t i = 0; i < sizeof mac; ++i) b[9 + i] = mac[i];
  const DecodeResult decoded = DecodePacket(b);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.packet.macAddress, std::string("\x80\xC3\xA9\xFF"
                                                   "A"));
  const EncodeResult encoded = EncodePacket(decoded.packet);
  ASSERT_TRUE(encoded.ok());
  EXPECT_EQ(Slice(encoded.bytes, 9, 6), std::string("\x80\xC3\xA9\xFF"
                                                    "A\0",
                                                    6));
}

TEST(PacketCodec, RejectsEveryOtherSize) {
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{119}, std::size_t{121}, std::size_t{1500}}) {
    const Bytes bytes(size, 0x41);
    const DecodeResult decoded = DecodePacket(bytes);
    EXPECT_EQ(decoded.status, DecodeStatus::WrongSize) << size << " bytes";
    EXPECT_FALSE(decoded.ok()) << size << " bytes";
  }
  EXPECT_TRUE(DecodePacket(Bytes(120, 0x41)).ok());
}

}  // namespace
}  // namespace tarnwick

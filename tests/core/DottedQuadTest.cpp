#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/protocol/DottedQuad.h"
#include "support/AddressCases.h"

namespace tarnwick {
namespace {

struct ReadCase {
  const char* text;
  std::optional<Octets> expected;
};

TEST(DottedQuad, ReadingRule) {
  const ReadCase cases[] = {
      {"192.168.1.10", Octets{192, 168, 1, 10}},
      {"0.0.0.0", Octets{0, 0, 0, 0}},
      {"255.255.255.255", Octets{255, 255, 255, 255}},
      {"192.168.1.300", Octets{192, 168, 1, 44}},  // low 8 bits
      {"256.512.1.1", Octets{0, 0, 1, 1}},
      {" 10. 20.\t30. 40", Octets{10, 20, 30, 40}},  // blanks before each number
      {"+1.-1.2.3", Octets{1, 255, 2, 3}},           // sign accepted, -1 keeps 0xFF
      {"1.2.3.4junk", Octets{1, 2, 3, 4}},           // tail ignored
      {"010.001.2.3", Octets{10, 1, 2, 3}},          // decimal, not octal
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.2.3.", std::nullopt},
      {"1..2.3", std::nullopt},
      {"1 .2.3.4", std::nullopt},  // a blank may not stand before a dot
      {"a.b.c.d", std::nullopt},
      {"1.2.3.-", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadDottedQuad(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(DottedQuad, WritingRule) {
  EXPECT_EQ(FormatDottedQuad({0, 0, 0, 0}), "0.0.0.0");
  EXPECT_EQ(FormatDottedQuad({192, 168, 1, 7}), "192.168.1.7");
  EXPECT_EQ(FormatDottedQuad({255, 255, 255, 255}), "255.255.255.255");
  // What is written reads back the same.
  const Octets octets{10, 0, 99, 254};
  EXPECT_EQ(ReadDottedQuad(FormatDottedQuad(octets)), octets);
}

// The number is the address read left to right: the first octet highest.
TEST(DottedQuad, AddressAsNumber) {
  EXPECT_EQ(AddressValue({10, 0, 0, 1}), 0x0A000001u);
  EXPECT_EQ(AddressValue({192, 168, 1, 200}), 0xC0A801C8u);
  EXPECT_EQ(AddressValue({255, 255, 255, 255}), 0xFFFFFFFFu);
  EXPECT_EQ(AddressOctets(0xC0A801C8u), (Octets{192, 168, 1, 200}));
  EXPECT_EQ(AddressOctets(AddressValue({1, 2, 3, 4})), (Octets{1, 2, 3, 4}));
  // Only a text the device-address rule passes has a number.
  EXPECT_EQ(AddressValueLeadingZerosAllowed("10.0.0.10"), 0x0A00000Au);
  EXPECT_EQ(AddressValueLeadingZerosAllowed("010.000.000.001"), 0x0A000001u);
  for (const char* text : {"", "10.0.0", "10.0.0.256", " 10.0.0.1", "10.0.0.1x", "1.2.3.-4"}) {
    EXPECT_EQ(AddressValueLeadingZerosAllowed(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(DottedQuad, DeviceAddressRuleAllowsLeadingZeros) {
  struct Case {
    const char* text;
    bool passes;
  };
  const Case cases[] = {
      {"192.168.1.10", true},
      {"0.0.0.0", true},
      {"255.255.255.255", true},
      {"192.168.1.256", false},
      {"192.168.1.300", false},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {" 1.2.3.4", false},
      {"1.2.3.4 ", false},
      {"+1.2.3.4", false},
      {"1.2.3.-4", false},
      {"1..3.4", false},
      {"", false},
      {"a.b.c.d", false},
      {"1.2.3.4x", false},
      // Leading zeros count for nothing; the value decides.
      {"1.2.3.0004", true},
      {"010.000.000.001", true},
      {"1.2.3.0256", false},
      {"99999999999.1.1.1", false},
      {"1.2.3.00000000000000000000256", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDottedQuadLeadingZerosAllowed(c.text), c.passes) << '"' << c.text << '"';
    EXPECT_EQ(ParseDottedQuadLeadingZerosAllowed(c.text).has_value(), c.passes) << '"' << c.text << '"';
  }
  EXPECT_EQ(ParseDottedQuadLeadingZerosAllowed("010.000.000.001"), (Octets{10, 0, 0, 1}));
  EXPECT_EQ(ParseDottedQuadLeadingZerosAllowed("1.2.3.0004"), (Octets{1, 2, 3, 4}));
}

// The two rules differ only in leading zeros: the device-address rule
// takes them, the command lines' rule refuses them.
TEST(DottedQuad, TheTwoRulesDifferOnlyInLeadingZeros) {
  for (const char* text : {"010.0.0.1", "1.2.3.04", "00.0.0.0", "1.2.3.0004"}) {
    EXPECT_TRUE(IsDottedQuadLeadingZerosAllowed(text)) << text;
    EXPECT_FALSE(ParseDottedQuadNoLeadingZeros(text).has_value()) << text;
  }
  for (const char* text : {"10.0.0.1", "0.0.0.0", "255.255.255.255"}) {
    EXPECT_EQ(ParseDottedQuadLeadingZerosAllowed(text), ParseDottedQuadNoLeadingZeros(text)) << text;
  }
}

TEST(DottedQuad, MaskAndPrefix) {
  struct Case {
    const char* mask;
    bool contiguous;
    int prefix;  // the leading one-bits
  };
  const Case cases[] = {
      {"0.0.0.0", true, 0},           {"128.0.0.0", true, 1},        {"255.0.0.0", true, 8},
      {"255.255.255.0", true, 24},    {"255.255.255.252", true, 30}, {"255.255.255.254", true, 31},
      {"255.255.255.255", true, 32},  {"255.0.255.0", false, 8},     {"0.255.255.255", false, 0},
      {"255.255.255.253", false, 30}, {"254.255.255.255", false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const std::uint32_t mask = AddressValue(*ReadDottedQuad(c.mask));
    EXPECT_EQ(IsContiguousMask(mask), c.contiguous);
    EXPECT_EQ(MaskPrefixLength(mask), c.prefix);
    if (c.contiguous) {
      EXPECT_EQ(PrefixMask(c.prefix), mask);
    }
  }
  EXPECT_EQ(PrefixMask(-1), 0u);
  EXPECT_EQ(PrefixMask(33), 0xFFFFFFFFu);
  const auto subnet = [](const char* address, const char* mask) {
    return SubnetText(AddressValue(*ReadDottedQuad(address)), AddressValue(*ReadDottedQuad(mask)));
  };
  EXPECT_EQ(subnet("192.168.1.77", "255.255.255.0"), "192.168.1.0/24");
  EXPECT_EQ(subnet("10.20.30.40", "255.255.0.0"), "10.20.0.0/16");
  EXPECT_EQ(subnet("10.20.30.40", "0.0.0.0"), "0.0.0.0/0");
  EXPECT_EQ(subnet("10.20.30.40", "255.255.255.255"), "10.20.30.40/32");
}

// The command lines' rule: one reading for every program, none of C's.
TEST(DottedQuad, CommandLineRule) {
  for (const test::AddressRuleCase& c : test::kAddressRuleCases) {
    const std::optional<Octets> read = ParseDottedQuadNoLeadingZeros(c.text);
    if (c.read != nullptr) {
      ASSERT_TRUE(read.has_value()) << '"' << c.text << '"';
      EXPECT_EQ(FormatDottedQuad(*read), c.read) << '"' << c.text << '"';
    } else {
      EXPECT_FALSE(read.has_value()) << '"' << c.text << "\" read as " << FormatDottedQuad(read.value_or(Octets{}));
    }
  }
}

}  // namespace
}  // namespace tarnwick

#include "core/protocol/NetworkCard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/protocol/DottedQuad.h"
#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

constexpr std::uint32_t Ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return AddressValue({a, b, c, d});
}

struct SubnetCase {
  std::uint32_t address;
  int prefix;
  std::uint32_t netmask;
  std::uint32_t broadcast;
  std::uint32_t inside;
  std::uint32_t outside;
};

TEST(NetworkCardTest, SubnetArithmetic) {
  const std::vector<SubnetCase> cases{
      {Ip(192, 168, 1, 20), 24, Ip(255, 255, 255, 0), Ip(192, 168, 1, 255), Ip(192, 168, 1, 1), Ip(192, 168, 2, 1)},
      {Ip(172, 16, 4, 20), 22, Ip(255, 255, 252, 0), Ip(172, 16, 7, 255), Ip(172, 16, 7, 254), Ip(172, 16, 8, 0)},
      {Ip(10, 1, 2, 3), 8, Ip(255, 0, 0, 0), Ip(10, 255, 255, 255), Ip(10, 200, 0, 1), Ip(11, 0, 0, 0)},
      {Ip(10, 0, 0, 1), 30, Ip(255, 255, 255, 252), Ip(10, 0, 0, 3), Ip(10, 0, 0, 2), Ip(10, 0, 0, 4)},
      // A /31 or /32 link has no directed broadcast address of its own.
      {Ip(10, 0, 0, 1), 31, Ip(255, 255, 255, 254), Ip(255, 255, 255, 255), Ip(10, 0, 0, 0), Ip(10, 0, 0, 2)},
      {Ip(10, 0, 0, 1), 32, Ip(255, 255, 255, 255), Ip(255, 255, 255, 255), Ip(10, 0, 0, 1), Ip(10, 0, 0, 2)},
      {Ip(10, 0, 0, 1), 0, 0, Ip(255, 255, 255, 255), Ip(8, 8, 8, 8), Ip(10, 0, 0, 1)},
  };
  for (const SubnetCase& t : cases) {
    const NetworkCard card{"eth0", t.address, t.prefix, 2};
    SCOPED_TRACE(card.AddressText());
    EXPECT_EQ(card.Netmask(), t.netmask);
    EXPECT_EQ(card.DirectedBroadcast(), t.broadcast);
    EXPECT_TRUE(card.Holds(t.inside));
    // A prefix of 0 holds every address, so the last row's outside value is only a filler.
    if (t.prefix > 0) {
      EXPECT_FALSE(card.Holds(t.outside));
    }
  }
}

TEST(NetworkCardTest, CardHoldingTakesOnlyPlainAddresses) {
  const std::vector<NetworkCard> cards{{"eth0", Ip(10, 0, 0, 5), 24, 2}, {"wlan0", Ip(192, 168, 1, 20), 24, 3}};
  struct Case {
    const char* ip;
    const char* card;  // nullptr: none
  };
  const std::vector<Case> cases{{"10.0.0.200", "eth0"},  {"192.168.1.1", "wlan0"}, {"192.168.0.100", nullptr},
                                {"10.0.0.", nullptr},    {"10.0.0.5 ", nullptr},   {"", nullptr},
                                {"10.0.0.256", nullptr}, {"010.0.0.1", "eth0"}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.ip);
    const NetworkCard* card = CardHolding(t.ip, cards);
    if (t.card == nullptr) {
      EXPECT_EQ(card, nullptr);
    } else {
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->name, t.card);
    }
  }
}

TEST(NetworkCardTest, TextsAndChoices) {
  const std::vector<NetworkCard> cards{
      {"eth0", Ip(10, 0, 0, 5), 24, 2}, {"eth0", Ip(192, 168, 7, 5), 24, 2}, {"wlan0", Ip(192, 168, 1, 20), 24, 3}};
  EXPECT_EQ(cards[0].Label(), "eth0 10.0.0.5/24");
  EXPECT_EQ(CardsText(cards), "eth0 10.0.0.5/24, eth0 192.168.7.5/24, wlan0 192.168.1.20/24");
  EXPECT_EQ(DistinctCardCount(cards), 2);
  EXPECT_EQ(DistinctCardCount({}), 0);
  EXPECT_EQ(OutsideNetworksMessage("192.168.0.100", std::span(cards).first(1)),
            Message(MessageId::OutsideNetworks, {"192.168.0.100", "eth0 10.0.0.5/24"}));
  EXPECT_EQ(CardSendFailureMessage(cards[2]), Message(MessageId::CardSendFailure, {"wlan0 192.168.1.20/24"}));

  EXPECT_TRUE(CardMatches(cards[0], "eth0"));
  EXPECT_TRUE(CardMatches(cards[1], "192.168.7.5"));
  EXPECT_FALSE(CardMatches(cards[0], "192.168.7.5")) << "an address names its own entry only";
  EXPECT_FALSE(CardMatches(cards[0], "eth"));
  EXPECT_FALSE(CardMatches(cards[0], "010.0.0.5")) << "the command line's address rule";
  EXPECT_FALSE(CardMatches(cards[0], ""));
}

}  // namespace
}  // namespace tarnwick

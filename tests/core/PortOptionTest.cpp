#include "core/protocol/PortOption.h"

#include <gtest/gtest.h>

#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

struct PortCase {
  const char* text;
  std::uint16_t lowest;
  // An int, so -1 stays distinct from every 16-bit port.
  int port;  // -1: refused
};

// `expected` is the port the text reads as, -1 when it is refused.
void ExpectPort(std::optional<std::uint16_t> port, const char* text, int expected) {
  const auto wanted = expected >= 0 ? std::optional(static_cast<std::uint16_t>(expected)) : std::nullopt;
  EXPECT_EQ(port, wanted) << '"' << text << '"';
}

// The command lines' port rule: plain decimal digits, from the lowest the
// option allows to 65535.
TEST(PortOption, WholeNumberFromTheLowestTo65535) {
  const PortCase cases[] = {{"1", 1, 1},    {"65535", 1, 65535}, {"0", 0, 0},       {"09001", 1, 9001},
                            {"0", 1, -1},   {"65536", 1, -1},    {"99999", 1, -1},  {"-1", 0, -1},
                            {"", 1, -1},    {"+80", 1, -1},      {" 80", 1, -1},    {"80 ", 1, -1},
                            {"8e1", 1, -1}, {"0x50", 1, -1},     {"000080", 1, -1}, {"4294967376", 0, -1}};
  for (const PortCase& c : cases) ExpectPort(ParsePortOption(c.text, c.lowest), c.text, c.port);
}

// Every program's message for a refused port names the option, the text
// and the lowest port the option takes.
TEST(PortOption, OneMessageForARefusedValue) {
  const PortOptionRead taken = ReadPortOption("port", "9000", kLowestPort);
  EXPECT_EQ(taken.port, std::optional<std::uint16_t>(9000));
  EXPECT_FALSE(taken.error.has_value());
  const struct {
    const char* option;
    const char* text;
    std::uint16_t lowest;
    Message message;  // the option, its value and the lowest port it takes
  } refused[] = {
      {"listen-port", "0", kLowestPort, {MessageId::NotAPortOption, {"listen-port", "0", "1"}}},
      {"port", "65536", 0, {MessageId::NotAPortOption, {"port", "65536", "0"}}},
      {"reply-port", "", kLowestPort, {MessageId::NotAPortOption, {"reply-port", "", "1"}}},
  };
  for (const auto& c : refused) {
    const PortOptionRead read = ReadPortOption(c.option, c.text, c.lowest);
    EXPECT_FALSE(read.port.has_value()) << c.text;
    ASSERT_TRUE(read.error.has_value()) << c.text;
    EXPECT_EQ(*read.error, c.message) << Describe(*read.error);
  }
}

// A typed box: blanks around the digits and leading zeros are tolerated.
TEST(PortOption, BoxRule) {
  const struct {
    const char* text;
    int port;  // -1: refused
  } cases[] = {{"0", 0},      {"65535", 65535},  {" 80", 80}, {"80\t", 80}, {"020000", 20000}, {"000000000080", 80},
               {"65536", -1}, {"", -1},          {"   ", -1}, {"+80", -1},  {"-0", -1},        {"8 0", -1},
               {"0x50", -1},  {"4294967376", -1}};
  for (const auto& c : cases) ExpectPort(ParsePortBox(c.text), c.text, c.port);
}

}  // namespace
}  // namespace tarnwick

/*
 * Runs a table of option texts through ParsePortOption and compares each result with the expected
 * port or refusal.
 */
#include "core/protocol/PortOption.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct PortCase {
  const char* text;
  std::uint16_t lowest;
  // An int, so -1 stays distinct from every 16-bit port.
  int port;  // -1: refused
};

// The command lines' port rule: plain decimal digits, from the lowest the
// option allows to 65535.
TEST(PortOption, WholeNumberFromTheLowestTo65535) {
  // 4294967376 is 2^32 + 80, so a parser wrapping at 32 bits would wrongly accept it as 80. One
  // leading zero passes in 09001, but 000080 is refused.
  const PortCase cases[] = {{"1", 1, 1},       {"65535", 1, 65535}, {"0", 0, 0},      {"09001", 1, 9001},
                            {"0", 1, -1},      {"65536", 1, -1},    {"99999", 1, -1}, {"-1", 0, -1},
                            {"", 1, -1},       {"+80", 1, -1},      {" 80", 1, -1},   {"80 ", 1, -1},
                            {"8e1", 1, -1},    {"0x50", 1, -1},     {"000080", 1, -1}, {"4294967376", 0, -1}};
  for (const PortCase& c : cases) {
    const std::optional<std::uint16_t> port = ParsePortOption(c.text, c.lowest);
    // Port 0 is a valid result when lowest is 0.
    if (c.port >= 0) {
      EXPECT_EQ(port, std::optional<std::uint16_t>(static_cast<std::uint16_t>(c.port))) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(port, std::nullopt) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace tarnwick

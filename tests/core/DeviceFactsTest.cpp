#include "core/protocol/DeviceFacts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace tarnwick {
namespace {

// Which models have server settings, and where the list shows a server:
// the two rules differ for model 0 alone.
TEST(DeviceFacts, ServerSettingsByModel) {
  struct Case {
    std::uint16_t model;
    bool hasServer;
    bool listShows;
  };
  const Case cases[] = {
      {0, true, false}, {1, false, false}, {2, false, false}, {3, false, false},
      {4, true, true},  {7, true, true},   {8, true, true},   {65535, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(HasServerSettings(c.model), c.hasServer);
    EXPECT_EQ(ListShowsServer(c.model), c.listShows);
  }
}

TEST(DeviceFacts, IpModeAndItsSpellings) {
  struct Case {
    std::uint8_t ipType;
    IpMode mode;
    const char* list;
    const char* value;
    const char* plan;
    const char* prose;
  };
  const Case cases[] = {
      {0, IpMode::Dhcp, "DHCP", "dhcp", "DHCP", "DHCP"},
      {1, IpMode::Static, "Static", "static", "STATIC", "static"},
      {2, IpMode::Static, "Static", "static", "STATIC", "static"},  // any but 0 is static
      {255, IpMode::Static, "Static", "static", "STATIC", "static"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.ipType});
    EXPECT_EQ(IpModeOf(c.ipType), c.mode);
    EXPECT_EQ(IpModeListText(c.mode), c.list);
    EXPECT_EQ(IpModeValueText(c.mode), c.value);
    EXPECT_EQ(IpModePlanText(c.mode), c.plan);
    EXPECT_EQ(IpModeProseText(c.mode), c.prose);
  }
  EXPECT_EQ(IpTypeOf(IpMode::Dhcp), 0);
  EXPECT_EQ(IpTypeOf(IpMode::Static), 1);
}

TEST(DeviceFacts, PlanCellModeInAnyLetterCase) {
  struct Case {
    const char* text;
    std::optional<IpMode> mode;
  };
  const Case cases[] = {
      {"DHCP", IpMode::Dhcp},    {"dhcp", IpMode::Dhcp},  {"Static", IpMode::Static}, {"STATIC", IpMode::Static},
      {"", std::nullopt},        {"DHCPX", std::nullopt}, {"stat", std::nullopt},     {" DHCP", std::nullopt},
      {"static ", std::nullopt}, {"0", std::nullopt},     {"\xC4HCP", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadIpModePlanText(c.text), c.mode);
  }
}

TEST(DeviceFacts, WipeSecretEmptiesTextAndZeroesBytes) {
  std::string secret = "s3cret-password";
  WipeSecret(secret);
  EXPECT_TRUE(secret.empty());

  std::array<std::uint8_t, 5> bytes = {1, 2, 0xFF, 4, 5};
  WipeSecret(bytes);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 5>{}));

  std::string none;
  WipeSecret(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tarnwick

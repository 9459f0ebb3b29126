/*
 * Turns a command line's port text into a number, digit by digit.
 */
#include "core/protocol/PortOption.h"

namespace tarnwick {

std::optional<std::uint16_t> ParsePortOption(std::string_view text, std::uint16_t lowest) {
  // Five digits reach at most 99999, so the 32-bit sum cannot wrap before the range check.
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
  }
  if (value < lowest || value > 65535u) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace tarnwick

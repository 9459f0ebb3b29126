#include "core/protocol/PortOption.h"

#include <string>

namespace tarnwick {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Decimal digits only, worth at most 65535; leading zeros count for nothing.
std::optional<std::uint16_t> DigitsValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
    if (value > 65535u) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<std::uint16_t> ParsePortOption(std::string_view text, std::uint16_t lowest) {
  if (text.size() > 5) return std::nullopt;
  const auto value = DigitsValue(text);
  if (!value || *value < lowest) return std::nullopt;
  return value;
}

PortOptionRead ReadPortOption(std::string_view option, std::string_view text, std::uint16_t lowest) {
  PortOptionRead read;
  read.port = ParsePortOption(text, lowest);
  if (!read.port) {
    read.error = Message{MessageId::NotAPortOption, {std::string(option), std::string(text), std::to_string(lowest)}};
  }
  return read;
}

std::optional<std::uint16_t> ParsePortBox(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return DigitsValue(text);
}

}  // namespace tarnwick

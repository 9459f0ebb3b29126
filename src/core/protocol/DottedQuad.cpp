#include "core/protocol/DottedQuad.h"

#include <cctype>

namespace tarnwick {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One "%d": optional blanks, optional sign, at least one digit. The value
// wraps modulo 2^32 the way a 32-bit int would hold it; only its low 8 bits
// are used.
bool ScanInt(std::string_view text, std::size_t& pos, std::uint32_t& value) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos >= text.size() || !IsDigit(text[pos])) return false;
  std::uint32_t v = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    v = v * 10u + static_cast<std::uint32_t>(text[pos] - '0');
    ++pos;
  }
  value = negative ? (0u - v) : v;
  return true;
}

}  // namespace

std::optional<Octets> ReadDottedQuad(std::string_view text) {
  Octets octets{};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '.') return std::nullopt;
      ++pos;
    }
    std::uint32_t value = 0;
    if (!ScanInt(text, pos, value)) return std::nullopt;
    octets[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFFu);
  }
  return octets;
}

std::string FormatDottedQuad(const Octets& octets) {
  return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." +
         std::to_string(octets[2]) + "." + std::to_string(octets[3]);
}

bool IsStrictDottedQuad(std::string_view text) {
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
    const std::size_t start = pos;
    unsigned value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
      // Leading zeros are allowed ("010" is worth 10); past 255 the value
      // stays above it without growing further.
      if (value <= 255) value = value * 10 + static_cast<unsigned>(text[pos] - '0');
      ++pos;
    }
    if (pos == start || value > 255) return false;
  }
  return pos == text.size();
}

std::optional<std::uint32_t> StrictAddressValue(std::string_view text) {
  if (!IsStrictDottedQuad(text)) return std::nullopt;
  // The strict form always reads: four groups, each 0 to 255.
  return AddressValue(*ReadDottedQuad(text));
}

std::optional<Octets> ParseStrictDottedQuad(std::string_view text) {
  Octets octets{};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < octets.size(); ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '.') return std::nullopt;
      ++pos;
    }
    const std::size_t start = pos;
    unsigned value = 0;
    while (pos < text.size() && IsDigit(text[pos]) && pos - start < 3) {
      value = value * 10 + static_cast<unsigned>(text[pos] - '0');
      ++pos;
    }
    const std::size_t digits = pos - start;
    if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return std::nullopt;
    octets[i] = static_cast<std::uint8_t>(value);
  }
  // A fourth digit in a group, or anything after the fourth group.
  if (pos != text.size()) return std::nullopt;
  return octets;
}

}  // namespace tarnwick

#include "core/protocol/DottedQuad.h"

#include <cctype>

namespace tarnwick {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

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

// Four groups of decimal digits, each worth 0 to 255, separated by three
// dots, nothing before, between or after. Without `leadingZeros` a group
// of more than one digit may not start with 0 (so at most three digits).
std::optional<Octets> ParseDigitGroups(std::string_view text, bool leadingZeros) {
  Octets octets{};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < octets.size(); ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '.') return std::nullopt;
      ++pos;
    }
    const std::size_t start = pos;
    unsigned value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
      // Past 255 the value stays above it without growing further.
      if (value <= 255) value = value * 10 + static_cast<unsigned>(text[pos] - '0');
      ++pos;
    }
    const std::size_t digits = pos - start;
    if (digits == 0 || value > 255 || (!leadingZeros && digits > 1 && text[start] == '0')) return std::nullopt;
    octets[i] = static_cast<std::uint8_t>(value);
  }
  if (pos != text.size()) return std::nullopt;
  return octets;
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
  return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." + std::to_string(octets[2]) + "." +
         std::to_string(octets[3]);
}

std::optional<Octets> ParseDottedQuadLeadingZerosAllowed(std::string_view text) { return ParseDigitGroups(text, true); }

bool IsDottedQuadLeadingZerosAllowed(std::string_view text) {
  return ParseDottedQuadLeadingZerosAllowed(text).has_value();
}

std::optional<std::uint32_t> AddressValueLeadingZerosAllowed(std::string_view text) {
  const auto octets = ParseDottedQuadLeadingZerosAllowed(text);
  return octets ? std::optional(AddressValue(*octets)) : std::nullopt;
}

std::optional<Octets> ParseDottedQuadNoLeadingZeros(std::string_view text) { return ParseDigitGroups(text, false); }

bool IsContiguousMask(std::uint32_t mask) {
  const std::uint32_t host = ~mask;
  return (host & (host + 1u)) == 0;
}

int MaskPrefixLength(std::uint32_t mask) {
  int n = 0;
  while (n < 32 && (mask & (0x80000000u >> n)) != 0) ++n;
  return n;
}

std::uint32_t PrefixMask(int prefixLength) {
  if (prefixLength <= 0) return 0;
  if (prefixLength >= 32) return 0xFFFFFFFFu;
  return ~((1u << (32 - prefixLength)) - 1u);
}

std::string SubnetText(std::uint32_t address, std::uint32_t mask) {
  return FormatDottedQuad(AddressOctets(address & mask)) + "/" + std::to_string(MaskPrefixLength(mask));
}

}  // namespace tarnwick

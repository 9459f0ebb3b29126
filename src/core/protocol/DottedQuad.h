#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

using Octets = std::array<std::uint8_t, 4>;

// Reading rule for a stored address text, as a "%d.%d.%d.%d" scan would do
// it: each number may have leading blanks and a sign, anything after the
// fourth number is ignored, and the low 8 bits of each number are kept
// ("192.168.1.300" reads as 192.168.1.44). Empty when the text does not
// start with four dot-separated numbers (the address box stays blank).
std::optional<Octets> ReadDottedQuad(std::string_view text);

// Writing rule: "%d.%d.%d.%d" of the four octets.
std::string FormatDottedQuad(const Octets& octets);

// The address as one number, the first octet highest (10.0.0.1 is
// 0x0A000001), as subnets and numeric order use it; and back.
constexpr std::uint32_t AddressValue(const Octets& octets) {
  return (std::uint32_t{octets[0]} << 24) | (std::uint32_t{octets[1]} << 16) | (std::uint32_t{octets[2]} << 8) |
         std::uint32_t{octets[3]};
}
constexpr Octets AddressOctets(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The rule for an address a device announced, before a browser start, a
// numeric sort or a look for the card that holds it: exactly four groups
// of decimal digits, each worth 0 to 255, separated by three dots, nothing
// else. Leading zeros are allowed and count for nothing ("010" is ten):
// the text came from a device, not from a person a reader could mislead.
std::optional<Octets> ParseDottedQuadLeadingZerosAllowed(std::string_view text);
bool IsDottedQuadLeadingZerosAllowed(std::string_view text);
// The number of such a text; empty for any other text.
std::optional<std::uint32_t> AddressValueLeadingZerosAllowed(std::string_view text);

// The address rule of every program's command line (the window's
// --broadcast, tarnwick-cli's address options, tarnwick-sim's --listen):
// exactly four groups of one to three decimal digits, each 0 to 255,
// separated by three dots, nothing before, between or after. A group with a
// leading zero ("010") is refused: C's inet_aton reads it as octal (8), a
// person as ten, and the two would send to different hosts. Short forms
// ("10", "127.1") and single numbers ("2130706433") are refused for the same
// reason. Empty when the text breaks the rule.
std::optional<Octets> ParseDottedQuadNoLeadingZeros(std::string_view text);

// Subnet masks as numbers (AddressValue). Contiguous: all one-bits first,
// then all zero-bits (0.0.0.0 and 255.255.255.255 are).
bool IsContiguousMask(std::uint32_t mask);
// The number of one-bits the mask starts with: its prefix length when it
// is contiguous (255.255.255.0 is 24).
int MaskPrefixLength(std::uint32_t mask);
// The mask of a prefix length; 0 and below give 0, 32 and above all ones.
std::uint32_t PrefixMask(int prefixLength);
// The subnet of an address under a mask as "network/prefix"
// ("192.168.1.0/24").
std::string SubnetText(std::uint32_t address, std::uint32_t mask);

}  // namespace tarnwick

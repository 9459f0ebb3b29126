#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

// The port rule of every program's command line (the window's --port and
// --listen-port, tarnwick-cli's port options, tarnwick-sim's --port and
// --reply-port), as ParseDottedQuadNoLeadingZeros is their address rule: one to
// five decimal digits worth `lowest` to 65535, nothing before, between or
// after them (no sign, blank or hexadecimal). Empty when the text breaks
// the rule.
std::optional<std::uint16_t> ParsePortOption(std::string_view text, std::uint16_t lowest);

}  // namespace tarnwick

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/protocol/Message.h"

namespace tarnwick {

// The port rule of every program's command line (the window's --port and
// --listen-port, tarnwick-cli's port options, tarnwick-sim's --port and
// --reply-port) and of a plan's serverPort cell, as
// ParseDottedQuadNoLeadingZeros is their address rule: one to five decimal
// digits worth `lowest` to 65535, nothing before, between or after them
// (no sign, blank or hexadecimal). Empty when the text breaks the rule.
std::optional<std::uint16_t> ParsePortOption(std::string_view text, std::uint16_t lowest);

// The lowest port of an option that names where requests go or answers
// arrive: port 0 names no port a device could send to. Only a value that
// means something at 0 takes 0: tarnwick-sim's --port (the system picks a
// free one and the simulator says which) and a device's server port.
inline constexpr std::uint16_t kLowestPort = 1;

// An option's port by ParsePortOption, or the one message every program
// gives for a value that breaks the rule: NotAPortOption with the option's
// name (without its dashes), the text and `lowest`.
struct PortOptionRead {
  std::optional<std::uint16_t> port;
  std::optional<Message> error;  // set when port is empty
};
PortOptionRead ReadPortOption(std::string_view option, std::string_view text, std::uint16_t lowest);

// The rule of a box a person types a port into (the Set Network dialog's
// Server Port, Assign Addresses' server port): a whole number 0 to 65535 in
// decimal digits; blanks around it and leading zeros are tolerated, a sign
// or anything else is not. Empty when the text breaks the rule.
std::optional<std::uint16_t> ParsePortBox(std::string_view text);

}  // namespace tarnwick

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

// Facts about a device that every program reads off its record the same
// way. Each has this one home; a front end asks here instead of comparing
// codes itself.

// Whether the device has server settings (a server address and port the
// Set Network dialog, `set`, plans and the handover report show and change):
// every model code but 1, 2 and 3 (Dovrel, Kestin, Morvath), so model 0 and
// codes no Tarnwick knows yet have them too.
bool HasServerSettings(std::uint16_t model);

// The device list's rule for its Server IP and Server Port columns: a
// server is shown for models above 3. It is HasServerSettings but for
// model 0, whose server the list has never shown.
bool ListShowsServer(std::uint16_t model);

// How a device gets its address: ipType 0 is DHCP, any other value static.
enum class IpMode { Dhcp, Static };

IpMode IpModeOf(std::uint8_t ipType);
std::uint8_t IpTypeOf(IpMode mode);  // 0 or 1, as a request carries it

// The spellings of the mode, each named by where it is written. Texts a
// front end translates ("Static" in the window's list, "static" in its
// sentences) are the English of these.
// The list's IP Type column and tarnwick-cli's scan table: "DHCP", "Static".
std::string_view IpModeListText(IpMode mode);
// A value of tarnwick-cli's records and options (scan and watch, JSON and
// CSV, `set --dhcp` and `--static`): "dhcp", "static".
std::string_view IpModeValueText(IpMode mode);
// A plan file's ipType cell and the plan report's: "DHCP", "STATIC".
std::string_view IpModePlanText(IpMode mode);
// Inside a sentence (a plan's checks, `set`'s and `apply`'s lines, the
// handover report): "DHCP", "static".
std::string_view IpModeProseText(IpMode mode);
// A plan cell's mode: "DHCP" or "STATIC" in any letter case; empty for
// anything else.
std::optional<IpMode> ReadIpModePlanText(std::string_view text);

// Overwrites a secret's bytes before it is emptied, so a password does
// not linger in memory the string gives back. The writes go through a
// volatile pointer: the compiler may not drop them as stores nobody reads.
void WipeSecret(std::string& secret);
// The same for bytes that held a secret (an encoded request): zeroed.
void WipeSecret(std::span<std::uint8_t> bytes);

}  // namespace tarnwick

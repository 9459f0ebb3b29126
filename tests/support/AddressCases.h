#pragma once
// Address texts for the one address rule of every program's command line
// (ParseDottedQuadNoLeadingZeros, tests/core/DottedQuadTest.cpp checks the whole
// table). The window's --broadcast, tarnwick-cli's address options and
// tarnwick-sim's --listen and --first-ip each read their values through
// that rule; kAddressWiringCases shows that they do (a reader of their own,
// or QHostAddress, would take the octal, short or padded forms).

namespace tarnwick::test {

struct AddressRuleCase {
  const char* text;
  const char* read;  // the address used, as "a.b.c.d"; nullptr: refused
};

inline constexpr AddressRuleCase kAddressRuleCases[] = {
    {"127.0.0.1", "127.0.0.1"},
    {"0.0.0.0", "0.0.0.0"},
    {"255.255.255.255", "255.255.255.255"},
    {"127.255.255.255", "127.255.255.255"},
    {"10.0.0.0", "10.0.0.0"},
    {"1.22.255.0", "1.22.255.0"},
    // What C's inet_aton (and QHostAddress) would read some other way.
    {"010.0.0.1", nullptr},   // octal: 8.0.0.1
    {"10", nullptr},          // 0.0.0.10
    {"2130706433", nullptr},  // 127.0.0.1
    {"127.1", nullptr},       // 127.0.0.1
    {"0x7f.0.0.1", nullptr},
    {"1.2.3.04", nullptr},
    {"00.0.0.0", nullptr},
    {"1.2.3.0255", nullptr},
    // Not four numbers 0 to 255.
    {"256.0.0.1", nullptr},
    {"1.2.3.256", nullptr},
    {"1.2.3", nullptr},
    {"1.2.3.4.5", nullptr},
    {"1..3.4", nullptr},
    {"", nullptr},
    {"localhost", nullptr},
    {"::1", nullptr},
    {"::ffff:127.0.0.1", nullptr},
    {"1.2.3.4/24", nullptr},
    {"127.0.0.1:9000", nullptr},
    // Blanks, signs, trailing text.
    {" 1.2.3.4", nullptr},
    {"1.2.3.4 ", nullptr},
    {"1.2. 3.4", nullptr},
    {"+1.2.3.4", nullptr},
    {"1.2.3.-4", nullptr},
    {"1.2.3.4x", nullptr},
    {"1.2.3.4.", nullptr},
};

// An address each program takes and three that only a reader other than
// the shared rule would take.
inline constexpr AddressRuleCase kAddressWiringCases[] = {
    {"127.255.255.255", "127.255.255.255"},
    {"010.0.0.1", nullptr},
    {"127.1", nullptr},
    {"1.2.3.4 ", nullptr},
};

}  // namespace tarnwick::test

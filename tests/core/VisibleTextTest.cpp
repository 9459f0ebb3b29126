#include "core/protocol/VisibleText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnwick {
namespace {

struct ShownCase {
  std::string bytes;
  std::string shown;
};

void ExpectShown(std::string (*show)(std::string_view), std::initializer_list<ShownCase> cases) {
  for (const ShownCase& k : cases) {
    SCOPED_TRACE(k.shown);
    EXPECT_EQ(show(k.bytes), k.shown);
  }
}

// What a device's bytes look like in the list and on a terminal: bytes
// that would not show as themselves are written as \xNN, so two different
// MACs never look the same and no byte can drive a terminal.
TEST(VisibleTextTest, BytesThatWouldNotShowAsThemselvesAreWrittenAsHex) {
  ExpectShown(VisibleText, {
                               {"00:1A:2B:00:00:0A", "00:1A:2B:00:00:0A"},
                               {"", ""},
                               {std::string("a\0b", 3), "a\\x00b"},
                               {"\x1b[2J", "\\x1B[2J"},
                               {"tab\there", "tab\\x09here"},
                               {"\x7f", "\\x7F"},
                               {"\x85\x9f", "\\x85\\x9F"},                // C1 controls
                               {"00:1A\xa0", "00:1A\\xA0"},               // no-break space
                               {"00\xad:1A", "00\\xAD:1A"},               // soft hyphen
                               {"back\\slash", "back\\x5Cslash"},         // escapes come only from here
                               {"caf\xe9 \xa1\xff", "caf\xe9 \xa1\xff"},  // other Latin-1 letters stay
                           });
}

// The core's own texts (reasons, plan errors) are plain ASCII: there every
// byte outside printable ASCII is written as \xNN, Latin-1 letters too.
TEST(VisibleTextTest, VisibleAsciiLeavesOnlyPrintableAscii) {
  ExpectShown(VisibleAscii, {
                                {"00:1A:2B:00:00:0A", "00:1A:2B:00:00:0A"},
                                {"", ""},
                                {" ~", " ~"},  // both ends of printable ASCII
                                {std::string("a\0b", 3), "a\\x00b"},
                                {"\x1f\x7f", "\\x1F\\x7F"},
                                {"caf\xe9 \xa0\xff", "caf\\xE9 \\xA0\\xFF"},  // unlike VisibleText
                                {"back\\slash", "back\\x5Cslash"},
                            });
}

// The same for a UTF-8 channel (the debug output): escapes as above, and
// each other Latin-1 byte as its character in UTF-8, never a raw byte.
TEST(VisibleTextTest, VisibleUtf8IsVisibleTextInUtf8) {
  ExpectShown(VisibleUtf8, {
                               {"00:1A:2B:00:00:0A", "00:1A:2B:00:00:0A"},
                               {"\x1b[2J\x07", "\\x1B[2J\\x07"},
                               {"\x85", "\\x85"},
                               {"caf\xe9", "caf\xc3\xa9"},
                               {"\xa1\xff", "\xc2\xa1\xc3\xbf"},
                               {std::string("a\0b", 3), "a\\x00b"},
                           });
}

}  // namespace
}  // namespace tarnwick

#pragma once

#include <QString>
#include <string_view>

namespace tarnwick {

// A text the core hands to a program (status line, message box, a refusal
// or a socket failure on the terminal), in the operator's language, from
// the "tarnwick::core" context of the program's own translation. The core's
// texts are fixed English; the leading blanks it puts before a status text
// are kept, and composed texts ("Scan 3 Items", "<text> : <code>", a check
// naming an address) are translated with their values left as they are. A
// text without a translation comes back as it came (Latin-1, as off the
// wire), and so does every value in it: a device's MAC or model name is
// never translated, whatever it holds.
QString TranslateCoreText(std::string_view text);

}  // namespace tarnwick

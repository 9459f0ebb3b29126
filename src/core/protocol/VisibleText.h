#pragma once

#include <string>
#include <string_view>

#include "core/protocol/Message.h"

namespace tarnwick {

// Device texts as a person may see them: single bytes (Latin-1), with every
// byte that would not show as itself written as \xNN: control characters
// (C0, DEL, C1), the no-break space and the soft hyphen (they look like a
// blank or nothing, so two different MACs could look the same) and the
// backslash itself (so an escape can only come from here).
std::string VisibleText(std::string_view bytes);

// Device texts for a channel of plain ASCII (the reasons and plan errors
// the core words, which go on as UTF-8): every byte outside printable
// ASCII (0x20 to 0x7E), and the backslash, written as \xNN, so no byte of
// a device's text can break the text it stands in.
std::string VisibleAscii(std::string_view bytes);

// VisibleText in UTF-8 (each Latin-1 byte as its character), for a channel
// that takes UTF-8 text, such as the debug channel.
std::string VisibleUtf8(std::string_view bytes);

// Bytes taken as Latin-1 (each byte one character), in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

// The message with every value, its inner messages' too, as VisibleText
// shows it: for a message whose values came off the wire as they were.
Message WithVisibleValues(Message message);

}  // namespace tarnwick

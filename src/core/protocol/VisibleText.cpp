#include "core/protocol/VisibleText.h"

#include <utility>

namespace tarnwick {

namespace {

bool ShowsAsItself(unsigned char c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;  // C0, DEL, C1
  return c != 0xA0 && c != 0xAD && c != '\\';                          // no-break space, soft hyphen
}

bool ShowsAsItselfInAscii(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\'; }

// Each byte as itself where `shows` says so, else as \xNN.
std::string Escaped(std::string_view bytes, bool (*shows)(unsigned char)) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (shows(c)) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string VisibleText(std::string_view bytes) { return Escaped(bytes, ShowsAsItself); }

std::string VisibleAscii(std::string_view bytes) { return Escaped(bytes, ShowsAsItselfInAscii); }

std::string VisibleUtf8(std::string_view bytes) { return Latin1ToUtf8(VisibleText(bytes)); }

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Apply it once only: a second pass would turn the backslash of \x07 into \x5C.
Message WithVisibleValues(Message message) {
  for (std::string& value : message.args) value = VisibleText(value);
  for (Message& part : message.parts) part = WithVisibleValues(std::move(part));
  return message;
}

}  // namespace tarnwick

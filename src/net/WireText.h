#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tarnwick {

// Device texts are single-byte strings off the wire. Latin-1 maps every
// byte to one character and back, whatever a device sent, so a text shown
// and read back is the same bytes.
inline QString FromWireText(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToWireText(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace tarnwick

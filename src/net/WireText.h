#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/protocol/VisibleText.h"

namespace tarnwick {

// Device texts are single-byte strings off the wire. Latin-1 maps every
// byte to one character and back, whatever a device sent, so a text shown
// and read back is the same bytes.
inline QString FromWireText(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToWireText(const QString& text) { return text.toLatin1().toStdString(); }

// Device bytes as a person may see them (VisibleText), as a QString: the
// one way every program shows a MAC or another field of a device.
inline QString VisibleWireText(std::string_view bytes) { return FromWireText(VisibleText(bytes)); }

}  // namespace tarnwick

#pragma once

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/config/SetNetworkForm.h"

namespace tarnwick {

// A device password box of the window's dialogs: hidden as it is typed,
// single-byte text as the request packet carries it (printable ASCII), no
// longer than the box takes (kPasswordBoxLimit).
inline void MakePasswordBox(QLineEdit& box) {
  box.setEchoMode(QLineEdit::Password);
  box.setMaxLength(static_cast<int>(kPasswordBoxLimit));
  box.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), &box));
}

}  // namespace tarnwick

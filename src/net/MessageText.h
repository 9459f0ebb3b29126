#pragma once

#include <QCoreApplication>
#include <QString>

#include "core/protocol/Message.h"

namespace tarnwick {

// The core's messages in the operator's language, for the window and for
// tarnwick-cli: every text is here, where lupdate finds it. A message's
// values (addresses, MACs, a device's model off the wire) are shown as they
// are, as Latin-1, and never translated. Without a translation the text is
// the English the core gives (EnglishText), word for word.
class MessageTexts {
  Q_DECLARE_TR_FUNCTIONS(MessageTexts)

 public:
  static QString Text(const Message& message);
};

inline QString MessageText(const Message& message) { return MessageTexts::Text(message); }

}  // namespace tarnwick

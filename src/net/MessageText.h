#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <string>

#include "core/protocol/Message.h"

namespace tarnwick {

// The words of the core's messages, for the window, tarnwick-cli, the
// reports and the simulator: every text is here, where lupdate finds it,
// and the core knows only ids and values. A message's values (addresses,
// MACs, a device's model off the wire) are shown as they are, as Latin-1,
// and never translated. Without a translation the text is the source's
// English; a text with a count takes its English plural forms from
// plurals-messages_en.ts.
class MessageTexts {
  Q_DECLARE_TR_FUNCTIONS(MessageTexts)

 public:
  enum class Language { Operator, English };

  // In the operator's language (the installed translators).
  static QString Text(const Message& message) { return Words(message, Language::Operator); }
  // In English whatever the operator's language: for files read by tools
  // (the plan run's CSV report) and the debug channel.
  static QString English(const Message& message) { return Words(message, Language::English); }

  // The source text of a message (placeholders %1..., %n for the count);
  // every id has one, but Blanks, which is made of its count.
  static const char* Source(MessageId id, std::size_t parts = 0);

 private:
  static QString Words(const Message& message, Language language);
};

inline QString MessageText(const Message& message) { return MessageTexts::Text(message); }

// The English as UTF-8, where the core asks for words (MessageWords).
inline std::string EnglishMessageText(const Message& message) {
  return MessageTexts::English(message).toUtf8().toStdString();
}

}  // namespace tarnwick

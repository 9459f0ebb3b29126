#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/protocol/Message.h"

namespace tarnwick {

// Messages as the operator reads them in English, for comparing with the
// texts the programs show.
inline std::string English(const std::optional<Message>& message) {
  return message ? EnglishText(*message) : std::string();
}

inline std::vector<std::string> English(const std::vector<Message>& messages) {
  std::vector<std::string> texts;
  for (const Message& message : messages) texts.push_back(EnglishText(message));
  return texts;
}

// GoogleTest shows a message in a failure as its English.
inline void PrintTo(const Message& message, std::ostream* out) { *out << '"' << EnglishText(message) << '"'; }

}  // namespace tarnwick

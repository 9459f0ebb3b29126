#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/protocol/Message.h"

namespace tarnwick {

// A message as its id and values ("#27 [10.0.0.7] n=3 (#4 [])"): the core
// has no words, so its tests compare ids and values, and show them so.
inline std::string Describe(const Message& message) {
  std::string text = "#" + std::to_string(static_cast<int>(message.id)) + " [";
  for (std::size_t i = 0; i < message.args.size(); ++i) text += (i > 0 ? ", " : "") + message.args[i];
  text += "]";
  if (message.count) text += " n=" + std::to_string(*message.count);
  if (!message.parts.empty()) {
    text += " (";
    for (std::size_t i = 0; i < message.parts.size(); ++i) text += (i > 0 ? "; " : "") + Describe(message.parts[i]);
    text += ")";
  }
  return text;
}

inline std::string Describe(const std::optional<Message>& message) {
  return message ? Describe(*message) : std::string("no message");
}

// GoogleTest shows a message in a failure by its id and values.
inline void PrintTo(const Message& message, std::ostream* out) { *out << Describe(message); }

}  // namespace tarnwick

/*
 * Builds a socket failure's message, with the code as its argument and any cause as a part.
 */
#include "core/protocol/Transport.h"

namespace tarnwick {

Message SocketErrorMessage(MessageId failure, int code, const std::optional<Message>& detail) {
  Message message{failure, {std::to_string(code)}, {}, {}};
  if (detail) message.parts.push_back(*detail);
  return message;
}

}  // namespace tarnwick

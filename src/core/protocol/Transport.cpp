#include "core/protocol/Transport.h"

namespace tarnwick {

Message SocketErrorMessage(MessageId failure, int code, const std::optional<Message>& detail) {
  Message message{failure, {std::to_string(code)}, {}, {}};
  if (detail) message.parts.push_back(*detail);
  return message;
}

std::optional<std::vector<NetworkCard>> RequestCardsNow(ITransport& transport) {
  if (!transport.SendsByCards()) return std::nullopt;
  transport.ListCards();
  return transport.SendingCards();
}

bool ITransport::SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card) {
  (void)card;
  if (!SendsByCards()) return SendBytes(bytes);
  return false;
}

}  // namespace tarnwick

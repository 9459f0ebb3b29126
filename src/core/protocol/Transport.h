#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"
#include "core/protocol/NetworkCard.h"
#include "core/protocol/PacketCodec.h"

namespace tarnwick {

// Socket failures are messages (MessageId::SocketFailure, SetsockoptFailure,
// BindFailure, SendFailure, SocketNotificationError), shown as "%s : %d"
// with the platform's code (SocketErrorMessage).

// The failure with its code, and the likely cause on a line under it.
Message SocketErrorMessage(MessageId failure, int code, const std::optional<Message>& detail = std::nullopt);

// One 120-byte datagram that arrived on the listen port, decoded.
struct ReceivedPacket {
  DevicePacket packet;
  std::string senderAddress;  // dotted IPv4 text of the sender
  std::uint16_t senderPort = 0;
  // The system's index of the network card it came in by (NetworkCard::
  // index); 0 when the system did not say.
  int interfaceIndex = 0;
};

// What the transport reports upwards. Called on the thread that owns the
// transport (the window's thread).
class ITransportSink {
 public:
  virtual ~ITransportSink() = default;
  // A socket failure: one of the socket failure messages above and the
  // platform's code, with the likely cause where the transport knows one.
  virtual void OnSocketError(MessageId failure, int code, const std::optional<Message>& detail = std::nullopt) = 0;
  // Every 120-byte datagram read since the last call, in arrival order.
  // Datagrams of another length never get here (dropped and counted).
  virtual void OnPackets(std::span<const ReceivedPacket> packets) = 0;
};

// The two UDP sockets: a send socket that broadcasts requests to the device
// port, a receive socket bound to the listen port.
//
// A request goes out once by each chosen network card, since a broadcast
// leaves by one card only; a transport given one fixed destination sends
// there once instead. The cards are read from the system by ListCards, so
// a card plugged in or a VPN started shows at the next call.
class ITransport {
 public:
  virtual ~ITransport() = default;
  virtual void SetSink(ITransportSink* sink) = 0;
  // Opens both sockets in the described order; each failure is reported
  // through the sink and ends the set-up. Returns success.
  virtual bool OpenSockets() = 0;
  // Closes both sockets. Harmless when already closed.
  virtual void CloseSockets() = 0;
  virtual bool IsOpen() const = 0;
  // Sends the 120 bytes as one datagram to the destination. When other than
  // 120 bytes leave, reports MessageId::SendFailure with the code and returns false.
  //
  // By cards: a failure on one card is reported with that card's name
  // (CardSendFailureMessage) and the others still send; returns true when
  // at least one card sent it. No usable card at all is a failure too.
  virtual bool SendBytes(const PacketBytes& bytes) = 0;
  // Sends the 120 bytes by one card only: `card` holds its addresses, as
  // CardOfDevice gives them. A change request carries the device's password
  // in clear text, and no other card may carry it. A transport that sends to
  // one fixed destination sends there, as SendBytes does. False when it did
  // not go out (a failure is reported as SendBytes reports it). A transport
  // that cannot send by one card (this default, for one that sends by
  // cards) sends nothing and returns false without a report of its own.
  virtual bool SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card);

  // Every usable card, read from the system now; later sends go by the
  // chosen ones of this list. Empty when there is none.
  virtual std::vector<NetworkCard> ListCards() { return {}; }
  // The cards requests go out by, each a name or an address (CardMatches);
  // empty chooses every card.
  virtual void ChooseCards(const std::vector<std::string>& choice) { (void)choice; }
  // The cards of the last ListCards that sends go out by; empty when the
  // transport sends to one fixed destination.
  virtual std::vector<NetworkCard> SendingCards() const { return {}; }
  // False when the transport sends to one fixed destination instead.
  virtual bool SendsByCards() const { return false; }
  // That destination ("127.255.255.255"); empty when sends go by cards.
  virtual std::string FixedDestination() const { return {}; }
  // The local UDP port answers arrive on.
  virtual std::uint16_t AnswerPort() const { return kListenPort; }
  // Datagrams for the answer port that the system dropped since the
  // sockets opened, because its receive buffer was full; nothing where the
  // platform keeps no such count (then lost answers cannot be told).
  virtual std::optional<std::uint64_t> LostAnswers() const { return std::nullopt; }
};

// The answers dropped between two readings of ITransport::LostAnswers (a
// scan cycle's start and end); 0 when either is not known.
inline std::uint64_t LostBetween(std::optional<std::uint64_t> before, std::optional<std::uint64_t> after) {
  return before && after && *after > *before ? *after - *before : 0;
}

// The cards a change request may leave by, read anew from the system now
// (a card unplugged since the scan is gone), or nothing when `transport`
// sends to one fixed destination. For IChangeHost::RequestCardsNow.
std::optional<std::vector<NetworkCard>> RequestCardsNow(ITransport& transport);

}  // namespace tarnwick

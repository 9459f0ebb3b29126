#pragma once

#include <QDeadlineTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/protocol/Transport.h"

namespace tarnwick::cli {

class Console;

// "text : code", and its cause in brackets when there is one; each in the
// operator's language.
QString SocketFailureText(MessageId text, int code, const std::optional<Message>& detail);

// Whether a socket failure says that another program holds the answer port.
bool PortTaken(MessageId text, const std::optional<Message>& detail);

// The transport of one command run: opens the two sockets, sends packets,
// and waits in a local event loop while answers are handed to the current
// handler. The first socket failure ends every wait and is kept as its
// "%s : %d" text.
//
// A request that went out by some network cards but not by others is no
// such failure: each card it could not leave by is a warning line on
// stderr, and the command goes on.
class TransportSession : public ITransportSink {
 public:
  using PacketHandler = std::function<void(const ReceivedPacket&)>;

  // Warnings go to `console`.
  TransportSession(std::unique_ptr<ITransport> transport, Console& console);
  ~TransportSession() override;

  bool Open();
  bool Send(const DevicePacket& packet);
  // The same for a request encoded already (its sender wipes the bytes).
  bool SendBytes(const PacketBytes& bytes);
  // The same by one card only (ITransport::SendBytesByCard): a change request.
  bool SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card);
  // The cards a change request may leave by, read anew; nothing when sends
  // go to one fixed address (RequestCardsNow of core).
  std::optional<std::vector<NetworkCard>> RequestCardsNow() { return tarnwick::RequestCardsNow(*m_pTransport); }

  // Every usable card, as the transport reads them now.
  std::vector<NetworkCard> ListCards() { return m_pTransport->ListCards(); }
  // Later sends go by these cards only (names or addresses); empty: every card.
  void ChooseCards(const QStringList& choice);
  // The cards sends go out by; empty when they go to one fixed address.
  std::vector<NetworkCard> SendingCards() const { return m_pTransport->SendingCards(); }
  std::string FixedDestination() const { return m_pTransport->FixedDestination(); }
  std::uint16_t AnswerPort() const { return m_pTransport->AnswerPort(); }
  std::optional<std::uint64_t> LostAnswers() const { return m_pTransport->LostAnswers(); }

  // Every datagram that arrives from now on goes to `handler`.
  void SetHandler(PacketHandler handler) { m_fnHandler = std::move(handler); }

  // Runs the event loop until `done` is true, a socket fails or the deadline
  // passes. `tick` runs about every 20 ms (sends, progress). Returns false
  // only on a socket failure.
  bool Wait(QDeadlineTimer deadline, const std::function<bool()>& done, const std::function<void()>& tick = {});

  bool Failed() const { return !m_error.isEmpty(); }
  const QString& ErrorText() const { return m_error; }
  // The exit status of a failed Open: its own for an answer port that
  // another program holds, else that of any socket failure.
  int OpenFailureStatus() const;

  // ITransportSink
  void OnSocketError(MessageId text, int code, const std::optional<Message>& detail = std::nullopt) override;
  void OnPackets(std::span<const ReceivedPacket> packets) override;

 private:
  void Warn(const QString& failure);
  bool Sent(const std::function<bool()>& send);

  std::unique_ptr<ITransport> m_pTransport;
  Console& m_console;
  PacketHandler m_fnHandler;
  QString m_error;
  bool m_bPortTaken = false;
  // While SendBytes runs, its failures wait here until its result tells
  // whether they ended the send or only cost it some cards.
  bool m_bSending = false;
  QStringList m_sendFailures;
  QSet<QString> m_warned;  // each warning once per run, not once per resend
};

}  // namespace tarnwick::cli

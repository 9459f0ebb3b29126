#pragma once

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QObject>
#include <QString>
#include <QUdpSocket>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol/Transport.h"

Q_DECLARE_LOGGING_CATEGORY(lcScan)  // "tarnwick.scan", off by default

namespace tarnwick {

// How a request leaves by one chosen card: pinned to the card with the
// limited broadcast 255.255.255.255 as destination, or sent to the card's
// directed broadcast address (192.168.1.255) where a platform cannot pin
// the card a datagram leaves by.
enum class CardRoute { Pinned, DirectedBroadcast };

// Where requests go and where answers arrive. The defaults are the
// protocol's; tests and demos use loopback (127.255.255.255).
struct UdpEndpoints {
  QHostAddress destination{QStringLiteral("255.255.255.255")};
  quint16 devicePort = kDevicePort;
  quint16 listenPort = kListenPort;
  // With the limited broadcast as destination, a request goes out once by
  // each chosen card; false sends it once, wherever the system routes it
  // (an address given on the command line). Any other destination is
  // always sent to once.
  bool byCards = true;
  CardRoute cardRoute = kDefaultCardRoute;
  // Where ListCards reads the cards from; empty: the system
  // (ReadNetworkCards). Tests give a fixed list.
  std::function<std::vector<NetworkCard>()> cardSource;

  bool ByCards() const { return byCards && destination == QHostAddress(QHostAddress::Broadcast); }

#ifdef Q_OS_LINUX
  static constexpr CardRoute kDefaultCardRoute = CardRoute::Pinned;
#else
  static constexpr CardRoute kDefaultCardRoute = CardRoute::DirectedBroadcast;
#endif
};

// Binds `socket` to the answer port on every address, for this program
// alone: a second program's bind then fails (and says why) instead of
// silently taking answers meant for this one.
bool BindAnswerPort(QUdpSocket& socket, quint16 port);
// Why a bind of UDP port `port` failed, in the operator's words: taken by
// another program (named, with its process id, where the system says),
// reserved for administrators, or not to be opened.
Message BindFailureDetail(QAbstractSocket::SocketError error, quint16 port);

// The two UDP sockets on QUdpSocket. Lives on the window's thread; reads
// up to 4,096 waiting datagrams per readiness signal into a queue and hands
// them to the sink in arrival order, at most 512 at a time, from the event
// loop (not from inside the socket's signal). The queue is bounded: at its
// limit reading waits for the sink, and the system's buffer holds (or, when
// full, drops) what a sender sends meanwhile.
//
// By cards (UdpEndpoints::ByCards) a request leaves once per chosen card's
// interface, by the endpoints' CardRoute; otherwise once to the destination.
class UdpTransport : public QObject, public ITransport {
  Q_OBJECT

 public:
  explicit UdpTransport(const UdpEndpoints& endpoints = {}, QObject* parent = nullptr);
  ~UdpTransport() override;

  void SetSink(ITransportSink* sink) override;
  bool OpenSockets() override;
  void CloseSockets() override;
  bool IsOpen() const override;
  bool SendBytes(const PacketBytes& bytes) override;
  bool SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override;
  std::vector<NetworkCard> ListCards() override;
  void ChooseCards(const std::vector<std::string>& choice) override;
  std::vector<NetworkCard> SendingCards() const override;
  bool SendsByCards() const override { return m_endpoints.ByCards(); }
  std::uint16_t AnswerPort() const override {
    return BoundListenPort() != 0 ? BoundListenPort() : m_endpoints.listenPort;
  }
  std::optional<std::uint64_t> LostAnswers() const override;
  std::string FixedDestination() const override {
    return m_endpoints.ByCards() ? std::string() : m_endpoints.destination.toString().toStdString();
  }

  const UdpEndpoints& Endpoints() const { return m_endpoints; }
  // Datagrams of another length than 120 bytes dropped so far.
  quint64 DroppedDatagrams() const { return m_nDropped; }
  quint64 ReceivedDatagrams() const { return m_nReceived; }
  // Receive buffer size the system granted (0 before OpenSockets).
  int ReceiveBufferSize() const { return m_nReceiveBuffer; }
  // The port the receive socket is bound to (the real one when the
  // endpoints asked for port 0); 0 while closed.
  quint16 BoundListenPort() const;

  // Receive buffer asked for after binding.
  static constexpr int kWantedReceiveBuffer = 4 * 1024 * 1024;

  // Datagrams read but not yet handed to the sink: at most this many
  // (about 10 MiB), so a sender flooding the port cannot make the queue
  // grow without end while the sink is busy.
  static constexpr std::size_t kDefaultQueueLimit = 65536;
  void SetQueueLimit(std::size_t limit) { m_nQueueLimit = limit > 0 ? limit : 1; }
  // The longest the queue has been.
  std::size_t PeakQueued() const { return m_nPeakQueued; }

 private:
  void OnReadyRead();
  void OnSocketErrorOccurred(QAbstractSocket::SocketError error);
  void Report(MessageId failure, int code, const std::optional<Message>& detail = std::nullopt);
  void RaiseReceiveBuffer();
  void DrainInto(std::deque<ReceivedPacket>& batch);
  void PostDelivery();
  void Deliver();
  bool SendByCards(const PacketBytes& bytes, std::span<const NetworkCard> cards);
  bool SendByCard(const QNetworkDatagram& datagram, const NetworkCard& card);

  UdpEndpoints m_endpoints;
  std::vector<NetworkCard> m_cards;  // the last ListCards
  bool m_bCardsListed = false;
  std::vector<std::string> m_cardChoice;  // empty: every card
  ITransportSink* m_pSink = nullptr;
  std::unique_ptr<QUdpSocket> m_sockSend;
  std::unique_ptr<QUdpSocket> m_sockRecv;
  std::deque<ReceivedPacket> m_batch;  // read, not yet handed to the sink
  std::size_t m_nQueueLimit = kDefaultQueueLimit;
  std::size_t m_nPeakQueued = 0;
  bool m_bReadingPaused = false;  // the queue was full: Deliver reads on
  quint64 m_nDropped = 0;
  quint64 m_nReceived = 0;
  int m_nReceiveBuffer = 0;
  bool m_bDeliveryPosted = false;
};

}  // namespace tarnwick

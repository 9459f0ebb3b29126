#include "net/UdpTransport.h"

#include <QNetworkDatagram>
#include <QVariant>
#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <utility>

#include "net/NativeSocket.h"
#include "net/NetworkCards.h"
#include "net/PortHolder.h"
#include "net/ReceiveDrops.h"

Q_LOGGING_CATEGORY(lcScan, "tarnwick.scan", QtWarningMsg)

namespace tarnwick {

// Failure codes on Linux (errno stands in for the Winsock code):
// - socket() Failure!: creating the send socket (done by Qt while it binds
//   it to an ephemeral port) failed: EMFILE, ENFILE, EACCES...; also the
//   receive socket when Qt cannot create it while binding it.
// - setsockopt() Failure!: SO_BROADCAST refused on the send socket (the
//   address reuse of the receive socket is set by Qt inside bind()).
// - bind() Failure!: EADDRINUSE (98) when another socket holds the listen
//   port (the port is bound for one program: BindAnswerPort), EACCES (13)
//   for a privileged port.
// - Can't send a packet!...: the errno of sendmsg(), e.g. ENETUNREACH (101)
//   when no route leads to the destination; EBADF (9) when the sockets are
//   not open. By cards, one report per card whose send failed, with
//   CardSendFailureMessage naming the card (ENETUNREACH for a card that is
//   down); and ENETUNREACH with NoUsableCard when no chosen card is
//   there to send by (none read, or the choice matches none), no sendmsg()
//   made.
// - Socket failed with error: the errno of the failed receive.
// There is no "WSAStartup() Failure!" on Linux: no socket library to start
// (Qt starts Winsock itself on Windows). There is no
// "WSAAsyncSelect(FD_ACCEPT) Failure!" either: readiness comes as Qt's
// readyRead signal, which cannot fail to be connected.

UdpTransport::UdpTransport(const UdpEndpoints& endpoints, QObject* parent) : QObject(parent), m_endpoints(endpoints) {}

UdpTransport::~UdpTransport() { CloseSockets(); }

void UdpTransport::SetSink(ITransportSink* sink) { m_pSink = sink; }

bool UdpTransport::IsOpen() const { return m_sockSend && m_sockRecv; }

std::optional<std::uint64_t> UdpTransport::LostAnswers() const {
  if (!m_sockRecv) return std::nullopt;
  return native::ReceiveDrops(m_sockRecv->socketDescriptor());
}

quint16 UdpTransport::BoundListenPort() const { return m_sockRecv ? m_sockRecv->localPort() : 0; }

void UdpTransport::Report(MessageId failure, int code, const std::optional<Message>& detail) {
  if (m_pSink) m_pSink->OnSocketError(failure, code, detail);
}

namespace {

// The port is taken: by which program, where the system says.
Message PortTakenDetail(quint16 port) {
  if (const auto holder = native::FindUdpPortHolder(port)) {
    return {MessageId::PortHeldBy, {std::to_string(port), holder->program.toStdString(), std::to_string(holder->pid)}};
  }
  return {MessageId::PortInUse, {std::to_string(port)}};
}

}  // namespace

bool BindAnswerPort(QUdpSocket& socket, quint16 port) {
  // For this program alone: with address reuse a second program could bind
  // the port too, and the system would hand it the answers meant for the
  // first (each datagram to one socket only). DontShareAddress leaves
  // SO_REUSEADDR off on POSIX and sets SO_EXCLUSIVEADDRUSE on Windows, so a
  // second program's bind fails and it can say so.
  return socket.bind(QHostAddress(QHostAddress::AnyIPv4), port, QAbstractSocket::DontShareAddress);
}

Message BindFailureDetail(QAbstractSocket::SocketError error, quint16 port) {
  const std::vector<std::string> udpPort{std::to_string(port)};
  switch (error) {
    case QAbstractSocket::AddressInUseError:
      return PortTakenDetail(port);
    case QAbstractSocket::SocketAccessError:
#ifdef Q_OS_WIN
      // Windows has no ports reserved for administrators: it refuses access
      // when another program holds the port for itself (SO_EXCLUSIVEADDRUSE).
      return PortTakenDetail(port);
#else
      return {MessageId::PortNeedsAdmin, udpPort};
#endif
    default:
      return {MessageId::PortNotOpened, udpPort};
  }
}

bool UdpTransport::OpenSockets() {
  if (IsOpen()) return true;

  // Qt creates the native send socket lazily; binding it to port 0 creates
  // it now, on whatever port the system gives, which is what the first send
  // would do anyway, so a failure shows here and not at the first scan.
  m_sockSend = std::make_unique<QUdpSocket>();
  native::ClearLastSocketError();
  if (!m_sockSend->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
    const int code = native::FailureCode(m_sockSend->error());
    Report(MessageId::SocketFailure, code);
    m_sockSend.reset();
    return false;
  }

  // Its native socket comes with the bind below.
  m_sockRecv = std::make_unique<QUdpSocket>();

  // Broadcast permission set explicitly, so a refusal is reported here, as
  // setsockopt's, and not as a failed send at the first scan.
  if (const int code = native::AllowBroadcast(m_sockSend->socketDescriptor()); code != 0) {
    Report(MessageId::SetsockoptFailure, code);
    CloseSockets();
    return false;
  }

  native::ClearLastSocketError();
  if (!BindAnswerPort(*m_sockRecv, m_endpoints.listenPort)) {
    const auto error = m_sockRecv->error();
    const int code = native::FailureCode(error);
    const bool bCreate =
        error == QAbstractSocket::SocketResourceError || error == QAbstractSocket::UnsupportedSocketOperationError;
    qCDebug(lcScan) << "binding port" << m_endpoints.listenPort << "failed:" << m_sockRecv->errorString();
    // Reported first, then closed; the code was taken before either.
    Report(bCreate ? MessageId::SocketFailure : MessageId::BindFailure, code,
           bCreate ? std::nullopt : std::optional(BindFailureDetail(error, m_endpoints.listenPort)));
    CloseSockets();
    return false;
  }
  RaiseReceiveBuffer();

  connect(m_sockRecv.get(), &QUdpSocket::readyRead, this, &UdpTransport::OnReadyRead);
  connect(m_sockRecv.get(), &QUdpSocket::errorOccurred, this, &UdpTransport::OnSocketErrorOccurred);
  qCDebug(lcScan) << "sockets open: requests to" << m_endpoints.destination.toString() << "port"
                  << m_endpoints.devicePort << ", answers on port" << BoundListenPort();
  return true;
}

void UdpTransport::RaiseReceiveBuffer() {
  m_sockRecv->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kWantedReceiveBuffer);
  m_nReceiveBuffer = m_sockRecv->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
#ifdef Q_OS_LINUX
  // Linux reports twice the size granted (its bookkeeping share included).
  m_nReceiveBuffer /= 2;
#endif
  if (m_nReceiveBuffer < kWantedReceiveBuffer) {
    qCDebug(lcScan) << "receive buffer capped by the system:" << m_nReceiveBuffer << "bytes granted of"
                    << kWantedReceiveBuffer << "asked for";
  }
}

void UdpTransport::CloseSockets() {
  m_sockSend.reset();
  m_sockRecv.reset();
  m_batch.clear();
  m_bReadingPaused = false;
  m_nReceiveBuffer = 0;
}

bool UdpTransport::SendBytes(const PacketBytes& bytes) {
  constexpr qint64 kSize = static_cast<qint64>(wire::kPacketSize);
  if (!m_sockSend) {
    Report(MessageId::SendFailure, native::NoSocketErrorCode());
    return false;
  }
  if (m_endpoints.ByCards()) {
    if (!m_bCardsListed) ListCards();
    return SendByCards(bytes, SendingCards());
  }
  native::ClearLastSocketError();
  const qint64 sent = m_sockSend->writeDatagram(reinterpret_cast<const char*>(bytes.data()), kSize,
                                                m_endpoints.destination, m_endpoints.devicePort);
  if (sent == kSize) return true;
  const int code = native::FailureCode(m_sockSend->error());
  qCDebug(lcScan) << "send to" << m_endpoints.destination.toString() << "gave" << sent << ":"
                  << m_sockSend->errorString();
  Report(MessageId::SendFailure, code);
  return false;
}

std::vector<NetworkCard> UdpTransport::ListCards() {
  m_cards = m_endpoints.cardSource ? m_endpoints.cardSource() : ReadNetworkCards();
  m_bCardsListed = true;
  qCDebug(lcScan) << "network cards:"
                  << (m_cards.empty() ? QStringLiteral("none") : QString::fromStdString(CardsText(m_cards)));
  return m_cards;
}

void UdpTransport::ChooseCards(const std::vector<std::string>& choice) { m_cardChoice = choice; }

std::vector<NetworkCard> UdpTransport::SendingCards() const {
  if (!m_endpoints.ByCards()) return {};
  return ChosenCards(m_cards, m_cardChoice);
}

namespace {

// The datagram that carries a request out by `card`. Pinned: the limited
// broadcast, leaving by the card's interface (Qt passes the index down as
// IP_PKTINFO on Linux). A card whose index the system did not give cannot
// be pinned and gets its subnet's directed broadcast instead, as with the
// DirectedBroadcast route.
QNetworkDatagram CardDatagram(const PacketBytes& bytes, const NetworkCard& card, CardRoute route, quint16 port) {
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  if (route == CardRoute::Pinned && card.index > 0) {
    QNetworkDatagram datagram(data, QHostAddress(QHostAddress::Broadcast), port);
    datagram.setInterfaceIndex(static_cast<uint>(card.index));
    return datagram;
  }
  return QNetworkDatagram(data, QHostAddress(card.DirectedBroadcast()), port);
}

}  // namespace

bool UdpTransport::SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card) {
  if (!m_sockSend || !m_endpoints.ByCards()) return SendBytes(bytes);
  return SendByCards(bytes, card);
}

bool UdpTransport::SendByCards(const PacketBytes& bytes, std::span<const NetworkCard> cards) {
  if (cards.empty()) {
    qCDebug(lcScan) << "no chosen network card to send by; cards:" << QString::fromStdString(CardsText(m_cards));
    Report(MessageId::SendFailure, native::NetworkUnreachableCode(), Message{MessageId::NoUsableCard});
    return false;
  }
  // One send per interface and destination: two addresses of one card
  // (pinned) or two cards in one subnet (directed broadcast) carry the
  // request once.
  std::set<std::pair<uint, quint32>> sent;
  bool bAnySent = false;
  for (const NetworkCard& card : cards) {
    // A sink may close the sockets while it handles a failure.
    if (!m_sockSend) break;
    const QNetworkDatagram datagram = CardDatagram(bytes, card, m_endpoints.cardRoute, m_endpoints.devicePort);
    if (!sent.emplace(datagram.interfaceIndex(), datagram.destinationAddress().toIPv4Address()).second) continue;
    if (SendByCard(datagram, card)) bAnySent = true;
  }
  return bAnySent;
}

bool UdpTransport::SendByCard(const QNetworkDatagram& datagram, const NetworkCard& card) {
  const QString label = QString::fromStdString(card.Label());
  native::ClearLastSocketError();
  const qint64 sent = m_sockSend->writeDatagram(datagram);
  if (sent == datagram.data().size()) {
    qCDebug(lcScan) << "sent by card" << label << "to" << datagram.destinationAddress().toString() << "port"
                    << datagram.destinationPort() << "interface" << datagram.interfaceIndex();
    return true;
  }
  const int code = native::FailureCode(m_sockSend->error());
  qCDebug(lcScan) << "send by card" << label << "to" << datagram.destinationAddress().toString() << "gave" << sent
                  << ":" << m_sockSend->errorString();
  Report(MessageId::SendFailure, code, CardSendFailureMessage(card));
  return false;
}

void UdpTransport::DrainInto(std::deque<ReceivedPacket>& batch) {
  // Larger than any valid datagram, so an oversized one shows as such.
  constexpr qint64 kLargestRead = 2048;
  QHostAddress sender;
  quint16 senderPort = 0;
  // Reading is cheap and empties the system's buffer before it overflows;
  // at most this many per readiness signal (the socket stays readable), so
  // a flood cannot keep the window's thread reading for ever.
  constexpr int kMaxPerPass = 4096;
  int nRead = 0;
  bool bLastSender = false;
  quint32 lastSender = 0;
  std::string lastSenderText;
  while (nRead++ < kMaxPerPass && m_sockRecv) {
    if (batch.size() >= m_nQueueLimit) {
      // Full: the rest waits in the system's buffer until the sink has
      // taken some; Deliver then reads on.
      m_bReadingPaused = true;
      break;
    }
    // Read until nothing is waiting, without asking first: each pass ends
    // with one read that finds nothing. Qt signals readyRead again only
    // after a read call, and a signal may come for datagrams that Deliver
    // has read meanwhile, so every pass has to make one.
    native::ClearLastSocketError();
    // Read with the datagram's header: it names the card it came in by.
    const QNetworkDatagram datagram = m_sockRecv->receiveDatagram(kLargestRead);
    if (!datagram.isValid()) break;  // nothing waiting (a real failure is reported through errorOccurred)
    const QByteArray bytes = datagram.data();
    const qint64 n = bytes.size();
    sender = datagram.senderAddress();
    senderPort = static_cast<quint16>(datagram.senderPort());
    if (n != static_cast<qint64>(wire::kPacketSize)) {
      ++m_nDropped;
      qCDebug(lcScan) << "dropped a datagram of" << n << "bytes from" << sender.toString() << "port" << senderPort;
      continue;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    DecodeResult decoded = DecodePacket({data, wire::kPacketSize});
    if (!decoded.ok()) continue;  // cannot happen for 120 bytes
    ++m_nReceived;
    ReceivedPacket& received = batch.emplace_back();
    received.packet = decoded.packet;
    bool bV4 = false;
    const quint32 v4 = sender.toIPv4Address(&bV4);
    if (!bV4) {
      received.senderAddress = sender.toString().toStdString();
    } else {
      // A burst comes from few senders: format each address once per pass.
      if (!bLastSender || v4 != lastSender) {
        lastSenderText = QHostAddress(v4).toString().toStdString();
        lastSender = v4;
        bLastSender = true;
      }
      received.senderAddress = lastSenderText;
    }
    received.senderPort = senderPort;
    received.interfaceIndex = static_cast<int>(datagram.interfaceIndex());
  }
  m_nPeakQueued = std::max(m_nPeakQueued, batch.size());
}

void UdpTransport::OnReadyRead() {
  if (!m_sockRecv) return;
  DrainInto(m_batch);
  // The batch goes to the sink from the event loop, never from inside the
  // socket's signal: the sink may close the sockets.
  PostDelivery();
}

void UdpTransport::PostDelivery() {
  if (m_batch.empty() || m_bDeliveryPosted) return;
  m_bDeliveryPosted = true;
  QMetaObject::invokeMethod(this, &UdpTransport::Deliver, Qt::QueuedConnection);
}

void UdpTransport::Deliver() {
  m_bDeliveryPosted = false;
  // At most kMaxPerDelivery at a time: the rest follows from the event
  // loop, so timers and painting get their turn during a long burst.
  constexpr std::size_t kMaxPerDelivery = 512;
  const std::size_t count = std::min(m_batch.size(), kMaxPerDelivery);
  std::vector<ReceivedPacket> batch(std::make_move_iterator(m_batch.begin()),
                                    std::make_move_iterator(m_batch.begin() + static_cast<std::ptrdiff_t>(count)));
  m_batch.erase(m_batch.begin(), m_batch.begin() + static_cast<std::ptrdiff_t>(count));
  if (m_bReadingPaused && m_sockRecv) {
    m_bReadingPaused = false;
    DrainInto(m_batch);
  }
  PostDelivery();
  if (!batch.empty() && m_pSink) m_pSink->OnPackets(batch);
}

void UdpTransport::OnSocketErrorOccurred(QAbstractSocket::SocketError error) {
  // "Nothing waiting" is not a failure.
  if (error == QAbstractSocket::TemporaryError) return;
  const int code = native::FailureCode(error);
  if (native::NothingWaiting(code)) return;
  qCDebug(lcScan) << "receive socket error" << error << code;
  // Reported from the event loop, not from inside the socket's read.
  QMetaObject::invokeMethod(
      this, [this, code] { Report(MessageId::SocketNotificationError, code); }, Qt::QueuedConnection);
}

}  // namespace tarnwick

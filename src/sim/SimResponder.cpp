#include "sim/SimResponder.h"

#include <QNetworkInterface>
#include <QVariant>
#include <algorithm>
#include <array>

#include "core/protocol/DeviceFacts.h"
#include "net/MessageText.h"
#include "net/WireText.h"
#include "sim/SimDevices.h"

namespace tarnwick::sim {

namespace {

constexpr int kSendBuffer = 4 * 1024 * 1024;
// How long to wait before trying again when the send buffer is full.
constexpr int kRetryMs = 1;

QString Endpoint(const QHostAddress& address, quint16 port) {
  return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

}  // namespace

SimResponder::SimResponder(SimOptions options, QTextStream& log, QTextStream& errors, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_log(log), m_errors(errors) {
  m_devices = MakeDevices(m_options.devices, m_options.models, {m_options.firstIndex, m_options.firstAddress});
  m_silent.assign(m_devices.size(), false);
  m_sendTimer.setSingleShot(true);
  connect(&m_sendTimer, &QTimer::timeout, this, &SimResponder::SendDue);
  m_clock.start();
}

bool SimResponder::Start(QString& error) {
  if (!m_socket.bind(QHostAddress(m_options.listenAddress), m_options.port,
                     QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    error = QStringLiteral("cannot listen on %1: %2")
                .arg(Endpoint(QHostAddress(m_options.listenAddress), m_options.port), m_socket.errorString());
    return false;
  }
  // Set after the bind, since Qt ignores socket options while a QUdpSocket has no native socket.
  m_socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSendBuffer);
  m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSendBuffer);
  // Taken once, so an address the host gains later does not count as local. Plain IPv6 addresses
  // are left out; of those senders only the loopback passes IsLocal.
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
    bool bV4 = false;
    const quint32 v4 = a.toIPv4Address(&bV4);
    if (bV4) m_localAddresses.emplace_back(v4);
  }
  connect(&m_socket, &QUdpSocket::readyRead, this, &SimResponder::OnReadyRead);
  return true;
}

// Asks the socket, not the options, where 0 lets the system choose. It is 0 until Start has bound
// the socket.
quint16 SimResponder::Port() const { return m_socket.localPort(); }

void SimResponder::Say(const QString& line) {
  if (m_options.quiet) return;
  m_log << line << Qt::endl;  // endl flushes
}

bool SimResponder::IsLocal(const QHostAddress& sender) const {
  if (sender.isLoopback()) return true;
  return std::find(m_localAddresses.begin(), m_localAddresses.end(), sender) != m_localAddresses.end();
}

// Drains the socket, since Qt signals readyRead again only after pending data has been read. A
// datagram longer than the buffer loses its tail.
void SimResponder::OnReadyRead() {
  std::array<char, 2048> buffer;
  while (m_socket.hasPendingDatagrams()) {
    QHostAddress sender;
    quint16 senderPort = 0;
    const qint64 n = m_socket.readDatagram(buffer.data(), static_cast<qint64>(buffer.size()), &sender, &senderPort);
    // A failed read ends the loop. A datagram of 0 bytes is no failure and goes on to the decoder.
    if (n < 0) break;
    HandleDatagram(buffer.data(), n, sender, senderPort);
  }
}

void SimResponder::HandleDatagram(const char* data, qint64 size, const QHostAddress& from, quint16 senderPort) {
  QHostAddress sender = from;
  bool bV4 = false;
  const quint32 v4 = sender.toIPv4Address(&bV4);
  // An IPv4 sender can show up as mapped IPv6, such as ::ffff:192.168.1.5. Only the plain IPv4
  // form compares equal to an entry of m_localAddresses.
  if (bV4) sender = QHostAddress(v4);
  const DecodeResult decoded =
      DecodePacket({reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)});
  if (!decoded.ok()) {
    Say(QStringLiteral("ignored a datagram of %1 bytes from %2").arg(size).arg(Endpoint(sender, senderPort)));
    return;
  }
  if (!m_options.allowRemote && !IsLocal(sender)) {
    Say(QStringLiteral("ignored a request from %1: not on this host (see --allow-remote)")
            .arg(Endpoint(sender, senderPort)));
    return;
  }
  Handle(decoded.packet, sender, senderPort);
}

void SimResponder::Handle(const DevicePacket& request, const QHostAddress& sender, quint16 senderPort) {
  switch (request.command) {
    case CMD_SCAN:
      HandleScan(sender, senderPort);
      break;
    case CMD_SET_NETWORK:
      HandleSetNetwork(request, sender, senderPort);
      break;
    default:
      Say(QStringLiteral("ignored command %1 from %2").arg(request.command).arg(Endpoint(sender, senderPort)));
      break;
  }
}

void SimResponder::HandleScan(const QHostAddress& sender, quint16 senderPort) {
  const int jitter = m_options.jitterMs;
  qint64 latest = 0;
  std::size_t answering = 0;
  for (std::size_t i = 0; i < m_devices.size(); ++i) {
    if (m_silent[i]) continue;
    const qint64 delay = jitter > 0 ? m_random.bounded(jitter + 1) : 0;
    latest = std::max(latest, delay);
    Queue(m_devices[i], sender, delay);
    ++answering;
  }
  if (m_options.info && !m_devices.empty()) {
    DevicePacket info = m_devices.front();
    info.command = REPLY_DEVICE_INFO;
    Queue(info, sender, latest);
  }
  Say(QStringLiteral("scan from %1: answering with %2 devices to port %3%4")
          .arg(Endpoint(sender, senderPort))
          .arg(answering)
          .arg(m_options.replyPort)
          .arg(m_options.info ? QStringLiteral(" and the first device's details") : QString()));
}

void SimResponder::HandleSetNetwork(const DevicePacket& request, const QHostAddress& sender, quint16 senderPort) {
  auto it = std::find_if(m_devices.begin(), m_devices.end(),
                         [&](const DevicePacket& d) { return d.macAddress == request.macAddress; });
  const QString from = Endpoint(sender, senderPort);
  const QString mac = FromWireText(request.macAddress.view());
  if (it == m_devices.end()) {
    Say(QStringLiteral("change request from %1 for unknown MAC '%2': no answer").arg(from, mac));
    return;
  }
  const auto own = m_options.devicePasswords.find(mac);
  const QString& password = own != m_options.devicePasswords.end() ? own->second : m_options.password;
  const bool bPasswordRight = request.password.view() == password.toLatin1().toStdString();
  std::uint8_t answer = bPasswordRight ? REPLY_SET_OK : REPLY_BAD_PASSWORD;
  bool bApply = bPasswordRight;
  if (m_options.setAnswer) {
    // A forced "ok" accepts any password; any other forced answer changes nothing.
    answer = *m_options.setAnswer;
    bApply = answer == REPLY_SET_OK;
  }
  if (bApply) {
    DevicePacket& device = *it;
    device.ipType = request.ipType;
    device.ipAddress = request.ipAddress;
    device.subnetMask = request.subnetMask;
    device.gateway = request.gateway;
    if (HasServerSettings(device.model)) {
      device.serverIp = request.serverIp;
      device.serverPort = request.serverPort;
    }
    if (m_options.silentAfterChange) m_silent[static_cast<std::size_t>(it - m_devices.begin())] = true;
  }
  DevicePacket reply = *it;
  reply.command = answer;
  Queue(reply, sender, m_options.answerDelayMs);
  Say(QStringLiteral("change request from %1 for %2: answered %3 (%4)")
          .arg(from, mac)
          .arg(answer)
          .arg(bApply ? QStringLiteral("settings applied") : QStringLiteral("nothing changed")));
}

void SimResponder::Queue(const DevicePacket& packet, const QHostAddress& to, qint64 delayMs) {
  const EncodeResult encoded = EncodePacket(packet);
  if (!encoded.ok()) {
    Say(QStringLiteral("cannot encode an answer: %1").arg(MessageTexts::English(*encoded.error)));
    return;
  }
  if (m_outgoing.size() >= m_options.maxQueuedAnswers) {
    ++m_nDropped;
    // One line when the queue fills, one when it has emptied: a flood of
    // requests must not become a flood of lines.
    if (m_nDroppedSinceFull++ == 0 && !m_options.quiet) {
      m_errors << "tarnwick-sim: answer queue full (" << m_outgoing.size()
               << " answers waiting); dropping answers until it empties" << Qt::endl;
    }
    return;
  }
  Outgoing out;
  out.dueMs = m_clock.elapsed() + delayMs;
  out.order = m_nQueued++;
  out.bytes = encoded.bytes;
  out.to = to;
  m_outgoing.push(std::move(out));
  if (!m_sendTimer.isActive() || m_sendTimer.remainingTime() > delayMs) {
    m_sendTimer.start(static_cast<int>(delayMs));
  }
}

void SimResponder::SendDue() {
  // Read once: answers that fall due during the loop wait for the timer set below, so the event
  // loop gets its turn in between.
  const qint64 now = m_clock.elapsed();
  while (!m_outgoing.empty() && m_outgoing.top().dueMs <= now) {
    const Outgoing& out = m_outgoing.top();
    const qint64 sent = m_socket.writeDatagram(reinterpret_cast<const char*>(out.bytes.data()),
                                               static_cast<qint64>(out.bytes.size()), out.to, m_options.replyPort);
    // The answer stays at the head of the queue, so the retry keeps the order.
    if (sent < 0 && (m_socket.error() == QAbstractSocket::TemporaryError)) {
      m_sendTimer.start(kRetryMs);  // send buffer full: try again shortly
      return;
    }
    // Any other failure is logged and the answer given up, so one bad address cannot hold up the
    // rest.
    if (sent != static_cast<qint64>(out.bytes.size())) {
      Say(QStringLiteral("could not send an answer to %1: %2")
              .arg(Endpoint(out.to, m_options.replyPort), m_socket.errorString()));
    }
    // `out` refers into the queue, so the pop comes after its last use.
    m_outgoing.pop();
  }
  if (!m_outgoing.empty()) {
    m_sendTimer.start(static_cast<int>(std::max<qint64>(0, m_outgoing.top().dueMs - now)));
    return;
  }
  if (m_nDroppedSinceFull > 0) {
    if (!m_options.quiet) {
      m_errors << "tarnwick-sim: dropped " << m_nDroppedSinceFull << " answers while " << m_options.maxQueuedAnswers
               << " were waiting (" << m_nDropped << " in all)" << Qt::endl;
    }
    m_nDroppedSinceFull = 0;
  }
}

}  // namespace tarnwick::sim

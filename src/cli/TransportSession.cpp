#include "cli/TransportSession.h"

#include <QEventLoop>
#include <QTimer>

namespace tarnwick::cli {

namespace {
constexpr int kTickMs = 20;
}

TransportSession::TransportSession(const UdpEndpoints& endpoints) : m_transport(endpoints) {
  m_transport.SetSink(this);
}

TransportSession::~TransportSession() {
  m_transport.SetSink(nullptr);
  m_transport.CloseSockets();
}

bool TransportSession::Open() { return m_transport.OpenSockets() && !Failed(); }

bool TransportSession::Send(const DevicePacket& packet) {
  const EncodeResult encoded = EncodePacket(packet);
  if (!encoded.ok()) {
    // Callers build requests that fit; this is a programming error.
    m_error = QStringLiteral("cannot encode the request: ") + QString::fromStdString(encoded.error);
    return false;
  }
  return SendBytes(encoded.bytes);
}

bool TransportSession::SendBytes(const PacketBytes& bytes) {
  if (!m_transport.SendBytes(bytes) && !Failed()) {
    m_error = QString::fromStdString(FormatSocketError(kTextSendFailure, 0));
  }
  return !Failed();
}

bool TransportSession::Wait(QDeadlineTimer deadline, const std::function<bool()>& done,
                            const std::function<void()>& tick) {
  QEventLoop loop;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  auto check = [&] {
    if (tick && !Failed()) tick();
    if (Failed() || done() || deadline.hasExpired()) loop.quit();
  };
  QObject::connect(&timer, &QTimer::timeout, &loop, check);
  timer.start(kTickMs);
  if (Failed() || done() || deadline.hasExpired()) return !Failed();
  loop.exec();
  return !Failed();
}

void TransportSession::OnSocketError(const std::string& text, int code, const std::string& detail) {
  if (Failed()) return;
  m_error = QString::fromStdString(FormatSocketError(text, code));
  if (!detail.empty()) m_error += QStringLiteral(" (%1)").arg(QString::fromStdString(detail));
}

void TransportSession::OnPackets(std::span<const ReceivedPacket> packets) {
  for (const ReceivedPacket& packet : packets) {
    if (m_fnHandler) m_fnHandler(packet);
  }
}

}  // namespace tarnwick::cli

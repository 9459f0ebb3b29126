#include "cli/TransportSession.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <utility>

#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "net/MessageText.h"

namespace tarnwick::cli {

namespace {

constexpr int kTickMs = 20;

}  // namespace

// A card's or a program's name in the cause stays as it is.
QString SocketFailureText(MessageId text, int code, const std::optional<Message>& detail) {
  QString failure = MessageText(SocketErrorMessage(text, code));
  if (detail) failure += QStringLiteral(" (%1)").arg(MessageText(*detail));
  return failure;
}

bool PortTaken(MessageId text, const std::optional<Message>& detail) {
  return text == MessageId::BindFailure && detail &&
         (detail->id == MessageId::PortInUse || detail->id == MessageId::PortHeldBy);
}

int TransportSession::OpenFailureStatus() const { return m_bPortTaken ? kExitPortTaken : kExitSocketFailure; }

TransportSession::TransportSession(std::unique_ptr<ITransport> transport, Console& console)
    : m_pTransport(std::move(transport)), m_console(console) {
  m_pTransport->SetSink(this);
}

TransportSession::~TransportSession() {
  m_pTransport->SetSink(nullptr);
  m_pTransport->CloseSockets();
}

bool TransportSession::Open() { return m_pTransport->OpenSockets() && !Failed(); }

void TransportSession::ChooseCards(const QStringList& choice) {
  std::vector<std::string> names;
  for (const QString& value : choice) names.push_back(value.toStdString());
  // The choice is made among the cards of the latest list.
  m_pTransport->ListCards();
  m_pTransport->ChooseCards(names);
}

bool TransportSession::Send(const DevicePacket& packet) {
  const EncodeResult encoded = EncodePacket(packet);
  if (!encoded.ok()) {
    // Callers build requests that fit; this is a programming error.
    m_error =
        QCoreApplication::translate("tarnwick-cli", "cannot encode the request: %1").arg(MessageText(*encoded.error));
    return false;
  }
  return SendBytes(encoded.bytes);
}

bool TransportSession::SendBytes(const PacketBytes& bytes) {
  return Sent([&] { return m_pTransport->SendBytes(bytes); });
}

bool TransportSession::SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card) {
  return Sent([&] { return m_pTransport->SendBytesByCard(bytes, card); });
}

bool TransportSession::Sent(const std::function<bool()>& send) {
  m_bSending = true;
  m_sendFailures.clear();
  const bool bSent = send();
  m_bSending = false;
  const QStringList failures = std::exchange(m_sendFailures, {});
  if (bSent) {
    // It left by at least one card: the others' failures are warnings.
    for (const QString& failure : failures) Warn(failure);
    return !Failed();
  }
  if (!Failed()) {
    m_error = failures.isEmpty() ? MessageText(SocketErrorMessage(MessageId::SendFailure, 0)) : failures.first();
  }
  // Every card failed: the first failure is the error, the others are
  // shown too, so that each card is named.
  for (qsizetype i = 1; i < failures.size(); ++i) Warn(failures.at(i));
  return false;
}

void TransportSession::Warn(const QString& failure) {
  if (m_warned.contains(failure)) return;
  m_warned.insert(failure);
  m_console.Complain(QCoreApplication::translate("tarnwick-cli", "warning: %1").arg(failure));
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

void TransportSession::OnSocketError(MessageId text, int code, const std::optional<Message>& detail) {
  if (m_bSending) {
    m_sendFailures << SocketFailureText(text, code, detail);
    return;
  }
  if (Failed()) return;
  m_bPortTaken = PortTaken(text, detail);
  m_error = SocketFailureText(text, code, detail);
}

void TransportSession::OnPackets(std::span<const ReceivedPacket> packets) {
  for (const ReceivedPacket& packet : packets) {
    if (m_fnHandler) m_fnHandler(packet);
  }
}

}  // namespace tarnwick::cli

#include "cli/ListenCommand.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>
#include <span>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "cli/DeviceFormat.h"
#include "cli/ExitCode.h"
#include "cli/TransportSession.h"
#include "cli/UsageError.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "net/CountText.h"
#include "net/MessageText.h"
#include "net/NativeSocket.h"
#include "net/TimeText.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

namespace {

const QString kDuration = QStringLiteral("duration");
const QString kFormat = QStringLiteral("format");

// How often the loop looks at the interrupt flag and the deadline, so either one can take about 50
// ms to be noticed.
constexpr int kPollMs = 50;

}  // namespace

QString ListenCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli listen [--duration SEC] [--format table|jsonl] [options]\n"
                                     "\n"
                                     "Prints every datagram that arrives on the listen port, as it arrives: time,\n"
                                     "code, code name, sender and the record's fields. Datagrams that are not 120\n"
                                     "bytes long are shown with their length and bytes in hex. Runs until the\n"
                                     "duration ends or Ctrl-C. A password field is never shown, only whether it\n"
                                     "is empty. Sends nothing.\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli listen\n"
                                     "  tarnwick-cli listen --duration 60 --format jsonl > traffic.jsonl\n");
}

int ListenCommand::ReadOptions(const QStringList& args, Options& options) {
  CommonOptions common(kName, m_console);
  common.AddOption({kDuration,
                    QCoreApplication::translate("tarnwick-cli", "stop after SEC seconds (default: until Ctrl-C)"),
                    QStringLiteral("SEC")});
  common.AddOption({kFormat,
                    QCoreApplication::translate("tarnwick-cli",
                                                "table: one line per datagram (default);\n"
                                                "jsonl: one JSON object per line"),
                    QStringLiteral("table|jsonl")});
  if (const int status = common.ParseOrFinish(args, Help(common), 0); status >= 0) return status;
  if (!common.ReadSeconds(kDuration, options.duration)) return UsageError(m_console, kName, common.Error());
  const QString format = common.Parser().value(kFormat);
  if (!format.isEmpty() && format != QLatin1String("table") && format != QLatin1String("jsonl")) {
    return UsageError(
        m_console, kName,
        QCoreApplication::translate("tarnwick-cli", "--format: '%1' is not one of table, jsonl").arg(format));
  }
  options.bJsonLines = format == QLatin1String("jsonl");
  options.endpoints = common.Endpoints();
  return -1;
}

int ListenCommand::Run(const QStringList& args) {
  Options options;
  if (const int status = ReadOptions(args, options); status >= 0) return status;
  const double duration = options.duration;
  m_bJsonLines = options.bJsonLines;

  QUdpSocket socket;
  const quint16 port = options.endpoints.listenPort;
  native::ClearLastSocketError();
  // An answer port as the window and the other commands bind it: for one
  // program, so that a listen beside them is told the port is taken. The
  // devices' own port is theirs: overhearing the requests there is shared
  // with the devices (and simulators) listening on it, as they share it.
  const bool bDevicePort = port == options.endpoints.devicePort;
  const bool bBound = bDevicePort ? socket.bind(QHostAddress(QHostAddress::AnyIPv4), port,
                                                QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)
                                  : BindAnswerPort(socket, port);
  if (!bBound) {
    const int code = native::FailureCode(socket.error());
    const Message detail = BindFailureDetail(socket.error(), port);
    m_console.Complain(SocketFailureText(MessageId::BindFailure, code, detail));
    return PortTaken(MessageId::BindFailure, detail) ? kExitPortTaken : kExitSocketFailure;
  }
  m_console.CatchInterrupts();
  if (duration > 0) {
    m_console.Err(QCoreApplication::translate("tarnwick-cli", "Listening on port %1 for %2 s; Ctrl-C ends.\n")
                      .arg(socket.localPort())
                      .arg(QString::number(duration, 'g', 6)));
  } else {
    m_console.Err(
        QCoreApplication::translate("tarnwick-cli", "Listening on port %1; Ctrl-C ends.\n").arg(socket.localPort()));
  }

  QString failure;
  QEventLoop loop;
  auto drain = [&] {
    QByteArray buffer;
    while (socket.hasPendingDatagrams()) {
      buffer.resize(qMax<qint64>(socket.pendingDatagramSize(), 1));
      QHostAddress sender;
      quint16 senderPort = 0;
      native::ClearLastSocketError();
      const qint64 n = socket.readDatagram(buffer.data(), buffer.size(), &sender, &senderPort);
      if (n < 0) {
        if (socket.error() == QAbstractSocket::TemporaryError) break;
        const int code = native::FailureCode(socket.error());
        failure = MessageText(SocketErrorMessage(MessageId::SocketNotificationError, code));
        loop.quit();
        return;
      }
      Print(buffer.left(n), sender, senderPort);
    }
  };
  QObject::connect(&socket, &QUdpSocket::readyRead, &loop, drain);
  const QDeadlineTimer deadline = duration > 0
                                      ? QDeadlineTimer(static_cast<qint64>(duration * 1000.0), Qt::PreciseTimer)
                                      : QDeadlineTimer(QDeadlineTimer::Forever);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (m_console.InterruptRequested() || deadline.hasExpired()) loop.quit();
  });
  poll.start(kPollMs);
  drain();
  if (failure.isEmpty()) loop.exec();
  if (failure.isEmpty()) drain();
  if (!failure.isEmpty()) {
    m_console.Complain(failure);
    return kExitSocketFailure;
  }
  m_console.Err(CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n datagram(s) received\n"),
                          static_cast<int>(m_nCount)));
  return kExitOk;
}

void ListenCommand::Print(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort) {
  ++m_nCount;
  const QString time = NowText();
  m_console.Out(DatagramLine(datagram, SenderText(sender, senderPort), time, m_bJsonLines));
}

}  // namespace tarnwick::cli

#include "cli/ListenCommand.h"

#include <QDateTime>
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
#include "cli/UsageError.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "net/NativeSocket.h"

namespace tarnwick::cli {

namespace {

const QString kName = QStringLiteral("listen");
const QString kDuration = QStringLiteral("duration");
const QString kFormat = QStringLiteral("format");

constexpr int kPollMs = 50;
// Bytes of a wrong-length datagram shown in hex.
constexpr qsizetype kHexShown = 128;

QString SenderText(const QHostAddress& sender, quint16 port) {
  bool bV4 = false;
  const quint32 v4 = sender.toIPv4Address(&bV4);
  const QString address = bV4 ? QHostAddress(v4).toString() : sender.toString();
  return address + QLatin1Char(':') + QString::number(port);
}

QString HexOf(const QByteArray& bytes) {
  QString hex = QString::fromLatin1(bytes.left(kHexShown).toHex());
  if (bytes.size() > kHexShown) hex += QStringLiteral("...");
  return hex;
}

}  // namespace

QString ListenCommand::Help() {
  return QStringLiteral(
             "Usage: tarnwick-cli listen [--duration SEC] [--format table|jsonl] [options]\n"
             "\n"
             "Prints every datagram that arrives on the listen port, as it arrives: time,\n"
             "code, code name, sender and the record's fields. Datagrams that are not 120\n"
             "bytes long are shown with their length and bytes in hex. Runs until the\n"
             "duration ends or Ctrl-C. A password field is never shown, only whether it\n"
             "is empty. Sends nothing.\n"
             "\n"
             "  --duration SEC         stop after SEC seconds (default: until Ctrl-C)\n"
             "  --format table|jsonl   table: one line per datagram (default);\n"
             "                         jsonl: one JSON object per line\n"
             "\n") +
         CommonOptions::SharedHelp() +
         QStringLiteral(
             "\n"
             "Examples:\n"
             "  tarnwick-cli listen\n"
             "  tarnwick-cli listen --duration 60 --format jsonl > traffic.jsonl\n");
}

int ListenCommand::Run(const QStringList& args) {
  CommonOptions options(kName);
  options.Parser().addOption({kDuration, QString(), QStringLiteral("SEC")});
  options.Parser().addOption({kFormat, QString(), QStringLiteral("FORMAT")});
  if (const int status = options.ParseOrFinish(args, Help(), 0); status >= 0) return status;
  double duration = 0.0;
  if (!options.ReadSeconds(kDuration, duration)) return UsageError(kName, options.Error());
  const QString format = options.Parser().value(kFormat);
  if (!format.isEmpty() && format != QLatin1String("table") && format != QLatin1String("jsonl")) {
    return UsageError(kName, QStringLiteral("--format: '%1' is not one of table, jsonl").arg(format));
  }
  m_bJsonLines = format == QLatin1String("jsonl");

  QUdpSocket socket;
  const quint16 port = options.Endpoints().listenPort;
  native::ClearLastSocketError();
  if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), port,
                   QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    const int code = native::FailureCode(socket.error());
    Complain(QString::fromStdString(FormatSocketError(kTextBindFailure, code)));
    return kExitSocketFailure;
  }
  platform::CatchInterrupts();
  WriteErr(QStringLiteral("Listening on port %1%2; Ctrl-C ends.\n")
               .arg(socket.localPort())
               .arg(duration > 0 ? QStringLiteral(" for ") + QString::number(duration, 'g', 6) + QStringLiteral(" s")
                                 : QString()));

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
        failure = QString::fromStdString(FormatSocketError(kTextNotificationError, code));
        loop.quit();
        return;
      }
      Print(buffer.left(n), sender, senderPort);
    }
  };
  QObject::connect(&socket, &QUdpSocket::readyRead, &loop, drain);
  const QDeadlineTimer deadline = duration > 0 ? QDeadlineTimer(static_cast<qint64>(duration * 1000.0), Qt::PreciseTimer)
                                               : QDeadlineTimer(QDeadlineTimer::Forever);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (platform::InterruptRequested() || deadline.hasExpired()) loop.quit();
  });
  poll.start(kPollMs);
  drain();
  if (failure.isEmpty()) loop.exec();
  if (failure.isEmpty()) drain();
  if (!failure.isEmpty()) {
    Complain(failure);
    return kExitSocketFailure;
  }
  WriteErr(QStringLiteral("%1 datagram%2 received\n").arg(m_nCount).arg(m_nCount == 1 ? "" : "s"));
  return kExitOk;
}

void ListenCommand::Print(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort) {
  ++m_nCount;
  const QString time = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  const QString from = SenderText(sender, senderPort);
  const auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(datagram.constData()),
                                                   static_cast<std::size_t>(datagram.size()));
  const DecodeResult decoded = DecodePacket(bytes);
  if (m_bJsonLines) {
    QString line = QStringLiteral("{\"time\": %1, \"sender\": %2, \"length\": %3")
                       .arg(JsonString(time), JsonString(from))
                       .arg(datagram.size());
    if (decoded.ok()) {
      line += QStringLiteral(", \"code\": %1, \"codeName\": %2")
                  .arg(decoded.packet.command)
                  .arg(JsonString(CodeName(decoded.packet.command)));
      for (const PacketField& field : PacketFields(decoded.packet)) {
        line += QStringLiteral(", ") + JsonString(field.name) + QStringLiteral(": ") +
                (field.bNumber ? field.value : JsonString(field.value));
      }
    } else {
      line += QStringLiteral(", \"hex\": ") + JsonString(HexOf(datagram));
    }
    WriteOut(line + QStringLiteral("}\n"));
    return;
  }
  QString line = time + QStringLiteral("  ") + from.leftJustified(21) + QStringLiteral("  ");
  if (decoded.ok()) {
    line += QString::number(decoded.packet.command).rightJustified(3) + QLatin1Char(' ') +
            CodeName(decoded.packet.command).leftJustified(24);
    for (const PacketField& field : PacketFields(decoded.packet)) {
      line += QLatin1Char(' ') + field.name + QLatin1Char('=') + Visible(field.value);
    }
  } else {
    line += QStringLiteral("wrong length: %1 bytes: %2").arg(datagram.size()).arg(HexOf(datagram));
  }
  WriteOut(line + QLatin1Char('\n'));
}

}  // namespace tarnwick::cli

#pragma once
// Drives the real tarnwick-cli over loopback: runs it with QProcess while
// the test's own event loop keeps hand-made devices answering.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/Loopback.h"
#include "support/ProcessText.h"

namespace tarnwick::test {

inline QString CliProgram() {
#ifdef TARNWICK_CLI_BIN
  return QStringLiteral(TARNWICK_CLI_BIN);
#else
  return {};
#endif
}

struct CliResult {
  int exitCode = -1;
  bool finished = false;
  QString out;
  QString err;
  QString All() const { return out + err; }
};

// Lets the event loop run for `ms` (hand-made devices keep answering).
inline void Pump(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the CLI to its end. TARNWICK_PASSWORD is removed from the
// environment unless `env` sets it; stdin is closed (not a terminal).
// With `stdoutFile`, stdout goes to that file, as a shell's "> FILE" sends
// it, and `out` stays empty; `started` is told the program's process id.
inline CliResult RunCli(const QStringList& args, const QProcessEnvironment& extraEnv = {}, int timeoutMs = 60000,
                        const QString& stdoutFile = {}, const std::function<void(qint64 pid)>& started = {}) {
  CliResult result;
  QProcess process;
  if (!stdoutFile.isEmpty()) process.setStandardOutputFile(stdoutFile);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("TARNWICK_PASSWORD"));
  for (const QString& key : extraEnv.keys()) env.insert(key, extraEnv.value(key));
  process.setProcessEnvironment(env);
  process.setProgram(CliProgram());
  process.setArguments(args);
  process.start();
  if (!process.waitForStarted(10000)) return result;
  if (started) started(process.processId());
  process.closeWriteChannel();
  QDeadlineTimer deadline(timeoutMs);
  while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    process.waitForFinished(5);
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
  } else {
    result.finished = process.exitStatus() == QProcess::NormalExit;
  }
  result.exitCode = process.exitCode();
  result.out = ::tarnwick::test::CliText(process.readAllStandardOutput());
  result.err = ::tarnwick::test::CliText(process.readAllStandardError());
  return result;
}

// Raw 120-byte records written byte by byte, so a test can make what the
// project's own encoder refuses (unterminated fields, any byte values).
class RawPacket {
 public:
  RawPacket() : m_bytes(120, '\0') { Text(0, 8, "korvane"); }
  explicit RawPacket(const QByteArray& bytes) : m_bytes(bytes) {}

  RawPacket& Code(std::uint8_t code) {
    m_bytes[8] = static_cast<char>(code);
    return *this;
  }
  RawPacket& Mac(const QByteArray& text) { return Text(9, 18, text); }
  RawPacket& IpType(std::uint8_t type) {
    m_bytes[27] = static_cast<char>(type);
    return *this;
  }
  RawPacket& Ip(const QByteArray& text) { return Text(28, 16, text); }
  RawPacket& Mask(const QByteArray& text) { return Text(44, 16, text); }
  RawPacket& Gateway(const QByteArray& text) { return Text(60, 16, text); }
  RawPacket& ServerIp(const QByteArray& text) { return Text(96, 16, text); }
  RawPacket& ServerPort(std::uint16_t v) { return U16(112, v); }
  RawPacket& HttpPort(std::uint16_t v) { return U16(114, v); }
  RawPacket& Model(std::uint16_t v) { return U16(116, v); }
  RawPacket& Suffix(std::uint16_t v) { return U16(118, v); }

  // Copies at most `width` bytes; the rest of the field is zero.
  RawPacket& Text(int offset, int width, const QByteArray& text) {
    for (int i = 0; i < width; ++i) m_bytes[offset + i] = i < text.size() ? text[i] : '\0';
    return *this;
  }
  RawPacket& U16(int offset, std::uint16_t v) {
    m_bytes[offset] = static_cast<char>(v & 0xFF);
    m_bytes[offset + 1] = static_cast<char>(v >> 8);
    return *this;
  }

  const QByteArray& Bytes() const { return m_bytes; }

  // Readers for checking requests field by field.
  QByteArray TextAt(int offset, int width) const {
    const QByteArray field = m_bytes.mid(offset, width);
    const int nul = field.indexOf('\0');
    return nul < 0 ? field : field.left(nul);
  }
  std::uint16_t U16At(int offset) const {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(m_bytes[offset]) |
                                      (static_cast<std::uint8_t>(m_bytes[offset + 1]) << 8));
  }
  std::uint8_t U8At(int offset) const { return static_cast<std::uint8_t>(m_bytes[offset]); }
  // True when every byte of the field after its text's NUL is zero.
  bool ZeroAfterText(int offset, int width) const {
    const QByteArray field = m_bytes.mid(offset, width);
    const int nul = field.indexOf('\0');
    if (nul < 0) return false;
    for (int i = nul; i < width; ++i) {
      if (field[i] != '\0') return false;
    }
    return true;
  }

 private:
  QByteArray m_bytes;
};

// One announcement with every field set, as the listen tests print it.
inline QByteArray SampleAnnouncement() {
  return RawPacket()
      .Code(11)
      .Mac("00:1A:2B:00:00:07")
      .IpType(1)
      .Ip("10.0.0.7")
      .Mask("255.0.0.0")
      .Gateway("10.0.0.1")
      .ServerIp("10.0.0.2")
      .ServerPort(20000)
      .HttpPort(80)
      .Model(6)
      .Suffix(4)
      .Bytes();
}

// A device made by the test: receives the CLI's requests on an ephemeral
// port and answers through `respond` to 127.0.0.1 at the CLI's listen port.
class FakeDevice {
 public:
  using Responder = std::function<std::vector<QByteArray>(const QByteArray& request)>;

  explicit FakeDevice(Responder respond = {}) : m_respond(std::move(respond)) {
    m_bBound = m_socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { Drain(); });
    m_nReplyPort = FreeUdpPort();
  }

  bool IsReady() const { return m_bBound && m_nReplyPort != 0; }
  quint16 Port() const { return m_socket.localPort(); }
  // The port the CLI listens on (its --listen-port).
  quint16 ReplyPort() const { return m_nReplyPort; }
  void SetResponder(Responder respond) { m_respond = std::move(respond); }

  // Common options that point the CLI at this device over loopback.
  QStringList Endpoints(const QString& destination = QStringLiteral("127.0.0.1")) const {
    return {QStringLiteral("--broadcast"),   destination,
            QStringLiteral("--port"),        QString::number(Port()),
            QStringLiteral("--listen-port"), QString::number(ReplyPort())};
  }

  // Every datagram the CLI sent, in arrival order.
  const std::vector<QByteArray>& Requests() const { return m_requests; }
  std::vector<QByteArray> RequestsWithCode(std::uint8_t code) const {
    std::vector<QByteArray> out;
    for (const QByteArray& r : m_requests) {
      if (r.size() == 120 && static_cast<std::uint8_t>(r[8]) == code) out.push_back(r);
    }
    return out;
  }

  void Send(const QByteArray& datagram) { SendRaw(m_nReplyPort, datagram); }

  // Takes in what has already arrived without waiting for the event loop:
  // a datagram on loopback is in the socket's queue once its sender's call
  // returned, so after a command ran in process this sees all it sent.
  void Collect() { Drain(); }

 private:
  void Drain() {
    while (m_socket.hasPendingDatagrams()) {
      QByteArray data(static_cast<int>(qMax<qint64>(m_socket.pendingDatagramSize(), 1)), '\0');
      const qint64 n = m_socket.readDatagram(data.data(), data.size());
      if (n < 0) break;
      data.truncate(n);
      m_requests.push_back(data);
      if (m_respond) {
        for (const QByteArray& reply : m_respond(data)) Send(reply);
      }
    }
  }

  QUdpSocket m_socket;
  bool m_bBound = false;
  quint16 m_nReplyPort = 0;
  Responder m_respond;
  std::vector<QByteArray> m_requests;
};

// Sends one datagram from a socket bound to `from` (a loopback address other
// than 127.0.0.1 is another host) to 127.0.0.1:`port`.
inline bool SendFrom(const char* from, quint16 port, const QByteArray& datagram) {
  QUdpSocket socket;
  if (!socket.bind(QHostAddress(QString::fromLatin1(from)), 0)) return false;
  return socket.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port) == datagram.size();
}

inline std::uint8_t CodeOf(const QByteArray& datagram) {
  return datagram.size() > 8 ? static_cast<std::uint8_t>(datagram[8]) : 0;
}

// Answers every scan request with `announcements`.
inline FakeDevice::Responder AnswerScans(std::vector<QByteArray> announcements) {
  return [announcements](const QByteArray& request) {
    return CodeOf(request) == 1 ? announcements : std::vector<QByteArray>{};
  };
}

}  // namespace tarnwick::test

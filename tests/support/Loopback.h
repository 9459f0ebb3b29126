#pragma once
// Test helpers for plain UDP on the loopback device. Header-only; include as
// "support/Loopback.h". Nothing here ever leaves 127.0.0.0/8.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QUdpSocket>
#include <cerrno>
#include <vector>

namespace tarnwick::test {

// 127.0.0.1 and the loopback device's broadcast address.
inline QHostAddress LoopbackAddress() { return QHostAddress(QHostAddress::LocalHost); }
inline QHostAddress LoopbackBroadcast() { return QHostAddress(QStringLiteral("127.255.255.255")); }

// A UDP port that was free a moment ago (0 when none could be found).
// Prefer binding port 0 yourself where the code under test allows it.
//
// The port is drawn from 20000-32767, below the systems' ephemeral ranges
// (Linux 32768-60999, Windows 49152-65535): a port the system handed to a
// socket bound to 0 (in this test or one running beside it) would be taken
// again before the code under test binds it, and the answer port is bound
// for one program. Tests of parallel runs draw apart by their process id.
inline quint16 FreeUdpPort() {
  static quint32 next = static_cast<quint32>(QCoreApplication::applicationPid()) * 2654435761u;
  for (int attempt = 0; attempt < 200; ++attempt) {
    next = next * 1103515245u + 12345u;
    const auto port = static_cast<quint16>(20000 + (next >> 8) % 12768);
    QUdpSocket probe;
    if (probe.bind(QHostAddress(QHostAddress::AnyIPv4), port, QAbstractSocket::DontShareAddress)) return port;
  }
  return 0;
}

// Sends raw bytes as one datagram to a loopback address (127.0.0.1 unless
// told otherwise; 127.255.255.255 works too: Qt's UDP sockets may broadcast).
// Returns the number of bytes sent, -1 on failure.
inline qint64 SendRaw(quint16 port, const QByteArray& bytes, const QHostAddress& to = LoopbackAddress()) {
  if (!to.isLoopback()) return -1;  // 127.0.0.0/8 only, broadcast included
  QUdpSocket sock;
  return sock.writeDatagram(bytes, to, port);
}

// Whether a datagram sent from a socket bound to 127.0.0.2 arrives with
// 127.0.0.2 as its sender, so that tests can play a second host on the
// loopback device. Linux keeps it; Wine gives such datagrams 127.0.0.1.
inline bool SecondLoopbackHostWorks() {
  QUdpSocket receiver;
  QUdpSocket other;
  if (!receiver.bind(LoopbackAddress(), 0) || !other.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0)) return false;
  if (other.writeDatagram(QByteArray("probe"), LoopbackAddress(), receiver.localPort()) != 5) return false;
  if (!receiver.waitForReadyRead(2000)) return false;
  QHostAddress sender;
  char byte[8];
  receiver.readDatagram(byte, sizeof byte, &sender);
  return sender == QHostAddress(QStringLiteral("127.0.0.2"));
}

// Skips a test that needs a second host on the loopback device where this
// system cannot play one; on Linux it must, so there it never skips.
#ifdef _WIN32
#define TARNWICK_NEEDS_SECOND_LOOPBACK_HOST()                                                    \
  if (!::tarnwick::test::SecondLoopbackHostWorks())                                              \
  GTEST_SKIP() << "datagrams from 127.0.0.2 arrive as from 127.0.0.1 here (Wine), so no second " \
                  "host can be played on the loopback device"
#else
#define TARNWICK_NEEDS_SECOND_LOOPBACK_HOST() static_cast<void>(0)
#endif

// The code the answer port's bind (for one program: DontShareAddress)
// reports when another socket holds the port for itself: EADDRINUSE on
// POSIX; WSAEADDRINUSE on Windows, where both hold it with
// SO_EXCLUSIVEADDRUSE.
inline int PortHeldCode() {
#ifdef _WIN32
  return 10048;
#else
  return EADDRINUSE;
#endif
}

// The cause a failed bind of `port` gives while this test program holds
// the port itself: the system names the holder (by /proc on Linux, by its
// UDP table on Windows), here the test program.
inline QString HeldByThisProgram(quint16 port) {
  return QStringLiteral("UDP port %1 is in use by another program: %2 (process %3)")
      .arg(port)
      .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
      .arg(QCoreApplication::applicationPid());
}

struct Datagram {
  QByteArray data;
  QHostAddress sender;
  quint16 senderPort = 0;
};

// A plain receive socket. Bound to any IPv4 address by default so that it
// also receives what is sent to 127.255.255.255 (a socket bound to
// 127.0.0.1 does not see broadcasts); port 0 gives an ephemeral port.
class LoopbackReceiver {
 public:
  explicit LoopbackReceiver(quint16 port = 0, const QHostAddress& address = QHostAddress(QHostAddress::AnyIPv4)) {
    m_bBound = m_socket.bind(address, port);
  }

  bool IsBound() const { return m_bBound; }
  quint16 Port() const { return m_socket.localPort(); }
  QUdpSocket& Socket() { return m_socket; }

  // Blocks until `count` datagrams have arrived or `timeoutMs` has passed;
  // returns what arrived (maybe fewer). Each datagram is returned whole up
  // to 64 KiB, so a wrong length shows as such.
  std::vector<Datagram> Receive(int count, int timeoutMs = 5000) {
    std::vector<Datagram> out;
    QDeadlineTimer deadline(timeoutMs);
    while (static_cast<int>(out.size()) < count) {
      if (!m_socket.hasPendingDatagrams()) {
        const qint64 left = deadline.remainingTime();
        if (left == 0 || !m_socket.waitForReadyRead(static_cast<int>(left))) break;
        continue;
      }
      Datagram d;
      d.data.resize(65536);
      const qint64 n = m_socket.readDatagram(d.data.data(), d.data.size(), &d.sender, &d.senderPort);
      if (n < 0) continue;
      d.data.truncate(static_cast<qsizetype>(n));
      out.push_back(std::move(d));
    }
    return out;
  }

  // Waits up to `timeoutMs` for one datagram.
  bool ReceiveOne(Datagram& d, int timeoutMs = 5000) {
    auto got = Receive(1, timeoutMs);
    if (got.empty()) return false;
    d = std::move(got.front());
    return true;
  }

 private:
  QUdpSocket m_socket;
  bool m_bBound = false;
};

}  // namespace tarnwick::test

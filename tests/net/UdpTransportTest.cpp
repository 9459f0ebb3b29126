#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <set>

#include "NetTestSupport.h"
#include "net/UdpTransport.h"
#include "support/Loopback.h"

namespace tarnwick {
namespace {

using test::Encoded;
using test::LoopbackReceiver;
using test::RecordingSink;
using test::SendRaw;

// Endpoints on loopback only: requests to `destination:devicePort`,
// answers on an ephemeral port.
UdpEndpoints Loopback(const QString& destination, quint16 devicePort) {
  UdpEndpoints e;
  e.destination = QHostAddress(destination);
  e.devicePort = devicePort;
  e.listenPort = 0;
  return e;
}

class OpenTransport : public ::testing::Test {
 protected:
  void Open(const UdpEndpoints& endpoints) {
    transport = std::make_unique<UdpTransport>(endpoints);
    transport->SetSink(&sink);
    ASSERT_TRUE(transport->OpenSockets()) << (sink.errors.empty() ? "" : sink.errors.front());
    ASSERT_NE(transport->BoundListenPort(), 0);
  }

  RecordingSink sink;
  std::unique_ptr<UdpTransport> transport;
};

class ScanRequestTo : public OpenTransport, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScanRequestTo, LeavesAsOne120ByteDatagram) {
  LoopbackReceiver device;  // any address: sees 127.255.255.255 too
  ASSERT_TRUE(device.IsBound());
  Open(Loopback(QString::fromLatin1(GetParam()), device.Port()));
  const EncodeResult scan = EncodePacket(BuildScanRequest());
  ASSERT_TRUE(transport->SendBytes(scan.bytes));
  const auto got = device.Receive(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, test::ToByteArray(scan.bytes));
  EXPECT_TRUE(device.Receive(1, 200).empty()) << "one request, one datagram";
  EXPECT_TRUE(sink.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Loopback, ScanRequestTo, ::testing::Values("127.0.0.1", "127.255.255.255"));

class AnswerVia : public OpenTransport, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnswerVia, IsDelivered) {
  Open(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  const DevicePacket answer = test::Announcement(7);
  ASSERT_EQ(SendRaw(transport->BoundListenPort(), Encoded(answer), QHostAddress(QString::fromLatin1(GetParam()))),
            120);
  ASSERT_TRUE(sink.WaitForPackets(1));
  ASSERT_EQ(sink.packets.size(), 1u);
  EXPECT_EQ(sink.packets[0].packet, answer);
  EXPECT_EQ(sink.packets[0].senderAddress, "127.0.0.1");
  EXPECT_NE(sink.packets[0].senderPort, 0);
  EXPECT_EQ(transport->ReceivedDatagrams(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Loopback, AnswerVia, ::testing::Values("127.0.0.1", "127.255.255.255"));

TEST_F(OpenTransport, BurstOf2000AnswersArrivesWholeAndInOrder) {
  Open(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  constexpr int kCount = 2000;
  QUdpSocket device;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(device.writeDatagram(Encoded(test::Announcement(i)), QHostAddress::LocalHost,
                                   transport->BoundListenPort()),
              120);
  }
  ASSERT_TRUE(sink.WaitForPackets(kCount)) << "received " << sink.packets.size() << " of " << kCount
                                           << " with a receive buffer of " << transport->ReceiveBufferSize();
  ASSERT_EQ(sink.packets.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(sink.packets[static_cast<std::size_t>(i)].packet, test::Announcement(i)) << "at " << i;
  }
  EXPECT_EQ(transport->DroppedDatagrams(), 0u);
  std::cout << "burst: " << sink.packets.size() << " answers in " << sink.batches << " batches, receive buffer "
            << transport->ReceiveBufferSize() << " bytes\n";
}

// A full queue stops reading until the sink has taken some; nothing read
// is lost, the order holds, and reading goes on afterwards.
TEST_F(OpenTransport, QueueStopsAtItsLimitAndReadingResumes) {
  Open(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  constexpr std::size_t kLimit = 300;
  constexpr int kCount = 2000;
  transport->SetQueueLimit(kLimit);
  QUdpSocket device;
  // All of them wait in the system's buffer before the first read.
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(device.writeDatagram(Encoded(test::Announcement(i)), QHostAddress::LocalHost,
                                   transport->BoundListenPort()),
              120);
  }
  ASSERT_TRUE(sink.WaitForPackets(kCount)) << "received " << sink.packets.size() << " of " << kCount;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(sink.packets[static_cast<std::size_t>(i)].packet, test::Announcement(i)) << "at " << i;
  }
  EXPECT_EQ(transport->PeakQueued(), kLimit) << "the queue reached its limit and never passed it";
  EXPECT_GE(sink.batches, static_cast<int>(kCount / kLimit));

  // Reading was not left switched off.
  ASSERT_EQ(SendRaw(transport->BoundListenPort(), Encoded(test::Announcement(kCount))), 120);
  ASSERT_TRUE(sink.WaitForPackets(kCount + 1));
  EXPECT_EQ(sink.packets.back().packet, test::Announcement(kCount));
}

TEST_F(OpenTransport, DatagramsOfAnotherLengthAreDroppedAndCounted) {
  Open(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  const quint16 port = transport->BoundListenPort();
  const QByteArray valid = Encoded(test::Announcement(1));
  for (const int size : {0, 1, 119, 121, 1500, 3000}) {
    ASSERT_EQ(SendRaw(port, QByteArray(size, '\x0B')), size);
  }
  ASSERT_EQ(SendRaw(port, valid), 120);
  ASSERT_TRUE(sink.WaitForPackets(1));
  QTest::qWait(50);
  ASSERT_EQ(sink.packets.size(), 1u);
  EXPECT_EQ(sink.packets[0].packet, test::Announcement(1));
  EXPECT_EQ(transport->DroppedDatagrams(), 6u);
  EXPECT_EQ(transport->ReceivedDatagrams(), 1u);
  EXPECT_TRUE(sink.errors.empty());
}

TEST(UdpTransport, BindFailsWhenThePortIsHeldWithoutReuse) {
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  UdpEndpoints e = Loopback(QStringLiteral("127.0.0.1"), 9);
  e.listenPort = holder.localPort();
  UdpTransport transport(e);
  RecordingSink sink;
  transport.SetSink(&sink);
  EXPECT_FALSE(transport.OpenSockets());
  EXPECT_FALSE(transport.IsOpen());
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0], "bind() Failure! : " + std::to_string(EADDRINUSE));
  EXPECT_EQ(sink.details[0], "UDP port " + std::to_string(holder.localPort()) + " is in use by another program");
}

TEST(UdpTransport, BindSucceedsWhileAnotherReuseSocketHoldsThePort) {
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
  UdpEndpoints e = Loopback(QStringLiteral("127.0.0.1"), 9);
  e.listenPort = holder.localPort();
  UdpTransport transport(e);
  RecordingSink sink;
  transport.SetSink(&sink);
  EXPECT_TRUE(transport.OpenSockets());
  EXPECT_EQ(transport.BoundListenPort(), holder.localPort());
  EXPECT_TRUE(sink.errors.empty());
  // A broadcast answer reaches both sockets on the port.
  ASSERT_EQ(SendRaw(holder.localPort(), Encoded(test::Announcement(3)), test::LoopbackBroadcast()), 120);
  ASSERT_TRUE(sink.WaitForPackets(1));
  EXPECT_EQ(sink.packets[0].packet, test::Announcement(3));
}

TEST(UdpTransport, ClosingTwiceIsHarmlessAndLaterSendsReportTheFailure) {
  UdpTransport transport(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  RecordingSink sink;
  transport.SetSink(&sink);
  ASSERT_TRUE(transport.OpenSockets());
  EXPECT_GT(transport.ReceiveBufferSize(), 0);
  transport.CloseSockets();
  transport.CloseSockets();
  EXPECT_FALSE(transport.IsOpen());
  EXPECT_EQ(transport.BoundListenPort(), 0);
  EXPECT_TRUE(sink.errors.empty());
  EXPECT_FALSE(transport.SendBytes(EncodePacket(BuildScanRequest()).bytes));
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0], std::string(kTextSendFailure) + " : " + std::to_string(EBADF));
}

// A sink that closes the sockets while it handles a batch (as Exit does
// when the window ends): the rest read from the socket goes with it, and
// nothing touches the closed sockets afterwards.
class ClosingSink : public RecordingSink {
 public:
  UdpTransport* transport = nullptr;
  void OnPackets(std::span<const ReceivedPacket> batch) override {
    RecordingSink::OnPackets(batch);
    transport->CloseSockets();
  }
};

TEST(UdpTransport, SinkMayCloseTheSocketsWhileHandlingABatch) {
  UdpTransport transport(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  transport.SetQueueLimit(4);  // the first batch leaves datagrams behind
  ClosingSink sink;
  sink.transport = &transport;
  transport.SetSink(&sink);
  ASSERT_TRUE(transport.OpenSockets());
  const quint16 port = transport.BoundListenPort();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(SendRaw(port, Encoded(test::Announcement(i))), 120);
  ASSERT_TRUE(sink.WaitForPackets(1));
  QTest::qWait(100);
  EXPECT_FALSE(transport.IsOpen());
  EXPECT_EQ(sink.batches, 1);
  EXPECT_LE(sink.packets.size(), 4u);
  transport.CloseSockets();
  EXPECT_TRUE(sink.errors.empty());
}

TEST(UdpTransport, SocketErrorTextFormat) {
  EXPECT_EQ(FormatSocketError(kTextNotificationError, 10054), "Socket failed with error : 10054");
  EXPECT_EQ(FormatSocketError(kTextSendFailure, 10051),
            "Can't send a packet! Check a connection or network environment. : 10051");
}

}  // namespace
}  // namespace tarnwick

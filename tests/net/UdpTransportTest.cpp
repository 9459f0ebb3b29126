#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkInterface>
#include <QTimer>
#include <cerrno>
#include <set>

#include "NetTestSupport.h"
#include "net/NativeSocket.h"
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
  // Port 0 lets the system pick a free port, so tests can run side by side; BoundListenPort tells
  // which one it was.
  e.listenPort = 0;
  return e;
}

class OpenTransport : public ::testing::Test {
 protected:
  void Open(const UdpEndpoints& endpoints) {
    transport = std::make_unique<UdpTransport>(endpoints);
    // Set before opening, because OpenSockets reports a failed bind through the sink, and the
    // assertion below prints that text.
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
  // The first Receive asks for one datagram only, so a second, short wait is needed to see a
  // duplicate.
  EXPECT_TRUE(device.Receive(1, 200).empty()) << "one request, one datagram";
  EXPECT_TRUE(sink.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Loopback, ScanRequestTo, ::testing::Values("127.0.0.1", "127.255.255.255"));

class AnswerVia : public OpenTransport, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnswerVia, IsDelivered) {
  Open(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  const DevicePacket answer = test::Announcement(7);
  ASSERT_EQ(SendRaw(transport->BoundListenPort(), Encoded(answer), QHostAddress(QString::fromLatin1(GetParam()))), 120);
  ASSERT_TRUE(sink.WaitForPackets(1));
  ASSERT_EQ(sink.packets.size(), 1u);
  EXPECT_EQ(sink.packets[0].packet, answer);
  EXPECT_EQ(sink.packets[0].senderAddress, "127.0.0.1");
  EXPECT_NE(sink.packets[0].senderPort, 0);
  // It came in by the loopback card: the system names it by its index.
  int loopback = 0;
  for (const QNetworkInterface& card : QNetworkInterface::allInterfaces()) {
    if (card.flags().testFlag(QNetworkInterface::IsLoopBack)) loopback = card.index();
  }
  ASSERT_GT(loopback, 0);
  EXPECT_EQ(sink.packets[0].interfaceIndex, loopback);
  EXPECT_EQ(transport->ReceivedDatagrams(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Loopback, AnswerVia, ::testing::Values("127.0.0.1", "127.255.255.255"));

TEST_F(OpenTransport, BurstOf2000AnswersArrivesWholeAndInOrder) {
  Open(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
  constexpr int kCount = 2000;
  QUdpSocket device;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(
        device.writeDatagram(Encoded(test::Announcement(i)), QHostAddress::LocalHost, transport->BoundListenPort()),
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
    ASSERT_EQ(
        device.writeDatagram(Encoded(test::Announcement(i)), QHostAddress::LocalHost, transport->BoundListenPort()),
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
  // Datagrams on loopback arrive in the order sent: once the last valid
  // one is in, every one before it has been read.
  ASSERT_EQ(SendRaw(port, Encoded(test::Announcement(2))), 120);
  ASSERT_TRUE(sink.WaitForPackets(2));
  ASSERT_EQ(sink.packets.size(), 2u);
  EXPECT_EQ(sink.packets[0].packet, test::Announcement(1));
  EXPECT_EQ(sink.packets[1].packet, test::Announcement(2));
  EXPECT_EQ(transport->DroppedDatagrams(), 6u);
  EXPECT_EQ(transport->ReceivedDatagrams(), 2u);
  EXPECT_TRUE(sink.errors.empty());
}

// The answer port is held by one program at a time: however another socket
// holds it (for itself, or open to sharing as with SO_REUSEADDR), the bind
// fails, and the cause names the program that holds it (here this one).
TEST(UdpTransport, BindFailsWhileAnySocketHoldsThePortAndNamesItsProgram) {
  const struct {
    const char* name;
    QAbstractSocket::BindMode mode;
  } cases[] = {
      {"held for itself", QAbstractSocket::DontShareAddress},
      {"held open to sharing", QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint},
      {"held as the platform binds by default", QAbstractSocket::DefaultForPlatform},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, k.mode));
    UdpEndpoints e = Loopback(QStringLiteral("127.0.0.1"), 9);
    e.listenPort = holder.localPort();
    UdpTransport transport(e);
    RecordingSink sink;
    transport.SetSink(&sink);
    EXPECT_FALSE(transport.OpenSockets());
    EXPECT_FALSE(transport.IsOpen());
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].rfind("bind() Failure! : ", 0), 0u) << sink.errors[0];
    ASSERT_EQ(sink.details.size(), 1u);
    EXPECT_EQ(sink.details[0], test::HeldByThisProgram(holder.localPort()).toStdString());
  }
}

// Answers that found the system's receive buffer full are counted where
// the platform tells (Linux): every datagram sent is either delivered or
// counted as lost. Elsewhere the count is not there at all, never 0.
TEST_F(OpenTransport, AnswersDroppedByAFullReceiveBufferAreCounted) {
  Open(Loopback(QStringLiteral("127.0.0.1"), test::FreeUdpPort()));
#ifndef Q_OS_LINUX
  EXPECT_FALSE(transport->LostAnswers().has_value());
  GTEST_SKIP() << "this platform keeps no count of datagrams its receive buffers dropped";
#else
  ASSERT_EQ(transport->LostAnswers(), std::optional<std::uint64_t>(0));
  // Nothing reads while they are sent (no event loop runs): the buffer
  // fills and the system drops the rest. Bounded: a buffer of 4 MiB holds
  // a few thousand.
  QUdpSocket device;
  int sent = 0;
  while (sent < 200000 && transport->LostAnswers().value_or(0) == 0) {
    for (int i = 0; i < 1000; ++i, ++sent) {
      ASSERT_EQ(device.writeDatagram(Encoded(test::Announcement(sent % 10000)), QHostAddress::LocalHost,
                                     transport->BoundListenPort()),
                120);
    }
  }
  const std::uint64_t lost = transport->LostAnswers().value_or(0);
  ASSERT_GT(lost, 0u) << sent << " datagrams and none dropped, receive buffer " << transport->ReceiveBufferSize();
  const std::size_t delivered = static_cast<std::size_t>(sent) - static_cast<std::size_t>(lost);
  ASSERT_TRUE(sink.WaitForPackets(delivered)) << "received " << sink.packets.size() << " of " << delivered;
  EXPECT_EQ(sink.packets.size(), delivered);
  EXPECT_EQ(transport->LostAnswers(), std::optional<std::uint64_t>(lost));
  transport->CloseSockets();
  EXPECT_FALSE(transport->LostAnswers().has_value());
#endif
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
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0], "bind() Failure! : " + std::to_string(test::PortHeldCode()));
}

// A second program that binds the port while the transport holds it (with
// address reuse, or as the first did) is refused, so answers sent to the
// port reach the transport alone; the second transport is told who holds it.
TEST(UdpTransport, ASecondProgramCannotTakeTheAnswers) {
  UdpTransport first(Loopback(QStringLiteral("127.0.0.1"), 9));
  RecordingSink sink;
  first.SetSink(&sink);
  ASSERT_TRUE(first.OpenSockets());
  const quint16 port = first.BoundListenPort();

  for (const auto mode : {QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint,
                          QAbstractSocket::BindMode(QAbstractSocket::ReuseAddressHint),
                          QAbstractSocket::BindMode(QAbstractSocket::DefaultForPlatform)}) {
    QUdpSocket thief;
    EXPECT_FALSE(thief.bind(QHostAddress::AnyIPv4, port, mode)) << "bind mode " << mode;
    EXPECT_FALSE(thief.bind(test::LoopbackAddress(), port, mode)) << "bind mode " << mode << " on 127.0.0.1";
  }
  UdpEndpoints e = Loopback(QStringLiteral("127.0.0.1"), 9);
  e.listenPort = port;
  UdpTransport second(e);
  RecordingSink told;
  second.SetSink(&told);
  EXPECT_FALSE(second.OpenSockets());
  ASSERT_EQ(told.details.size(), 1u);
  EXPECT_EQ(told.details[0], test::HeldByThisProgram(port).toStdString());

  for (int i = 0; i < 5; ++i) ASSERT_EQ(SendRaw(port, Encoded(test::Announcement(i + 1))), 120);
  ASSERT_TRUE(sink.WaitForPackets(5));
  EXPECT_EQ(sink.packets.size(), 5u);
  EXPECT_TRUE(sink.errors.empty());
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
  EXPECT_EQ(sink.errors[0], "Can't send a packet! Check a connection or network environment. : " +
                                std::to_string(native::NoSocketErrorCode()));
}

// A sink that closes the sockets while it handles a batch (as Exit does
// when the window ends): the rest read from the socket goes with it, and
// nothing touches the closed sockets afterwards.
class ClosingSink : public RecordingSink {
 public:
  // Not owned; it has to be set before the first batch, since OnPackets dereferences it.
  UdpTransport* transport = nullptr;
  void OnPackets(std::span<const ReceivedPacket> batch) override {
    // Recorded before closing, so the batch is there for the test to check. The transport is still
    // in the middle of its own delivery when CloseSockets runs and has to cope with that on
    // return.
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
  // A later batch could only come from an event already queued: none is
  // left after these are handled, and closed sockets queue no more.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(transport.IsOpen());
  EXPECT_EQ(sink.batches, 1);
  EXPECT_LE(sink.packets.size(), 4u);
  transport.CloseSockets();
  EXPECT_TRUE(sink.errors.empty());
}

// ---- cards, without sending: no test here ever sends by cards (only the
// network lab does, tests/net/NetLabTest.cpp). The transports below are
// never opened, so nothing can leave.

NetworkCard Card(const char* name, const char* address, int prefixLength, int index) {
  NetworkCard card;
  card.name = name;
  card.address = QHostAddress(QString::fromLatin1(address)).toIPv4Address();
  card.prefixLength = prefixLength;
  card.index = index;
  return card;
}

// A computer's cards: eth0 with two addresses, wlan0 in eth0's first
// subnet, and tw9.
std::vector<NetworkCard> FixedCards() {
  // Both eth0 entries have index 2: one card with two addresses is listed as two NetworkCard
  // entries. That lets the tests tell choosing a name from choosing an address.
  return {Card("eth0", "192.168.1.20", 24, 2), Card("eth0", "10.0.0.5", 8, 2), Card("wlan0", "192.168.1.30", 24, 3),
          Card("tw9", "172.16.0.1", 16, 4)};
}

// The protocol's destination (by cards), its cards from FixedCards.
UdpEndpoints FixedCardEndpoints() {
  UdpEndpoints e;
  e.cardSource = FixedCards;
  return e;
}

std::vector<std::string> Labels(const std::vector<NetworkCard>& cards) {
  std::vector<std::string> labels;
  for (const NetworkCard& card : cards) labels.push_back(card.Label());
  return labels;
}

TEST(UdpEndpointsTest, ByCardsOnlyForTheLimitedBroadcastAndWhenAsked) {
  struct Case {
    const char* destination;
    bool byCards;
    bool expected;
  };
  for (const Case& c :
       {Case{"255.255.255.255", true, true}, Case{"255.255.255.255", false, false},
        Case{"127.255.255.255", true, false}, Case{"192.168.1.255", true, false}, Case{"127.0.0.1", true, false}}) {
    UdpEndpoints e;
    e.destination = QHostAddress(QString::fromLatin1(c.destination));
    e.byCards = c.byCards;
    EXPECT_EQ(e.ByCards(), c.expected) << c.destination << " byCards " << c.byCards;
  }
  EXPECT_TRUE(UdpEndpoints{}.ByCards()) << "the default";
}

// A fixed destination is sent to once: no cards send, whatever was listed.
TEST(UdpTransportCards, NoSendingCardsForAFixedDestination) {
  for (const bool bByCards : {true, false}) {
    UdpEndpoints e = FixedCardEndpoints();
    e.destination = bByCards ? test::LoopbackBroadcast() : QHostAddress(QHostAddress::Broadcast);
    e.byCards = bByCards;
    UdpTransport transport(e);
    EXPECT_EQ(transport.ListCards(), FixedCards()) << "the cards are still listed";
    EXPECT_TRUE(transport.SendingCards().empty()) << e.destination.toString().toStdString();
  }
}

struct ChoiceCase {
  // Card names or plain addresses; an empty list means every card.
  std::vector<std::string> choice;
  std::vector<std::string> sending;  // labels, in the listed order
};

class CardChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(CardChoice, PicksTheListedCardsItNames) {
  UdpTransport transport(FixedCardEndpoints());
  // Chosen before anything is listed, so the choice has to be kept and matched later. ListCards
  // still returns all four; only SendingCards is narrowed.
  transport.ChooseCards(GetParam().choice);
  ASSERT_EQ(transport.ListCards().size(), 4u);
  EXPECT_EQ(Labels(transport.SendingCards()), GetParam().sending);
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, CardChoice,
    ::testing::Values(
        ChoiceCase{{}, {"eth0 192.168.1.20/24", "eth0 10.0.0.5/8", "wlan0 192.168.1.30/24", "tw9 172.16.0.1/16"}},
        // A name picks every address of its card; an address only itself.
        ChoiceCase{{"eth0"}, {"eth0 192.168.1.20/24", "eth0 10.0.0.5/8"}},
        ChoiceCase{{"10.0.0.5"}, {"eth0 10.0.0.5/8"}},
        ChoiceCase{{"tw9", "192.168.1.30"}, {"wlan0 192.168.1.30/24", "tw9 172.16.0.1/16"}},
        ChoiceCase{{"eth0", "eth0", "192.168.1.20"}, {"eth0 192.168.1.20/24", "eth0 10.0.0.5/8"}},
        // Nothing else names a card: no card sends (a send would report it).
        ChoiceCase{{"eth1"}, {}}, ChoiceCase{{"ETH0"}, {}}, ChoiceCase{{"192.168.1.255"}, {}},
        ChoiceCase{{"010.0.0.5"}, {}}, ChoiceCase{{"10.0.0.5/8"}, {}}, ChoiceCase{{""}, {}}));

// The list is the last ListCards' (read from the source each time); the
// choice applies to whatever was listed last.
TEST(UdpTransportCards, SendingCardsFollowTheLastListAndTheLastChoice) {
  int reads = 0;
  std::vector<NetworkCard> system = {Card("eth0", "192.168.1.20", 24, 2)};
  UdpEndpoints e;
  // Captured by reference, so a later change to system shows up at the next ListCards, and reads
  // tells how often the source was asked.
  e.cardSource = [&] {
    ++reads;
    return system;
  };
  UdpTransport transport(e);
  EXPECT_TRUE(transport.SendingCards().empty()) << "nothing listed yet";
  EXPECT_EQ(reads, 0) << "cards are read only when listed";
  transport.ChooseCards({"wlan0"});
  EXPECT_EQ(transport.ListCards().size(), 1u);
  EXPECT_TRUE(transport.SendingCards().empty());
  system.push_back(Card("wlan0", "192.168.1.30", 24, 3));  // plugged in
  EXPECT_TRUE(transport.SendingCards().empty()) << "not before the next ListCards";
  EXPECT_EQ(transport.ListCards().size(), 2u);
  EXPECT_EQ(Labels(transport.SendingCards()), std::vector<std::string>{"wlan0 192.168.1.30/24"});
  // An empty choice removes the restriction, and it acts at once on the stored list: reads stays
  // at 2.
  transport.ChooseCards({});
  EXPECT_EQ(transport.SendingCards().size(), 2u);
  EXPECT_EQ(reads, 2);
  system.clear();  // every card gone
  EXPECT_TRUE(transport.ListCards().empty());
  EXPECT_TRUE(transport.SendingCards().empty());
}

// The single send does not look at the cards: one datagram to the
// destination, the card source never read.
TEST(UdpTransportCards, ASingleSendNeverReadsTheCards) {
  test::LoopbackReceiver device;
  ASSERT_TRUE(device.IsBound());
  UdpEndpoints e = Loopback(QStringLiteral("127.255.255.255"), device.Port());
  int reads = 0;
  e.cardSource = [&reads] {
    ++reads;
    return FixedCards();
  };
  UdpTransport transport(e);
  RecordingSink sink;
  transport.SetSink(&sink);
  ASSERT_TRUE(transport.OpenSockets());
  const EncodeResult scan = EncodePacket(BuildScanRequest());
  ASSERT_TRUE(transport.SendBytes(scan.bytes));
  const auto got = device.Receive(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, test::ToByteArray(scan.bytes));
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(sink.errors.empty());
}

TEST(UdpTransport, SocketErrorTextFormat) {
  EXPECT_EQ(EnglishMessageText(SocketErrorMessage(MessageId::SocketNotificationError, 10054)),
            "Socket failed with error : 10054");
  EXPECT_EQ(EnglishMessageText(SocketErrorMessage(MessageId::SendFailure, 10051)),
            "Can't send a packet! Check a connection or network environment. : 10051");
  // The cause goes on a line of its own under the code.
  EXPECT_EQ(EnglishMessageText(SocketErrorMessage(MessageId::BindFailure, 98, Message{MessageId::PortInUse, {"9001"}})),
            "bind() Failure! : 98\nUDP port 9001 is in use by another program");
}

}  // namespace
}  // namespace tarnwick

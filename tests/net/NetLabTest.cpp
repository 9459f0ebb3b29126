// Tests on the protocol's real addresses (255.255.255.255:9000, answers on
// 9001), run inside the network lab (scripts/netlab.sh): a private network
// namespace, so nothing leaves this machine. The outer test re-executes this
// test program inside the lab with one of the *Inside cases below; those are
// disabled in a normal run and refuse to work outside a lab. The two-subnet
// lab is a computer with two cards (twa, twb), each wired to a device
// network of its own with a simulator on it: requests sent by cards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUdpSocket>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "NetTestSupport.h"
#include "net/UdpTransport.h"
#include "sim/SimDevices.h"
#include "support/NetLab.h"
#include "support/SimProcess.h"

namespace tarnwick {
namespace {

using test::InsideLab;
using test::InsideTwoSubnetLab;
using test::LabMode;

// The cards' labels, in any order (the system's order is its own).
std::set<std::string> CardLabels(const std::vector<NetworkCard>& cards) {
  std::set<std::string> labels;
  for (const NetworkCard& card : cards) labels.insert(card.Label());
  return labels;
}

TEST(NetLab, ScanWithDefaultEndpointsIsAnsweredByFiftyDevices) {
  RUN_IN_LAB("NetLabInside.DISABLED_EndToEnd", LabMode::Route);
}

TEST(NetLab, SendWithoutARouteReportsNetworkUnreachable) {
  RUN_IN_LAB("NetLabInside.DISABLED_SendFailure", LabMode::NoRoute);
}

TEST(NetLabTwoSubnets, OneLimitedBroadcastIsAnsweredOnlyOnTheDefaultRoutesNetwork) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_OneLimitedBroadcast", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, ByCardsEveryDeviceOfBothNetworksAnswers) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_ByCards", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, CardChosenByNameReachesOnlyItsNetwork) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_ChosenByName", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, ASendByOneCardReachesOnlyItsNetworkByEitherRoute) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_SendByOneCard", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, CardChosenByAddressReachesOnlyItsNetwork) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_ChosenByAddress", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, FailureOnOneCardIsReportedAndTheOtherCardStillSends) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_FailureOnOneCard", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, TwoAddressesOfOneCardSendOncePinned) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_TwoAddressesOfOneCardPinned", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, TwoAddressesOfOneCardSendOnceByDirectedBroadcast) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_TwoAddressesOfOneCardDirected", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, DirectedBroadcastRouteFindsBothNetworks) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_DirectedBroadcast", LabMode::TwoSubnets);
}

TEST(NetLabTwoSubnets, ChangeRequestByCardsReachesADeviceOnTheSecondNetwork) {
  RUN_IN_LAB("NetLabTwoSubnetsInside.DISABLED_ChangeRequest", LabMode::TwoSubnets);
}

// ---- cases that run inside the lab ----

TEST(NetLabInside, DISABLED_EndToEnd) {
  ASSERT_TRUE(InsideLab()) << "refusing to broadcast outside the network lab";
  // The simulator as a lab device would be: every address, the real port.
  test::SimProcess sim({QStringLiteral("--devices"), QStringLiteral("50"), QStringLiteral("--listen"),
                        QStringLiteral("0.0.0.0"), QStringLiteral("--port"), QStringLiteral("9000")});
  ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
  ASSERT_EQ(sim.Port(), kDevicePort);

  UdpTransport transport;  // the protocol's defaults
  ASSERT_EQ(transport.Endpoints().destination, QHostAddress(QStringLiteral("255.255.255.255")));
  test::RecordingSink sink;
  transport.SetSink(&sink);
  ASSERT_TRUE(transport.OpenSockets()) << (sink.errors.empty() ? "" : sink.errors.front());
  ASSERT_EQ(transport.BoundListenPort(), kListenPort);
  ASSERT_TRUE(transport.SendBytes(EncodePacket(BuildScanRequest()).bytes));
  // Both ends of the veth pair are this computer's cards: the request
  // leaves by each, and the simulator answers each copy.
  const std::vector<NetworkCard> cards = transport.SendingCards();
  ASSERT_EQ(CardLabels(cards), (std::set<std::string>{"tw0 10.77.0.1/24", "tw1 10.77.0.2/24"}));
  const std::size_t expected = 50u * cards.size();
  ASSERT_TRUE(sink.WaitForPackets(expected)) << "received " << sink.packets.size();
  // A change request with a wrong password follows the scan by every card.
  // The simulator answers requests in the order they come, and each card's
  // answers come back in order: once every refusal is in, so is every
  // answer to the scan.
  const std::vector<DevicePacket> devices = sim::MakeDevices(50, {0, 1, 2, 3, 4, 5, 6, 7});
  const ChangeRequest refused{1, "10.77.0.99", "255.255.255.0", "10.77.0.1", "10.77.0.1", 20000, "not-a-password"};
  const RequestBuild build = BuildSetNetworkRequest(devices[0].macAddress.view(), refused);
  ASSERT_TRUE(build.ok());
  ASSERT_TRUE(transport.SendBytes(EncodePacket(build.packet).bytes));
  const auto isRefusal = [](const ReceivedPacket& r) { return r.packet.command == REPLY_BAD_PASSWORD; };
  const auto refusals = [&] {
    return static_cast<std::size_t>(std::count_if(sink.packets.begin(), sink.packets.end(), isRefusal));
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return refusals() == cards.size(); }, 10000)) << "refusals: " << refusals();
  std::erase_if(sink.packets, isRefusal);
  ASSERT_EQ(sink.packets.size(), expected) << "one answer per device and card, no more";
  std::map<std::string, std::size_t> answersPerMac;
  for (const ReceivedPacket& received : sink.packets) {
    const auto device = std::find_if(devices.begin(), devices.end(),
                                     [&](const DevicePacket& d) { return d.macAddress == received.packet.macAddress; });
    ASSERT_NE(device, devices.end()) << received.packet.macAddress.str();
    EXPECT_EQ(received.packet, *device);
    ++answersPerMac[received.packet.macAddress.str()];
  }
  EXPECT_EQ(answersPerMac.size(), 50u);
  for (const auto& [mac, count] : answersPerMac) EXPECT_EQ(count, cards.size()) << mac;
  EXPECT_EQ(transport.DroppedDatagrams(), 0u);
  std::cout << "lab: " << sink.packets.size() << " records by " << cards.size() << " cards, " << answersPerMac.size()
            << " distinct MACs, all equal to the simulator's records\n";
  EXPECT_TRUE(sim.WaitForOutput(QStringLiteral("answering with 50 devices")));
}

TEST(NetLabInside, DISABLED_SendFailure) {
  ASSERT_TRUE(InsideLab()) << "refusing to broadcast outside the network lab";
  UdpTransport transport;  // the protocol's defaults; this lab has no route
  test::RecordingSink sink;
  transport.SetSink(&sink);
  ASSERT_TRUE(transport.OpenSockets());
  EXPECT_FALSE(transport.SendBytes(EncodePacket(BuildScanRequest()).bytes));
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0],
            "Can't send a packet! Check a connection or network environment. : " + std::to_string(ENETUNREACH));
  EXPECT_EQ(sink.details[0], "No network card is connected: connect a cable or choose another card.")
      << "only lo, which cannot carry a broadcast";
  std::cout << "lab: " << sink.errors[0] << "\n";
}

// ---- cases that run inside the two-subnet lab ----

// One device network of the two-subnet lab and the simulator on it.
struct DeviceNetwork {
  const char* name;         // "a": scripts/netlab.sh --device a
  const char* card;         // the computer's card wired to it
  const char* cardAddress;  // that card's address
  const char* device;       // the network's own address: its devices answer from it
  int devices;
  int firstIndex;   // --first-index: the two networks' MACs differ
  quint32 firstIp;  // --first-ip, inside the card's subnet
};

const DeviceNetwork kNetworkA{"a", "twa", "10.77.1.1", "10.77.1.2", 3, 0, 0x0A4D010Au};  // 10.77.1.10
const DeviceNetwork kNetworkB{"b", "twb", "10.77.2.1", "10.77.2.2", 2, 3, 0x0A4D020Au};  // 10.77.2.10

const std::vector<std::uint16_t> kModels{0, 1, 2, 3, 4, 5, 6, 7};

// Answers come within milliseconds in the lab; this only bounds a failure.
constexpr int kAnswerWaitMs = 3000;

std::vector<DevicePacket> RecordsOf(const DeviceNetwork& net) {
  return sim::MakeDevices(net.devices, kModels, {net.firstIndex, net.firstIp});
}

// Both device networks with a simulator each, as a lab's panels would be:
// every address, the real ports, answering requesters on other hosts.
class NetLabTwoSubnetsInside : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InsideTwoSubnetLab()) << "refusing to broadcast outside the two-subnet network lab";
    for (const DeviceNetwork* net : {&kNetworkA, &kNetworkB}) {
      auto sim = std::make_unique<test::SimProcess>(
          test::SimProcess::Through{
              {QStringLiteral(TARNWICK_NETLAB), QStringLiteral("--device"), QString::fromLatin1(net->name)}},
          QStringList{QStringLiteral("--allow-remote"), QStringLiteral("--listen"), QStringLiteral("0.0.0.0"),
                      QStringLiteral("--port"), QStringLiteral("9000"), QStringLiteral("--devices"),
                      QString::number(net->devices), QStringLiteral("--first-ip"),
                      QHostAddress(net->firstIp).toString(), QStringLiteral("--first-index"),
                      QString::number(net->firstIndex)});
      ASSERT_TRUE(sim->Started()) << net->name << ": " << sim->Error().toStdString();
      ASSERT_EQ(sim->Port(), kDevicePort);
      (net == &kNetworkA ? simA : simB) = std::move(sim);
    }
  }

  void Open(const UdpEndpoints& endpoints = {}) {
    transport = std::make_unique<UdpTransport>(endpoints);
    transport->SetSink(&sink);
    ASSERT_TRUE(transport->OpenSockets()) << (sink.errors.empty() ? "" : sink.errors.front());
    ASSERT_EQ(transport->BoundListenPort(), kListenPort);
  }

  bool Scan() { return transport->SendBytes(EncodePacket(BuildScanRequest()).bytes); }

  bool WaitForAnswers(std::size_t count) { return sink.WaitForPackets(count, kAnswerWaitMs); }

  test::SimProcess& Sim(const DeviceNetwork& net) { return &net == &kNetworkA ? *simA : *simB; }

  // The answers that came from `net`.
  std::vector<ReceivedPacket> From(const DeviceNetwork& net) const {
    std::vector<ReceivedPacket> from;
    std::copy_if(sink.packets.begin(), sink.packets.end(), std::back_inserter(from),
                 [&net](const ReceivedPacket& r) { return r.senderAddress == net.device; });
    return from;
  }

  // Every device of `net` answered once, in its order, with its own record.
  void ExpectEveryDeviceOf(const DeviceNetwork& net) {
    std::vector<DevicePacket> got;
    for (const ReceivedPacket& r : From(net)) got.push_back(r.packet);
    EXPECT_EQ(got, RecordsOf(net)) << "network " << net.name;
  }

  // How many scans the simulator of `net` logged before a probe: a scan
  // sent to it directly now, from its card's address, travels the same
  // link after any earlier request, and the simulator handles requests in
  // arrival order, so once it logs the probe it has logged every earlier
  // scan. -1 when the probe was not seen. (A network that was not reached
  // is shown so, without waiting a fixed time for nothing to come.)
  int ScansBeforeProbe(const DeviceNetwork& net) {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QString::fromLatin1(net.cardAddress)), 0)) return -1;
    const QByteArray scan = test::ToByteArray(EncodePacket(BuildScanRequest()).bytes);
    if (probe.writeDatagram(scan, QHostAddress(QString::fromLatin1(net.device)), kDevicePort) != scan.size()) {
      return -1;
    }
    const QString mark =
        QStringLiteral("scan from %1:%2:").arg(QString::fromLatin1(net.cardAddress)).arg(probe.localPort());
    test::SimProcess& sim = Sim(net);
    if (!sim.WaitForOutput(mark, kAnswerWaitMs)) return -1;
    const QString log = sim.Stdout();
    return static_cast<int>(log.left(log.indexOf(mark)).count(QStringLiteral("scan from ")));
  }

  // ChooseCards with `choice`, which picks twb: only network b's devices
  // answer.
  void ExpectChoiceReachesOnlyNetworkB(const std::string& choice) {
    Open();
    transport->ChooseCards({choice});
    ASSERT_EQ(transport->ListCards().size(), 2u);
    ASSERT_EQ(CardLabels(transport->SendingCards()), (std::set<std::string>{"twb 10.77.2.1/24"})) << choice;
    ASSERT_TRUE(Scan());
    ASSERT_TRUE(WaitForAnswers(2)) << "received " << sink.packets.size();
    EXPECT_EQ(sink.packets.size(), From(kNetworkB).size()) << "every answer from network b";
    ExpectEveryDeviceOf(kNetworkB);
    EXPECT_EQ(ScansBeforeProbe(kNetworkA), 0) << "network a never saw the request";
    EXPECT_EQ(ScansBeforeProbe(kNetworkB), 1);
    EXPECT_TRUE(sink.errors.empty());
    std::cout << "lab: card chosen as '" << choice << "': " << From(kNetworkB).size()
              << " answers from network b, network a saw no scan\n";
  }

  void ExpectOneRequestPerNetwork(CardRoute route);

  std::unique_ptr<test::SimProcess> simA;
  std::unique_ptr<test::SimProcess> simB;
  test::RecordingSink sink;
  std::unique_ptr<UdpTransport> transport;
};

// The problem by-cards sending solves: one send to 255.255.255.255 leaves
// by the card of the default route (twa) only.
TEST_F(NetLabTwoSubnetsInside, DISABLED_OneLimitedBroadcast) {
  UdpEndpoints endpoints;
  endpoints.byCards = false;
  Open(endpoints);
  EXPECT_TRUE(transport->SendingCards().empty());
  ASSERT_TRUE(Scan());
  ASSERT_TRUE(WaitForAnswers(3)) << "received " << sink.packets.size();
  EXPECT_EQ(sink.packets.size(), From(kNetworkA).size()) << "every answer from network a";
  ExpectEveryDeviceOf(kNetworkA);
  EXPECT_EQ(ScansBeforeProbe(kNetworkB), 0) << "network b never saw the request";
  EXPECT_EQ(ScansBeforeProbe(kNetworkA), 1);
  EXPECT_TRUE(sink.errors.empty());
  std::cout << "lab: one limited broadcast: " << From(kNetworkA).size() << " answers from network a, network b saw "
            << "no scan\n";
}

TEST_F(NetLabTwoSubnetsInside, DISABLED_ByCards) {
  Open();  // the protocol's defaults: by cards, every card, pinned
  const std::vector<NetworkCard> cards = transport->ListCards();
  ASSERT_EQ(CardLabels(cards), (std::set<std::string>{"twa 10.77.1.1/24", "twb 10.77.2.1/24"}));
  EXPECT_EQ(transport->SendingCards(), cards);
  ASSERT_TRUE(Scan());
  ASSERT_TRUE(WaitForAnswers(5)) << "received " << sink.packets.size();
  ExpectEveryDeviceOf(kNetworkA);
  ExpectEveryDeviceOf(kNetworkB);
  // Each answer's announced address is in the subnet of the card it came by.
  for (const ReceivedPacket& r : sink.packets) {
    const NetworkCard* card = CardHolding(r.packet.ipAddress.view(), cards);
    ASSERT_NE(card, nullptr) << r.packet.ipAddress.str();
    EXPECT_EQ(card->name, r.senderAddress == kNetworkA.device ? kNetworkA.card : kNetworkB.card)
        << r.packet.ipAddress.str();
  }
  EXPECT_EQ(ScansBeforeProbe(kNetworkA), 1) << "one request each, no more";
  EXPECT_EQ(ScansBeforeProbe(kNetworkB), 1);
  EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
  std::cout << "lab: by cards " << CardsText(cards) << ": " << From(kNetworkA).size() << " answers from network a, "
            << From(kNetworkB).size() << " from network b, each held by its card\n";
}

TEST_F(NetLabTwoSubnetsInside, DISABLED_ChosenByName) { ExpectChoiceReachesOnlyNetworkB("twb"); }

TEST_F(NetLabTwoSubnetsInside, DISABLED_ChosenByAddress) { ExpectChoiceReachesOnlyNetworkB("10.77.2.1"); }

// Every card chosen, and a request sent by twb alone (as a change request
// goes, by the card its device answered on): only network b gets it,
// pinned to the card or to its subnet's directed broadcast alike.
TEST_F(NetLabTwoSubnetsInside, DISABLED_SendByOneCard) {
  for (const CardRoute route : {CardRoute::Pinned, CardRoute::DirectedBroadcast}) {
    SCOPED_TRACE(route == CardRoute::Pinned ? "pinned" : "directed broadcast");
    UdpEndpoints endpoints;
    endpoints.cardRoute = route;
    Open(endpoints);
    const std::vector<NetworkCard> cards = transport->ListCards();
    ASSERT_EQ(transport->SendingCards().size(), 2u);
    const int twbIndex = QNetworkInterface::interfaceIndexFromName(QStringLiteral("twb"));
    const std::vector<NetworkCard> twb = CardOfDevice(twbIndex, "10.77.2.10", cards);
    ASSERT_EQ(CardLabels(twb), (std::set<std::string>{"twb 10.77.2.1/24"}));
    const int scansOnABefore = ScansBeforeProbe(kNetworkA);
    const int scansOnBBefore = ScansBeforeProbe(kNetworkB);
    ASSERT_GE(scansOnABefore, 0);
    ASSERT_GE(scansOnBBefore, 0);
    ASSERT_TRUE(transport->SendBytesByCard(EncodePacket(BuildScanRequest()).bytes, twb));
    EXPECT_EQ(ScansBeforeProbe(kNetworkA), scansOnABefore + 1) << "network a saw only its probe";
    EXPECT_EQ(ScansBeforeProbe(kNetworkB), scansOnBBefore + 2) << "network b saw its probe and the request";
    EXPECT_TRUE(sink.errors.empty());
    transport.reset();
  }
  if (!HasFailure()) std::cout << "lab: a send by twb alone reached network b only, pinned and by directed broadcast\n";
}

// twb goes down after the cards were listed: its send fails and is named,
// twa's still leaves and is answered.
TEST_F(NetLabTwoSubnetsInside, DISABLED_FailureOnOneCard) {
  Open();
  const std::vector<NetworkCard> cards = transport->ListCards();
  const auto twb = std::find_if(cards.begin(), cards.end(), [](const NetworkCard& c) { return c.name == "twb"; });
  ASSERT_NE(twb, cards.end());
  const QStringList down{QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("twb"), QStringLiteral("down")};
  ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), down), 0);
  EXPECT_TRUE(Scan()) << "twa carried it";
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0],
            "Can't send a packet! Check a connection or network environment. : " + std::to_string(ENETUNREACH));
  EXPECT_EQ(sink.codes[0], ENETUNREACH);
  EXPECT_EQ(sink.details[0], EnglishMessageText(CardSendFailureMessage(*twb)));
  EXPECT_EQ(sink.details[0], "The request could not leave by network card twb 10.77.2.1/24.");
  ASSERT_TRUE(WaitForAnswers(3)) << "received " << sink.packets.size();
  EXPECT_EQ(sink.packets.size(), From(kNetworkA).size());
  ExpectEveryDeviceOf(kNetworkA);
  std::cout << "lab: twb down: " << sink.errors[0] << " / " << sink.details[0] << "; " << From(kNetworkA).size()
            << " answers from network a\n";
}

// twa gets a second address in its subnet: two entries of one card, one
// request on its network by either route (one interface; one directed
// broadcast address).
void NetLabTwoSubnetsInside::ExpectOneRequestPerNetwork(CardRoute route) {
  const QStringList add{QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.77.1.100/24"),
                        QStringLiteral("dev"), QStringLiteral("twa")};
  ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), add), 0);
  UdpEndpoints endpoints;
  endpoints.cardRoute = route;
  Open(endpoints);
  const std::vector<NetworkCard> cards = transport->ListCards();
  ASSERT_EQ(CardLabels(cards), (std::set<std::string>{"twa 10.77.1.1/24", "twa 10.77.1.100/24", "twb 10.77.2.1/24"}));
  ASSERT_EQ(DistinctCardCount(cards), 2);
  ASSERT_TRUE(Scan());
  ASSERT_TRUE(WaitForAnswers(5)) << "received " << sink.packets.size();
  ExpectEveryDeviceOf(kNetworkA);
  ExpectEveryDeviceOf(kNetworkB);
  EXPECT_EQ(ScansBeforeProbe(kNetworkA), 1) << "one request by twa, not one per address";
  EXPECT_EQ(ScansBeforeProbe(kNetworkB), 1);
  EXPECT_TRUE(sink.errors.empty());
  std::cout << "lab: " << (route == CardRoute::Pinned ? "pinned" : "directed broadcast") << ", " << cards.size()
            << " card addresses (" << CardsText(cards) << "): network a saw 1 scan, network b 1\n";
}

TEST_F(NetLabTwoSubnetsInside, DISABLED_TwoAddressesOfOneCardPinned) { ExpectOneRequestPerNetwork(CardRoute::Pinned); }

TEST_F(NetLabTwoSubnetsInside, DISABLED_TwoAddressesOfOneCardDirected) {
  ExpectOneRequestPerNetwork(CardRoute::DirectedBroadcast);
}

// What the transport's debug channel says, for the route a send took.
QStringList g_scanLog;
void RecordScanLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (context.category != nullptr && QLatin1String(context.category) == QLatin1String("tarnwick.scan")) {
    g_scanLog << message;
  }
}

TEST_F(NetLabTwoSubnetsInside, DISABLED_DirectedBroadcast) {
  UdpEndpoints endpoints;
  endpoints.cardRoute = CardRoute::DirectedBroadcast;
  Open(endpoints);
  QLoggingCategory::setFilterRules(QStringLiteral("tarnwick.scan.debug=true"));
  const QtMessageHandler previous = qInstallMessageHandler(RecordScanLog);
  const bool bSent = Scan();
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  ASSERT_TRUE(bSent);
  const QStringList sends = g_scanLog.filter(QStringLiteral("sent by card"));
  ASSERT_EQ(sends.size(), 2) << g_scanLog.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(sends.filter(QStringLiteral("\"10.77.1.255\" port 9000 interface 0")).size(), 1);
  EXPECT_EQ(sends.filter(QStringLiteral("\"10.77.2.255\" port 9000 interface 0")).size(), 1);
  ASSERT_TRUE(WaitForAnswers(5)) << "received " << sink.packets.size();
  ExpectEveryDeviceOf(kNetworkA);
  ExpectEveryDeviceOf(kNetworkB);
  EXPECT_EQ(ScansBeforeProbe(kNetworkA), 1);
  EXPECT_EQ(ScansBeforeProbe(kNetworkB), 1);
  EXPECT_TRUE(sink.errors.empty());
  std::cout << "lab: directed broadcasts to 10.77.1.255 and 10.77.2.255: " << From(kNetworkA).size()
            << " answers from network a, " << From(kNetworkB).size() << " from network b\n";
}

// A change request goes out by every card; the device it names, on network
// b, applies it and answers, and a rescan shows its new address.
TEST_F(NetLabTwoSubnetsInside, DISABLED_ChangeRequest) {
  Open();
  const std::vector<NetworkCard> cards = transport->ListCards();
  ASSERT_TRUE(Scan());
  ASSERT_TRUE(WaitForAnswers(5)) << "received " << sink.packets.size();
  const DevicePacket target = RecordsOf(kNetworkB)[1];
  ASSERT_EQ(target.macAddress, "00:1A:2B:00:00:04");
  ASSERT_EQ(target.ipAddress, "10.77.2.11");

  ChangeRequest change;
  change.ipType = 1;
  change.ipAddress = "10.77.2.50";
  change.subnetMask = "255.255.255.0";
  change.gateway = "10.77.2.1";
  change.serverIp = "10.77.2.1";
  change.serverPort = 20000;
  change.password = "1234";
  const RequestBuild build = BuildSetNetworkRequest(target.macAddress.view(), change);
  ASSERT_TRUE(build.ok()) << EnglishMessageText(*build.error);
  const EncodeResult encoded = EncodePacket(build.packet);
  ASSERT_TRUE(encoded.ok()) << EnglishMessageText(*encoded.error);
  sink.packets.clear();
  ASSERT_TRUE(transport->SendBytes(encoded.bytes));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.packets.empty(); }, kAnswerWaitMs)) << "no answer";
  const ReceivedPacket answer = sink.packets.front();
  EXPECT_EQ(answer.packet.command, REPLY_SET_OK);
  EXPECT_EQ(answer.senderAddress, "10.77.2.2");
  EXPECT_EQ(answer.packet.macAddress, target.macAddress);
  EXPECT_EQ(answer.packet.ipAddress, "10.77.2.50");
  // Network a got the request too, and left it alone.
  EXPECT_TRUE(simA->WaitForOutput(QStringLiteral("for unknown MAC '00:1A:2B:00:00:04': no answer"), kAnswerWaitMs));

  sink.packets.clear();
  ASSERT_TRUE(Scan());
  ASSERT_TRUE(WaitForAnswers(5)) << "received " << sink.packets.size();
  EXPECT_EQ(sink.packets.size(), 5u) << "the one change answer came before the rescan";
  ExpectEveryDeviceOf(kNetworkA);
  const std::vector<ReceivedPacket> fromB = From(kNetworkB);
  ASSERT_EQ(fromB.size(), 2u);
  EXPECT_EQ(fromB[0].packet, RecordsOf(kNetworkB)[0]);
  const DevicePacket& changed = fromB[1].packet;
  EXPECT_EQ(changed.macAddress, target.macAddress);
  EXPECT_EQ(changed.ipAddress, "10.77.2.50");
  EXPECT_EQ(changed.ipType, 1);
  EXPECT_EQ(changed.gateway, "10.77.2.1");
  const NetworkCard* card = CardHolding(changed.ipAddress.view(), cards);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name, "twb");
  EXPECT_TRUE(sink.errors.empty());
  std::cout << "lab: change request for " << target.macAddress.str() << " answered " << int{answer.packet.command}
            << " from " << answer.senderAddress << "; rescan shows " << changed.ipAddress.str() << " on " << card->name
            << "\n";
}

}  // namespace
}  // namespace tarnwick

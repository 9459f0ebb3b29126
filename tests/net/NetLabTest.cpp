// Tests on the protocol's real addresses (255.255.255.255:9000, answers on
// 9001), run inside the network lab (scripts/netlab.sh): a private network
// namespace, so nothing leaves this machine. The outer test re-executes this
// test program inside the lab with one of the Inside* cases below; those are
// disabled in a normal run and refuse to work outside a lab.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "NetTestSupport.h"
#include "net/UdpTransport.h"
#include "sim/SimDevices.h"
#include "support/SimProcess.h"

namespace tarnwick {
namespace {

constexpr int kSkip = 77;

// True only inside a namespace made by the lab: the outer test marks the
// environment, and the only interfaces are the lab's.
bool InsideLab() {
  if (qEnvironmentVariable("TARNWICK_IN_NETLAB") != QLatin1String("1")) return false;
  const QStringList lab{QStringLiteral("lo"), QStringLiteral("tw0"), QStringLiteral("tw1")};
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    if (!lab.contains(i.name())) return false;
  }
  return true;
}

// The cards' labels, in any order (the system's order is its own).
std::set<std::string> CardLabels(const std::vector<NetworkCard>& cards) {
  std::set<std::string> labels;
  for (const NetworkCard& card : cards) labels.insert(card.Label());
  return labels;
}

struct LabRun {
  int exitCode = -1;
  QString output;
};

// Runs one Inside* case of this program inside the lab.
LabRun RunInLab(const QString& testName, bool bWithRoute) {
  QStringList args;
  if (!bWithRoute) args << QStringLiteral("--no-route");
  args << QStringLiteral("env") << QStringLiteral("TARNWICK_IN_NETLAB=1") << QCoreApplication::applicationFilePath()
       << QStringLiteral("--gtest_also_run_disabled_tests")
       << QStringLiteral("--gtest_filter=NetLabInside.%1").arg(testName);
  QProcess lab;
  lab.setProcessChannelMode(QProcess::MergedChannels);
  lab.start(QStringLiteral(TARNWICK_NETLAB), args);
  LabRun run;
  if (!lab.waitForFinished(120000)) {
    lab.kill();
    lab.waitForFinished();
    run.output = QStringLiteral("the lab run did not finish\n") + QString::fromUtf8(lab.readAll());
    return run;
  }
  run.output = QString::fromUtf8(lab.readAll());
  run.exitCode = lab.exitStatus() == QProcess::NormalExit ? lab.exitCode() : -1;
  return run;
}

#define RUN_IN_LAB(name, route)                                                         \
  do {                                                                                   \
    const LabRun run = RunInLab(QStringLiteral(name), route);                            \
    if (run.exitCode == kSkip) GTEST_SKIP() << run.output.trimmed().toStdString();       \
    std::cout << run.output.toStdString();                                               \
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();                              \
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << "the inner case did not run"; \
  } while (0)

TEST(NetLab, ScanWithDefaultEndpointsIsAnsweredByFiftyDevices) { RUN_IN_LAB("DISABLED_EndToEnd", true); }

TEST(NetLab, SendWithoutARouteReportsNetworkUnreachable) { RUN_IN_LAB("DISABLED_SendFailure", false); }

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
  QTest::qWait(200);
  ASSERT_EQ(sink.packets.size(), expected) << "one answer per device and card, no more";
  const std::vector<DevicePacket> devices = sim::MakeDevices(50, {0, 1, 2, 3, 4, 5, 6, 7});
  std::map<std::string, std::size_t> answersPerMac;
  for (const ReceivedPacket& received : sink.packets) {
    const auto device = std::find_if(devices.begin(), devices.end(), [&](const DevicePacket& d) {
      return d.macAddress == received.packet.macAddress;
    });
    ASSERT_NE(device, devices.end()) << received.packet.macAddress.str();
    EXPECT_EQ(received.packet, *device);
    ++answersPerMac[received.packet.macAddress.str()];
  }
  EXPECT_EQ(answersPerMac.size(), 50u);
  for (const auto& [mac, count] : answersPerMac) EXPECT_EQ(count, cards.size()) << mac;
  EXPECT_EQ(transport.DroppedDatagrams(), 0u);
  std::cout << "lab: " << sink.packets.size() << " records by " << cards.size() << " cards, "
            << answersPerMac.size() << " distinct MACs, all equal to the simulator's records\n";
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
  EXPECT_EQ(sink.errors[0], "Can't send a packet! Check a connection or network environment. : " +
                                std::to_string(ENETUNREACH));
  EXPECT_EQ(sink.details[0], kTextNoUsableCard) << "only lo, which cannot carry a broadcast";
  std::cout << "lab: " << sink.errors[0] << "\n";
}

}  // namespace
}  // namespace tarnwick

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <set>

#include "NetTestSupport.h"
#include "net/UdpTransport.h"
#include "net/WireText.h"
#include "sim/SimDevices.h"
#include "sim/SimResponder.h"
#include "support/Loopback.h"
#include "support/ProcessText.h"
#include "support/SimProcess.h"
#include "tarnwick/Version.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace tarnwick {
namespace {

using test::RecordingSink;
using test::SimProcess;

// The models used when --models is not given. Device i gets entry i % 8, so device 11 has model 3,
// and the tests pass this list to sim::MakeDevice to rebuild the records they expect.
const std::vector<std::uint16_t> kDefaultModels{0, 1, 2, 3, 4, 5, 6, 7};

// A transport that talks to a simulator on 127.0.0.1, answers on an
// ephemeral port; the simulator is started with that port as reply port.
// A change request and the device it names.
struct Change {
  Change(std::string_view macAddress, std::string_view password);
  std::string mac;
  ChangeRequest request;
};

class SimulatorTest : public ::testing::Test {
 protected:
  void Start(QStringList args) {
    UdpEndpoints e;
    e.destination = QHostAddress(QHostAddress::LocalHost);
    e.listenPort = 0;
    e.devicePort = 9;  // set once the simulator reports its port
    transport = std::make_unique<UdpTransport>(e);
    transport->SetSink(&sink);
    ASSERT_TRUE(transport->OpenSockets());
    args << QStringLiteral("--reply-port") << QString::number(transport->BoundListenPort());
    sim = std::make_unique<SimProcess>(args);
    ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
    e.devicePort = sim->Port();
    e.listenPort = transport->BoundListenPort();
    // The answer port is held by one transport at a time: the first lets it
    // go only now, and the one pointed at the simulator takes it at once.
    transport.reset();
    transport = std::make_unique<UdpTransport>(e);
    transport->SetSink(&sink);
    ASSERT_TRUE(transport->OpenSockets()) << (sink.errors.empty() ? "" : sink.errors.front());
  }

  // The answers to one scan, and no more: a change request with a wrong
  // password follows it, and the simulator answers requests in the order
  // they come, so every answer to the scan arrives before the refusal.
  std::vector<DevicePacket> Scan(std::size_t expected) {
    sink.packets.clear();
    EXPECT_TRUE(transport->SendBytes(EncodePacket(BuildScanRequest()).bytes));
    EXPECT_TRUE(sink.WaitForPackets(expected)) << "got " << sink.packets.size() << " of " << expected;
    if (sink.packets.empty()) return {};
    const std::size_t end = FollowingRefusal(sink.packets.back().packet.macAddress.view());
    std::vector<DevicePacket> out;
    for (std::size_t i = 0; i < end; ++i) out.push_back(sink.packets[i].packet);
    EXPECT_EQ(out.size(), expected) << "one answer per device, no more";
    return out;
  }

  // Sends a change request for `mac` that no simulator here accepts and
  // waits for its answer (not an announcement nor details); returns its
  // place among the packets, or their count when it did not come.
  std::size_t FollowingRefusal(std::string_view mac) {
    const RequestBuild build = BuildSetNetworkRequest(mac, Change(mac, "not-a-password").request);
    EXPECT_TRUE(build.ok());
    EXPECT_TRUE(transport->SendBytes(EncodePacket(build.packet).bytes));
    const auto refusal = [&] {
      return std::find_if(sink.packets.begin(), sink.packets.end(), [](const ReceivedPacket& r) {
        return r.packet.command != REPLY_DEVICE && r.packet.command != REPLY_DEVICE_INFO;
      });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusal() != sink.packets.end(); }, 10000))
        << "no answer to the change request";
    return static_cast<std::size_t>(refusal() - sink.packets.begin());
  }

  DevicePacket Set(const Change& change) {
    sink.packets.clear();
    const RequestBuild build = BuildSetNetworkRequest(change.mac, change.request);
    EXPECT_TRUE(build.ok()) << EnglishMessageText(*build.error);
    EXPECT_TRUE(transport->SendBytes(EncodePacket(build.packet).bytes));
    EXPECT_TRUE(sink.WaitForPackets(1));
    return sink.packets.empty() ? DevicePacket{} : sink.packets.front().packet;
  }

  // Declared before the transport, which is given its address: members are destroyed in reverse
  // order, so the transport goes first and never outlives its sink.
  RecordingSink sink;
  std::unique_ptr<UdpTransport> transport;
  std::unique_ptr<SimProcess> sim;
};

TEST_F(SimulatorTest, AnswersAScanWithOneRecordPerDevice) {
  Start({QStringLiteral("--devices"), QStringLiteral("12")});
  const auto answers = Scan(12);
  ASSERT_EQ(answers.size(), 12u);
  std::set<std::string> macs, ips;
  std::set<int> ipTypes;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const DevicePacket& p = answers[i];
    EXPECT_EQ(p, sim::MakeDevice(static_cast<int>(i), kDefaultModels)) << i;
    EXPECT_EQ(p.command, REPLY_DEVICE);
    EXPECT_EQ(p.model, kDefaultModels[i % 8]);
    EXPECT_EQ(p.httpPort, i % 4 == 3 ? 8080 : 80) << i;
    macs.insert(p.macAddress.str());
    ips.insert(p.ipAddress.str());
    ipTypes.insert(p.ipType);
  }
  EXPECT_EQ(answers[11].macAddress, "00:1A:2B:00:00:0B");
  EXPECT_EQ(macs.size(), 12u);
  EXPECT_EQ(ips.size(), 12u);
  EXPECT_EQ(ipTypes, (std::set<int>{0, 1}));  // DHCP and static mixed
  EXPECT_TRUE(sim->WaitForOutput(QStringLiteral("scan from 127.0.0.1")));
}

TEST_F(SimulatorTest, ModelsAreCycledFromTheList) {
  Start({QStringLiteral("--devices"), QStringLiteral("5"), QStringLiteral("--models"), QStringLiteral("4,2"),
         QStringLiteral("--jitter-ms"), QStringLiteral("150"), QStringLiteral("--quiet")});
  auto answers = Scan(5);
  ASSERT_EQ(answers.size(), 5u);
  // With jitter the answers can arrive in another order than the devices. The MACs have equal
  // length and end in the index, so sorting their text brings back device order.
  std::sort(answers.begin(), answers.end(),
            [](const DevicePacket& a, const DevicePacket& b) { return a.macAddress.view() < b.macAddress.view(); });
  // The two models alternate over five devices, and the suffix counts how often a model has
  // occurred so far: model 4 at indexes 0, 2 and 4 gets 1, 2 and 3, model 2 at indexes 1 and 3
  // gets 1 and 2.
  const std::uint16_t models[] = {4, 2, 4, 2, 4};
  const std::uint16_t suffixes[] = {1, 1, 2, 2, 3};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(answers[i].model, models[i]) << i;
    EXPECT_EQ(answers[i].modelSuffix, suffixes[i]) << i;
  }
  EXPECT_EQ(sim->Stdout().count(QLatin1Char('\n')), 1) << "only the listening line with --quiet";
}

// A second simulator of a lab: numbered on from the first's devices, on an
// address range of its own; its change requests go by the new MACs.
TEST_F(SimulatorTest, FirstIndexAndFirstIpGiveTheRecordsOfAnotherNetwork) {
  Start({QStringLiteral("--devices"), QStringLiteral("4"), QStringLiteral("--first-index"), QStringLiteral("8"),
         QStringLiteral("--first-ip"), QStringLiteral("10.77.2.10")});
  const auto answers = Scan(4);
  ASSERT_EQ(answers.size(), 4u);
  // The braces hold the first index and the first address as a number: 0x0A is 10, 0x4D is 77,
  // 0x02 is 2 and 0x0A is 10, giving 10.77.2.10.
  const auto expected = sim::MakeDevices(4, kDefaultModels, {8, 0x0A4D020Au});
  for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], expected[i]) << i;
  EXPECT_EQ(answers[0].macAddress, "00:1A:2B:00:00:08");
  EXPECT_EQ(answers[3].ipAddress, "10.77.2.13");
  EXPECT_EQ(answers[3].gateway, "10.77.2.1");
  EXPECT_EQ(Set(Change(answers[1].macAddress.view(), "1234")).command, REPLY_SET_OK);
  EXPECT_EQ(Scan(4)[1].ipAddress, "10.9.8.7");
}

TEST_F(SimulatorTest, InfoSendsTheFirstDevicesDetailsAfterTheScan) {
  Start({QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--info")});
  const auto answers = Scan(4);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[3].command, REPLY_DEVICE_INFO);
  EXPECT_EQ(answers[3].macAddress, answers[0].macAddress);
  EXPECT_EQ(answers[3].ipAddress, answers[0].ipAddress);
}

Change::Change(std::string_view macAddress, std::string_view password) : mac(macAddress) {
  ChangeRequest& f = request;
  f.ipType = 1;
  f.ipAddress = "10.9.8.7";
  f.subnetMask = "255.0.0.0";
  f.gateway = "10.0.0.1";
  f.serverIp = "10.0.0.2";
  f.serverPort = 4321;
  f.password = password;
}

TEST_F(SimulatorTest, ChangeRequestWithTheRightPasswordIsAppliedAndShownByLaterScans) {
  Start({QStringLiteral("--devices"), QStringLiteral("6"), QStringLiteral("--password"), QStringLiteral("s3cretPW")});
  // Device 4 has model 4 (server settings), device 1 model 1 (none).
  for (const int index : {4, 1}) {
    const DevicePacket before = sim::MakeDevice(index, kDefaultModels);
    const DevicePacket answer = Set(Change(before.macAddress.view(), "s3cretPW"));
    EXPECT_EQ(answer.command, REPLY_SET_OK) << index;
    const auto rows = Scan(6);
    ASSERT_EQ(rows.size(), 6u);
    const DevicePacket& after = rows[static_cast<std::size_t>(index)];
    EXPECT_EQ(after.ipType, 1);
    EXPECT_EQ(after.ipAddress, "10.9.8.7");
    EXPECT_EQ(after.subnetMask, "255.0.0.0");
    EXPECT_EQ(after.gateway, "10.0.0.1");
    if (index == 4) {
      EXPECT_EQ(after.serverIp, "10.0.0.2");
      EXPECT_EQ(after.serverPort, 4321);
    } else {
      EXPECT_EQ(after.serverIp, before.serverIp) << "models 1 to 3 keep their server";
      EXPECT_EQ(after.serverPort, before.serverPort);
    }
  }
  // Wrong password: refused, nothing changes.
  const DevicePacket device0 = sim::MakeDevice(0, kDefaultModels);
  EXPECT_EQ(Set(Change(device0.macAddress.view(), "1234")).command, REPLY_BAD_PASSWORD);
  EXPECT_EQ(Scan(6)[0], device0);
  // The password never shows in the simulator's output.
  sim->Stop();
  EXPECT_FALSE(sim->Stdout().contains(QStringLiteral("s3cretPW")));
  EXPECT_FALSE(sim->Stderr().contains(QStringLiteral("s3cretPW")));
  EXPECT_TRUE(sim->Stdout().contains(FromWireText(device0.macAddress.view()) + QStringLiteral(": answered 33")));
}

TEST_F(SimulatorTest, ADeviceWithAPasswordOfItsOwnRefusesTheCommonOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("passwords")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("00:1A:2B:00:00:02=own9pw\n");
  // Closing writes out QFile's buffer; the simulator is another process and could otherwise find
  // the file empty.
  file.close();
  Start({QStringLiteral("--devices"), QStringLiteral("4"), QStringLiteral("--device-passwords"), file.fileName()});
  const std::string own = sim::MakeDevice(2, kDefaultModels).macAddress.str();
  const std::string other = sim::MakeDevice(3, kDefaultModels).macAddress.str();
  EXPECT_EQ(Set(Change(own, "1234")).command, REPLY_BAD_PASSWORD);
  EXPECT_EQ(Set(Change(other, "own9pw")).command, REPLY_BAD_PASSWORD);
  EXPECT_EQ(Set(Change(other, "1234")).command, REPLY_SET_OK);
  EXPECT_EQ(Set(Change(own, "own9pw")).command, REPLY_SET_OK);
  EXPECT_EQ(Scan(4)[2].ipAddress, "10.9.8.7");
  sim->Stop();
  EXPECT_FALSE(sim->Stdout().contains(QStringLiteral("own9pw")));
  EXPECT_FALSE(sim->Stderr().contains(QStringLiteral("own9pw")));
}

TEST_F(SimulatorTest, SetAnswerForcesTheAnswer) {
  struct Case {
    const char* option;
    std::uint8_t code;
  };
  const Case cases[] = {{"bad-password", REPLY_BAD_PASSWORD},
                        {"port-mapping", REPLY_PORT_MAPPING_ERROR},
                        {"router", REPLY_ROUTER_ERROR},
                        {"12", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Start({QStringLiteral("--devices"), QStringLiteral("2"), QStringLiteral("--set-answer"),
           QString::fromLatin1(c.option)});
    const DevicePacket device = sim::MakeDevice(1, kDefaultModels);
    EXPECT_EQ(Set(Change(device.macAddress.view(), "1234")).command, c.code);
    EXPECT_EQ(Scan(2)[1], device) << "a forced failure changes nothing";
  }
}

// A device that has applied a change answers no scan after it; one that
// refused it answers on, as do the others.
TEST_F(SimulatorTest, SilentAfterChangeSilencesTheDeviceThatAppliedIt) {
  Start({QStringLiteral("--devices"), QStringLiteral("4"), QStringLiteral("--silent-after-change")});
  const DevicePacket changed = sim::MakeDevice(2, kDefaultModels);
  const DevicePacket refused = sim::MakeDevice(1, kDefaultModels);
  EXPECT_EQ(Set(Change(refused.macAddress.view(), "wrong")).command, REPLY_BAD_PASSWORD);
  EXPECT_EQ(Scan(4).size(), 4u) << "a refusal changes nothing";
  EXPECT_EQ(Set(Change(changed.macAddress.view(), "1234")).command, REPLY_SET_OK);
  const std::vector<DevicePacket> rows = Scan(3);
  ASSERT_EQ(rows.size(), 3u);
  for (const DevicePacket& row : rows) EXPECT_NE(row.macAddress, changed.macAddress);
  EXPECT_EQ(rows[1], refused);
  EXPECT_TRUE(sim->WaitForOutput(QStringLiteral("answering with 3 devices")));
}

TEST_F(SimulatorTest, UnknownMacGetsNoAnswer) {
  Start({QStringLiteral("--devices"), QStringLiteral("2")});
  const RequestBuild build = BuildSetNetworkRequest("00:1A:2B:99:99:99", Change("00:1A:2B:99:99:99", "1234").request);
  ASSERT_TRUE(transport->SendBytes(EncodePacket(build.packet).bytes));
  EXPECT_TRUE(sim->WaitForOutput(QStringLiteral("unknown MAC")));
  // An answer to it would come before the answers to a later scan.
  ASSERT_TRUE(transport->SendBytes(EncodePacket(BuildScanRequest()).bytes));
  ASSERT_TRUE(sink.WaitForPackets(2));
  for (const ReceivedPacket& r : sink.packets) EXPECT_EQ(r.packet.command, REPLY_DEVICE);
}

// The messages themselves are SimOptionsTest's; here main() prints them
// with the program's name and the pointer to the help, and sets the status.
// A flood of scans fills the answer queue up to its bound and no further;
// the dropped answers are counted once when it fills and once when it has
// emptied. The simulator runs in the test's process with a small bound; the
// requests are handed to it directly, so they all arrive before any answer
// is sent.
struct FloodCase {
  int scans;
  std::size_t cap;
  bool quiet;
  // Eight devices answer each scan, so this is the smaller of scans * 8 and cap; for 3 scans and a
  // cap of 20 it is 20 of 24.
  std::size_t queued;
  // What is left over: 24 - 20 = 4 in that case, and 10 * 8 - 8 = 72 for ten scans with a cap of
  // 8. Two scans with a cap of 16 fill the queue exactly and drop nothing.
  quint64 dropped;
};

TEST(SimulatorQueue, AFloodOfScansIsAnsweredInPartNotWithoutEnd) {
  const FloodCase cases[] = {
      {1, 20, false, 8, 0}, {2, 16, false, 16, 0}, {3, 20, false, 20, 4}, {10, 8, false, 8, 72}, {10, 8, true, 8, 72},
  };
  const PacketBytes scan = EncodePacket(BuildScanRequest()).bytes;
  for (const FloodCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scans << " scans, at most " << c.cap << (c.quiet ? ", quiet" : ""));
    sim::SimOptions options;
    options.devices = 8;
    options.replyPort = test::FreeUdpPort();  // nobody reads the answers
    options.maxQueuedAnswers = c.cap;
    options.quiet = c.quiet;
    QString logText;
    QString errorText;
    QTextStream log(&logText);
    QTextStream errors(&errorText);
    sim::SimResponder responder(options, log, errors);
    for (int i = 0; i < c.scans; ++i) {
      responder.HandleDatagram(reinterpret_cast<const char*>(scan.data()), static_cast<qint64>(scan.size()),
                               test::LoopbackAddress(), 40000);
    }
    EXPECT_EQ(responder.QueuedAnswers(), c.queued);
    EXPECT_EQ(responder.DroppedAnswers(), c.dropped);
    const bool told = c.dropped > 0 && !c.quiet;
    EXPECT_EQ(errorText, told ? QStringLiteral("tarnwick-sim: answer queue full (%1 answers waiting); dropping answers "
                                               "until it empties\n")
                                    .arg(c.cap)
                              : QString());

    // Once everything waiting is sent, the count of this flood.
    QDeadlineTimer safetyNet(30000);
    while (responder.QueuedAnswers() > 0 && !safetyNet.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(responder.QueuedAnswers(), 0u);
    if (told) {
      EXPECT_TRUE(
          errorText.endsWith(QStringLiteral("tarnwick-sim: dropped %1 answers while %2 were waiting (%1 in all)\n")
                                 .arg(c.dropped)
                                 .arg(c.cap)))
          << errorText.toStdString();
    } else {
      EXPECT_TRUE(errorText.isEmpty()) << errorText.toStdString();
    }
  }
}

TEST(SimulatorProgram, BadOptionsEndWithStatus2AndAMessage) {
  QProcess p;
  p.start(SimProcess::DefaultProgram(), {QStringLiteral("--devices"), QStringLiteral("0")});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_EQ(::tarnwick::test::ProcessText(p.readAllStandardError()),
            QStringLiteral("tarnwick-sim: --devices must be a number from 1 to 50000, not '0'\n"
                           "Try 'tarnwick-sim --help'.\n"));
  EXPECT_TRUE(::tarnwick::test::ProcessBytes(p.readAllStandardOutput()).isEmpty());
  QProcess help;
  help.start(SimProcess::DefaultProgram(), {QStringLiteral("--help")});
  ASSERT_TRUE(help.waitForFinished(10000));
  EXPECT_EQ(help.exitCode(), 0);
  EXPECT_TRUE(::tarnwick::test::ProcessBytes(help.readAllStandardOutput()).contains("--set-answer"));
  QProcess version;
  version.start(SimProcess::DefaultProgram(), {QStringLiteral("--version")});
  ASSERT_TRUE(version.waitForFinished(10000));
  EXPECT_EQ(version.exitCode(), 0);
  EXPECT_EQ(::tarnwick::test::ProcessText(version.readAllStandardOutput()),
            QStringLiteral("tarnwick-sim " TARNWICK_VERSION "\n"));
}

// What the simulator writes is checked: output that cannot be written (a
// full disk) ends it with status 1 and the system's reason on stderr,
// never with a success and a cut-off log.
TEST(SimulatorProgram, AFailedWriteIsAnError) {
#ifndef __linux__
  GTEST_SKIP() << "/dev/full, the file that is always full, is Linux's";
#else
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(SimProcess::DefaultProgram(), {QLatin1String(option)});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(::tarnwick::test::ProcessText(p.readAllStandardError()),
              QStringLiteral("tarnwick-sim: cannot write to stdout: No space left on device\n"));
  }
#endif
}

#ifdef Q_OS_UNIX
TEST(SimulatorProgram, EndsCleanlyOnSigintAndSigterm) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SimProcess sim({QStringLiteral("--devices"), QStringLiteral("2")});
    ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
    ::kill(static_cast<pid_t>(sim.Process().processId()), signal);
    ASSERT_TRUE(sim.Process().waitForFinished(5000));
    EXPECT_EQ(sim.Process().exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(sim.Process().exitCode(), 0) << signal;
    EXPECT_TRUE(sim.Stdout().contains(QStringLiteral("tarnwick-sim: stopped")));
  }
}
#endif

}  // namespace
}  // namespace tarnwick

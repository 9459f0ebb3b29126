// tarnwick-cli by network cards, with its default destination, inside the
// two-subnet network lab (scripts/netlab.sh --two-subnets): a computer with
// the cards twa 10.77.1.1/24 and twb 10.77.2.1/24, each wired to a device
// network of its own with simulators on it. Nothing leaves this machine.
//
// The outer tests re-execute this test program inside the lab with one of
// the *Inside cases below; those are disabled in a normal run and refuse to
// work outside a lab. Without root or namespaces the lab cannot be made and
// the outer tests skip.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "cli/CliHarness.h"
#include "core/protocol/DevicePacket.h"
#include "support/NetLab.h"
#include "support/SimProcess.h"

namespace tarnwick::test {
namespace {

TEST(NetlabCards, ScanFindsTheDevicesOfBothNetworksEachOnItsCard) {
  RUN_IN_LAB("NetlabCardsInside.DISABLED_ScanByEveryCard", LabMode::TwoSubnets);
}

TEST(NetlabCards, ScanByOneCardFindsOnlyItsNetwork) {
  RUN_IN_LAB("NetlabCardsInside.DISABLED_ScanByOneCard", LabMode::TwoSubnets);
}

TEST(NetlabCards, OneSendToTheLimitedBroadcastFindsOnlyTheDefaultRoutesNetwork) {
  RUN_IN_LAB("NetlabCardsInside.DISABLED_OneLimitedBroadcast", LabMode::TwoSubnets);
}

TEST(NetlabCards, SetChangesADeviceOnTheSecondNetwork) {
  RUN_IN_LAB("NetlabCardsInside.DISABLED_SetOnNetworkB", LabMode::TwoSubnets);
}

TEST(NetlabCards, SetMovesADeviceFromOutsideIntoACardsNetwork) {
  RUN_IN_LAB("NetlabCardsInside.DISABLED_SetFromOutside", LabMode::TwoSubnets);
}

TEST(NetlabCards, TheChangeOfADeviceOnTheFirstNetworkIsNeverHeardOnTheSecond) {
  RUN_IN_LAB("NetlabCardsInside.DISABLED_ChangeNotHeardOnTheOtherNetwork", LabMode::TwoSubnets);
}

TEST(NetlabCards, AStaticAddressIsJudgedByTheNetworkOfTheDevicesOwnCard) {
  RUN_IN_LAB("NetlabCardsInside.DISABLED_AddressJudgedByTheDevicesCard", LabMode::TwoSubnets);
}

// ---- cases that run inside the lab ----

// One simulator: a device network, its first device's address and index.
struct Simulated {
  const char* network;  // scripts/netlab.sh --device a|b
  const char* firstIp;
  int firstIndex;
  int devices;
};

// Three devices on network a, two on b, and on network a one more device
// whose address is in neither card's subnet.
const Simulated kSimulated[] = {
    {"a", "10.77.1.10", 0, 3},
    {"b", "10.77.2.10", 100, 2},
    {"a", "192.168.0.100", 200, 1},
};

// The card whose network the device outside both subnets sits on: its
// answer comes in by it, and the lists name it.
const QString kOutsideCameInBy = QStringLiteral("twa");

// The card each announced address belongs to; "" for none.
const std::map<QString, QString> kCardOf = {
    {QStringLiteral("10.77.1.10"), QStringLiteral("twa")}, {QStringLiteral("10.77.1.11"), QStringLiteral("twa")},
    {QStringLiteral("10.77.1.12"), QStringLiteral("twa")}, {QStringLiteral("10.77.2.10"), QStringLiteral("twb")},
    {QStringLiteral("10.77.2.11"), QStringLiteral("twb")}, {QStringLiteral("192.168.0.100"), QString()},
};

class NetlabCardsInside : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InsideTwoSubnetLab()) << "refusing to broadcast outside the two-subnet network lab";
    ASSERT_FALSE(CliProgram().isEmpty());
    for (const Simulated& s : kSimulated) {
      auto sim = std::make_unique<SimProcess>(
          SimProcess::Through{{QStringLiteral(TARNWICK_NETLAB), QStringLiteral("--device"), QLatin1String(s.network)}},
          QStringList{QStringLiteral("--allow-remote"), QStringLiteral("--listen"), QStringLiteral("0.0.0.0"),
                      QStringLiteral("--port"), QStringLiteral("9000"), QStringLiteral("--devices"),
                      QString::number(s.devices), QStringLiteral("--first-ip"), QLatin1String(s.firstIp),
                      QStringLiteral("--first-index"), QString::number(s.firstIndex)});
      ASSERT_TRUE(sim->Started()) << s.network << " " << s.firstIp << ": " << sim->Error().toStdString();
      sims.push_back(std::move(sim));
    }
  }

  // `tarnwick-cli set MAC --static` to `ip` in its /24 with `gateway`,
  // sent with the simulators' own password, and `extra` options.
  static CliResult SetStatic(const QString& mac, const char* ip, const char* gateway, const QStringList& extra = {}) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("TARNWICK_PASSWORD"), QStringLiteral("1234"));
    return RunCli(
        QStringList{QStringLiteral("set"), mac, QStringLiteral("--static"), QStringLiteral("--ip"), QLatin1String(ip),
                    QStringLiteral("--mask"), QStringLiteral("255.255.255.0"), QStringLiteral("--gateway"),
                    QLatin1String(gateway), QStringLiteral("--scan-timeout"), QStringLiteral("1")} +
            extra,
        env);
  }

  // `tarnwick-cli scan --format json` with `options`: the devices by IP.
  std::map<QString, QJsonObject> ScanJson(const QStringList& options, QString* err = nullptr) {
    const CliResult r = RunCli(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1"),
                                           QStringLiteral("--format"), QStringLiteral("json")} +
                               options);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    if (err) *err = r.err;
    std::map<QString, QJsonObject> byIp;
    for (const QJsonValue& device : QJsonDocument::fromJson(r.out.toUtf8()).array()) {
      byIp[device.toObject()[QStringLiteral("ip")].toString()] = device.toObject();
    }
    std::cout << "lab: scan " << options.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
    return byIp;
  }

  // The IPs of kCardOf whose card is one of `cards` ("" for none).
  static QStringList IpsOn(const QStringList& cards) {
    QStringList ips;
    for (const auto& [ip, card] : kCardOf) {
      if (cards.contains(card)) ips << ip;
    }
    return ips;
  }

  static QStringList Keys(const std::map<QString, QJsonObject>& byIp) {
    QStringList keys;
    for (const auto& entry : byIp) keys << entry.first;
    return keys;
  }

  std::vector<std::unique_ptr<SimProcess>> sims;
};

// By every card: each device once, on its own card, the one outside both
// subnets unreachable; the count names the two cards. The table says it too.
TEST_F(NetlabCardsInside, DISABLED_ScanByEveryCard) {
  QString err;
  const std::map<QString, QJsonObject> byIp = ScanJson({}, &err);
  ASSERT_EQ(Keys(byIp), IpsOn({QStringLiteral("twa"), QStringLiteral("twb"), QString()}));
  QSet<QString> macs;
  for (const auto& [ip, device] : byIp) {
    macs.insert(device[QStringLiteral("mac")].toString());
    const QString card = kCardOf.at(ip);
    EXPECT_EQ(device[QStringLiteral("interface")], QJsonValue(card.isEmpty() ? kOutsideCameInBy : card))
        << ip.toStdString();
    EXPECT_EQ(device[QStringLiteral("reachable")], QJsonValue(!card.isEmpty())) << ip.toStdString();
    // Each answers from its own network's address.
    const QString network =
        ip.startsWith(QStringLiteral("10.77.2.")) ? QStringLiteral("10.77.2.2") : QStringLiteral("10.77.1.2");
    EXPECT_EQ(device[QStringLiteral("source")].toString(), network) << ip.toStdString();
  }
  EXPECT_EQ(macs.size(), 6);
  EXPECT_TRUE(err.contains(QStringLiteral("6 devices found on 2 network cards\n"))) << err.toStdString();

  const CliResult table = RunCli({QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1")});
  ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
  const QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 7) << table.out.toStdString();
  const qsizetype column = lines[0].indexOf(QStringLiteral("Interface"));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString ip = lines[i].section(QLatin1Char(' '), 2, 2, QString::SectionSkipEmpty);
    ASSERT_EQ(kCardOf.count(ip), 1u) << lines[i].toStdString();
    const QString card = kCardOf.at(ip);
    EXPECT_EQ(lines[i].mid(column).simplified(),
              card.isEmpty() ? kOutsideCameInBy + QStringLiteral(" no") : card + QStringLiteral(" yes"))
        << lines[i].toStdString();
  }
  std::cout << table.out.toStdString();
}

// A card chosen by name or by address: only its network's devices answer,
// and the others are still labelled by every card.
TEST_F(NetlabCardsInside, DISABLED_ScanByOneCard) {
  QString err;
  const std::map<QString, QJsonObject> onB = ScanJson({QStringLiteral("--interface"), QStringLiteral("twb")}, &err);
  ASSERT_EQ(Keys(onB), IpsOn({QStringLiteral("twb")}));
  for (const auto& [ip, device] : onB) EXPECT_EQ(device[QStringLiteral("interface")].toString(), QStringLiteral("twb"));
  EXPECT_TRUE(err.contains(QStringLiteral("2 devices found on 1 network card\n"))) << err.toStdString();

  const std::map<QString, QJsonObject> onA =
      ScanJson({QStringLiteral("--interface"), QStringLiteral("10.77.1.1")}, &err);
  ASSERT_EQ(Keys(onA), IpsOn({QStringLiteral("twa"), QString()}));
  EXPECT_EQ(onA.at(QStringLiteral("192.168.0.100"))[QStringLiteral("interface")], QJsonValue(kOutsideCameInBy));
  EXPECT_EQ(onA.at(QStringLiteral("192.168.0.100"))[QStringLiteral("reachable")], QJsonValue(false));
  EXPECT_TRUE(err.contains(QStringLiteral("4 devices found on 1 network card\n"))) << err.toStdString();

  // A card the computer does not have is refused before anything is sent.
  const CliResult refused = RunCli({QStringLiteral("scan"), QStringLiteral("--interface"), QStringLiteral("twc")});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(
      refused.err.contains(QStringLiteral("--interface: 'twc' is not a usable network card; the usable ones are: twa "
                                          "10.77.1.1/24, twb 10.77.2.1/24")) ||
      refused.err.contains(QStringLiteral(
          "--interface: 'twc' is not a usable network card; the usable ones are: twb 10.77.2.1/24, twa 10.77.1.1/24")))
      << refused.err.toStdString();
}

// The old single send to the limited broadcast leaves by the default
// route's card only: network b is never found. Allowed here, in the lab.
TEST_F(NetlabCardsInside, DISABLED_OneLimitedBroadcast) {
  QString err;
  const std::map<QString, QJsonObject> byIp =
      ScanJson({QStringLiteral("--broadcast"), QStringLiteral("255.255.255.255")}, &err);
  ASSERT_EQ(Keys(byIp), IpsOn({QStringLiteral("twa"), QString()}));
  EXPECT_TRUE(err.contains(QStringLiteral("4 devices found\n"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("network card"))) << err.toStdString();
}

// A static change of a device on network b, by cards: applied and confirmed
// by the rescan, which finds it at its new address on twb. An address in
// neither subnet is refused without --force, naming the cards.
TEST_F(NetlabCardsInside, DISABLED_SetOnNetworkB) {
  const std::map<QString, QJsonObject> before = ScanJson({});
  ASSERT_EQ(before.count(QStringLiteral("10.77.2.10")), 1u);
  const QString mac = before.at(QStringLiteral("10.77.2.10"))[QStringLiteral("mac")].toString();
  QProcessEnvironment env;
  env.insert(QStringLiteral("TARNWICK_PASSWORD"), QStringLiteral("1234"));  // the simulator's own
  const QStringList set = {QStringLiteral("set"),
                           mac,
                           QStringLiteral("--static"),
                           QStringLiteral("--mask"),
                           QStringLiteral("255.255.255.0"),
                           QStringLiteral("--scan-timeout"),
                           QStringLiteral("1")};

  const CliResult refused = RunCli(set + QStringList{QStringLiteral("--ip"), QStringLiteral("10.77.3.5"),
                                                     QStringLiteral("--gateway"), QStringLiteral("10.77.3.1")},
                                   env);
  EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
  EXPECT_TRUE(
      refused.err.contains(QStringLiteral("The IP address 10.77.3.5 is outside the network of the card the "
                                          "device answered on (twb 10.77.2.1/24)")))
      << refused.err.toStdString();

  const CliResult r = RunCli(set + QStringList{QStringLiteral("--ip"), QStringLiteral("10.77.2.50"),
                                               QStringLiteral("--gateway"), QStringLiteral("10.77.2.1")},
                             env);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("Network settings applied.\n"))) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Confirmed by a rescan: the device reports the new settings.")))
      << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("note:"))) << "the device was on twb's network: " << r.err.toStdString();
  // The rescan's line: the new address, on twb.
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_TRUE(lines[2].contains(QStringLiteral("10.77.2.50"))) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("twb        yes"))) << lines[2].toStdString();
  std::cout << r.out.toStdString() << r.err.toStdString();

  const std::map<QString, QJsonObject> after = ScanJson({QStringLiteral("--interface"), QStringLiteral("twb")});
  ASSERT_EQ(after.count(QStringLiteral("10.77.2.50")), 1u);
  EXPECT_EQ(after.at(QStringLiteral("10.77.2.50"))[QStringLiteral("mac")].toString(), mac);
  EXPECT_EQ(after.at(QStringLiteral("10.77.2.50"))[QStringLiteral("interface")].toString(), QStringLiteral("twb"));
}

// The device outside both subnets is noted, not refused, and can be given
// an address on twa's network; the rescan then finds it reachable there.
TEST_F(NetlabCardsInside, DISABLED_SetFromOutside) {
  const std::map<QString, QJsonObject> before = ScanJson({});
  ASSERT_EQ(before.count(QStringLiteral("192.168.0.100")), 1u);
  const QString mac = before.at(QStringLiteral("192.168.0.100"))[QStringLiteral("mac")].toString();
  const CliResult r = SetStatic(mac, "10.77.1.60", "10.77.1.1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(
      r.err.contains(QStringLiteral("tarnwick-cli: set: note: the device's address 192.168.0.100 is outside "
                                    "this computer's networks (")))
      << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_TRUE(lines[2].contains(QStringLiteral("10.77.1.60"))) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("twa        yes"))) << lines[2].toStdString();
  std::cout << r.out.toStdString() << r.err.toStdString();
}

// A host on device network b listening on the device port, as any host can:
// `tarnwick-cli listen` there, which shows every datagram's code and
// whether its password field is empty.
class NetworkListener {
 public:
  explicit NetworkListener(const char* network) {
    m_process.setProgram(QStringLiteral(TARNWICK_NETLAB));
    m_process.setArguments({QStringLiteral("--device"), QLatin1String(network), CliProgram(), QStringLiteral("listen"),
                            QStringLiteral("--listen-port"), QString::number(kDevicePort), QStringLiteral("--format"),
                            QStringLiteral("jsonl")});
    m_process.start();
    // Listening once it says so on stderr.
    QDeadlineTimer deadline(10000);
    while (!m_err.contains("Listening on port") && !deadline.hasExpired() &&
           m_process.state() != QProcess::NotRunning) {
      m_process.waitForReadyRead(100);
      m_err += m_process.readAllStandardError();
    }
  }
  ~NetworkListener() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.kill();
      m_process.waitForFinished();
    }
  }

  bool Listening() const { return m_err.contains("Listening on port 9000"); }
  QString Error() const { return QString::fromUtf8(m_err); }

  // Ends it (as Ctrl-C would) and gives every datagram it heard.
  std::vector<QJsonObject> Stop() {
    m_process.terminate();
    m_process.waitForFinished(10000);
    std::vector<QJsonObject> heard;
    for (const QByteArray& line : m_process.readAllStandardOutput().split('\n')) {
      if (!line.trimmed().isEmpty()) heard.push_back(QJsonDocument::fromJson(line).object());
    }
    return heard;
  }

 private:
  QProcess m_process;
  QByteArray m_err;
};

// A device on network a is changed by cards, while a host on network b
// listens on the device port: it hears the scans that go out by twb, and
// never the change request, which carries the password in clear text and
// leaves by twa, the card the device answered on, alone.
TEST_F(NetlabCardsInside, DISABLED_ChangeNotHeardOnTheOtherNetwork) {
  NetworkListener onB("b");
  ASSERT_TRUE(onB.Listening()) << onB.Error().toStdString();
  const std::map<QString, QJsonObject> before = ScanJson({});
  ASSERT_EQ(before.count(QStringLiteral("10.77.1.10")), 1u);
  const QString mac = before.at(QStringLiteral("10.77.1.10"))[QStringLiteral("mac")].toString();
  const CliResult r = SetStatic(mac, "10.77.1.50", "10.77.1.1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Confirmed by a rescan"))) << r.err.toStdString();
  std::cout << r.out.toStdString() << r.err.toStdString();

  int scansHeard = 0;
  int changesHeard = 0;
  for (const QJsonObject& datagram : onB.Stop()) {
    const int code = datagram[QStringLiteral("code")].toInt();
    if (code == CMD_SET_NETWORK) ++changesHeard;
    EXPECT_NE(code, CMD_SET_NETWORK) << "network b heard the change request from "
                                     << datagram[QStringLiteral("sender")].toString().toStdString();
    EXPECT_EQ(datagram[QStringLiteral("password")].toString(), QString()) << "a password reached network b";
    if (code == CMD_SCAN && datagram[QStringLiteral("sender")].toString().startsWith(QStringLiteral("10.77.2.1:"))) {
      ++scansHeard;
    }
  }
  // set's scan sends three requests before the change and its rescan more
  // after it: a listener that heard a fourth was listening after the
  // change request went out, so it would have heard it.
  EXPECT_GT(scansHeard, 3) << "the listener heard no scan sent after the change";
  std::cout << "lab: network b heard " << scansHeard << " scan requests and " << changesHeard << " change requests\n";
}

// A device wired to twb's network is given an address of twa's: twa's
// network holds it, but the request leaves by twb only and the device would
// be out of reach there. Refused without --force, naming twb; nothing sent.
TEST_F(NetlabCardsInside, DISABLED_AddressJudgedByTheDevicesCard) {
  const std::map<QString, QJsonObject> before = ScanJson({});
  ASSERT_EQ(before.count(QStringLiteral("10.77.2.10")), 1u);
  const QString mac = before.at(QStringLiteral("10.77.2.10"))[QStringLiteral("mac")].toString();
  const CliResult r = SetStatic(mac, "10.77.1.60", "10.77.1.1");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 2) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(
      r.err.contains(QStringLiteral("tarnwick-cli: set: The IP address 10.77.1.60 is outside the network of "
                                    "the card the device answered on (twb 10.77.2.1/24): the request leaves "
                                    "by that card only, and this computer could not reach the device there.")))
      << r.err.toStdString();
  EXPECT_FALSE(r.out.contains(QStringLiteral("applied"))) << r.out.toStdString();
  std::cout << r.err.toStdString();

  const std::map<QString, QJsonObject> after = ScanJson({QStringLiteral("--interface"), QStringLiteral("twb")});
  ASSERT_EQ(after.count(QStringLiteral("10.77.2.10")), 1u) << "the device keeps its address";
  EXPECT_EQ(after.at(QStringLiteral("10.77.2.10"))[QStringLiteral("mac")].toString(), mac);

  // Forced, it takes the address; its cable still ends on network b, so the
  // list names twb and does not call it reachable, though twa's subnet
  // holds the address.
  const CliResult forced = SetStatic(mac, "10.77.1.60", "10.77.1.1", {QStringLiteral("--force")});
  ASSERT_TRUE(forced.finished);
  EXPECT_EQ(forced.exitCode, 0) << forced.out.toStdString() << forced.err.toStdString();
  const std::map<QString, QJsonObject> moved = ScanJson({});
  ASSERT_EQ(moved.count(QStringLiteral("10.77.1.60")), 1u);
  EXPECT_EQ(moved.at(QStringLiteral("10.77.1.60"))[QStringLiteral("mac")].toString(), mac);
  EXPECT_EQ(moved.at(QStringLiteral("10.77.1.60"))[QStringLiteral("interface")].toString(), QStringLiteral("twb"));
  EXPECT_EQ(moved.at(QStringLiteral("10.77.1.60"))[QStringLiteral("reachable")], QJsonValue(false));
}

}  // namespace
}  // namespace tarnwick::test

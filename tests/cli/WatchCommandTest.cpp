// tarnwick-cli watch: its lines, and a site watched while its panels are
// changed, powered off and on again (the simulator, on loopback).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "cli/InProcessCli.h"
#include "cli/WatchCommand.h"
#include "net/TimeText.h"
#include "support/Loopback.h"
#include "support/PacketBuilder.h"
#include "support/SimProcess.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace tarnwick::test {
namespace {

DevicePacket Panel(const char* mac, const char* ip, std::uint8_t ipType) {
  return PacketBuilder::Panel(mac, ip).IpType(ipType).Suffix(2);
}

WatchEvent Event(WatchEvent::Kind kind, const DevicePacket& device, const DevicePacket& before, WatchEvent::Time seen,
                 std::vector<std::string> others = {}) {
  WatchEvent event;
  event.kind = kind;
  event.device = device;
  event.before = before;
  event.lastSeen = seen;
  event.source = "127.0.0.1";
  event.others = std::move(others);
  return event;
}

WatchEvent Count(WatchEvent::Kind kind, std::uint64_t count) {
  WatchEvent event;
  event.kind = kind;
  event.count = count;
  return event;
}

// Every time the watch prints: ISO 8601, milliseconds, the offset from UTC.
const QRegularExpression kTime(
    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d  "));

// One form for every time printed: local time to the millisecond and its
// offset from UTC, which gives the instant back exactly.
TEST(TimeTextTest, IsoWithMillisecondsAndTheOffset) {
  const QRegularExpression form(
      QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"));
  for (const long long ms : {0LL, 1'800'000'000'000LL, 1'800'000'000'007LL, 1'815'000'000'999LL}) {
    const WatchEvent::Time time{std::chrono::milliseconds(ms)};
    const QString text = TimeText(time);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(form.match(text).hasMatch());
    const QDateTime read = QDateTime::fromString(text, Qt::ISODateWithMs);
    EXPECT_EQ(read.toMSecsSinceEpoch(), ms);
    const int offset = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
    EXPECT_EQ(read.offsetFromUtc(), offset);
  }
}

// The table line after its time: event, MAC, IP, model, and what changed;
// who sent it where a second host announced the MAC; the watch's own
// lines say what it could not see.
TEST(WatchLineTest, EachEventNamesTheDeviceAndWhatChanged) {
  const DevicePacket before = Panel("00:1A:2B:00:00:01", "192.168.1.11", 0);
  DevicePacket after = Panel("00:1A:2B:00:00:01", "192.168.1.50", 1);
  after.serverPort = 20100;
  const WatchEvent::Time seen{std::chrono::milliseconds(1'800'000'000'250)};
  const QString seenText = TimeText(seen);
  struct Case {
    WatchEvent event;
    QString line;
  } cases[] = {
      {Event(WatchEvent::Kind::Appeared, before, {}, seen),
       QStringLiteral("appeared  00:1A:2B:00:00:01  192.168.1.11  Kestin Client-2  dhcp")},
      {Event(WatchEvent::Kind::Changed, after, before, seen),
       QStringLiteral("changed   00:1A:2B:00:00:01  192.168.1.50  Kestin Client-2  "
                      "ip 192.168.1.11 -> 192.168.1.50, mode dhcp -> static, port 20000 -> 20100")},
      {Event(WatchEvent::Kind::Offline, before, {}, seen),
       QStringLiteral("offline   00:1A:2B:00:00:01  192.168.1.11  Kestin Client-2  last seen ") + seenText},
      {Event(WatchEvent::Kind::Back, before, before, seen),
       QStringLiteral("back      00:1A:2B:00:00:01  192.168.1.11  Kestin Client-2")},
      {Event(WatchEvent::Kind::Conflict, before, {}, seen, {"127.0.0.2", "127.0.0.3"}),
       QStringLiteral("conflict  00:1A:2B:00:00:01  192.168.1.11  Kestin Client-2  from 127.0.0.1, also announced by "
                      "127.0.0.2, 127.0.0.3")},
      {Event(WatchEvent::Kind::Changed, after, before, seen, {"127.0.0.2"}),
       QStringLiteral("changed   00:1A:2B:00:00:01  192.168.1.50  Kestin Client-2  "
                      "ip 192.168.1.11 -> 192.168.1.50, mode dhcp -> static, port 20000 -> 20100; "
                      "from 127.0.0.1, also announced by 127.0.0.2")},
      {Count(WatchEvent::Kind::Full, 100000),
       QStringLiteral(
           "full      100000 devices known, as many as a watch keeps: new MACs from now on are only counted")},
      {Count(WatchEvent::Kind::Lost, 1234),
       QStringLiteral("lost      1234 answers dropped by this computer (its receive buffer was full): no device sent "
                      "offline in this scan")},
  };
  for (const Case& c : cases) {
    QString line = cli::WatchCommand::EventLine(c.event, {}, false);
    ASSERT_TRUE(line.contains(kTime)) << line.toStdString();
    EXPECT_EQ(line.remove(kTime).toStdString(), (c.line + QLatin1Char('\n')).toStdString());
  }
}

// JSON: a conflict names its source and the other senders; the watch's
// own events carry their count.
TEST(WatchLineTest, JsonCarriesSendersAndCounts) {
  const DevicePacket panel = Panel("00:1A:2B:00:00:01", "192.168.1.11", 0);
  const QJsonObject conflict =
      QJsonDocument::fromJson(
          cli::WatchCommand::EventLine(Event(WatchEvent::Kind::Conflict, panel, {}, {}, {"127.0.0.2"}), {}, true)
              .toUtf8())
          .object();
  EXPECT_EQ(conflict[QStringLiteral("event")].toString(), QStringLiteral("conflict"));
  EXPECT_EQ(conflict[QStringLiteral("source")].toString(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(conflict[QStringLiteral("others")].toArray(), QJsonArray({QStringLiteral("127.0.0.2")}));
  EXPECT_TRUE(QDateTime::fromString(conflict[QStringLiteral("time")].toString(), Qt::ISODateWithMs).isValid());
  const QJsonObject lost =
      QJsonDocument::fromJson(cli::WatchCommand::EventLine(Count(WatchEvent::Kind::Lost, 7), {}, true).toUtf8())
          .object();
  EXPECT_EQ(lost[QStringLiteral("event")].toString(), QStringLiteral("lost"));
  EXPECT_EQ(lost[QStringLiteral("lost")].toInt(), 7);
  const QJsonObject full =
      QJsonDocument::fromJson(cli::WatchCommand::EventLine(Count(WatchEvent::Kind::Full, 9), {}, true).toUtf8())
          .object();
  EXPECT_EQ(full[QStringLiteral("event")].toString(), QStringLiteral("full"));
  EXPECT_EQ(full[QStringLiteral("devices")].toInt(), 9);
  const QJsonObject appeared =
      QJsonDocument::fromJson(
          cli::WatchCommand::EventLine(Event(WatchEvent::Kind::Appeared, panel, {}, {}), {}, true).toUtf8())
          .object();
  EXPECT_FALSE(appeared.contains(QStringLiteral("others")));
}

// The real transport, except that the system's count of dropped answers
// rises at every look while `losing` says so.
class LossyTransport : public ITransport {
 public:
  LossyTransport(const UdpEndpoints& endpoints, bool losing) : m_inner(endpoints), m_bLosing(losing) {}
  void SetSink(ITransportSink* sink) override { m_inner.SetSink(sink); }
  bool OpenSockets() override { return m_inner.OpenSockets(); }
  void CloseSockets() override { m_inner.CloseSockets(); }
  bool IsOpen() const override { return m_inner.IsOpen(); }
  bool SendBytes(const PacketBytes& bytes) override { return m_inner.SendBytes(bytes); }
  std::string FixedDestination() const override { return m_inner.FixedDestination(); }
  std::uint16_t AnswerPort() const override { return m_inner.AnswerPort(); }
  std::optional<std::uint64_t> LostAnswers() const override {
    if (m_bLosing) ++m_nLost;
    return m_nLost;
  }

 private:
  UdpTransport m_inner;
  bool m_bLosing;
  mutable std::uint64_t m_nLost = 0;
};

std::vector<QJsonObject> JsonLines(const QString& out) {
  std::vector<QJsonObject> events;
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    events.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
  }
  return events;
}

std::vector<QJsonObject> OfKind(const std::vector<QJsonObject>& events, const char* kind) {
  std::vector<QJsonObject> found;
  for (const QJsonObject& e : events) {
    if (e[QStringLiteral("event")].toString() == QLatin1String(kind)) found.push_back(e);
  }
  return found;
}

// A panel answers the first scans and then goes silent. Counted losses in
// every cycle keep it from going offline, and each such cycle says so;
// the same watch without losses sends it offline.
TEST(WatchCommandTest, CyclesWithLostAnswersSendNoPanelOffline) {
  const QByteArray panel = RawPacket().Code(11).Mac("00:1A:2B:00:00:01").IpType(1).Ip("10.0.0.10").Bytes();
  for (const bool losing : {false, true}) {
    SCOPED_TRACE(losing ? "answers lost" : "none lost");
    int scans = 0;
    FakeDevice device([&](const QByteArray& request) {
      return CodeOf(request) == 1 && ++scans <= 3 ? std::vector<QByteArray>{panel} : std::vector<QByteArray>{};
    });
    ASSERT_TRUE(device.IsReady());
    cli::NetworkAccess access;
    access.makeTransport = [losing](const UdpEndpoints& endpoints) {
      return std::make_unique<LossyTransport>(endpoints, losing);
    };
    const CliResult result =
        RunInProcess(access, QStringList{QStringLiteral("watch"), QStringLiteral("--interval"), QStringLiteral("0.3"),
                                         QStringLiteral("--for"), QStringLiteral("2.4"), QStringLiteral("--format"),
                                         QStringLiteral("json")} +
                                 device.Endpoints());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const std::vector<QJsonObject> events = JsonLines(result.out);
    ASSERT_EQ(OfKind(events, "appeared").size(), 1u) << result.out.toStdString();
    if (losing) {
      EXPECT_TRUE(OfKind(events, "offline").empty()) << result.out.toStdString();
      ASSERT_FALSE(OfKind(events, "lost").empty()) << result.out.toStdString();
      EXPECT_GT(OfKind(events, "lost")[0][QStringLiteral("lost")].toInt(), 0);
    } else {
      EXPECT_EQ(OfKind(events, "offline").size(), 1u) << result.out.toStdString();
      EXPECT_TRUE(OfKind(events, "lost").empty()) << result.out.toStdString();
    }
  }
}

// A second host announcing the panel's MAC is a conflict: once, naming the
// second host as source and the panel's host among the others; the table
// form names both.
TEST(WatchCommandTest, ASecondHostAnnouncingAMacIsReportedOnce) {
  if (!SecondLoopbackHostWorks()) GTEST_SKIP() << "127.0.0.2 does not send as itself here";
  const QByteArray panel = RawPacket().Code(11).Mac("00:1A:2B:00:00:01").IpType(1).Ip("10.0.0.10").Bytes();
  const QByteArray spoof = RawPacket().Code(11).Mac("00:1A:2B:00:00:01").IpType(1).Ip("10.0.0.66").Bytes();
  for (const bool json : {true, false}) {
    SCOPED_TRACE(json ? "json" : "table");
    QUdpSocket spoofer;
    ASSERT_TRUE(spoofer.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    FakeDevice* pDevice = nullptr;
    int scans = 0;
    FakeDevice device([&](const QByteArray& request) {
      if (CodeOf(request) != 1) return std::vector<QByteArray>{};
      // From the second cycle on, the other host answers for the panel too.
      if (++scans > 3) spoofer.writeDatagram(spoof, QHostAddress::LocalHost, pDevice->ReplyPort());
      return std::vector<QByteArray>{panel};
    });
    pDevice = &device;
    ASSERT_TRUE(device.IsReady());
    const CliResult result =
        RunInProcess(QStringList{QStringLiteral("watch"), QStringLiteral("--interval"), QStringLiteral("0.3"),
                                 QStringLiteral("--for"), QStringLiteral("1.8"), QStringLiteral("--format"),
                                 json ? QStringLiteral("json") : QStringLiteral("table")} +
                     device.Endpoints());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    if (json) {
      const std::vector<QJsonObject> conflicts = OfKind(JsonLines(result.out), "conflict");
      ASSERT_EQ(conflicts.size(), 1u) << result.out.toStdString();
      EXPECT_EQ(conflicts[0][QStringLiteral("mac")].toString(), QStringLiteral("00:1A:2B:00:00:01"));
      EXPECT_EQ(conflicts[0][QStringLiteral("source")].toString(), QStringLiteral("127.0.0.2"));
      EXPECT_EQ(conflicts[0][QStringLiteral("others")].toArray(), QJsonArray({QStringLiteral("127.0.0.1")}));
    } else {
      const QStringList lines = result.out.split(QLatin1Char('\n')).filter(QStringLiteral("  conflict  "));
      ASSERT_EQ(lines.size(), 1) << result.out.toStdString();
      EXPECT_TRUE(lines[0].contains(QStringLiteral("00:1A:2B:00:00:01"))) << lines[0].toStdString();
      EXPECT_TRUE(lines[0].contains(QStringLiteral("from 127.0.0.2, also announced by 127.0.0.1")))
          << lines[0].toStdString();
    }
  }
}

// A watch process whose lines the test reads as they come.
class Watcher {
 public:
  explicit Watcher(const QStringList& args) {
    m_process.setProgram(CliProgram());
    m_process.setArguments(QStringList{QStringLiteral("watch"), QStringLiteral("--format"), QStringLiteral("json")} +
                           args);
    m_process.start();
    m_process.waitForStarted(10000);
  }
  ~Watcher() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.kill();
      m_process.waitForFinished(5000);
    }
  }
  // Waits until `count` events of `kind` have come; returns them.
  std::vector<QJsonObject> WaitFor(const char* kind, std::size_t count, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
      std::vector<QJsonObject> found;
      for (const QJsonObject& e : m_events) {
        if (e[QStringLiteral("event")].toString() == QLatin1String(kind)) found.push_back(e);
      }
      if (found.size() >= count || deadline.hasExpired() || m_process.state() != QProcess::Running) return found;
      m_process.waitForReadyRead(50);
      AppendProcessOutput(m_out, m_process.readAllStandardOutput());
      while (m_out.contains(QLatin1Char('\n'))) {
        const qsizetype end = m_out.indexOf(QLatin1Char('\n'));
        m_events.push_back(QJsonDocument::fromJson(m_out.left(end).toUtf8()).object());
        m_lines.append(m_out.left(end));
        m_out.remove(0, end + 1);
      }
    }
  }
  QString Lines() const { return m_lines.join(QLatin1Char('\n')); }
  QProcess& Process() { return m_process; }

 private:
  QProcess m_process;
  QString m_out;
  QStringList m_lines;
  std::vector<QJsonObject> m_events;
};

QStringList Macs(const std::vector<QJsonObject>& events) {
  QStringList macs;
  for (const QJsonObject& e : events) macs.append(e[QStringLiteral("mac")].toString());
  // Sorted because the panels may report in any order. Duplicates stay, so a panel reported twice
  // does not equal the expected three.
  macs.sort();
  return macs;
}

// The installer's power cycle: three panels appear; the cabinet is
// switched off and on again at once with the panels on new addresses (each
// changed, with its old values); then it goes off (each panel offline after
// three silent scans) and comes back on other addresses again (each back,
// with what it had before). The simulator stands in for the cabinet.
TEST(WatchCommandTest, PanelsAppearChangeGoOfflineAndComeBack) {
  ASSERT_FALSE(CliProgram().isEmpty());
  const quint16 devicePort = FreeUdpPort();
  const quint16 listenPort = FreeUdpPort();
  const auto cabinet = [&](const char* firstIp) {
    return std::make_unique<SimProcess>(
        QStringList{QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--port"),
                    QString::number(devicePort), QStringLiteral("--reply-port"), QString::number(listenPort),
                    QStringLiteral("--first-ip"), QLatin1String(firstIp), QStringLiteral("--quiet")});
  };
  auto sim = cabinet("192.168.1.10");
  ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
  Watcher watcher({QStringLiteral("--interval"), QStringLiteral("1"), QStringLiteral("--for"), QStringLiteral("120"),
                   QStringLiteral("--broadcast"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                   QString::number(devicePort), QStringLiteral("--listen-port"), QString::number(listenPort)});
  const QStringList three = {QStringLiteral("00:1A:2B:00:00:00"), QStringLiteral("00:1A:2B:00:00:01"),
                             QStringLiteral("00:1A:2B:00:00:02")};
  const auto ipOf = [](const std::vector<QJsonObject>& events, const char* mac, const char* part) {
    for (const QJsonObject& e : events) {
      if (e[QStringLiteral("mac")].toString() == QLatin1String(mac)) {
        return (*part ? e[QLatin1String(part)].toObject() : e)[QStringLiteral("ip")].toString();
      }
    }
    return QString();
  };

  const std::vector<QJsonObject> appeared = watcher.WaitFor("appeared", 3);
  ASSERT_EQ(Macs(appeared), three) << watcher.Lines().toStdString();
  EXPECT_EQ(ipOf(appeared, "00:1A:2B:00:00:01", ""), QStringLiteral("192.168.1.11"));
  EXPECT_EQ(appeared[0][QStringLiteral("source")].toString(), QStringLiteral("127.0.0.1"));

  sim->Stop();
  sim = cabinet("192.168.1.20");
  ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
  const std::vector<QJsonObject> changed = watcher.WaitFor("changed", 3);
  ASSERT_EQ(Macs(changed), three) << watcher.Lines().toStdString();
  EXPECT_EQ(ipOf(changed, "00:1A:2B:00:00:01", ""), QStringLiteral("192.168.1.21"));
  EXPECT_EQ(ipOf(changed, "00:1A:2B:00:00:01", "before"), QStringLiteral("192.168.1.11"));
  EXPECT_TRUE(watcher.WaitFor("offline", 1, 0).empty())
      << "offline after a short break: " << watcher.Lines().toStdString();

  sim->Stop();
  const std::vector<QJsonObject> offline = watcher.WaitFor("offline", 3);
  ASSERT_EQ(Macs(offline), three) << watcher.Lines().toStdString();
  for (const QJsonObject& e : offline) {
    EXPECT_TRUE(QDateTime::fromString(e[QStringLiteral("lastSeen")].toString(), Qt::ISODateWithMs).isValid());
  }
  EXPECT_TRUE(watcher.WaitFor("back", 1, 1500).empty()) << "back before the panels were on again";

  sim = cabinet("192.168.1.40");
  ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
  const std::vector<QJsonObject> back = watcher.WaitFor("back", 3);
  ASSERT_EQ(Macs(back), three) << watcher.Lines().toStdString();
  EXPECT_EQ(ipOf(back, "00:1A:2B:00:00:01", ""), QStringLiteral("192.168.1.41"));
  EXPECT_EQ(ipOf(back, "00:1A:2B:00:00:01", "before"), QStringLiteral("192.168.1.21"));
  EXPECT_EQ(watcher.WaitFor("appeared", 4, 0).size(), 3u) << "a panel that came back appeared again";
#ifdef Q_OS_UNIX
  // Ctrl-C ends the watch with status 0 and what it saw.
  ::kill(static_cast<pid_t>(watcher.Process().processId()), SIGINT);
  ASSERT_TRUE(watcher.Process().waitForFinished(10000));
  EXPECT_EQ(watcher.Process().exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(watcher.Process().readAllStandardError())
                  .contains(QStringLiteral("3 devices seen, 0 offline at the end.")));
#endif
}

}  // namespace
}  // namespace tarnwick::test

// tarnwick-cli apply: a commissioning plan against tarnwick-sim over
// loopback, in process where the wiring is the point and as a process of
// its own for the whole run, its exit status and Ctrl-C.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "cli/ApplyCommand.h"
#include "cli/CliHarness.h"
#include "cli/FakeCards.h"
#include "cli/InProcessCli.h"
#include "core/RowOutcomeCases.h"
#include "support/CsvRecords.h"
#include "support/FileKinds.h"
#include "support/PdfText.h"
#include "support/ProcessText.h"
#include "support/SimProcess.h"
#include "tarnwick/Version.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace tarnwick::test {
namespace {

// Seven columns. A row needs a cell for each, so a value left out still keeps its comma.
const QString kHeader = QStringLiteral("mac,ipType,ip,mask,gateway,serverIp,serverPort\n");
// Cannot collide with a simulated device: SimMac always puts 00 in the fourth byte, where this has
// FF.
const QString kUnknownMac = QStringLiteral("00:1A:2B:FF:FF:FF");
const QString kPassword = QStringLiteral("1234");
// Differs from kPassword, so any plan that includes panel 7 and is run with the common password
// meets a refusal there.
const QString kOtherPassword = QStringLiteral("only7pw");

// The simulator's device i: its MAC and whether its model has server
// settings (models cycle 0 to 7; 1 to 3 have none).
QString SimMac(int i) {
  return QStringLiteral("00:1A:2B:00:%1:%2")
      .arg(i >> 8, 2, 16, QLatin1Char('0'))
      .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}
bool HasServer(int i) { return i % 8 < 1 || i % 8 > 3; }
// Every tenth device (4, 14, ...) goes to DHCP; the others get 10.20.1.(10 + i).
bool PlannedDhcp(int i) { return i % 10 == 4; }
QString PlannedIp(int i) { return QStringLiteral("10.20.1.%1").arg(10 + i); }

QString PlanRow(int i) {
  if (PlannedDhcp(i)) return SimMac(i) + QStringLiteral(",dhcp,,,,,\n");
  const QString server = HasServer(i) ? QStringLiteral("10.20.0.250,20100") : QStringLiteral(",");
  return SimMac(i) + QStringLiteral(",Static,%1,255.255.0.0,10.20.0.1,%2\n").arg(PlannedIp(i), server);
}

// Simulated panels on the loopback broadcast address, one of them (7)
// with a password of its own.
class PlanSite {
 public:
  explicit PlanSite(int devices, QStringList extra = {}) {
    m_bReady = m_dir.isValid();
    QFile passwords(m_dir.filePath(QStringLiteral("device-passwords")));
    m_bReady = m_bReady && passwords.open(QIODevice::WriteOnly) &&
               passwords.write((SimMac(7) + QLatin1Char('=') + kOtherPassword + QLatin1Char('\n')).toLatin1()) > 0;
    passwords.close();
    m_nListenPort = FreeUdpPort();
    m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--devices"), QString::number(devices),
                                                     QStringLiteral("--listen"), QStringLiteral("127.255.255.255"),
                                                     QStringLiteral("--reply-port"), QString::number(m_nListenPort),
                                                     QStringLiteral("--password"), kPassword,
                                                     QStringLiteral("--device-passwords"), passwords.fileName()} +
                                         extra);
  }

  bool Ready() const { return m_bReady && m_nListenPort != 0 && m_sim->Started(); }
  QString Error() const { return m_sim->Error(); }
  SimProcess& Sim() { return *m_sim; }
  quint16 ListenPort() const { return m_nListenPort; }

  QStringList Endpoints() const {
    return {QStringLiteral("--broadcast"),  QStringLiteral("127.255.255.255"), QStringLiteral("--port"),
            QString::number(m_sim->Port()), QStringLiteral("--listen-port"),   QString::number(m_nListenPort)};
  }

  // Returns the full path for use as an argument, or an empty string when the file cannot be
  // opened. The file is closed as `file` goes out of scope, so its text is on disk before a CLI
  // run reads it.
  QString Write(const QString& name, const QString& text) {
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(text.toUtf8());
    return file.fileName();
  }
  QString Path(const QString& name) const { return m_dir.filePath(name); }

  // The report's records, the header first.
  std::vector<QStringList> Report(const QString& name) {
    QFile file(Path(name));
    // A missing report gives no records, so the callers' checks of the record count or the
    // statuses fail.
    if (!file.open(QIODevice::ReadOnly)) return {};
    bool wellFormed = false;
    std::vector<QStringList> records = CsvRecords(QString::fromUtf8(file.readAll()), wellFormed);
    EXPECT_TRUE(wellFormed);
    return records;
  }

  // The devices as a scan sees them now: MAC -> record.
  std::map<QString, QStringList> Scan() {
    const CliResult r =
        RunInProcess(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1"),
                                 QStringLiteral("--format"), QStringLiteral("csv")} +
                     Endpoints());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    bool wellFormed = false;
    std::map<QString, QStringList> devices;
    const std::vector<QStringList> records = CsvRecords(r.out, wellFormed);
    for (std::size_t i = 1; i < records.size(); ++i) devices[records[i][0]] = records[i];
    return devices;
  }

  // Counts the lines the simulator logs for change requests. It logs one for each request it
  // decodes and accepts from this host, whether the password was right, wrong or the MAC unknown.
  // The count runs from the simulator's start, so a test with several runs has to work with
  // differences, and a simulator started with its quiet option would always give 0.
  int ChangeRequests() { return static_cast<int>(m_sim->Stdout().count(QStringLiteral("change request from"))); }

 private:
  // Declared before m_sim and so destroyed after it: the simulator is gone before its directory is
  // removed.
  QTemporaryDir m_dir;
  bool m_bReady = false;
  quint16 m_nListenPort = 0;
  std::unique_ptr<SimProcess> m_sim;
};

// Hands the password over by environment, so it appears in no argument list.
QProcessEnvironment Env(const QString& password) {
  QProcessEnvironment env;
  env.insert(QStringLiteral("TARNWICK_PASSWORD"), password);
  return env;
}

// Report columns.
enum {
  kLine,
  kMac,
  kStatus,
  kIpType,
  kIp,
  kMask,
  kGateway,
  kServerIp,
  kServerPort,
  kIpTypeBefore,
  kIpBefore,
  kMaskBefore,
  kGatewayBefore,
  kServerIpBefore,
  kServerPortBefore,
  kIpTypeAfter,
  kIpAfter,
  kMaskAfter,
  kGatewayAfter,
  kServerIpAfter,
  kServerPortAfter,
  kAnswer,
  kConfirmed,
  kNote,
  kColumns
};

// 200 panels, and a row for a MAC nobody has (panel 7, whose password is
// another, is left out: a refused password rests the run, see the batch
// safety table). Stopped for the unknown MAC before anything is sent; with
// --skip-problems the rest are applied one by one, the status says not all
// were applied, and a scan afterwards shows every panel of the plan at its
// planned address.
TEST(ApplyWithSimulatorTest, TwoHundredPanelsGetTheirPlannedAddresses) {
  ASSERT_FALSE(CliProgram().isEmpty());
  constexpr int kDevices = 200;
  PlanSite site(kDevices);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  QString text = kHeader;
  for (int i = 0; i < kDevices; ++i) text += i == 7 ? QString() : PlanRow(i);
  text += kUnknownMac + QStringLiteral(",STATIC,10.20.9.9,255.255.0.0,10.20.0.1,,\n");
  const QString plan = site.Write(QStringLiteral("site.csv"), text);
  const QStringList apply = QStringList{QStringLiteral("apply"),          plan,
                                        QStringLiteral("--scan-timeout"), QStringLiteral("1.5"),
                                        QStringLiteral("--timeout"),      QStringLiteral("3"),
                                        QStringLiteral("--report"),       site.Path(QStringLiteral("report.csv"))} +
                            site.Endpoints();

  const CliResult stopped = RunCli(apply, Env(kPassword));
  ASSERT_TRUE(stopped.finished);
  EXPECT_EQ(stopped.exitCode, 8) << stopped.err.toStdString();
  EXPECT_TRUE(
      stopped.out.contains(QStringLiteral("problem: not found: no device with this MAC address answered "
                                          "the scan")))
      << stopped.out.toStdString();
  int unchanged = 0;  // on DHCP already and planned for DHCP
  for (int i = 0; i < kDevices; ++i) unchanged += PlannedDhcp(i) && i % 3 == 0 ? 1 : 0;
  ASSERT_EQ(unchanged, 6);
  EXPECT_TRUE(stopped.err.contains(QStringLiteral("200 rows: 193 to change, 6 already as planned, 1 with problems.")))
      << stopped.err.toStdString();
  EXPECT_TRUE(stopped.err.contains(QStringLiteral("Nothing was sent; --skip-problems applies the other rows.")));
  const std::vector<QStringList> checked = site.Report(QStringLiteral("report.csv"));
  ASSERT_EQ(checked.size(), 201u) << "a report of the check";
  EXPECT_EQ(checked[200][kNote], QStringLiteral("not found: no device with this MAC address answered the scan"));
  EXPECT_EQ(site.Scan().at(SimMac(0))[1], QStringLiteral("192.168.1.10")) << "nothing was changed";

  const CliResult run = RunCli(apply + QStringList{QStringLiteral("--skip-problems")}, Env(kPassword), 280000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 9) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("199 of 200 rows have their planned values. 1 row not applied")))
      << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("[200/200] ")));
  EXPECT_FALSE(run.All().contains(kPassword));

  const std::vector<QStringList> report = site.Report(QStringLiteral("report.csv"));
  ASSERT_EQ(report.size(), 201u);
  EXPECT_EQ(report[0].join(QLatin1Char(',')),
            QStringLiteral("line,mac,status,ipType,ip,mask,gateway,serverIp,serverPort,ipTypeBefore,ipBefore,"
                           "maskBefore,gatewayBefore,serverIpBefore,serverPortBefore,ipTypeAfter,ipAfter,maskAfter,"
                           "gatewayAfter,serverIpAfter,serverPortAfter,answer,confirmed,note"));
  int sent = 0;
  for (int i = 0; i < kDevices; ++i) {
    if (i == 7) continue;
    const QStringList& row = report[static_cast<std::size_t>(i < 7 ? i + 1 : i)];
    ASSERT_EQ(row.size(), kColumns);
    EXPECT_EQ(row[kLine], QString::number(i < 7 ? i + 2 : i + 1));
    EXPECT_EQ(row[kMac], SimMac(i));
    EXPECT_EQ(row[kStatus], QStringLiteral("applied"));
    EXPECT_EQ(row[kConfirmed], QStringLiteral("yes")) << row.join('|').toStdString();
    const bool bUnchanged = PlannedDhcp(i) && i % 3 == 0;  // on DHCP already
    EXPECT_EQ(row[kAnswer], bUnchanged ? QString() : QStringLiteral("applied")) << i;
    sent += bUnchanged ? 0 : 1;
    if (!PlannedDhcp(i)) {
      EXPECT_EQ(row.mid(kIpTypeAfter, 4).join(QLatin1Char(',')),
                QStringLiteral("STATIC,%1,255.255.0.0,10.20.0.1").arg(PlannedIp(i)));
    }
    // The server cells of a model without server settings stay empty.
    EXPECT_EQ(row[kServerPortBefore], HasServer(i) ? QStringLiteral("20000") : QString()) << i;
  }
  EXPECT_EQ(report[200][kMac], kUnknownMac);
  EXPECT_EQ(report[200][kStatus], QStringLiteral("skipped"));
  EXPECT_EQ(report[200][kAnswer], QString());
  EXPECT_TRUE(report[200][kNote].startsWith(QStringLiteral("skipped: not found")));

  const std::map<QString, QStringList> after = site.Scan();
  ASSERT_EQ(after.size(), static_cast<std::size_t>(kDevices));
  for (int i = 0; i < kDevices; ++i) {
    const QStringList& device = after.at(SimMac(i));
    if (i == 7) {
      EXPECT_EQ(device[1], QStringLiteral("192.168.1.17")) << "not in the plan";
      continue;
    }
    EXPECT_EQ(device[2], PlannedDhcp(i) ? QStringLiteral("dhcp") : QStringLiteral("static")) << i;
    if (!PlannedDhcp(i)) {
      EXPECT_EQ(device[1], PlannedIp(i)) << i;
      EXPECT_EQ(device[3], QStringLiteral("255.255.0.0")) << i;
      EXPECT_EQ(device[4], QStringLiteral("10.20.0.1")) << i;
      if (HasServer(i)) {
        EXPECT_EQ(device[5] + QLatin1Char(':') + device[6], QStringLiteral("10.20.0.250:20100")) << i;
      }
    }
  }
  EXPECT_EQ(sent, 193);
  site.Sim().Stop();
  EXPECT_EQ(site.ChangeRequests(), sent) << "one request for each device to change";
  EXPECT_FALSE(site.Sim().Stdout().contains(kOtherPassword));
}

// Ctrl-C while a slow panel is awaited: that panel's change ends (answer
// and rescan), no further request goes out, the report holds every row
// and the status says the run was stopped.
TEST(ApplyWithSimulatorTest, SigintStopsAfterTheDeviceUnderWay) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "Windows sends Ctrl-C to another program only through a console both share";
#endif
  ASSERT_FALSE(CliProgram().isEmpty());
  constexpr int kDevices = 20;
  PlanSite site(kDevices, {QStringLiteral("--answer-delay-ms"), QStringLiteral("500")});
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  QString text = kHeader;
  for (int i = 8; i < kDevices; ++i) text += PlanRow(i);  // device 7 and its password are not in this plan
  const QString plan = site.Write(QStringLiteral("site.csv"), text);

  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TARNWICK_PASSWORD"), kPassword);
  cli.setProcessEnvironment(env);
  cli.start(CliProgram(),
            QStringList{QStringLiteral("apply"), plan, QStringLiteral("--scan-timeout"), QStringLiteral("1"),
                        QStringLiteral("--report"), site.Path(QStringLiteral("report.csv"))} +
                site.Endpoints());
  ASSERT_TRUE(cli.waitForStarted(10000));
  // Ctrl-C once the second panel has its request and is slow to answer.
  QDeadlineTimer deadline(60000);
  while (site.ChangeRequests() < 2 && cli.state() == QProcess::Running && !deadline.hasExpired()) {
    site.Sim().Process().waitForReadyRead(20);
  }
  ASSERT_EQ(site.ChangeRequests(), 2) << ::tarnwick::test::ProcessBytes(cli.readAllStandardError()).toStdString();
#ifdef Q_OS_UNIX
  ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
#endif
  ASSERT_TRUE(cli.waitForFinished(60000));
  const QString out = ::tarnwick::test::ProcessText(cli.readAllStandardOutput());
  const QString err = ::tarnwick::test::ProcessText(cli.readAllStandardError());
  EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(cli.exitCode(), 10) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("Ctrl-C: stopping after the device under way..."))) << err.toStdString();

  // Every request that went out was answered and confirmed: none was cut off.
  site.Sim().Stop();
  const int requests = site.ChangeRequests();
  EXPECT_GE(requests, 2) << "the device under way when Ctrl-C came was finished";  // a slow machine may finish a third
  EXPECT_LT(requests, 12);
  const std::vector<QStringList> report = site.Report(QStringLiteral("report.csv"));
  ASSERT_EQ(report.size(), 13u);
  int confirmed = 0;
  for (std::size_t i = 1; i < report.size(); ++i) {
    if (report[i][kConfirmed] == QStringLiteral("yes")) {
      ++confirmed;
      EXPECT_EQ(report[i][kAnswer], QStringLiteral("applied"));
    } else {
      EXPECT_EQ(report[i][kConfirmed], QString());
      EXPECT_EQ(report[i][kNote], QStringLiteral("not sent: the run stopped before this row"));
    }
  }
  EXPECT_EQ(confirmed, requests);
  EXPECT_TRUE(out.contains(QStringLiteral("[%1/12] ").arg(requests))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("[%1/12] ").arg(requests + 1))) << out.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("%1 of 12 rows have their planned values. %2 rows not sent: the run "
                                          "stopped.")
                               .arg(requests)
                               .arg(12 - requests)))
      << err.toStdString();
}

// A dry run shows the plan and sends nothing but the scan: no password is
// asked for, even on a terminal.
TEST(ApplyCommandTest, DryRunChecksAndShowsWithoutPasswordOrChange) {
  PlanSite site(4);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const QString plan = site.Write(
      QStringLiteral("p.csv"), kHeader + PlanRow(0) + PlanRow(1) + SimMac(2) + QStringLiteral(",,192.168.1.13,,,,\n"));
  CapturedConsole console;
  console.bInTerminal = true;
  console.typed = "1234";
  const CliResult r = RunInProcess(console, QStringList{QStringLiteral("apply"), plan, QStringLiteral("--dry-run"),
                                                        QStringLiteral("--scan-timeout"), QStringLiteral("0.5")} +
                                                site.Endpoints());
  EXPECT_EQ(r.exitCode, 8) << r.err.toStdString();
  EXPECT_TRUE(console.prompts.empty());
  const QStringList lines = r.out.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 5) << r.out.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Line  MAC Address        Current -> planned"));
  EXPECT_EQ(lines[1], QStringLiteral("2     00:1A:2B:00:00:00  mode DHCP -> static, IP 192.168.1.10 -> 10.20.1.10, "
                                     "mask 255.255.255.0 -> 255.255.0.0, gateway 192.168.1.1 -> 10.20.0.1, server "
                                     "192.168.1.250 -> 10.20.0.250, port 20000 -> 20100"));
  EXPECT_EQ(lines[2], QStringLiteral("3     00:1A:2B:00:00:01  IP 192.168.1.11 -> 10.20.1.11, mask 255.255.255.0 -> "
                                     "255.255.0.0, gateway 192.168.1.1 -> 10.20.0.1"));
  EXPECT_EQ(lines[3], QStringLiteral("4     00:1A:2B:00:00:02  IP 192.168.1.12 -> 192.168.1.13"));
  EXPECT_EQ(lines[4], QStringLiteral("      problem: The IP address 192.168.1.13 is already announced by the device "
                                     "00:1A:2B:00:00:03; two devices on one address cannot both be reached."));
  EXPECT_TRUE(r.err.endsWith(QStringLiteral("Problems on line 4.\nDry run: nothing was sent.\n")))
      << r.err.toStdString();
  EXPECT_EQ(site.ChangeRequests(), 0);

  const QString fine = site.Write(QStringLiteral("fine.csv"), kHeader + PlanRow(0));
  const CliResult ok = RunInProcess(QStringList{QStringLiteral("apply"), fine, QStringLiteral("--dry-run"),
                                                QStringLiteral("--scan-timeout"), QStringLiteral("0.5")} +
                                    site.Endpoints());
  EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
  EXPECT_FALSE(ok.err.contains(QStringLiteral("Problems on"))) << ok.err.toStdString();
  site.Sim().Stop();
  EXPECT_EQ(site.ChangeRequests(), 0);
}

// Not one device answers (nobody listens on the port): the window's hint
// on the network card and the firewall, once, in place of a "not found"
// line per row; the status says rows have problems and nothing was sent.
TEST(ApplyCommandTest, NoDeviceAnsweringGivesTheHintOnceInsteadOfARowEach) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString text = kHeader;
  for (int i = 0; i < 50; ++i) text += PlanRow(i);
  QFile file(dir.filePath(QStringLiteral("site.csv")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
  file.close();
  const quint16 silent = FreeUdpPort();
  const quint16 listen = FreeUdpPort();
  ASSERT_NE(silent, 0);
  ASSERT_NE(listen, 0);
  const QString hint = QStringLiteral(
                           "tarnwick-cli: apply: Scan End - no device answered. Is a chosen network card on "
                           "the devices' network? Does a firewall block incoming UDP port %1?\n")
                           .arg(listen);
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "run");
    QStringList args{QStringLiteral("apply"),          file.fileName(),
                     QStringLiteral("--scan-timeout"), QStringLiteral("0.3"),
                     QStringLiteral("--broadcast"),    QStringLiteral("127.255.255.255"),
                     QStringLiteral("--port"),         QString::number(silent),
                     QStringLiteral("--listen-port"),  QString::number(listen)};
    if (dryRun) args << QStringLiteral("--dry-run");
    CapturedConsole console;
    console.bInTerminal = true;
    console.typed = "1234";
    const CliResult r = RunInProcess(console, args);
    EXPECT_EQ(r.exitCode, 8) << r.err.toStdString();
    EXPECT_TRUE(console.prompts.empty()) << "no password asked for a run that cannot go";
    EXPECT_EQ(r.err.count(hint), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(hint)) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("not found"))) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("not found"))) << r.err.toStdString();
    EXPECT_EQ(r.err.contains(QStringLiteral("Dry run: nothing was sent.")), dryRun);
  }
}

// Scan, plan, apply without retyping: a list saved by `scan --format csv`
// is a plan as it is (every device already as planned, the columns a plan
// does not read named once); with one address edited it changes that one.
TEST(ApplyWithSimulatorTest, ASavedListIsAPlanAsItIs) {
  PlanSite site(12);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const CliResult scan = RunCli(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1"),
                                            QStringLiteral("--format"), QStringLiteral("csv")} +
                                site.Endpoints());
  ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
  const QString list = site.Write(QStringLiteral("list.csv"), scan.out);
  const QStringList dryRun = {QStringLiteral("--dry-run"), QStringLiteral("--scan-timeout"), QStringLiteral("0.5")};

  const CliResult asSaved = RunCli(QStringList{QStringLiteral("apply"), list} + dryRun + site.Endpoints());
  EXPECT_EQ(asSaved.exitCode, 0) << asSaved.err.toStdString();
  EXPECT_TRUE(asSaved.err.contains(QStringLiteral("12 rows: 0 to change, 12 already as planned, 0 with problems.")))
      << asSaved.err.toStdString();
  EXPECT_EQ(asSaved.err.count(QStringLiteral("columns not used:")), 1);
  EXPECT_TRUE(
      asSaved.err.contains(QStringLiteral("columns not used: 'httpPort', 'model', 'modelSuffix', 'modelName', "
                                          "'source', 'interface', 'reachable'")))
      << asSaved.err.toStdString();

  QString edited = scan.out;
  edited.replace(QStringLiteral(",192.168.1.14,"), QStringLiteral(",192.168.1.99,"));
  ASSERT_NE(edited, scan.out);
  const CliResult changed =
      RunCli(QStringList{QStringLiteral("apply"), site.Write(QStringLiteral("edited.csv"), edited)} + dryRun +
             site.Endpoints());
  EXPECT_EQ(changed.exitCode, 0) << changed.err.toStdString();
  EXPECT_TRUE(changed.out.contains(QStringLiteral("00:1A:2B:00:00:04  IP 192.168.1.14 -> 192.168.1.99")))
      << changed.out.toStdString();
  EXPECT_TRUE(changed.err.contains(QStringLiteral("12 rows: 1 to change, 11 already as planned, 0 with problems.")))
      << changed.err.toStdString();
  site.Sim().Stop();
  EXPECT_EQ(site.ChangeRequests(), 0);
}

// The password is asked for once, after the plan is shown, and only when
// there is something to send.
TEST(ApplyCommandTest, ThePasswordIsAskedOnceAfterThePlanAndNeverShown) {
  PlanSite site(4);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const QString plan = site.Write(QStringLiteral("p.csv"), kHeader + PlanRow(0) + PlanRow(1) + PlanRow(2));
  CapturedConsole console;
  console.bInTerminal = true;
  console.typed = "1234";
  const CliResult r = RunInProcess(
      console, QStringList{QStringLiteral("apply"), plan, QStringLiteral("--scan-timeout"), QStringLiteral("0.5")} +
                   site.Endpoints());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(console.prompts, std::vector<std::string>{"Device password: "});
  EXPECT_TRUE(
      console.errBeforePrompt.contains(QStringLiteral("3 rows: 3 to change, 0 already as planned, 0 with "
                                                      "problems.")))
      << console.errBeforePrompt.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("[3/3] 00:1A:2B:00:00:02 (line 4): applied, confirmed by a rescan")))
      << r.out.toStdString();
  EXPECT_FALSE(r.All().contains(QStringLiteral("1234")));

  // Run again: every device shows its planned values, nothing to send, no prompt.
  CapturedConsole again;
  again.bInTerminal = true;
  const CliResult second = RunInProcess(
      again, QStringList{QStringLiteral("apply"), plan, QStringLiteral("--scan-timeout"), QStringLiteral("0.5")} +
                 site.Endpoints());
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_TRUE(again.prompts.empty());
  EXPECT_TRUE(second.out.contains(QStringLiteral("(line 2): already as planned: nothing sent")));
  site.Sim().Stop();
  EXPECT_EQ(site.ChangeRequests(), 3);
}

// What stops before the scan: every fault of the file with its line, a
// plan that cannot be read, a report that cannot be written, no password.
struct RefusalCase {
  const char* name;
  QString plan;  // empty: no plan file
  QStringList options;
  QStringList messages;  // lines of stderr
  // GoogleTest finds this by argument lookup and prints the case's name in a failure instead of
  // the raw bytes of the struct.
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class ApplyRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Runs one refusal and compares the whole of stderr, not a part of it, so an extra or missing line
// fails as well. A fake device listens on the endpoints given to the CLI and records what reaches
// it.
TEST_P(ApplyRefusalTest, EndsWithStatus2AndSendsNothing) {
  const RefusalCase& c = GetParam();
  FakeDevice device(AnswerScans({}));
  ASSERT_TRUE(device.IsReady());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("plan.csv"));
  // isNull, not isEmpty: QString() stands for no file at all, while an empty but non-null text
  // writes an empty file, and the two lead to different messages.
  if (!c.plan.isNull()) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.plan.toUtf8());
  }
  QStringList options = c.options;
  // DIR in the options stands for the temporary directory, whose path is known only once the test
  // runs.
  options.replaceInStrings(QStringLiteral("DIR"), dir.path());
  const CliResult r = RunInProcess(QStringList{QStringLiteral("apply"), path} + options + device.Endpoints());
  EXPECT_EQ(r.exitCode, 2);
  // The system's own words for a missing file or folder ("No such file or
  // directory" on Linux, other words on Windows).
  QFile missingPlan(dir.filePath(QStringLiteral("missing.csv")));
  // Opened just to fail: errorString() then holds the system's text for a missing file, which
  // replaces READ_ERROR in the expected lines.
  EXPECT_FALSE(missingPlan.open(QIODevice::ReadOnly));
  QSaveFile missingFolder(dir.filePath(QStringLiteral("none/report.csv")));
  // Fails because the folder "none" does not exist, and supplies the text for WRITE_ERROR in the
  // same way.
  EXPECT_FALSE(missingFolder.open(QIODevice::WriteOnly));
  QString expected;
  // Taken by value, because replace() changes the string in place and the table's own text has to
  // stay as it is.
  for (QString line : c.messages) {
    expected += line.replace(QStringLiteral("PLAN"), path)
                    .replace(QStringLiteral("DIR"), dir.path())
                    .replace(QStringLiteral("READ_ERROR"), missingPlan.errorString())
                    .replace(QStringLiteral("WRITE_ERROR"), missingFolder.errorString()) +
                QLatin1Char('\n');
  }
  EXPECT_EQ(r.err, expected);
  device.Collect();
  EXPECT_TRUE(device.Requests().empty()) << "not even a scan";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ApplyRefusalTest,
    ::testing::Values(
        RefusalCase{"faults of the file",
                    kHeader + QStringLiteral("00:1A:2B:00:00:01,STATIC,10.0.0.300,,,,\n00:1A:2B:00:00:02,,,,\n"),
                    {QStringLiteral("--dry-run")},
                    {QStringLiteral("tarnwick-cli: apply: PLAN line 2: column ip: '10.0.0.300' is not an IPv4 address "
                                    "(four numbers 0 to 255 separated by dots, without leading zeros)"),
                     QStringLiteral("tarnwick-cli: apply: PLAN line 3: 5 cells where the header has 7"),
                     QStringLiteral("tarnwick-cli: apply: faults in the plan: 2 (shown above). Nothing was sent."),
                     QStringLiteral("Try 'tarnwick-cli apply --help'.")}},
        RefusalCase{"an empty file",
                    QStringLiteral(""),
                    {QStringLiteral("--dry-run")},
                    {QStringLiteral("tarnwick-cli: apply: PLAN: the plan is empty: it needs the header row "
                                    "mac,ipType,ip,mask,gateway,serverIp,serverPort and a row for each device"),
                     QStringLiteral("tarnwick-cli: apply: faults in the plan: 1 (shown above). Nothing was sent."),
                     QStringLiteral("Try 'tarnwick-cli apply --help'.")}},
        RefusalCase{"no plan file",
                    QString(),
                    {QStringLiteral("--dry-run")},
                    {QStringLiteral("tarnwick-cli: apply: cannot read the plan 'PLAN': READ_ERROR"),
                     QStringLiteral("Try 'tarnwick-cli apply --help'.")}},
        RefusalCase{"a report in a folder that is not there",
                    kHeader + QStringLiteral("00:1A:2B:00:00:01,DHCP,,,,,\n"),
                    {QStringLiteral("--dry-run"), QStringLiteral("--report"), QStringLiteral("DIR/none/report.csv")},
                    {QStringLiteral("tarnwick-cli: apply: --report: cannot write 'DIR/none/report.csv': WRITE_ERROR"),
                     QStringLiteral("Try 'tarnwick-cli apply --help'.")}},
        RefusalCase{
            "a handover report in a folder that is not there",
            kHeader + QStringLiteral("00:1A:2B:00:00:01,DHCP,,,,,\n"),
            {QStringLiteral("--dry-run"), QStringLiteral("--report-pdf"), QStringLiteral("DIR/none/report.csv")},
            {QStringLiteral("tarnwick-cli: apply: --report-pdf: cannot write 'DIR/none/report.csv': WRITE_ERROR"),
             QStringLiteral("Try 'tarnwick-cli apply --help'.")}},
        RefusalCase{"a site without a handover report",
                    kHeader + QStringLiteral("00:1A:2B:00:00:01,DHCP,,,,,\n"),
                    {QStringLiteral("--dry-run"), QStringLiteral("--site"), QStringLiteral("North Wing")},
                    {QStringLiteral("tarnwick-cli: apply: --site names the site of --report-pdf; give both"),
                     QStringLiteral("Try 'tarnwick-cli apply --help'.")}},
        RefusalCase{"an empty site name",
                    kHeader + QStringLiteral("00:1A:2B:00:00:01,DHCP,,,,,\n"),
                    {QStringLiteral("--dry-run"), QStringLiteral("--report-pdf"), QStringLiteral("DIR/h.pdf"),
                     QStringLiteral("--site"), QStringLiteral(" ")},
                    {QStringLiteral("tarnwick-cli: apply: --site needs a name"),
                     QStringLiteral("Try 'tarnwick-cli apply --help'.")}},
        RefusalCase{"no password and no terminal",
                    kHeader + QStringLiteral("00:1A:2B:00:00:01,DHCP,,,,,\n"),
                    {},
                    {QStringLiteral("tarnwick-cli: apply: no password: give --password-file FILE, set "
                                    "TARNWICK_PASSWORD, or run on a terminal to be asked"),
                     QStringLiteral("Try 'tarnwick-cli apply --help'.")}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return "case" + std::to_string(info.index); });

// A plan (or a report given to --only-failed) must be a regular file: a
// named pipe without a writer would hold the run up for ever, a device
// never ends. What it is instead is said, and nothing is sent.
struct PlanKindCase {
  const char* name;
  std::function<bool(const QString& dir, QString& path)> make;
  const char* what;
  friend void PrintTo(const PlanKindCase& c, std::ostream* os) { *os << c.name; }
};

class ApplyPlanKindTest : public ::testing::TestWithParam<PlanKindCase> {};

TEST_P(ApplyPlanKindTest, OnlyARegularFileIsRead) {
  FakeDevice device(AnswerScans({}));
  ASSERT_TRUE(device.IsReady());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const bool bOnlyFailed : {false, true}) {
    SCOPED_TRACE(bOnlyFailed ? "--only-failed" : "a plan");
    // One of its own for each run: a Windows pipe takes one reader.
    const QString place = dir.filePath(QString::number(bOnlyFailed));
    ASSERT_TRUE(QDir().mkpath(place));
    QString path;
    ASSERT_TRUE(GetParam().make(place, path));
    const QStringList args = bOnlyFailed ? QStringList{QStringLiteral("apply"), QStringLiteral("--only-failed"), path,
                                                       QStringLiteral("--dry-run")}
                                         : QStringList{QStringLiteral("apply"), path, QStringLiteral("--dry-run")};
    const CliResult r = RunInProcess(args + device.Endpoints());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.toStdString(),
              QStringLiteral("tarnwick-cli: apply: cannot read the plan '%1': %2, not a regular file\n"
                             "Try 'tarnwick-cli apply --help'.\n")
                  .arg(path, QLatin1String(GetParam().what))
                  .toStdString());
  }
  device.Collect();
  EXPECT_TRUE(device.Requests().empty()) << "not even a scan";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ApplyPlanKindTest,
    ::testing::Values(PlanKindCase{"named pipe",
                                   [](const QString& dir, QString& path) { return MakeNamedPipe(dir, path); },
                                   "a named pipe"},
                      PlanKindCase{"directory",
                                   [](const QString& dir, QString& path) {
                                     path = dir;
                                     return true;
                                   },
                                   "a directory"},
                      PlanKindCase{"device",
                                   [](const QString&, QString& path) {
                                     path = DeviceFilePath();
                                     return true;
                                   },
                                   "a device"}),
    [](const ::testing::TestParamInfo<PlanKindCase>& info) { return "case" + std::to_string(info.index); });

// One run of apply in a batch safety case: where its password comes from,
// what a person at the terminal types, and what it must end with.
struct BatchRun {
  QStringList options;               // REPORT and LAST stand for this run's and the previous run's report
  std::optional<QString> variable;   // TARNWICK_PASSWORD; nothing: typed at a terminal
  std::vector<std::string> typed;    // passwords typed, first first
  std::vector<std::string> answers;  // answers to "[r]etype ... s[t]op?"
  int exitCode;
  int requests;          // change requests the simulator got in this run
  QString err;           // part of stderr, REPORT substituted
  QStringList statuses;  // the report's status column, in plan order
};

// The runs of a case share one simulator and follow one another, so a later run finds the devices
// as the earlier ones left them.
struct BatchCase {
  const char* name;
  std::vector<BatchRun> runs;
  friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class ApplyBatchSafetyTest : public ::testing::TestWithParam<BatchCase> {};

// Twelve panels with the password 1234, panel 7 with a password of its
// own, and a plan that changes every one of them.
TEST_P(ApplyBatchSafetyTest, APasswordGoesToNoMoreDevicesThanTheOperatorAllows) {
  ASSERT_FALSE(CliProgram().isEmpty());
  constexpr int kDevices = 12;
  PlanSite site(kDevices);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  QString text = kHeader;
  for (int i = 0; i < kDevices; ++i) text += PlanRow(i);
  const QString plan = site.Write(QStringLiteral("site.csv"), text);
  QString previous;
  int requests = 0;
  const std::vector<BatchRun>& runs = GetParam().runs;
  for (std::size_t n = 0; n < runs.size(); ++n) {
    const BatchRun& run = runs[n];
    SCOPED_TRACE("run " + std::to_string(n + 1));
    const QString report = site.Path(QStringLiteral("report%1.csv").arg(n + 1));
    QStringList options = run.options;
    options.replaceInStrings(QStringLiteral("LAST"), previous);
    options.replaceInStrings(QStringLiteral("REPORT"), report);
    const QStringList args = QStringList{QStringLiteral("apply")} +
                             (options.contains(QStringLiteral("--only-failed")) ? QStringList() : QStringList{plan}) +
                             options + QStringList{QStringLiteral("--scan-timeout"), QStringLiteral("0.5"),
                                                   QStringLiteral("--timeout"),      QStringLiteral("3"),
                                                   QStringLiteral("--report"),       report} +
                             site.Endpoints();
    CliResult r;
    if (run.variable) {
      // No terminal: a script, at process level with its exit status.
      r = RunCli(args, Env(*run.variable));
    } else {
      CapturedConsole console;
      console.bInTerminal = true;
      console.typedLater = run.typed;
      console.answers = run.answers;
      r = RunInProcess(console, args);
      EXPECT_TRUE(console.answers.empty()) << "every choice was asked for";
    }
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, run.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString(run.err).replace(QStringLiteral("REPORT"), report))) << r.err.toStdString();
    site.Sim().Process().waitForReadyRead(200);
    const int total = site.ChangeRequests();
    EXPECT_EQ(total - requests, run.requests);
    requests = total;
    QStringList statuses;
    const std::vector<QStringList> records = site.Report(QFileInfo(report).fileName());
    for (std::size_t i = 1; i < records.size(); ++i) statuses << records[i][kStatus];
    EXPECT_EQ(statuses, run.statuses);
    previous = report;
  }
  site.Sim().Stop();
  EXPECT_FALSE(site.Sim().Stdout().contains(kOtherPassword));
}

// The statuses of twelve rows: `first` of them as given, the rest `rest`.
QStringList Statuses(QStringList first, const QString& rest, int total = 12) {
  while (first.size() < total) first << rest;
  return first;
}
const QString kApplied = QStringLiteral("applied");
const QString kRefused = QStringLiteral("refused");
const QString kNotReached = QStringLiteral("not reached");
// Index 7 is panel 7, because the plan lists panels 0 to 11 in order and the statuses do not
// include the header.
QStringList AllBut7(const QString& seven) {
  QStringList statuses = Statuses({}, kApplied);
  statuses[7] = seven;
  return statuses;
}

INSTANTIATE_TEST_SUITE_P(
    Batches, ApplyBatchSafetyTest,
    ::testing::Values(
        BatchCase{"an empty password from the variable is refused before anything is sent",
                  {{{},
                    QString(),
                    {},
                    {},
                    2,
                    0,
                    QStringLiteral("apply: the password is empty and would go to 12 devices. Nothing was sent; "
                                   "--empty-password sends it."),
                    Statuses({}, kNotReached)}}},
        BatchCase{"an empty password that is agreed stops at the first refusal",
                  {{{QStringLiteral("--empty-password")},
                    QString(),
                    {},
                    {},
                    11,
                    1,
                    QStringLiteral("00:1A:2B:00:00:00 (line 2) answered \"Invalid Password!\": stopped before the next "
                                   "device, so the password goes to no other. Run the rows left with: tarnwick-cli "
                                   "apply --only-failed REPORT"),
                    Statuses({kRefused}, kNotReached)}}},
        BatchCase{"a typed typo, retyped: that device again and the rest; panel 7 skipped",
                  {{{},
                    std::nullopt,
                    {"typo", "1234"},
                    {"r", "s"},
                    9,
                    13,
                    QStringLiteral("11 of 12 rows have"),
                    AllBut7(kRefused)}}},
        BatchCase{"a typed typo, the device skipped, then stopped at the next refusal",
                  {{{},
                    std::nullopt,
                    {"typo"},
                    {"s", "t"},
                    11,
                    2,
                    QStringLiteral("0 of 12 rows have"),
                    Statuses({kRefused, kRefused}, kNotReached)}}},
        BatchCase{"a wrong password in a script stops, and the rows left are run again until all are applied",
                  {{{},
                    QStringLiteral("typo"),
                    {},
                    {},
                    11,
                    1,
                    QStringLiteral("--only-failed REPORT"),
                    Statuses({kRefused}, kNotReached)},
                   // Panel 7's own password is refused in turn: skipped at the terminal.
                   {{QStringLiteral("--only-failed"), QStringLiteral("LAST")},
                    std::nullopt,
                    {"1234"},
                    {"s"},
                    9,
                    12,
                    QStringLiteral("11 of 12 rows have"),
                    AllBut7(kRefused)},
                   // Only panel 7's row is left.
                   {{QStringLiteral("--only-failed"), QStringLiteral("LAST")},
                    kOtherPassword,
                    {},
                    {},
                    0,
                    1,
                    QStringLiteral("1 of 1 rows have"),
                    {kApplied}}}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

// Panels prepared on the bench with their site addresses: requests go out
// by a card on 192.168.1.0/24 (carried to the simulator on loopback), and
// a row moves its panel out of that network. One consent for the whole
// plan, --outside-networks; without it nothing is sent.
TEST(ApplyCommandTest, AddressesOutsideTheCardsNetworksNeedOneConsentForThePlan) {
  PlanSite site(4);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const QString plan = site.Write(QStringLiteral("p.csv"),
                                  kHeader + SimMac(1) + QStringLiteral(",STATIC,192.168.1.61,,,,\n") + SimMac(2) +
                                      QStringLiteral(",STATIC,10.20.1.12,255.255.0.0,10.20.0.1,,\n"));
  const NetworkCard lab = Card("lab", "192.168.1.5", 24, 2);
  CardsTransport::Setup setup{{lab}, {}, false, QHostAddress(QStringLiteral("127.255.255.255")), lab.index};
  const QStringList args = {QStringLiteral("apply"),          plan,
                            QStringLiteral("--scan-timeout"), QStringLiteral("0.5"),
                            QStringLiteral("--port"),         QString::number(site.Sim().Port()),
                            QStringLiteral("--listen-port"),  QString::number(site.ListenPort())};
  auto log = std::make_shared<CardsTransportLog>();

  CapturedConsole refused;
  refused.environment["TARNWICK_PASSWORD"] = "1234";
  const CliResult stopped = RunInProcess(refused, args, CardsAccess({lab}, setup, log));
  EXPECT_EQ(stopped.exitCode, 8) << stopped.err.toStdString();
  EXPECT_TRUE(
      stopped.out.contains(QStringLiteral("      outside: The IP address 10.20.1.12 is outside the network "
                                          "of the card the device answered on (lab 192.168.1.5/24)")))
      << stopped.out.toStdString();
  EXPECT_TRUE(
      stopped.err.contains(QStringLiteral("apply: 1 row outside this computer's networks (shown above). "
                                          "Nothing was sent; --outside-networks sends them")))
      << stopped.err.toStdString();
  EXPECT_EQ(site.ChangeRequests(), 0);

  CapturedConsole agreed;
  agreed.environment["TARNWICK_PASSWORD"] = "1234";
  const CliResult run =
      RunInProcess(agreed, args + QStringList{QStringLiteral("--outside-networks")}, CardsAccess({lab}, setup, log));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("(line 3): applied, confirmed by a rescan"))) << run.out.toStdString();
  site.Sim().Stop();
  EXPECT_EQ(site.ChangeRequests(), 2);
  EXPECT_EQ(log->byCard, (std::vector<std::string>{lab.Label(), lab.Label()})) << "each change by its panel's card";
}

TEST(ApplyCommandTest, HelpNamesTheOptionsTheExitStatusAndAPlan) {
  const CliResult help = RunInProcess({QStringLiteral("apply"), QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* part :
       {"Usage: tarnwick-cli apply PLAN.csv", "--dry-run", "--report FILE", "--skip-problems", "--password-file F",
        "--timeout SEC", "--scan-timeout SEC", "--broadcast ADDR", "8 rows have problems", "10 stopped by Ctrl-C",
        "11 stopped at a device's \"Invalid Password!\"", "--only-failed REPORT", "--outside-networks",
        "--empty-password", "mac,ipType,ip,mask,gateway,serverIp,serverPort\n"}) {
    EXPECT_TRUE(help.out.contains(QLatin1String(part))) << part;
  }
  const CliResult main = RunInProcess({QStringLiteral("--help")});
  EXPECT_TRUE(main.out.contains(QStringLiteral("  apply        give every device of a CSV plan")))
      << main.out.toStdString();
  const CliResult missing = RunInProcess({QStringLiteral("apply")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(missing.err.startsWith(QStringLiteral("tarnwick-cli: apply: the plan file is missing\n")));
}

// The handover report of a run that stops at a refused password: the
// rows reached with their values before and after and the device's
// answer, the rows not reached, and the plan's devices, read back from
// the PDF. Without --site the site is named after the plan, and stderr
// says so.
// Panel 1 is to take the address panel 0 gives up. Every panel answers
// "Port Mapping Error": panel 0 keeps its address, so panel 1 is not sent
// (the two would share it). Once the panels answer again, the rows left
// are run, panel 0 moves first, and panel 1 takes its address.
TEST(ApplyWithSimulatorTest, ARowWaitsWhileTheDeviceHoldingItsAddressHasNotMoved) {
  const QString plan = kHeader + SimMac(0) + QStringLiteral(",STATIC,192.168.1.50,255.255.255.0,192.168.1.1,,\n") +
                       SimMac(1) + QStringLiteral(",STATIC,192.168.1.10,255.255.255.0,192.168.1.1,,\n");
  const QStringList options = {QStringLiteral("--scan-timeout"), QStringLiteral("0.5"), QStringLiteral("--timeout"),
                               QStringLiteral("2"), QStringLiteral("--report")};
  QString report;
  {
    PlanSite site(2, {QStringLiteral("--set-answer"), QStringLiteral("port-mapping")});
    ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
    const CliResult r = RunInProcess(QStringList{QStringLiteral("apply"), site.Write(QStringLiteral("p.csv"), plan)} +
                                         options + QStringList{site.Path(QStringLiteral("r.csv"))} + site.Endpoints(),
                                     Env(kPassword));
    EXPECT_EQ(r.exitCode, 9) << r.All().toStdString();
    const QString held = QStringLiteral(
        "not sent: 192.168.1.10 is still held by the device of line 2, whose change "
        "did not end confirmed; run the rows left once it has moved");
    EXPECT_TRUE(r.out.contains(QStringLiteral("[2/2] %1 (line 3): %2\n").arg(SimMac(1), held))) << r.out.toStdString();
    site.Sim().Stop();
    EXPECT_EQ(site.ChangeRequests(), 1) << "panel 1 got no request";
    const std::vector<QStringList> rows = site.Report(QStringLiteral("r.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][kStatus], QStringLiteral("refused"));
    EXPECT_EQ(rows[2][kStatus], QStringLiteral("not reached"));
    EXPECT_EQ(rows[2][kAnswer], QString());
    EXPECT_EQ(rows[2][kConfirmed], QStringLiteral("no"));
    EXPECT_EQ(rows[2][kNote], held);
    QFile file(site.Path(QStringLiteral("r.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    report = QString::fromUtf8(file.readAll());
  }
  PlanSite site(2);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const CliResult rest =
      RunInProcess(QStringList{QStringLiteral("apply"), QStringLiteral("--only-failed"),
                               site.Write(QStringLiteral("r.csv"), report)} +
                       options + QStringList{site.Path(QStringLiteral("rest.csv"))} + site.Endpoints(),
                   Env(kPassword));
  EXPECT_EQ(rest.exitCode, 0) << rest.All().toStdString();
  const std::map<QString, QStringList> now = site.Scan();
  EXPECT_EQ(now.at(SimMac(0))[1], QStringLiteral("192.168.1.50"));
  EXPECT_EQ(now.at(SimMac(1))[1], QStringLiteral("192.168.1.10"));
}

// A host that silently holds a row's planned address answers "applied"
// before the panel's "Invalid Password!" and then announces the planned
// values: the row is not confirmed, both are named, and neither the report
// nor the handover report takes the host's values for the panel's.
TEST(ApplyCommandTest, AHostAtAPlannedAddressCannotFakeTheRowsChange) {
  TARNWICK_NEEDS_SECOND_LOOPBACK_HOST();
  const QByteArray mac = "00:1A:2B:0A:0B:0C";
  const QByteArray record = RawPacket()
                                .Code(11)
                                .Mac(mac)
                                .IpType(1)
                                .Ip("192.168.5.20")
                                .Mask("255.255.255.0")
                                .Gateway("192.168.5.1")
                                .ServerIp("192.168.5.250")
                                .ServerPort(20001)
                                .Model(4)
                                .Bytes();
  const QByteArray planned = RawPacket(record).Ip("127.0.0.2").Mask("255.0.0.0").Gateway("127.0.0.1").Bytes();
  FakeDevice device;
  ASSERT_TRUE(device.IsReady());
  bool bAsked = false;
  bool bSent = true;
  device.SetResponder([&](const QByteArray& request) -> std::vector<QByteArray> {
    if (CodeOf(request) == 2) {
      bAsked = true;
      bSent = SendFrom("127.0.0.2", device.ReplyPort(), RawPacket().Code(22).Bytes()) && bSent;
      return {RawPacket().Code(33).Bytes()};
    }
    if (CodeOf(request) != 1) return {};
    if (bAsked) bSent = SendFrom("127.0.0.2", device.ReplyPort(), planned) && bSent;
    return {record};
  });
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plan = dir.filePath(QStringLiteral("p.csv"));
  QFile file(plan);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      (kHeader + QString::fromLatin1(mac) + QStringLiteral(",STATIC,127.0.0.2,255.0.0.0,127.0.0.1,,\n")).toUtf8());
  file.close();
  const QString pdf = dir.filePath(QStringLiteral("handover.pdf"));
  const CliResult r =
      RunInProcess(QStringList{QStringLiteral("apply"), plan, QStringLiteral("--scan-timeout"), QStringLiteral("0.5"),
                               QStringLiteral("--timeout"), QStringLiteral("2"), QStringLiteral("--report"),
                               dir.filePath(QStringLiteral("r.csv")), QStringLiteral("--report-pdf"), pdf} +
                       device.Endpoints(),
                   Env(kPassword));
  ASSERT_TRUE(bSent) << "127.0.0.2 could not send";
  EXPECT_EQ(r.exitCode, 9) << r.All().toStdString();
  const QString note = QStringLiteral(
      "not confirmed: 127.0.0.2 answered that the change was applied, but 127.0.0.1 "
      "answered \"Invalid Password!\"; one of them is not the device");
  EXPECT_TRUE(r.out.contains(QStringLiteral("(line 2): ") + note)) << r.out.toStdString();
  EXPECT_FALSE(r.All().contains(QStringLiteral("retype"))) << "contradicting answers are no refused password";
  QFile csv(dir.filePath(QStringLiteral("r.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  bool wellFormed = false;
  const std::vector<QStringList> rows = CsvRecords(QString::fromUtf8(csv.readAll()), wellFormed);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][kStatus], QStringLiteral("not confirmed"));
  EXPECT_EQ(rows[1][kConfirmed], QStringLiteral("no"));
  EXPECT_EQ(rows[1].mid(kIpTypeAfter, 6).join(QString()), QString()) << "no values after: neither side is sure";
  EXPECT_EQ(rows[1][kNote], note);
  if (!HavePdfToText()) GTEST_SKIP() << kNoPdfToText;
  const std::optional<QString> read = PdfText(pdf);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->contains(QStringLiteral("Plan run: 0 of 1 rows have their planned values"))) << read->toStdString();
  EXPECT_FALSE(read->contains(QStringLiteral("127.0.0.2"))) << read->toStdString();
}

TEST(ApplyWithSimulatorTest, TheHandoverReportHoldsTheRowsReachedWhenTheRunStops) {
  if (!HavePdfToText()) GTEST_SKIP() << kNoPdfToText;
  ASSERT_FALSE(CliProgram().isEmpty());
  PlanSite site(12);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  QString text = kHeader;
  for (int i = 0; i < 10; ++i) text += PlanRow(i);
  const QString plan = site.Write(QStringLiteral("east-gate.csv"), text);
  const QString pdf = site.Path(QStringLiteral("handover.pdf"));
  const CliResult run =
      RunCli(QStringList{QStringLiteral("apply"), plan, QStringLiteral("--scan-timeout"), QStringLiteral("1.5"),
                         QStringLiteral("--timeout"), QStringLiteral("3"), QStringLiteral("--report-pdf"), pdf} +
                 site.Endpoints(),
             Env(kPassword), 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 11) << "stopped at panel 7's refusal: " << run.err.toStdString();
  EXPECT_TRUE(
      run.err.contains(QStringLiteral("apply: no --site given: the handover report names the site "
                                      "'east-gate' after the plan file.")))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("Handover report written to ") + pdf)) << run.err.toStdString();

  const std::optional<QString> read = PdfText(pdf);
  ASSERT_TRUE(read.has_value());
  const QString& report = *read;
  EXPECT_TRUE(report.contains(QStringLiteral("east-gate"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("tarnwick-cli " TARNWICK_VERSION)));
  EXPECT_TRUE(report.contains(QStringLiteral("requests sent to 127.255.255.255 only")));
  EXPECT_TRUE(report.contains(QStringLiteral("Plan run: 7 of 10 rows have their planned values")));
  // Panel 0: its address before the run in its row's line, and under it
  // the arrow and the address the rescan showed.
  EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("%1 .*192\\.168\\.1\\.10[^\n]*\n[^\n]*→ %2")
                                                     .arg(SimMac(0), QRegularExpression::escape(PlannedIp(0))))))
      << report.toStdString();
  const auto line = [&](int i) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*%1\\s+%2 .*$").arg(i + 2).arg(SimMac(i)),
                                                         QRegularExpression::MultilineOption)
                                          .match(report);
    return m.hasMatch() ? m.captured(0) : QString();
  };
  EXPECT_TRUE(line(0).contains(QStringLiteral("applied")) && line(0).contains(QStringLiteral("yes")))
      << line(0).toStdString();
  EXPECT_TRUE(line(7).contains(QStringLiteral("refused")) && line(7).contains(QStringLiteral("Invalid Password!")))
      << line(7).toStdString();
  EXPECT_TRUE(line(9).contains(QStringLiteral("not reached"))) << line(9).toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Devices (10)")));
}

// Every state of the outcome table as apply prints it on a row's line: the
// core's result; a skipped row in short, its problems being listed above.
TEST(ApplyCommandResultTest, EveryRowStateReadsAsTheOutcomeTableSays) {
  const PlannedChange change = ChangeToSend();
  for (const RowOutcomeCase& c : RowOutcomeCases()) {
    SCOPED_TRACE(c.result);
    const QString expected = c.state == RowState::Skipped ? QStringLiteral("skipped: it has problems (see above)")
                                                          : QString::fromLatin1(c.result);
    EXPECT_EQ(cli::ApplyCommand::ResultText(change, c.Outcome()), expected);
  }
}

}  // namespace
}  // namespace tarnwick::test

// tarnwick-cli's commands with --site-file: what scan, watch, set and apply
// see and do goes into a real site file, against tarnwick-sim on loopback;
// the file's journal read back with `site journal`, checked with `site
// verify` and opened with SQLite behind the program's back. A run killed
// half-way, two programs writing at once, and files that cannot be
// written.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "cli/ExitCode.h"
#include "cli/InProcessCli.h"
#include "cli/SiteHarness.h"
#include "support/PdfText.h"
#include "support/ProcessText.h"
#include "support/SimProcess.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/resource.h>
#endif

namespace tarnwick::test {
namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

const QString kPassword = S("Kiln-7431");
const QString kPlanHeader = S("mac,ipType,ip,mask,gateway,serverIp,serverPort,door,location\n");

// The simulator's device i: "00:1A:2B:00:00:0I", at 192.168.1.(10 + i).
QString SimMac(int i) { return S("00:1A:2B:00:00:%1").arg(i, 2, 16, QLatin1Char('0')).toUpper(); }

QProcessEnvironment Password(const QString& password = kPassword) {
  QProcessEnvironment env;
  env.insert(S("TARNWICK_PASSWORD"), password);
  return env;
}

// Panels of tarnwick-sim on loopback, a folder, and a site file in it.
class SimSite {
 public:
  explicit SimSite(int devices, const QStringList& extra = {}) {
    m_nListenPort = FreeUdpPort();
    m_sim = std::make_unique<SimProcess>(QStringList{S("--devices"), QString::number(devices), S("--reply-port"),
                                                     QString::number(m_nListenPort), S("--password"), kPassword} +
                                         extra);
    m_siteFile = m_folder.Path(S("north.tarnwick"));
    m_bCreated = m_folder.Ready() &&
                 RunInProcess({S("site"), S("create"), m_siteFile, S("--name"), S("North Wing")}).exitCode == 0;
  }

  bool Ready() const { return m_bCreated && m_nListenPort != 0 && m_sim->Started(); }
  QString Error() const { return m_sim->Error(); }
  SimProcess& Sim() { return *m_sim; }
  const SiteFolder& Folder() const { return m_folder; }
  const QString& File() const { return m_siteFile; }

  QStringList Endpoints() const {
    return {S("--broadcast"),   S("127.0.0.1"),
            S("--port"),        QString::number(m_sim->Port()),
            S("--listen-port"), QString::number(m_nListenPort)};
  }
  QStringList Recording(const QString& operatorName = S("ines")) const {
    return {S("--site-file"), m_siteFile, S("--operator"), operatorName};
  }
  // `set MAC --static --ip IP` into the site file.
  QStringList Set(const QString& mac, const QString& ip) const {
    return QStringList{S("set"), mac, S("--static"), S("--ip"), ip, S("--scan-timeout"), S("1")} + Recording() +
           Endpoints();
  }
  QStringList Apply(const QString& plan, const QStringList& more = {}) const {
    return QStringList{S("apply"), plan, S("--scan-timeout"), S("1"), S("--timeout"), S("5")} + more + Recording() +
           Endpoints();
  }
  // A plan giving devices `first` to `last` 10.20.1.(10 + i), each with a door.
  QString Plan(int first, int last) const {
    QString text = kPlanHeader;
    for (int i = first; i <= last; ++i) {
      text += S("%1,STATIC,10.20.1.%2,255.255.0.0,10.20.0.1,,,D%3,\"Floor %4, East\"\n")
                  .arg(SimMac(i))
                  .arg(10 + i)
                  .arg(100 + i)
                  .arg(i);
    }
    return m_folder.Write(S("plan-%1-%2.csv").arg(first).arg(last), text.toUtf8());
  }

  int ChangeRequests() { return static_cast<int>(m_sim->Stdout().count(S("change request from"))); }
  int Scans() { return static_cast<int>(m_sim->Stdout().count(S("scan from"))); }

 private:
  SiteFolder m_folder;
  quint16 m_nListenPort = 0;
  std::unique_ptr<SimProcess> m_sim;
  QString m_siteFile;
  bool m_bCreated = false;
};

// tarnwick-cli as a process of its own, the password in its environment.
void StartWithPassword(QProcess& cli, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(S("TARNWICK_PASSWORD"), kPassword);
  cli.setProcessEnvironment(env);
  cli.start(CliProgram(), args);
}

// What the program writes to stdout, read until `enough` holds for it or
// the program has ended.
QString OutputUntil(QProcess& cli, const std::function<bool(const QString&)>& enough) {
  QString out;
  QDeadlineTimer deadline(60000);
  while (!enough(out) && cli.state() == QProcess::Running && !deadline.hasExpired()) {
    cli.waitForReadyRead(50);
    out += ProcessText(cli.readAllStandardOutput());
  }
  return out;
}

// The file's health as another program sees it: SQLite's own check and
// the journal's chain.
void ExpectWhole(const QString& siteFile) {
  {
    SqlFile sql(siteFile);
    ASSERT_TRUE(sql.Open());
    EXPECT_EQ(sql.IntegrityCheck(), S("ok"));
  }
  const CliResult verified = RunInProcess({S("site"), S("verify"), siteFile});
  EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString() << verified.err.toStdString();
}

// The change entries of the journal, by MAC.
std::map<QString, QJsonObject> ChangesOf(const QJsonArray& journal) {
  std::map<QString, QJsonObject> changes;
  for (const QJsonValue& value : journal) {
    const QJsonObject entry = value.toObject();
    if (entry.value(S("kind")).toString() == S("change")) changes[entry.value(S("mac")).toString()] = entry;
  }
  return changes;
}

QJsonObject Settings(const char* ipType, const QString& ip, const char* mask, const char* gateway, const char* serverIp,
                     int serverPort) {
  return {{S("ipType"), S(ipType)},     {S("ip"), ip},
          {S("mask"), S(mask)},         {S("gateway"), S(gateway)},
          {S("serverIp"), S(serverIp)}, {S("serverPort"), serverPort}};
}

// set journals the change as the device answers "applied" (confirmed not
// known yet) and again as it ended: the values before (as the scan found
// the device) and after, the answer and the confirmation; a refused
// password is journalled once, as refused. The password is nowhere in the
// file.
TEST(SiteRecordingTest, SetJournalsBeforeAfterAnswerAndConfirmation) {
  SimSite site(6);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();

  const CliResult done = RunInProcess(site.Set(SimMac(4), S("192.168.1.99")), Password());
  ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
  const CliResult refused = RunInProcess(site.Set(SimMac(5), S("192.168.1.98")), Password(S("Wrong-0815")));
  ASSERT_EQ(refused.exitCode, cli::kExitRefused) << refused.err.toStdString();

  const QJsonArray journal = JournalOf(site.File());
  ASSERT_EQ(journal.size(), 4) << "the creation, the applied change twice, the refused one";
  for (const int i : {1, 2}) {
    SCOPED_TRACE(i);
    const QJsonObject entry = journal[i].toObject();
    EXPECT_EQ(entry.value(S("kind")).toString(), S("change"));
    EXPECT_EQ(entry.value(S("mac")).toString(), SimMac(4));
    EXPECT_EQ(entry.value(S("operator")).toString(), S("ines"));
    EXPECT_EQ(entry.value(S("before")).toObject(),
              Settings("static", S("192.168.1.14"), "255.255.255.0", "192.168.1.1", "192.168.1.250", 20000));
    EXPECT_EQ(entry.value(S("after")).toObject(),
              Settings("static", S("192.168.1.99"), "255.255.255.0", "192.168.1.1", "192.168.1.250", 20000));
    EXPECT_EQ(entry.value(S("answer")).toInt(), 22);
    EXPECT_TRUE(entry.value(S("run")).isNull()) << "one device is no run";
    EXPECT_EQ(SortedKeys(entry.value(S("before")).toObject()), Sorted(kSettingsKeys));
  }
  EXPECT_TRUE(journal[1].toObject().value(S("confirmed")).isNull()) << "applied: the rescan had not ended";
  const QJsonObject applied = journal[2].toObject();
  EXPECT_EQ(applied.value(S("confirmed")), QJsonValue(true));
  {
    SqlFile sql(site.File());
    ASSERT_TRUE(sql.Open());
    EXPECT_EQ(sql.Column(S("SELECT outcome FROM journal WHERE kind = 'change' ORDER BY seq")),
              (QStringList{S("applied"), S("confirmed"), S("refused")}));
  }

  const QJsonObject wrong = journal[3].toObject();
  EXPECT_EQ(wrong.value(S("mac")).toString(), SimMac(5));
  EXPECT_EQ(wrong.value(S("answer")).toInt(), 33);
  EXPECT_EQ(wrong.value(S("confirmed")), QJsonValue(false));
  EXPECT_EQ(wrong.value(S("after")).toObject().value(S("ip")).toString(), S("192.168.1.98"));

  // The panels set's scan saw, the changed one with its newest change.
  const QJsonArray panels = PanelsOf(site.File());
  EXPECT_EQ(panels.size(), 6);
  const QJsonObject panel = PanelWith(panels, SimMac(4));
  EXPECT_EQ(panel.value(S("lastChange")).toString(), applied.value(S("time")).toString());
  EXPECT_EQ(panel.value(S("confirmed")), QJsonValue(true));
  EXPECT_EQ(JournalOf(site.File(), {S("--mac"), S("00-1a-2b-00-00-04")}).size(), 2);

  site.Sim().Stop();
  const QByteArray bytes = site.Folder().Read(S("north.tarnwick"));
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_FALSE(bytes.contains(kPassword.toUtf8()));
  EXPECT_FALSE(bytes.contains("Wrong-0815"));
  EXPECT_FALSE(QFileInfo::exists(site.File() + S("-journal")) || QFileInfo::exists(site.File() + S("-wal")))
      << "the file is whole with no program holding it";
  ExpectWhole(site.File());
}

// A journal edited behind the program's back (one entry's address changed
// by SQL) no longer verifies, and verify names that entry.
TEST(SiteRecordingTest, VerifyNamesTheEntryEditedBySql) {
  SimSite site(6);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  ASSERT_EQ(RunInProcess(site.Set(SimMac(4), S("192.168.1.99")), Password()).exitCode, 0);
  ASSERT_EQ(RunInProcess(site.Set(SimMac(2), S("192.168.1.97")), Password()).exitCode, 0);
  const QJsonArray journal = JournalOf(site.File());
  ASSERT_EQ(journal.size(), 5) << "the creation, and each change as applied and as confirmed";
  const QString head = journal[4].toObject().value(S("hash")).toString();
  const CliResult before = RunInProcess({S("site"), S("verify"), site.File()});
  ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
  EXPECT_EQ(before.out, S("entries: 5\nhead: %1\n").arg(head));

  {
    SqlFile sql(site.File());
    ASSERT_TRUE(sql.Open());
    EXPECT_EQ(sql.Execute(
                  S("UPDATE journal SET \"after\" = replace(\"after\", '192.168.1.99', '192.168.1.66') WHERE seq = 2")),
              1);
  }
  EXPECT_EQ(JournalOf(site.File())[1].toObject().value(S("after")).toObject().value(S("ip")).toString(),
            S("192.168.1.66"))
      << "the edit took";
  const CliResult after = RunInProcess({S("site"), S("verify"), site.File()});
  EXPECT_EQ(after.exitCode, cli::kExitJournalBroken) << after.err.toStdString();
  EXPECT_EQ(after.out, S("entries: 5\nhead: %1\nfirstBad: 2\n").arg(head));
  EXPECT_TRUE(after.err.contains(S("tarnwick-cli: site verify: journal entry 2 does not fit the chain")))
      << after.err.toStdString();
}

// scan and watch record the panels they saw: the values, the model and the
// time, beside the doors the site had from its door list.
TEST(SiteRecordingTest, ScanAndWatchRecordThePanelsSeen) {
  SimSite site(4);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const QString doors = site.Folder().Write(S("doors.csv"), "mac,door\n00:1A:2B:00:00:01,214\n00:1A:2B:00:00:09,999\n");
  ASSERT_EQ(RunInProcess({S("site"), S("import"), site.File(), doors}).exitCode, 0);

  const CliResult scan =
      RunInProcess(QStringList{S("scan"), S("--timeout"), S("0.5")} + site.Recording() + site.Endpoints());
  ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
  const QJsonArray panels = PanelsOf(site.File());
  ASSERT_EQ(panels.size(), 5) << "four seen, one only from the door list";
  const QJsonObject first = PanelWith(panels, SimMac(1));
  EXPECT_EQ(first.value(S("door")).toString(), S("214"));
  EXPECT_EQ(first.value(S("ip")).toString(), S("192.168.1.11"));
  EXPECT_EQ(first.value(S("ipType")).toString(), S("static"));
  EXPECT_EQ(first.value(S("mask")).toString(), S("255.255.255.0"));
  EXPECT_EQ(first.value(S("serverPort")).toInt(), 20000);
  EXPECT_TRUE(first.value(S("model")).isDouble());
  EXPECT_FALSE(first.value(S("modelName")).toString().isEmpty());
  EXPECT_TRUE(first.value(S("lastChange")).isNull());
  const QDateTime seen = QDateTime::fromString(first.value(S("lastSeen")).toString(), Qt::ISODateWithMs);
  ASSERT_TRUE(seen.isValid()) << first.value(S("lastSeen")).toString().toStdString();
  EXPECT_EQ(PanelWith(panels, SimMac(0)).value(S("ipType")).toString(), S("dhcp"));
  EXPECT_EQ(PanelWith(panels, SimMac(0)).value(S("door")).toString(), QString());
  EXPECT_TRUE(PanelWith(panels, SimMac(9)).value(S("lastSeen")).isNull());

  const CliResult watch = RunInProcess(QStringList{S("watch"), S("--interval"), S("0.3"), S("--for"), S("0.7")} +
                                       site.Recording() + site.Endpoints());
  ASSERT_EQ(watch.exitCode, 0) << watch.err.toStdString();
  const QJsonObject later = PanelWith(PanelsOf(site.File()), SimMac(1));
  EXPECT_GT(QDateTime::fromString(later.value(S("lastSeen")).toString(), Qt::ISODateWithMs), seen);
  EXPECT_EQ(later.value(S("door")).toString(), S("214"));
  EXPECT_EQ(JournalOf(site.File()).size(), 2) << "panels seen are no journal entries";
  ExpectWhole(site.File());
}

// apply journals the run and every row it sent, each row in the run, and
// an applied row's door and location go to its panel. The handover
// report names the site of the site file.
TEST(SiteRecordingTest, ApplyJournalsEveryRowAndGivesThePanelsTheirDoors) {
  SimSite site(8);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const QString pdf = site.Folder().Path(S("handover.pdf"));
  const CliResult r = RunInProcess(site.Apply(site.Plan(1, 5), {S("--report-pdf"), pdf}), Password());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(S("no --site given"))) << r.err.toStdString();

  const QJsonArray journal = JournalOf(site.File());
  std::vector<QJsonObject> runs;
  for (const QJsonValue& value : journal) {
    if (value.toObject().value(S("kind")).toString() == S("run")) runs.push_back(value.toObject());
  }
  ASSERT_FALSE(runs.empty());
  const qint64 run = runs.front().value(S("seq")).toInteger();
  const std::map<QString, QJsonObject> changes = ChangesOf(journal);
  ASSERT_EQ(changes.size(), 5u);
  const QJsonArray panels = PanelsOf(site.File());
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const QJsonObject& change = changes.at(SimMac(i));
    EXPECT_EQ(change.value(S("run")).toInteger(), run);
    EXPECT_GT(change.value(S("seq")).toInteger(), run);
    EXPECT_EQ(change.value(S("answer")).toInt(), 22);
    EXPECT_EQ(change.value(S("confirmed")), QJsonValue(true));
    EXPECT_EQ(change.value(S("before")).toObject().value(S("ip")).toString(), S("192.168.1.%1").arg(10 + i));
    EXPECT_EQ(change.value(S("after")).toObject().value(S("ip")).toString(), S("10.20.1.%1").arg(10 + i));
    const QJsonObject panel = PanelWith(panels, SimMac(i));
    EXPECT_EQ(panel.value(S("door")).toString(), S("D%1").arg(100 + i));
    EXPECT_EQ(panel.value(S("location")).toString(), S("Floor %1, East").arg(i));
    EXPECT_EQ(panel.value(S("confirmed")), QJsonValue(true));
  }
  EXPECT_TRUE(PanelWith(panels, SimMac(6)).isEmpty()) << "apply's own scan records no panels";
  ExpectWhole(site.File());
  if (!HavePdfToText()) GTEST_SKIP() << kNoPdfToText;
  const std::optional<QString> text = PdfText(pdf);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->contains(S("North Wing"))) << text->toStdString();
}

// Killed while a slow panel is awaited: every row whose answer the
// progress showed is in the journal, the file is whole and its chain fits.
TEST(SiteRecordingTest, AKilledApplyLeavesEveryAnsweredRowInTheJournal) {
  SimSite site(14, {S("--answer-delay-ms"), S("400")});
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  QProcess cli;
  StartWithPassword(cli, site.Apply(site.Plan(1, 12)));
  ASSERT_TRUE(cli.waitForStarted(10000));

  // The rows told as answered: "[3/12] 00:1A:2B:00:00:03 (line 4): ...".
  static const QRegularExpression kDone(S(R"(^\[(\d+)/12\] (\S+) \(line \d+\): )"),
                                        QRegularExpression::MultilineOption);
  QString out = OutputUntil(cli, [](const QString& text) { return text.count(kDone) >= 3; });
  ASSERT_GE(out.count(kDone), 3) << out.toStdString() << ProcessText(cli.readAllStandardError()).toStdString();
  cli.kill();  // SIGKILL: nothing of the program runs after this
  ASSERT_TRUE(cli.waitForFinished(10000));
  out += ProcessText(cli.readAllStandardOutput());
  EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);

  QSet<QString> answered;
  for (auto it = kDone.globalMatch(out); it.hasNext();) answered.insert(it.next().captured(2));
  ASSERT_LT(answered.size(), 12) << "killed before the run ended";
  ExpectWhole(site.File());
  const std::map<QString, QJsonObject> changes = ChangesOf(JournalOf(site.File()));
  for (const QString& mac : answered) {
    ASSERT_TRUE(changes.count(mac)) << mac.toStdString() << " was answered and is not in the journal";
    EXPECT_EQ(changes.at(mac).value(S("confirmed")), QJsonValue(true)) << mac.toStdString();
  }
  // No more than one row the progress had not told yet: the one whose line
  // the kill cut off.
  EXPECT_LE(changes.size(), static_cast<std::size_t>(answered.size()) + 1);
}

// What the simulator has printed since its first change request: the
// rescan's first request comes after the program has taken the answer.
bool RescanAfterChange(SimProcess& sim, QProcess& cli) {
  const auto seen = [&] {
    const QString out = sim.Stdout();
    const qsizetype change = out.indexOf(S("change request from"));
    return change >= 0 && out.indexOf(S("scan from"), change) >= 0;
  };
  QDeadlineTimer deadline(60000);
  while (!seen()) {
    // Without a wait of its own the program's end would not be noticed.
    if (cli.waitForFinished(0) || cli.state() != QProcess::Running || deadline.hasExpired()) return seen();
    sim.Process().waitForReadyRead(100);
  }
  return true;
}

// Killed once the device has answered "applied" and before its rescan can
// confirm it (the panel stays silent after its change, and the rescan
// lasts seconds): the change is in the journal, as applied with its
// confirmation not known, and the file is whole. For one device (set) and
// a plan's row (apply) alike.
TEST(SiteRecordingTest, AKillDuringTheRescanLeavesTheAppliedChangeInTheJournal) {
  struct Case {
    const char* name;
    std::function<QStringList(const SimSite&)> args;
  };
  const Case cases[] = {
      {"set",
       [](const SimSite& site) {
         return QStringList{S("set"),    SimMac(1),        S("--static"),  S("--ip"),      S("10.20.1.11"),
                            S("--mask"), S("255.255.0.0"), S("--gateway"), S("10.20.0.1"), S("--scan-timeout"),
                            S("3")} +
                site.Recording() + site.Endpoints();
       }},
      {"apply", [](const SimSite& site) {
         return QStringList{S("apply"), site.Plan(1, 2), S("--scan-timeout"), S("3")} + site.Recording() +
                site.Endpoints();
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimSite site(3, {S("--silent-after-change")});
    ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
    QProcess cli;
    StartWithPassword(cli, c.args(site));
    ASSERT_TRUE(cli.waitForStarted(10000));
    ASSERT_TRUE(RescanAfterChange(site.Sim(), cli))
        << site.Sim().Stdout().toStdString() << ProcessText(cli.readAllStandardError()).toStdString();
    cli.kill();  // SIGKILL: nothing of the program runs after this
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit) << "killed while the rescan lasted";
    EXPECT_EQ(site.ChangeRequests(), 1);

    ExpectWhole(site.File());
    const QJsonArray journal = JournalOf(site.File());
    std::vector<QJsonObject> changes;
    for (const QJsonValue& value : journal) {
      if (value.toObject().value(S("kind")).toString() == S("change")) changes.push_back(value.toObject());
    }
    ASSERT_EQ(changes.size(), 1u) << "the device answered: its change is in the journal";
    const QJsonObject& change = changes.front();
    EXPECT_EQ(change.value(S("mac")).toString(), SimMac(1));
    EXPECT_EQ(change.value(S("answer")).toInt(), 22);
    EXPECT_TRUE(change.value(S("confirmed")).isNull()) << "the rescan had not ended";
    EXPECT_EQ(change.value(S("before")).toObject().value(S("ip")).toString(), S("192.168.1.11"));
    EXPECT_EQ(change.value(S("after")).toObject().value(S("ip")).toString(), S("10.20.1.11"));
    {
      SqlFile sql(site.File());
      ASSERT_TRUE(sql.Open());
      EXPECT_EQ(sql.Column(S("SELECT outcome FROM journal WHERE kind = 'change'")), QStringList{S("applied")});
    }
    const QJsonObject panel = PanelWith(PanelsOf(site.File()), SimMac(1));
    EXPECT_EQ(panel.value(S("lastChange")).toString(), change.value(S("time")).toString());
    EXPECT_TRUE(panel.value(S("confirmed")).isNull()) << "not known: the program was killed before it knew";
  }
}

// Two programs write the same site file at once: an apply running its
// rows, and beside it a door list imported and a set against another
// simulator. Both succeed, and the file is whole.
TEST(SiteRecordingTest, TwoWritersAtOnceBothSucceed) {
  SimSite site(8, {S("--answer-delay-ms"), S("1000")});
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const quint16 otherPort = FreeUdpPort();
  SimProcess other({S("--devices"), S("3"), S("--first-index"), S("32"), S("--reply-port"), QString::number(otherPort),
                    S("--password"), kPassword});
  ASSERT_TRUE(other.Started()) << other.Error().toStdString();
  const QStringList otherEndpoints = {S("--broadcast"),   S("127.0.0.1"),
                                      S("--port"),        QString::number(other.Port()),
                                      S("--listen-port"), QString::number(otherPort)};

  QProcess apply;
  StartWithPassword(apply, site.Apply(site.Plan(1, 6)));
  ASSERT_TRUE(apply.waitForStarted(10000));
  QString out = OutputUntil(apply, [](const QString& text) { return text.contains(S("[1/6] ")); });
  ASSERT_TRUE(out.contains(S("[1/6] "))) << out.toStdString();

  // While the rows go on: a door list, then a change by another program.
  QString doors = S("mac,door,location\n");
  for (int i = 0; i < 40; ++i) doors += S("%1,W%2,West\n").arg(SimMac(0x40 + i)).arg(i);
  const CliResult imported =
      RunCli({S("site"), S("import"), site.File(), site.Folder().Write(S("doors.csv"), doors.toUtf8())});
  EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  const CliResult set = RunCli(QStringList{S("set"), S("00:1A:2B:00:00:22"), S("--dhcp"), S("--scan-timeout"), S("1")} +
                                   site.Recording(S("noor")) + otherEndpoints,
                               Password());
  EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();

  ASSERT_TRUE(apply.waitForFinished(60000));
  out += ProcessText(apply.readAllStandardOutput());
  EXPECT_EQ(apply.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(apply.exitCode(), 0) << ProcessText(apply.readAllStandardError()).toStdString();

  ExpectWhole(site.File());
  const QJsonArray journal = JournalOf(site.File());
  const std::map<QString, QJsonObject> changes = ChangesOf(journal);
  EXPECT_EQ(changes.size(), 7u) << "six rows and the set";
  EXPECT_EQ(changes.at(S("00:1A:2B:00:00:22")).value(S("operator")).toString(), S("noor"));
  // The other program's entries lie between the run's start and its end:
  // both wrote while the other had the file open.
  std::vector<qint64> runs, imports;
  for (const QJsonValue& value : journal) {
    const QString kind = value.toObject().value(S("kind")).toString();
    if (kind == S("run")) runs.push_back(value.toObject().value(S("seq")).toInteger());
    if (kind == S("import")) imports.push_back(value.toObject().value(S("seq")).toInteger());
  }
  ASSERT_EQ(runs.size(), 2u) << "the run's start and its end";
  ASSERT_EQ(imports.size(), 1u);
  const qint64 setSeq = changes.at(S("00:1A:2B:00:00:22")).value(S("seq")).toInteger();
  EXPECT_LT(runs[0], imports[0]);
  EXPECT_LT(imports[0], setSeq);
  EXPECT_LT(setSeq, runs[1]);
  EXPECT_EQ(PanelsOf(site.File()).size(), 40 + 6 + 3) << "the door list, the plan's rows, what set's scan saw";
}

// A site file that cannot be written stops every command that records
// before anything is sent, with the file's own reason and status 14.
TEST(SiteRecordingTest, AFileThatCannotBeWrittenStopsBeforeAnythingIsSent) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  FakeDevice device(AnswerScans({SampleAnnouncement()}));
  ASSERT_TRUE(device.IsReady());
  {
    // Another program's database: SQLite, but no site file.
    SqlFile other(folder.Path(S("other.sqlite")));
    ASSERT_TRUE(other.Open());
    other.Execute(S("CREATE TABLE recipes (name TEXT)"));
  }
  ASSERT_TRUE(QDir(folder.Path(QString())).mkdir(S("folder.tarnwick")));
  // A site file of a newer Tarnwick.
  const QString newer = folder.Path(S("newer.tarnwick"));
  ASSERT_EQ(RunInProcess({S("site"), S("create"), newer, S("--name"), S("Next")}).exitCode, 0);
  {
    SqlFile sql(newer);
    ASSERT_TRUE(sql.Open());
    sql.Execute(S("PRAGMA user_version = 99"));
  }
  const QString plan = folder.Write(S("plan.csv"),
                                    "mac,ipType,ip,mask,gateway,serverIp,serverPort\n"
                                    "00:1A:2B:00:00:07,DHCP,,,,,\n");
  const QString files[] = {folder.Write(S("doors.csv"), "mac,door\n00:1A:2B:00:00:07,1\n"),
                           folder.Write(S("empty.tarnwick"), QByteArray()),
                           folder.Path(S("other.sqlite")),
                           folder.Path(S("folder.tarnwick")),
                           folder.Path(S("missing.tarnwick")),
                           newer};
  for (const QString& file : files) {
    const QByteArray before = QFileInfo(file).isFile() ? folder.Read(QFileInfo(file).fileName()) : QByteArray();
    for (const QStringList& command :
         {QStringList{S("scan"), S("--timeout"), S("0.3")}, QStringList{S("watch"), S("--for"), S("0.3")},
          QStringList{S("set"), S("00:1A:2B:00:00:07"), S("--dhcp")}, QStringList{S("apply"), plan}}) {
      SCOPED_TRACE((command.first() + S(" ") + QFileInfo(file).fileName()).toStdString());
      const CliResult r =
          RunInProcess(command + QStringList{S("--site-file"), file} + device.Endpoints(), Password(S("1234")));
      EXPECT_EQ(r.exitCode, cli::kExitSiteFile) << r.err.toStdString();
      EXPECT_TRUE(r.err.startsWith(S("tarnwick-cli: %1: ").arg(command.first()))) << r.err.toStdString();
      EXPECT_TRUE(r.err.contains(S("Nothing was sent."))) << r.err.toStdString();
      if (file == newer) {
        EXPECT_TRUE(r.err.contains(S("schema version 99"))) << r.err.toStdString();
      }
      device.Collect();
      EXPECT_TRUE(device.Requests().empty()) << "a request went out";
    }
    if (QFileInfo(file).isFile()) {
      EXPECT_EQ(folder.Read(QFileInfo(file).fileName()), before) << "left as it was";
    }
  }
  EXPECT_FALSE(QFileInfo::exists(folder.Path(S("missing.tarnwick")))) << "no site file is made by a command";
}

// The site file grows no further (the file size limit of the process):
// the row the journal cannot take ends the run, with the reason and
// status 14; every row before it stays in the journal, whole.
TEST(SiteRecordingTest, AWriteThatFailsStopsTheRunAndKeepsWhatWasWritten) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "the size limit of a process (RLIMIT_FSIZE) is a Unix one";
#else
  SimSite site(40);
  ASSERT_TRUE(site.Ready()) << site.Error().toStdString();
  const qint64 size = QFileInfo(site.File()).size();
  QProcess cli;
  // Files of the child stop at the site file's size now: the first page
  // the journal needs more fails (EFBIG, with SIGXFSZ ignored).
  cli.setChildProcessModifier([size] {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {static_cast<rlim_t>(size), static_cast<rlim_t>(size)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  StartWithPassword(cli, site.Apply(site.Plan(1, 39)));
  ASSERT_TRUE(cli.waitForStarted(10000));
  ASSERT_TRUE(cli.waitForFinished(120000));
  const QString out = ProcessText(cli.readAllStandardOutput());
  const QString err = ProcessText(cli.readAllStandardError());
  EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(cli.exitCode(), cli::kExitSiteFile) << err.toStdString();
  EXPECT_TRUE(err.contains(S("tarnwick-cli: apply: "))) << err.toStdString();
  site.Sim().Stop();
  EXPECT_LT(site.ChangeRequests(), 39) << "the run stopped";

  ExpectWhole(site.File());
  // A row is journalled as its device answers and again as it ends: the
  // write that failed was the last row's first or its second.
  const QJsonArray journal = JournalOf(site.File());
  int ended = 0;
  for (const QJsonValue& value : journal) {
    const QJsonObject entry = value.toObject();
    if (entry.value(S("kind")).toString() == S("change") && !entry.value(S("confirmed")).isNull()) ++ended;
  }
  EXPECT_EQ(ended + 1, site.ChangeRequests()) << "every row sent has its end journalled but the one that could not";
  const int rows = static_cast<int>(ChangesOf(journal).size());
  EXPECT_GE(rows, ended);
  EXPECT_LE(rows, site.ChangeRequests());
#endif
}

}  // namespace
}  // namespace tarnwick::test

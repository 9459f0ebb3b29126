// What goes wrong with a site file: files that are none, a newer schema,
// a lock held elsewhere, a full disk, files and folders that cannot be
// written, other processes at the same time. Each leaves the file as it
// was, or every entry reported written.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

#include "site/SiteFile.h"
#include "site/SiteFileTesting.h"
#include "site/SiteSchema.h"
#include "site/SiteTestSupport.h"
#include "support/MessageDescription.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tarnwick {
namespace {

using test::FileBytes;
using test::FolderEntries;
using test::IntegrityOf;
using test::kWho;
using test::RawSqlite;
using test::SteppingClock;

std::string U8(const QString& text) { return text.toUtf8().toStdString(); }

// A file's bytes and its time of last change: what "left as it was" means.
struct FileState {
  QByteArray bytes;
  QDateTime modified;
  qint64 size = -1;
  friend bool operator==(const FileState&, const FileState&) = default;
};

FileState StateOf(const QString& path) {
  const QFileInfo info(path);
  return {info.isFile() ? FileBytes(path) : QByteArray(), info.lastModified(), info.isFile() ? info.size() : -1};
}

class SiteFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("site.tarnwick"));
    // A lock held by the test is met after a short wait, not the 5 s a
    // program waits.
    SiteFileTesting::SetBusyTimeout(50);
  }
  void TearDown() override { SiteFileTesting::SetBusyTimeout(5000); }

  std::unique_ptr<SiteFile> MakeSite(const QString& path) {
    Message error;
    auto site = SiteFile::Create(path, QStringLiteral("South"), kWho, &error, SteppingClock());
    EXPECT_TRUE(site) << Describe(error);
    return site;
  }

  QTemporaryDir m_dir;
  QString m_path;
};

// A path that is no site file, made the way each comes about.
struct BadFileCase {
  const char* name;
  void (*make)(const QString& path);
  MessageId expected;
};

void WriteText(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void OtherDatabase(const QString& path, const QString& setup) {
  RawSqlite raw(path);
  ASSERT_TRUE(raw.ok());
  ASSERT_TRUE(raw.Exec(QStringLiteral("CREATE TABLE contacts (name TEXT, phone TEXT)")));
  ASSERT_TRUE(raw.Exec(QStringLiteral("INSERT INTO contacts VALUES ('Ines', '0815')")));
  if (!setup.isEmpty()) {
    ASSERT_TRUE(raw.Exec(setup));
  }
}

// A site file's first `keep` bytes (-1: all, but everything after the
// header overwritten; -2: all, its journal table dropped): the mark of a
// site file on what is none.
void SiteFileCut(const QString& path, qint64 keep) {
  QTemporaryDir dir;
  const QString whole = dir.filePath(QStringLiteral("whole.tarnwick"));
  ASSERT_TRUE(SiteFile::Create(whole, QStringLiteral("Cut"), kWho, nullptr, SteppingClock()));
  if (keep == -2) {
    RawSqlite raw(whole);
    ASSERT_TRUE(raw.Exec(QStringLiteral("DROP TABLE journal")));
  }
  QByteArray bytes = FileBytes(whole);
  if (keep >= 0) {
    bytes.truncate(keep);
  } else if (keep == -1) {
    for (qsizetype i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  }
  WriteText(path, bytes);
}

const BadFileCase kBadFiles[] = {
    {"a CSV file", [](const QString& p) { WriteText(p, "mac,door\n00:1A:2B:00:00:05,214\n"); },
     MessageId::SiteNotASiteFile},
    {"an empty file", [](const QString& p) { WriteText(p, ""); }, MessageId::SiteNotASiteFile},
    {"a file shorter than a database's header", [](const QString& p) { WriteText(p, QByteArray("SQLite format 3", 16)); },
     MessageId::SiteNotASiteFile},
    {"a directory", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, MessageId::SiteNotASiteFile},
    {"another program's SQLite database", [](const QString& p) { OtherDatabase(p, {}); },
     MessageId::SiteNotASiteFile},
    {"another program's database with its own application id",
     [](const QString& p) { OtherDatabase(p, QStringLiteral("PRAGMA application_id = 1234")); },
     MessageId::SiteNotASiteFile},
    {"another program's database in WAL mode",
     [](const QString& p) { OtherDatabase(p, QStringLiteral("PRAGMA journal_mode = WAL")); },
     MessageId::SiteNotASiteFile},
    // The database's own reason follows the path ("database disk image is
    // malformed").
    {"a site file's header and nothing after", [](const QString& p) { SiteFileCut(p, 100); },
     MessageId::SiteNotOpened},
    {"a site file overwritten after its header", [](const QString& p) { SiteFileCut(p, -1); },
     MessageId::SiteNotOpened},
    {"a site file without its tables", [](const QString& p) { SiteFileCut(p, -2); }, MessageId::SiteNotASiteFile},
    {"nothing at all", [](const QString&) {}, MessageId::SiteNotFound},
};

TEST_F(SiteFaultsTest, APathThatIsNoSiteFileIsRefusedAndLeftByteForByte) {
  for (const BadFileCase& c : kBadFiles) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.tarnwick"));
    c.make(path);
    const FileState before = StateOf(path);
    const QStringList entries = FolderEntries(dir.path());
    for (const bool bReadOnly : {false, true}) {
      Message error;
      EXPECT_FALSE(SiteFile::Open(path, kWho, &error, bReadOnly, SteppingClock()));
      EXPECT_EQ(error.id, c.expected) << Describe(error);
      ASSERT_FALSE(error.args.empty());
      EXPECT_EQ(error.args.front(), U8(path));
      EXPECT_EQ(error.args.size(), c.expected == MessageId::SiteNotOpened ? 2u : 1u);
    }
    EXPECT_EQ(StateOf(path), before);
    EXPECT_EQ(FolderEntries(dir.path()), entries) << "nothing made beside it";
  }
}

TEST_F(SiteFaultsTest, AFileOfANewerSchemaIsRefusedNamingBothVersionsAndNeverWritten) {
  MakeSite(m_path).reset();
  {
    RawSqlite raw(m_path);
    ASSERT_TRUE(raw.Exec(QStringLiteral("PRAGMA user_version = %1").arg(SiteFile::SchemaVersion() + 1)));
  }
  const FileState before = StateOf(m_path);
  for (const bool bReadOnly : {false, true}) {
    Message error;
    EXPECT_FALSE(SiteFile::Open(m_path, kWho, &error, bReadOnly, SteppingClock()));
    EXPECT_EQ(error, (Message{MessageId::SiteNewerSchema,
                              {U8(m_path), std::to_string(SiteFile::SchemaVersion() + 1),
                               std::to_string(SiteFile::SchemaVersion())}}));
  }
  EXPECT_EQ(StateOf(m_path), before);
  EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{QStringLiteral("site.tarnwick")});
}

TEST_F(SiteFaultsTest, AnOlderFileThatCannotBeWrittenIsNotReadAsIfItWereCurrent) {
  {
    RawSqlite raw(m_path);
    ASSERT_TRUE(raw.Exec(QStringLiteral("PRAGMA application_id = %1").arg(kSiteApplicationId)));
  }
  const FileState before = StateOf(m_path);
  Message error;
  EXPECT_FALSE(SiteFile::Open(m_path, kWho, &error, true, SteppingClock()));
  EXPECT_EQ(error, (Message{MessageId::SiteOlderReadOnly, {U8(m_path), "0", std::to_string(SiteFile::SchemaVersion())}}));
  EXPECT_EQ(StateOf(m_path), before);
}

TEST_F(SiteFaultsTest, OpenedReadOnlyItIsReadButNeverWritten) {
  {
    auto site = MakeSite(m_path);
    ASSERT_TRUE(site);
    ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214")));
  }
  const FileState before = StateOf(m_path);
  Message error;
  auto site = SiteFile::Open(m_path, kWho, &error, true, SteppingClock());
  ASSERT_TRUE(site) << Describe(error);
  EXPECT_TRUE(site->ReadOnly());
  EXPECT_EQ(site->ReadOnlyReason(), Message{MessageId::SiteAskedReadOnly});
  EXPECT_EQ(site->Panels().size(), 1u);
  EXPECT_TRUE(site->Verify().ok());
  const Message refused{MessageId::SiteReadOnly, {}, {}, {Message{MessageId::SiteAskedReadOnly}}};
  EXPECT_FALSE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("215")));
  EXPECT_EQ(site->LastError(), refused);
  EXPECT_FALSE(site->RunStarted({ChangeSource::Plan, "plan.csv", 1}));
  const SeenPanel seen[] = {{"00:1A:2B:00:00:05", 5, 0, {}, "10.0.0.5", "eth0"}};
  EXPECT_FALSE(site->PanelsSeen(seen));
  EXPECT_EQ(site->LastError(), refused);
  site.reset();
  EXPECT_EQ(StateOf(m_path), before);
}

// One whole file when closed, every commit on the disk, a program's wait
// for another's lock: how each site file's connection is set up.
TEST_F(SiteFaultsTest, EachConnectionIsSetUpForAWholeDurableFileAndWaitsForALock) {
  SiteFileTesting::SetBusyTimeout(5000);
  auto site = MakeSite(m_path);
  ASSERT_TRUE(site);
  EXPECT_EQ(SiteFileTesting::Pragma(*site, QStringLiteral("journal_mode")).toString(), QStringLiteral("delete"));
  EXPECT_EQ(SiteFileTesting::Pragma(*site, QStringLiteral("synchronous")).toInt(), 2) << "FULL";
  EXPECT_EQ(SiteFileTesting::Pragma(*site, QStringLiteral("foreign_keys")).toInt(), 1);
  EXPECT_EQ(SiteFileTesting::Pragma(*site, QStringLiteral("busy_timeout")).toInt(), 5000);
  SiteFileTesting::SetBusyTimeout(50);
  auto second = SiteFile::Open(m_path, kWho, nullptr, false, SteppingClock());
  ASSERT_TRUE(second);
  EXPECT_EQ(SiteFileTesting::Pragma(*second, QStringLiteral("busy_timeout")).toInt(), 50);
}

TEST_F(SiteFaultsTest, ALockHeldBeyondTheBusyWaitRefusesOpenAndWritesUntilItGoes) {
  auto site = MakeSite(m_path);
  ASSERT_TRUE(site);
  RawSqlite holder(m_path);
  ASSERT_TRUE(holder.Exec(QStringLiteral("BEGIN EXCLUSIVE")));

  Message error;
  EXPECT_FALSE(SiteFile::Open(m_path, kWho, &error, false, SteppingClock()));
  EXPECT_EQ(error, (Message{MessageId::SiteLocked, {U8(m_path)}}));
  EXPECT_FALSE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214")));
  EXPECT_EQ(site->LastError(), (Message{MessageId::SiteLocked, {U8(m_path)}}));

  ASSERT_TRUE(holder.Exec(QStringLiteral("ROLLBACK")));
  EXPECT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214")));
  EXPECT_FALSE(site->LastError()) << "a write that succeeds clears the last fault";
  EXPECT_TRUE(SiteFile::Open(m_path, kWho, &error, false, SteppingClock())) << Describe(error);
}

// A read that fails is no empty site: each read says so, and verify names
// no entry for a journal it could not read.
TEST_F(SiteFaultsTest, AReadThatFailsSaysWhyAndIsNeverAnEmptySite) {
  auto site = MakeSite(m_path);
  ASSERT_TRUE(site);
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214")));
  {
    RawSqlite holder(m_path);
    ASSERT_TRUE(holder.Exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const Message locked{MessageId::SiteLocked, {U8(m_path)}};
    EXPECT_TRUE(site->Panels().empty());
    EXPECT_EQ(site->LastError(), locked) << "a failed read is said";
    EXPECT_FALSE(site->ReadPanels());
    EXPECT_FALSE(site->ReadJournal());
    EXPECT_FALSE(site->ReadJournal(QStringLiteral("00:1A:2B:00:00:05")));
    EXPECT_FALSE(site->ReadInfo());
    EXPECT_EQ(site->LastError(), locked);
    const JournalCheck check = site->Verify();
    EXPECT_FALSE(check.ok());
    EXPECT_FALSE(check.firstBad) << "no entry is named for a journal that was not read";
    EXPECT_EQ(check.readError, locked);
    ASSERT_TRUE(holder.Exec(QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(site->ReadPanels());
    EXPECT_EQ(site->ReadPanels()->size(), 1u);
    EXPECT_EQ(site->ReadJournal()->size(), 2u);
    EXPECT_EQ(site->ReadInfo()->name, QStringLiteral("South"));
    EXPECT_TRUE(site->Verify().ok());
    ASSERT_TRUE(holder.Exec(QStringLiteral("DROP TABLE journal")));
  }
  const JournalCheck check = site->Verify();
  EXPECT_FALSE(check.firstBad);
  ASSERT_TRUE(check.readError);
  EXPECT_EQ(check.readError->id, MessageId::SiteNotRead);
  ASSERT_EQ(check.readError->args.size(), 2u);
  EXPECT_EQ(check.readError->args[0], U8(m_path));
  EXPECT_NE(check.readError->args[1].find("journal"), std::string::npos) << Describe(check.readError);
  EXPECT_FALSE(site->ReadJournal());
  EXPECT_EQ(site->LastError()->id, MessageId::SiteNotRead);
  EXPECT_FALSE(site->ReadPanels()) << "the panels' newest change is read from the journal";
}

TEST_F(SiteFaultsTest, AFullDiskStopsTheWriteWithItsReasonAndKeepsEveryEntryBefore) {
  auto site = MakeSite(m_path);
  ASSERT_TRUE(site);
  ASSERT_TRUE(SiteFileTesting::SetMaxPageCount(*site, SiteFileTesting::PageCount(*site)));
  int written = 0;
  QString failedMac;
  for (int i = 0; i < 5000 && failedMac.isEmpty(); ++i) {
    const QString mac = QStringLiteral("00:1A:2B:00:%1:%2").arg(i / 256, 2, 16, QLatin1Char('0')).arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();
    ChangeRecord change{ChangeSource::Plan, {}, mac.toStdString(), {}, {1, "10.0.0.9", "255.0.0.0", "", "", 0},
                        std::uint8_t{0x22}, RecordedOutcome::Confirmed, true, std::string("door ") + std::to_string(i),
                        {}};
    if (site->ChangeEnded(change)) {
      ++written;
    } else {
      failedMac = mac;
    }
  }
  ASSERT_FALSE(failedMac.isEmpty()) << "the file never filled up";
  ASSERT_TRUE(site->LastError());
  EXPECT_EQ(site->LastError()->id, MessageId::SiteNotWritten);
  ASSERT_EQ(site->LastError()->args.size(), 1u);
  EXPECT_NE(site->LastError()->args[0].find("full"), std::string::npos) << Describe(site->LastError());

  EXPECT_EQ(site->Journal().size(), static_cast<std::size_t>(1 + 2 * written))
      << "every entry before it stays (each change with the edit of its door)";
  EXPECT_FALSE(site->Panel(failedMac)) << "the failed change's panel is rolled back with it";
  EXPECT_EQ(site->Panels().size(), static_cast<std::size_t>(written));
  EXPECT_TRUE(site->Verify().ok());
  site.reset();
  EXPECT_EQ(IntegrityOf(m_path), QStringLiteral("ok"));
  EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{QStringLiteral("site.tarnwick")});
}

// The site probe (site_probe) as another process, and as an unprivileged
// user when this test runs as root (for whom no file is read-only).
struct ProbeRun {
  int exitCode = -1;
  QStringList lines;
};

#ifndef _WIN32
bool RunsAsRoot() { return ::geteuid() == 0; }
#else
bool RunsAsRoot() { return false; }
#endif

QProcess* StartProbe(const QStringList& args, bool bUnprivileged, QObject* parent) {
  auto* process = new QProcess(parent);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The sanitizer's leak check stops the process's threads with ptrace,
  // which another user's process may not do.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  process->setProcessEnvironment(env);
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (bUnprivileged && RunsAsRoot()) {
    process->start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                          QStringLiteral("--clear-groups"),
                                                          QStringLiteral(TARNWICK_SITE_PROBE)} +
                                                  args);
  } else {
    process->start(QStringLiteral(TARNWICK_SITE_PROBE), args);
  }
  return process;
}

ProbeRun Finish(QProcess& process) {
  ProbeRun run;
  if (!process.waitForFinished(120000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString& line : run.lines) line = line.trimmed();
  return run;
}

struct ReadOnlyCase {
  const char* name;
  QFileDevice::Permissions folder;
  QFileDevice::Permissions file;
  bool bFolderCase;
};

constexpr QFileDevice::Permissions kAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kNoWrite = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

TEST_F(SiteFaultsTest, AFileOrFolderThatCannotBeWrittenOpensReadOnlySayingWhy) {
#ifndef _WIN32
  if (RunsAsRoot() && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
    GTEST_SKIP() << "running as root, for whom no file is read-only, and there is no setpriv to run the check as "
                    "another user";
  }
#endif
  const ReadOnlyCase cases[] = {
      {"both writable", kAll, kReadWrite, false},
      {"the file read-only", kAll, kReadOnly, false},
      {"the folder read-only", kNoWrite, kReadWrite, true},
  };
  // Another user must reach the folder.
  ASSERT_TRUE(QFile::setPermissions(m_dir.path(), kNoWrite | QFileDevice::WriteOwner));
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef _WIN32
    // A folder's read-only mark does not stop files in it from being written.
    if (c.bFolderCase) continue;
#endif
    const QString folder = m_dir.filePath(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/site.tarnwick");
    MakeSite(path).reset();
    ASSERT_TRUE(QFile::setPermissions(path, c.file));
    ASSERT_TRUE(QFile::setPermissions(folder, c.folder));
    const FileState before = StateOf(path);
    const QString nativeFolder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    std::optional<Message> reason;
    if (c.file == kReadOnly) reason = Message{MessageId::SiteFileReadOnly, {U8(path)}};
    if (c.bFolderCase) reason = Message{MessageId::SiteFolderReadOnly, {U8(nativeFolder)}};
#ifdef _WIN32
    Message error;
    auto site = SiteFile::Open(path, kWho, &error, false, SteppingClock());
    ASSERT_TRUE(site) << Describe(error);
    EXPECT_EQ(site->ReadOnlyReason(), reason);
    const bool bWritten = site->EditPanel(QStringLiteral("00:1A:2B:00:00:99"), PanelField::Door, QStringLiteral("x"));
    EXPECT_EQ(bWritten, !reason);
    if (reason) {
      EXPECT_EQ(site->LastError(), (Message{MessageId::SiteReadOnly, {}, {}, {*reason}}));
    }
    site.reset();
#else
    QObject owner;
    QProcess* probe = StartProbe({QStringLiteral("try"), path}, true, &owner);
    const ProbeRun run = Finish(*probe);
    ASSERT_EQ(run.exitCode, 0);
    const QString written = reason ? QString::fromStdString(
                                         "write " + Describe(Message{MessageId::SiteReadOnly, {}, {}, {*reason}}))
                                   : QStringLiteral("write ok");
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("open ok"),
                                      QString::fromStdString("readonly " + (reason ? Describe(*reason) : "no")),
                                      written}));
#endif
    if (reason) {
      EXPECT_EQ(StateOf(path), before) << "a read-only site is never written";
    }
    ASSERT_TRUE(QFile::setPermissions(folder, kAll));
    ASSERT_TRUE(QFile::setPermissions(path, kReadWrite));
  }
}

TEST_F(SiteFaultsTest, TwoProcessesWritingAtOnceBothSucceedIntoOneChain) {
  {
    auto site = MakeSite(m_path);
    ASSERT_TRUE(site);
  }
  constexpr int kEach = 40;
  QObject owner;
  QProcess* first = StartProbe({QStringLiteral("edits"), m_path, QString::number(kEach), QStringLiteral("A")}, false, &owner);
  QProcess* second = StartProbe({QStringLiteral("edits"), m_path, QString::number(kEach), QStringLiteral("B")}, false, &owner);
  // And this process, in between.
  SiteFileTesting::SetBusyTimeout(5000);
  auto site = SiteFile::Open(m_path, kWho, nullptr, false, SteppingClock());
  ASSERT_TRUE(site);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Notes, QString::number(i)))
        << Describe(site->LastError());
  }
  const ProbeRun a = Finish(*first);
  const ProbeRun b = Finish(*second);
  EXPECT_EQ(a.exitCode, 0) << a.lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(b.exitCode, 0) << b.lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(a.lines.value(kEach - 1), QStringLiteral("wrote %1").arg(kEach));
  EXPECT_EQ(b.lines.value(kEach - 1), QStringLiteral("wrote %1").arg(kEach));
  const JournalCheck check = site->Verify();
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.entries, 1 + 10 + 2 * kEach);
  site.reset();
  EXPECT_EQ(IntegrityOf(m_path), QStringLiteral("ok"));
}

TEST_F(SiteFaultsTest, AProcessKilledMidWriteLeavesEveryEntryItReportedAndNothingHalfWritten) {
  {
    auto site = MakeSite(m_path);
    ASSERT_TRUE(site);
  }
  QObject owner;
  QProcess* probe = StartProbe({QStringLiteral("edits"), m_path, QStringLiteral("1000000"), QStringLiteral("K")}, false, &owner);
  ASSERT_TRUE(probe->waitForStarted());
  QByteArray output;
  // Until it has said it wrote 30 entries (no fixed wait: its own words).
  while (output.count('\n') < 30 && probe->state() == QProcess::Running) {
    probe->waitForReadyRead(60000);
    output += probe->readAllStandardOutput();
  }
  probe->kill();
  probe->waitForFinished();
  output += probe->readAllStandardOutput();
  int reported = 0;
  for (const QByteArray& line : output.split('\n')) {
    if (line.startsWith("wrote ")) reported = std::max(reported, line.mid(6).trimmed().toInt());
  }
  ASSERT_GE(reported, 30);

  auto site = SiteFile::Open(m_path, kWho, nullptr, false, SteppingClock());
  ASSERT_TRUE(site);
  const JournalCheck check = site->Verify();
  EXPECT_TRUE(check.ok());
  EXPECT_GE(check.entries, 1 + reported) << "every entry reported written is there";
  EXPECT_LE(check.entries, 1 + reported + 1) << "at most the one being written when it was killed";
  EXPECT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Notes, QStringLiteral("after")));
  site.reset();
  EXPECT_EQ(IntegrityOf(m_path), QStringLiteral("ok"));
  EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{QStringLiteral("site.tarnwick")})
      << "the journal of the write it was in is rolled back and gone";
}

// Kills the probe in the middle of a write to `path`, as a power cut or a
// killed program would leave it.
void KillHalfway(const QString& path) {
  QObject owner;
  QProcess* probe = StartProbe({QStringLiteral("halfway"), path}, false, &owner);
  ASSERT_TRUE(probe->waitForStarted());
  QByteArray output;
  while (!output.contains('\n') && probe->state() == QProcess::Running) {
    probe->waitForReadyRead(60000);
    output += probe->readAllStandardOutput();
  }
  ASSERT_EQ(output.trimmed(), QByteArray("halfway"));
  probe->kill();
  probe->waitForFinished();
  const QFileInfo hot(path + QStringLiteral("-journal"));
  ASSERT_TRUE(hot.isFile() && hot.size() > 0) << "the killed write left its journal";
}

// A program killed in the middle of a write leaves its rollback journal
// beside the file (a "hot" journal). A program that only reads still opens
// the file: the half-written write is rolled back and gone.
TEST_F(SiteFaultsTest, AProcessKilledMidWriteLeavesAFileThatOpensReadOnlyWithoutItsHalfWrite) {
  {
    auto site = MakeSite(m_path);
    ASSERT_TRUE(site);
    ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214")));
  }
  const QString hot = m_path + QStringLiteral("-journal");
  KillHalfway(m_path);

  Message error;
  auto site = SiteFile::Open(m_path, kWho, &error, true, SteppingClock());
  ASSERT_TRUE(site) << Describe(error);
  EXPECT_TRUE(site->ReadOnly());
  const JournalCheck check = site->Verify();
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.entries, 2) << "the half-written entry is gone";
  EXPECT_EQ(site->Info().name, QStringLiteral("South"));
  EXPECT_EQ(site->Panels().size(), 1u);
  EXPECT_FALSE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("215")));
  EXPECT_EQ(site->LastError(), (Message{MessageId::SiteReadOnly, {}, {}, {Message{MessageId::SiteAskedReadOnly}}}));
  site.reset();
  EXPECT_FALSE(QFileInfo::exists(hot));
  EXPECT_EQ(IntegrityOf(m_path), QStringLiteral("ok"));
}

#ifndef _WIN32
// Where the file and its folder cannot be written, the cut-short write
// cannot be rolled back: refused, saying so, and left for a program that
// may.
TEST_F(SiteFaultsTest, AProcessKilledMidWriteInAFolderThatCannotBeWrittenIsRefusedSayingWhy) {
  if (RunsAsRoot() && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
    GTEST_SKIP() << "running as root, for whom no file is read-only, and there is no setpriv";
  }
  ASSERT_TRUE(QFile::setPermissions(m_dir.path(), kNoWrite | QFileDevice::WriteOwner));
  const QString folder = m_dir.filePath(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/site.tarnwick");
  MakeSite(path).reset();
  KillHalfway(path);
  ASSERT_TRUE(QFile::setPermissions(path, kReadOnly));
  ASSERT_TRUE(QFile::setPermissions(path + QStringLiteral("-journal"), kReadOnly));
  ASSERT_TRUE(QFile::setPermissions(folder, kNoWrite));
  const FileState before = StateOf(path);
  QObject owner;
  const ProbeRun run = Finish(*StartProbe({QStringLiteral("try"), path}, true, &owner));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.lines,
            QStringList{QString::fromStdString("open " + Describe(Message{MessageId::SiteCutShortReadOnly, {U8(path)}}))});
  EXPECT_EQ(StateOf(path), before);
  ASSERT_TRUE(QFile::setPermissions(folder, kAll));
  ASSERT_TRUE(QFile::setPermissions(path, kReadWrite));
  auto site = SiteFile::Open(path, kWho, nullptr, true, SteppingClock());
  ASSERT_TRUE(site) << "once the folder may be written, it opens";
  EXPECT_EQ(site->Verify().entries, 1);
}
#endif

}  // namespace
}  // namespace tarnwick

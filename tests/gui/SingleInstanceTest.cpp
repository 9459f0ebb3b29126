// One instance per user: two real tarnwick processes on the offscreen
// platform, each pointed at loopback, sharing a private temporary folder
// (where the lock and the local socket live).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "gui/app/CTarnwickApp.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/InstancePlatform.h"
#include "gui/common/MessageBoxes.h"
#include "support/Loopback.h"
#include "support/ProcessText.h"
#include "support/Wine.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef TARNWICK_BIN
const QString kProgram = QStringLiteral(TARNWICK_BIN);
#else
const QString kProgram;
#endif

// Points the folder the lock falls back on at `path` for this process and
// the programs it starts (the cache folder, XDG_CACHE_HOME, on POSIX; TMP
// and TEMP on Windows), and the temporary folder too, and back at the end.
class TemporaryFolderOverride {
 public:
  explicit TemporaryFolderOverride(const QString& path) {
    for (const char* name : kNames) {
      m_old.push_back(qgetenv(name));
      qputenv(name, path.toLocal8Bit());
    }
  }
  ~TemporaryFolderOverride() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (m_old[i].isNull()) {
        qunsetenv(kNames[i]);
      } else {
        qputenv(kNames[i], m_old[i]);
      }
    }
  }
  TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
  TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

 private:
  static constexpr const char* kNames[] = {"TMPDIR", "TMP", "TEMP", "XDG_CACHE_HOME"};
  std::vector<QByteArray> m_old;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kProgram.isEmpty()) GTEST_SKIP() << "tarnwick was not built";
    ASSERT_TRUE(m_tmp.isValid());
  }

  void TearDown() override {
    for (auto& p : m_processes) {
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(5000)) p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  // Starts tarnwick with its requests going to a loopback port nobody uses.
  QProcess& Start() {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), m_tmp.path());
    // Windows takes its temporary folder from TMP and TEMP, and a window
    // program there logs to the debugger unless told to use stderr.
    env.insert(QStringLiteral("TMP"), m_tmp.path());
    env.insert(QStringLiteral("TEMP"), m_tmp.path());
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_tmp.path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // the lock goes to XDG_CACHE_HOME/tarnwick-<uid>
    // Settings of its own, never the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarnwick.app.info=true;tarnwick.app.debug=true"));
    process->setProcessEnvironment(env);
    process->setProgram(kProgram);
    process->setArguments({QStringLiteral("--broadcast"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                           QString::number(tarnwick::test::FreeUdpPort()), QStringLiteral("--listen-port"),
                           QString::number(tarnwick::test::FreeUdpPort())});
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start();
    m_processes.push_back(std::move(process));
    return *m_processes.back();
  }

  QString ConfigFolder() const { return m_tmp.filePath(QStringLiteral("config")); }

  // Waits until the process's error output (its log) contains `text`.
  static bool WaitForLog(QProcess& process, QByteArray& log, const QByteArray& text, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!log.contains(text)) {
      if (deadline.hasExpired() || process.state() == QProcess::NotRunning) {
        ::tarnwick::test::AppendProcessOutput(log, process.readAllStandardError());
        return log.contains(text);
      }
      process.waitForReadyRead(100);
      ::tarnwick::test::AppendProcessOutput(log, process.readAllStandardError());
    }
    return true;
  }

  static void ExpectSecondStartEnds(QProcess& second) {
    if (second.state() != QProcess::NotRunning) {
      // Generous: under Wine on a busy machine a start alone can take 10 s.
      ASSERT_TRUE(second.waitForFinished(60000))
          << "the second start did not end: "
          << ::tarnwick::test::ProcessBytes(second.readAllStandardError()).toStdString();
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray log = ::tarnwick::test::ProcessBytes(second.readAllStandardError());
    EXPECT_TRUE(log.contains("another instance runs; its window answered")) << log.toStdString();
    // Every start here names its loopback endpoints: the second start says
    // they were not applied.
    EXPECT_TRUE(log.contains("apply only to a first start")) << log.toStdString();
  }

  QTemporaryDir m_tmp;
  std::vector<std::unique_ptr<QProcess>> m_processes;
};

constexpr char kListening[] = "listening for a second start";
constexpr char kBroughtToFront[] = "brought to the front by a second start";

TEST_F(SingleInstanceTest, SecondStartEndsAndTheFirstComesToTheFront) {
  QProcess& first = Start();
  QByteArray firstLog;
  ASSERT_TRUE(WaitForLog(first, firstLog, kListening)) << firstLog.toStdString();
  // Logged just after; it may come in a read of its own.
  EXPECT_TRUE(WaitForLog(first, firstLog, "requests go to 127.0.0.1 port")) << firstLog.toStdString();

  QProcess& second = Start();
  ExpectSecondStartEnds(second);
  EXPECT_TRUE(WaitForLog(first, firstLog, kBroughtToFront)) << firstLog.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, LockOfAKilledInstanceDoesNotBlock) {
  QProcess& crashed = Start();
  QByteArray crashedLog;
  ASSERT_TRUE(WaitForLog(crashed, crashedLog, kListening)) << crashedLog.toStdString();
  crashed.kill();  // SIGKILL: lock file and socket stay behind
  ASSERT_TRUE(crashed.waitForFinished(10000));

  QProcess& next = Start();
  QByteArray nextLog;
  ASSERT_TRUE(WaitForLog(next, nextLog, kListening)) << nextLog.toStdString();
  EXPECT_EQ(next.state(), QProcess::Running);

  // And it is the one instance from now on.
  QProcess& third = Start();
  ExpectSecondStartEnds(third);
  EXPECT_TRUE(WaitForLog(next, nextLog, kBroughtToFront)) << nextLog.toStdString();
}

// SIGTERM (a service manager, `kill`, a session that ends) ends the window
// as Exit does: normally, with its settings kept.
TEST_F(SingleInstanceTest, TerminationSignalEndsTheWindowAndKeepsItsSettings) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "Windows has no SIGTERM; a session's end reaches the window as commitDataRequest";
#else
  const QString settings = ConfigFolder() + QStringLiteral("/tarnwick/tarnwick.conf");
  ASSERT_FALSE(QFile::exists(settings));
  QProcess& window = Start();
  QByteArray log;
  ASSERT_TRUE(WaitForLog(window, log, kListening)) << log.toStdString();
  window.terminate();  // SIGTERM
  ASSERT_TRUE(window.waitForFinished(20000));
  EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << "killed by the signal";
  EXPECT_EQ(window.exitCode(), 0);
  ASSERT_TRUE(QFile::exists(settings));
  const QSettings kept(settings, QSettings::IniFormat);
  EXPECT_FALSE(kept.value(QStringLiteral("window/geometry")).toByteArray().isEmpty());
  EXPECT_FALSE(kept.value(QStringLiteral("list/headerState")).toByteArray().isEmpty());
#endif
}

// The first instance runs in this process (so its window's state can be
// read); the second start is a real process.
TEST_F(SingleInstanceTest, MinimisedWindowIsRestoredBySecondStart) {
  const TemporaryFolderOverride temporary(m_tmp.path());
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  tarnwick::MessageBoxes::SetTestMode(true);

  tarnwick::StartOptions options;
  options.endpoints.destination = tarnwick::test::LoopbackAddress();
  options.endpoints.devicePort = tarnwick::test::FreeUdpPort();
  options.endpoints.listenPort = tarnwick::test::FreeUdpPort();

  bool wasMinimised = false;
  bool restored = false;
  QTimer poll;
  QTimer::singleShot(0, [&] {
    tarnwick::CTarnwickDlg* dlg = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* main = qobject_cast<tarnwick::CTarnwickDlg*>(window); main != nullptr && main->isVisible()) dlg = main;
    }
    if (dlg == nullptr) {
      ADD_FAILURE() << "the main window is not running";
      QCoreApplication::quit();
      return;
    }
    dlg->showMinimized();
    wasMinimised = dlg->isMinimized();
    Start();
    QObject::connect(&poll, &QTimer::timeout, dlg, [&, dlg] {
      if (m_processes.back()->state() != QProcess::NotRunning) return;
      // The second start has ended: by now its probe was answered.
      restored = !dlg->isMinimized();
      poll.stop();
      dlg->reject();
    });
    poll.start(20);
    // Safety net: never hang the suite.
    QTimer::singleShot(30000, dlg, [dlg] { dlg->reject(); });
  });
  tarnwick::CTarnwickApp app;
  const int exitCode = app.InitInstance(options);

  tarnwick::MessageBoxes::SetTestMode(false);
  if (!oldRuntime.isNull()) qputenv("XDG_RUNTIME_DIR", oldRuntime);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(wasMinimised);
  EXPECT_TRUE(restored);
  ASSERT_FALSE(m_processes.empty());
  ExpectSecondStartEnds(*m_processes.back());
}

// The probe a second start sends, against a stand-in for the running window
// in a thread of its own (the probe blocks its caller until it is answered).
// The probe's time is the test's: a pause between two tries moves it on at
// once, and the window starts listening during a chosen pause.
struct ProbeCase {
  const char* name;
  int listenAtPause;  // < 0: nobody ever listens; 0: before the first try
  quint32 answer;
  bool reached;
};

class TestProbeTiming : public tarnwick::CTarnwickApp::ProbeTiming {
 public:
  TestProbeTiming(int timeoutMs, std::function<void(int)> onPause)
      : m_nRemainingMs(timeoutMs), m_onPause(std::move(onPause)) {}
  int RemainingMs() const override { return m_nRemainingMs; }
  void Pause(int ms) override {
    m_nRemainingMs -= ms;
    ++pauses;
    m_onPause(pauses);
  }
  int pauses = 0;

 private:
  int m_nRemainingMs;
  std::function<void(int)> m_onPause;
};

class ProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, TheRunningWindowIsReachedOnlyByItsAnswer) {
  const ProbeCase& c = GetParam();
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString key = QDir(tmp.path()).filePath(QStringLiteral("probe"));
  QByteArray probe;
  std::promise<void> listenNow;
  std::promise<bool> listening;
  std::thread window;
  if (c.listenAtPause >= 0) {
    window = std::thread([&key, &probe, &c, go = listenNow.get_future(), &listening]() mutable {
      go.wait();
      QLocalServer server;
      const bool bListening = server.listen(key);
      listening.set_value(bListening);
      if (!bListening || !server.waitForNewConnection(10000)) return;
      QLocalSocket* socket = server.nextPendingConnection();
      while (socket->bytesAvailable() < 4 && socket->waitForReadyRead(10000)) {
      }
      probe = socket->read(4);
      QByteArray answer(4, '\0');
      qToLittleEndian(c.answer, answer.data());
      socket->write(answer);
      socket->flush();
      // As the window does: the probe's end closes first.
      if (socket->state() != QLocalSocket::UnconnectedState) socket->waitForDisconnected(10000);
    });
  }
  bool bToldToListen = false;
  const auto startListening = [&] {
    bToldToListen = true;
    listenNow.set_value();
    ASSERT_TRUE(listening.get_future().get()) << "the stand-in could not listen";
  };
  if (c.listenAtPause == 0) startListening();
  constexpr int kTimeoutMs = tarnwick::CTarnwickApp::kProbeTimeoutMs;
  TestProbeTiming timing(kTimeoutMs, [&](int pause) {
    if (pause == c.listenAtPause) startListening();
  });
  const bool reached = tarnwick::CTarnwickApp::ProbeRunningInstance(key, timing);
  if (window.joinable() && !bToldToListen) listenNow.set_value();  // a failed case: let the stand-in end
  if (window.joinable()) window.join();
  EXPECT_EQ(reached, c.reached);
  if (c.listenAtPause >= 0) {
    EXPECT_EQ(probe, QByteArray::fromHex("02040000"));
    EXPECT_EQ(timing.pauses, c.listenAtPause) << "tried again after each pause, and not after it connected";
  } else {
    EXPECT_EQ(timing.pauses, kTimeoutMs / tarnwick::CTarnwickApp::kProbeRetryMs) << "tried until the wait was over";
    EXPECT_EQ(timing.RemainingMs(), 0);
  }
}

// A window that listens late is the one started just before this start (a
// double-click twice): the lock is taken a moment before the listening.
INSTANTIATE_TEST_SUITE_P(Probe, ProbeTest,
                         ::testing::Values(ProbeCase{"ListeningWindowAnswers", 0, 0x402, true},
                                           ProbeCase{"WindowThatListensLateIsWaitedFor", 7, 0x402, true},
                                           ProbeCase{"OtherAnswerIsNotTheWindow", 0, 0, false},
                                           ProbeCase{"NobodyListening", -1, 0, false}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

#ifdef Q_OS_UNIX
// The lock's folder, in process: which one is used and which are refused.
// Folders of another user need root to make (chown); this suite runs as
// root in the project's containers and skips those cases elsewhere.
class InstanceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }

  QString MakeFolder(const QString& name, unsigned mode, unsigned owner) {
    const QString path = m_tmp.filePath(name);
    EXPECT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    if (owner != ::getuid()) {
      EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, static_cast<gid_t>(-1)), 0);
    }
    return path;
  }

  QTemporaryDir m_tmp;
};

constexpr unsigned kOtherUser = 65534;

struct FolderCase {
  const char* name;
  bool runtimeGiven;
  unsigned runtimeMode;
  bool runtimeOther;    // the runtime folder belongs to another user
  int fallback;         // tarnwick-<uid> beforehand: 0 none, else its mode
  bool fallbackOther;   // ... and it belongs to another user
  bool fallbackIsLink;  // ... or is a link to a private folder
  const char* used;     // "runtime", "fallback" or nullptr (refused)
  const char* problem;  // part of the refusal
};

TEST_F(InstanceFolderTest, OnlyAPrivateFolderOfTheUserHoldsTheLock) {
  const FolderCase cases[] = {
      {"private runtime folder", true, 0700, false, 0, false, false, "runtime", nullptr},
      {"no runtime folder: made", false, 0, false, 0, false, false, "fallback", nullptr},
      {"runtime folder of another user", true, 0700, true, 0, false, false, "fallback", nullptr},
      {"runtime folder open to others", true, 0755, false, 0, false, false, "fallback", nullptr},
      {"existing private fallback", false, 0, false, 0700, false, false, "fallback", nullptr},
      {"fallback of another user", false, 0, false, 0700, true, false, nullptr, "belongs to user 65534, not to you"},
      {"fallback open to others", false, 0, false, 0777, false, false, nullptr, "(mode 777; it must be 700)"},
      {"fallback group-readable", false, 0, false, 0750, false, false, nullptr, "(mode 750; it must be 700)"},
      {"fallback is a link", false, 0, false, 0700, false, true, nullptr, "is not a folder"},
  };
  const unsigned uid = tarnwick::platform::CurrentUserId();
  int n = 0;
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.runtimeOther || c.fallbackOther) && ::geteuid() != 0) continue;  // chown needs root
    const QString base = QStringLiteral("case%1").arg(++n);
    ASSERT_TRUE(QDir().mkpath(m_tmp.filePath(base + QStringLiteral("/tmp"))));
    const QString tempDir = m_tmp.filePath(base + QStringLiteral("/tmp"));
    const QString runtimeDir =
        c.runtimeGiven ? MakeFolder(base + QStringLiteral("/run"), c.runtimeMode, c.runtimeOther ? kOtherUser : uid)
                       : QString();
    const QString fallback = QDir(tempDir).filePath(QStringLiteral("tarnwick-%1").arg(uid));
    if (c.fallbackIsLink) {
      const QString target = MakeFolder(base + QStringLiteral("/elsewhere"), 0700, uid);
      ASSERT_TRUE(QFile::link(target, fallback));
    } else if (c.fallback != 0) {
      MakeFolder(base + QStringLiteral("/tmp/tarnwick-%1").arg(uid), static_cast<unsigned>(c.fallback),
                 c.fallbackOther ? kOtherUser : uid);
    }

    const tarnwick::InstancePaths paths = tarnwick::CTarnwickApp::ResolveInstancePaths(runtimeDir, tempDir, uid);
    if (c.used == nullptr) {
      EXPECT_TRUE(paths.serverName.isEmpty() && paths.lockFile.isEmpty());
      EXPECT_TRUE(paths.error.contains(fallback)) << paths.error.toStdString();
      EXPECT_TRUE(paths.error.contains(QLatin1String(c.problem))) << paths.error.toStdString();
      continue;
    }
    ASSERT_TRUE(paths.error.isEmpty()) << paths.error.toStdString();
    const QString folder = QLatin1String(c.used) == QLatin1String("runtime") ? runtimeDir : fallback;
    EXPECT_EQ(paths.folder, folder);
    // Named by the numeric user id, never by $USER.
    const QString name = QStringLiteral("%1-%2").arg(QLatin1String(tarnwick::CTarnwickApp::kInstanceName)).arg(uid);
    EXPECT_EQ(paths.serverName, QDir(folder).filePath(name));
    EXPECT_EQ(paths.lockFile, QDir(folder).filePath(name + QStringLiteral(".lock")));
    const tarnwick::platform::FolderStatus status = tarnwick::platform::StatFolder(folder);
    EXPECT_TRUE(status.isFolder);
    EXPECT_EQ(status.owner, uid);
    EXPECT_EQ(status.mode & 077, 0u) << std::oct << status.mode;
  }
}

// Sets environment variables for the test's scope (a null value unsets
// one) and restores them at its end.
class EnvironmentOverride {
 public:
  EnvironmentOverride(std::initializer_list<std::pair<const char*, QByteArray>> values) {
    for (const auto& [name, value] : values) {
      m_old.emplace_back(name, qgetenv(name));
      if (value.isNull()) {
        qunsetenv(name);
      } else {
        qputenv(name, value);
      }
    }
  }
  ~EnvironmentOverride() {
    for (const auto& [name, value] : m_old) {
      if (value.isNull()) {
        qunsetenv(name);
      } else {
        qputenv(name, value);
      }
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  std::vector<std::pair<const char*, QByteArray>> m_old;
};

// Without a runtime folder the lock goes to the user's own cache folder,
// made private when it is missing; a tarnwick-<uid> that another user made
// first in the shared temporary folder (a file here: it blocks as their
// folder would, and needs no root to make) does not keep Tarnwick from
// starting.
TEST_F(InstanceFolderTest, WithoutARuntimeFolderTheLockIsInTheUsersCacheFolder) {
  const unsigned uid = tarnwick::platform::CurrentUserId();
  const QString folderName = QStringLiteral("tarnwick-%1").arg(uid);
  const QString shared = MakeFolder(QStringLiteral("tmp"), 01777, uid);
  QFile blocker(QDir(shared).filePath(folderName));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString cache = m_tmp.filePath(QStringLiteral("home/.cache"));  // a new account's: not made yet
  const EnvironmentOverride environment{{"XDG_RUNTIME_DIR", QByteArray()},
                                        {"TMPDIR", QFile::encodeName(shared)},
                                        {"XDG_CACHE_HOME", QFile::encodeName(cache)}};
  ASSERT_EQ(QDir::tempPath(), shared);

  const tarnwick::InstancePaths paths = tarnwick::CTarnwickApp::ResolveInstancePaths();
  ASSERT_TRUE(paths.error.isEmpty()) << paths.error.toStdString();
  EXPECT_EQ(paths.folder, QDir(cache).filePath(folderName));
  EXPECT_EQ(QFileInfo(paths.lockFile).path(), paths.folder);
  EXPECT_EQ(QFileInfo(paths.serverName).path(), paths.folder);
  for (const QString& folder : {paths.folder, cache}) {
    const tarnwick::platform::FolderStatus status = tarnwick::platform::StatFolder(folder);
    EXPECT_TRUE(status.isFolder) << folder.toStdString();
    EXPECT_EQ(status.owner, uid) << folder.toStdString();
    EXPECT_EQ(status.mode, 0700u) << folder.toStdString() << " " << std::oct << status.mode;
  }
  // And the window starts there: the lock is taken.
  QLockFile lock(paths.lockFile);
  EXPECT_TRUE(lock.tryLock(0));
}

// In the cache folder of a long home folder the lock's socket still fits
// the system's limit on a socket's path, and a window listens on it.
TEST_F(InstanceFolderTest, ALongHomeFolderStillGivesASocketTheWindowListensOn) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows window listens on a named pipe, whose name has no such limit";
#else
  const unsigned uid = tarnwick::platform::CurrentUserId();
  QString parent = m_tmp.filePath(QStringLiteral("home"));
  while (parent.toLocal8Bit().size() < 60) parent += QStringLiteral("/a-rather-long-account-name");
  parent += QStringLiteral("/.cache");
  ASSERT_TRUE(QDir().mkpath(parent));
  const tarnwick::InstancePaths paths = tarnwick::CTarnwickApp::ResolveInstancePaths(QString(), parent, uid);
  ASSERT_TRUE(paths.error.isEmpty()) << paths.error.toStdString();
  EXPECT_EQ(QFileInfo(paths.serverName).path(), paths.folder);
  EXPECT_LE(paths.serverName.toLocal8Bit().size(), tarnwick::CTarnwickApp::kMaxSocketPath)
      << paths.serverName.toStdString();
  QLocalServer server;
  EXPECT_TRUE(server.listen(paths.serverName)) << server.errorString().toStdString();
#endif
}

// The program itself: a refused folder and a lock nobody answers for are
// said in a box (and on stderr), and the program ends with status 1.
class InstanceRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_tmp.isValid());
    m_temporary.emplace(m_tmp.path());
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    tarnwick::MessageBoxes::SetTestMode(true);
    m_options.endpoints.destination = tarnwick::test::LoopbackAddress();
    m_options.endpoints.devicePort = tarnwick::test::FreeUdpPort();
    m_options.endpoints.listenPort = tarnwick::test::FreeUdpPort();
  }
  void TearDown() override {
    tarnwick::MessageBoxes::SetTestMode(false);
    m_temporary.reset();
    if (!m_oldRuntime.isNull()) qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
  }

  QTemporaryDir m_tmp;
  std::optional<TemporaryFolderOverride> m_temporary;
  QByteArray m_oldRuntime;
  tarnwick::StartOptions m_options;
};

TEST_F(InstanceRefusalTest, ALockNobodyAnswersForIsSaidWithTheFileToRemove) {
  const tarnwick::InstancePaths paths = tarnwick::CTarnwickApp::ResolveInstancePaths();
  ASSERT_TRUE(paths.error.isEmpty()) << paths.error.toStdString();
  // Held by a live process (this one) that does not listen: a hung instance.
  QLockFile held(paths.lockFile);
  ASSERT_TRUE(held.tryLock(0));

  tarnwick::CTarnwickApp app;
  EXPECT_EQ(app.InitInstance(m_options), 1);
  const QStringList shown = tarnwick::MessageBoxes::Shown();
  ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.front().startsWith(
      QStringLiteral("Tarnwick seems to be running already but does not answer; if it is not running")))
      << shown.front().toStdString();
  EXPECT_TRUE(shown.front().contains(QStringLiteral("remove the lock file %1").arg(paths.lockFile)))
      << shown.front().toStdString();
}

TEST_F(InstanceRefusalTest, AFolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  const QString folder = m_tmp.filePath(QStringLiteral("tarnwick-%1").arg(::getuid()));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
  ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kOtherUser, static_cast<gid_t>(-1)), 0);

  // Should the window open after all, close it: the test fails, not hangs.
  QTimer::singleShot(0, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* main = qobject_cast<tarnwick::CTarnwickDlg*>(window)) main->reject();
    }
  });
  tarnwick::CTarnwickApp app;
  EXPECT_EQ(app.InitInstance(m_options), 1);
  const QStringList shown = tarnwick::MessageBoxes::Shown();
  ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.front().contains(folder)) << shown.front().toStdString();
  EXPECT_TRUE(shown.front().contains(QStringLiteral("belongs to user 65534"))) << shown.front().toStdString();
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(
      QStringLiteral("%1-%2.lock").arg(QLatin1String(tarnwick::CTarnwickApp::kInstanceName)).arg(::getuid()))))
      << "no lock is taken in a folder another user owns";
}
#endif

}  // namespace

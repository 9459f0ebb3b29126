// One instance per user: two real tarnwick processes on the offscreen
// platform, each pointed at loopback, sharing a private temporary folder
// (where the lock and the local socket live).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <QApplication>
#include <QTimer>

#include "gui/app/CTarnwickApp.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "support/Loopback.h"

namespace {

#ifdef TARNWICK_BIN
const QString kProgram = QStringLiteral(TARNWICK_BIN);
#else
const QString kProgram;
#endif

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
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarnwick.app.info=true"));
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

  // Waits until the process's error output (its log) contains `text`.
  static bool WaitForLog(QProcess& process, QByteArray& log, const QByteArray& text, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!log.contains(text)) {
      if (deadline.hasExpired() || process.state() == QProcess::NotRunning) {
        log += process.readAllStandardError();
        return log.contains(text);
      }
      process.waitForReadyRead(100);
      log += process.readAllStandardError();
    }
    return true;
  }

  static void ExpectSecondStartEnds(QProcess& second) {
    if (second.state() != QProcess::NotRunning) {
      ASSERT_TRUE(second.waitForFinished(20000)) << "the second start did not end";
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray log = second.readAllStandardError();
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

// The first instance runs in this process (so its window's state can be
// read); the second start is a real process.
TEST_F(SingleInstanceTest, MinimisedWindowIsRestoredBySecondStart) {
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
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
  if (oldTmp.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", oldTmp);
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(wasMinimised);
  EXPECT_TRUE(restored);
  ASSERT_FALSE(m_processes.empty());
  ExpectSecondStartEnds(*m_processes.back());
}

}  // namespace

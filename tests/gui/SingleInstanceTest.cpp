// One instance per user: two real tarnwick processes on the offscreen
// platform, each pointed at loopback, sharing a private temporary folder
// (where the lock and the local socket live).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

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
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray log = second.readAllStandardError();
    EXPECT_TRUE(log.contains("another instance runs; its window answered")) << log.toStdString();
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

}  // namespace

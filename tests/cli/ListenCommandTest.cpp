// tarnwick-cli listen: every datagram printed as it arrives.
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "cli/InProcessCli.h"
#include "support/ProcessText.h"

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#endif

namespace tarnwick::test {
namespace {

// A `listen` process whose output the test reads while it runs.
class Listener {
 public:
  Listener(const QString& format) : m_nPort(FreeUdpPort()) {
    m_process.setProgram(CliProgram());
    m_process.setArguments({QStringLiteral("listen"), QStringLiteral("--listen-port"), QString::number(m_nPort),
                            QStringLiteral("--format"), format, QStringLiteral("--duration"), QStringLiteral("60")});
    // A zone east of UTC (no summer time), so the offset the lines carry
    // is one a test can know.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("KST-9"));
    m_process.setProcessEnvironment(env);
    m_process.start();
    m_process.waitForStarted(10000);
  }
  ~Listener() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.kill();
      m_process.waitForFinished(5000);
    }
  }

  quint16 Port() const { return m_nPort; }
  QProcess& Process() { return m_process; }

  // Looks through all of stderr read so far, so text that came earlier is found at once. When the
  // process has ended the loop is not entered, and whatever is still unread stays in m_process.
  bool WaitForErr(const QString& text, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!m_err.contains(text) && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
      // The wait watches stdout, the default read channel, so its result says nothing about stderr
      // and is ignored. Slices of 50 ms let the deadline and the state be checked again.
      m_process.waitForReadyRead(50);
      ::tarnwick::test::AppendProcessOutput(m_err, m_process.readAllStandardError());
    }
    return m_err.contains(text);
  }

  // Waits for `count` complete lines on stdout while the process runs.
  QStringList WaitForLines(int count, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (m_out.count(QLatin1Char('\n')) < count && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
      m_process.waitForReadyRead(50);
      ::tarnwick::test::AppendProcessOutput(m_out, m_process.readAllStandardOutput());
    }
    return m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QString Err() const { return m_err; }

 private:
  quint16 m_nPort;
  QProcess m_process;
  QString m_out;
  QString m_err;
};

// The program itself: lines leave at once on a pipe, and Ctrl-C (SIGINT)
// ends it with a count and status 0. The one listen that runs as a process.
TEST(ListenCommandTest, JsonLinesShowEachDatagramAsItArrivesAndCtrlCEndsCleanly) {
  ASSERT_FALSE(CliProgram().isEmpty()) << "tarnwick-cli was not built";
  Listener listener(QStringLiteral("jsonl"));
  ASSERT_TRUE(listener.WaitForErr(QStringLiteral("Listening on port"))) << listener.Err().toStdString();

  const QByteArray announcement = SampleAnnouncement();
  ASSERT_EQ(SendRaw(listener.Port(), announcement), 120);
  // Printed while the program still runs: the line is not held back.
  QStringList lines = listener.WaitForLines(1);
  ASSERT_EQ(lines.size(), 1);
  ASSERT_EQ(listener.Process().state(), QProcess::Running);

  ASSERT_EQ(SendRaw(listener.Port(), QByteArray("\x0b short", 7)), 7);
  ASSERT_EQ(SendRaw(listener.Port(), RawPacket().Code(22).Bytes()), 120);
  lines = listener.WaitForLines(3);
  ASSERT_EQ(lines.size(), 3);

  QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
  // The time to the millisecond with its offset from UTC, as everywhere.
  const QString time = first[QStringLiteral("time")].toString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\+09:00$"))
                  .match(time)
                  .hasMatch())
      << time.toStdString();
  EXPECT_LE(std::abs(QDateTime::fromString(time, Qt::ISODateWithMs).msecsTo(QDateTime::currentDateTimeUtc())), 60000)
      << time.toStdString();
  EXPECT_EQ(first[QStringLiteral("code")].toInt(), 11);
  EXPECT_EQ(first[QStringLiteral("codeName")].toString(), QStringLiteral("REPLY_DEVICE"));
  EXPECT_TRUE(first[QStringLiteral("sender")].toString().startsWith(QStringLiteral("127.0.0.1:")));
  EXPECT_EQ(first[QStringLiteral("length")].toInt(), 120);
  EXPECT_EQ(first[QStringLiteral("mac")].toString(), QStringLiteral("00:1A:2B:00:00:07"));
  EXPECT_EQ(first[QStringLiteral("ip")].toString(), QStringLiteral("10.0.0.7"));
  EXPECT_EQ(first[QStringLiteral("ipType")].toInt(), 1);
  EXPECT_EQ(first[QStringLiteral("serverPort")].toInt(), 20000);
  EXPECT_EQ(first[QStringLiteral("model")].toInt(), 6);
  EXPECT_EQ(first[QStringLiteral("modelSuffix")].toInt(), 4);

  const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
  EXPECT_EQ(second[QStringLiteral("length")].toInt(), 7);
  EXPECT_EQ(second[QStringLiteral("hex")].toString(), QStringLiteral("0b2073686f7274"));
  EXPECT_FALSE(second.contains(QStringLiteral("code")));

  const QJsonObject third = QJsonDocument::fromJson(lines[2].toUtf8()).object();
  EXPECT_EQ(third[QStringLiteral("code")].toInt(), 22);
  EXPECT_EQ(third[QStringLiteral("codeName")].toString(), QStringLiteral("REPLY_SET_OK"));

#ifdef Q_OS_UNIX
  ::kill(static_cast<pid_t>(listener.Process().processId()), SIGINT);
  ASSERT_TRUE(listener.Process().waitForFinished(10000));
  EXPECT_EQ(listener.Process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(listener.Process().exitCode(), 0);
  EXPECT_TRUE(listener.WaitForErr(QStringLiteral("3 datagrams received"), 1000) ||
              ::tarnwick::test::ProcessText(listener.Process().readAllStandardError())
                  .contains(QStringLiteral("3 datagrams received")));
#endif
}

// In process: the datagrams are sent once the socket is bound, and the
// console's interrupt flag rises when both lines are out.
TEST(ListenCommandTest, TableLineNamesTheCodeAndHidesAPassword) {
  const quint16 port = FreeUdpPort();
  ASSERT_NE(port, 0);
  CapturedConsole console;
  const QByteArray request =
      RawPacket().Code(2).Mac("00:1A:2B:00:00:08").Ip("10.0.0.8").Text(76, 20, "topsecret").HttpPort(80).Bytes();
  console.onCatch = [&] {
    SendRaw(port, request);
    SendRaw(port, RawPacket().Code(99).Bytes());
  };
  console.interruptWhen = [](const CapturedConsole& c) { return c.out.count(QLatin1Char('\n')) >= 2; };
  const int status = cli::CliApplication(console).Run({QStringLiteral("tarnwick-cli"), QStringLiteral("listen"),
                                                       QStringLiteral("--listen-port"), QString::number(port),
                                                       QStringLiteral("--format"), QStringLiteral("table")});
  EXPECT_EQ(status, 0) << console.err.toStdString();
  EXPECT_TRUE(console.bCatching);
  const QStringList lines = console.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << console.out.toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("  2 CMD_SET_NETWORK"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("mac=00:1A:2B:00:00:08"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("ip=10.0.0.8")));
  EXPECT_TRUE(lines[0].contains(QStringLiteral("password=(hidden)")));
  EXPECT_FALSE(lines[0].contains(QStringLiteral("topsecret")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral(" 99 UNKNOWN"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("password= ")));
  EXPECT_EQ(console.err, QStringLiteral("Listening on port %1; Ctrl-C ends.\n2 datagrams received\n").arg(port));
}

// No interrupt is set up, so only the duration can end this run. It takes fractions of a second,
// and the first line on stderr then names it.
TEST(ListenCommandTest, DurationEndsTheListening) {
  const quint16 port = FreeUdpPort();
  const CliResult r = RunInProcess({QStringLiteral("listen"), QStringLiteral("--listen-port"), QString::number(port),
                                    QStringLiteral("--duration"), QStringLiteral("0.3")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_EQ(r.err, QStringLiteral("Listening on port %1 for 0.3 s; Ctrl-C ends.\n0 datagrams received\n").arg(port));
}

TEST(ListenCommandTest, BusyPortHasItsOwnStatusAndNamesTheProgram) {
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::AnyIPv4), 0, QAbstractSocket::DontShareAddress));
  const CliResult r =
      RunInProcess({QStringLiteral("listen"), QStringLiteral("--listen-port"), QString::number(holder.localPort()),
                    QStringLiteral("--duration"), QStringLiteral("5")});
  EXPECT_EQ(r.exitCode, 12);
  EXPECT_EQ(r.err, QStringLiteral("tarnwick-cli: bind() Failure! : %1 (%2)\n")
                       .arg(PortHeldCode())
                       .arg(HeldByThisProgram(holder.localPort())))
      << r.err.toStdString();
}

// One program per answer port: beside a running `listen`, a scan, a watch
// and a second listen on its port are each told at once that the port is
// taken and by which program, and end with status 12; the first listen goes
// on and still gets what is sent to the port.
TEST(ListenCommandTest, ProgramsBesideItAreToldThePortIsTakenAndByWhom) {
  ASSERT_FALSE(CliProgram().isEmpty());
  Listener first(QStringLiteral("table"));
  ASSERT_TRUE(first.WaitForErr(QStringLiteral("Listening on port"))) << first.Err().toStdString();
  const QString port = QString::number(first.Port());
  const QString held =
      QStringLiteral("tarnwick-cli: bind() Failure! : %1 (UDP port %2 is in use by another program: %3 (process %4))")
          .arg(PortHeldCode())
          .arg(port, QFileInfo(CliProgram()).fileName())
          .arg(first.Process().processId());
  const QStringList requests = {QStringLiteral("--broadcast"),   QStringLiteral("127.0.0.1"),
                                QStringLiteral("--port"),        QString::number(FreeUdpPort()),
                                QStringLiteral("--listen-port"), port};
  const QList<QStringList> commands = {
      {QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("5")},
      {QStringLiteral("watch"), QStringLiteral("--interval"), QStringLiteral("5"), QStringLiteral("--for"),
       QStringLiteral("10")},
  };
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.first().toStdString());
    const CliResult r = RunCli(command + requests);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 12);
    EXPECT_TRUE(r.err.split(QLatin1Char('\n')).contains(held)) << r.err.toStdString();
  }
  const CliResult second = RunCli({QStringLiteral("listen"), QStringLiteral("--listen-port"), port,
                                   QStringLiteral("--duration"), QStringLiteral("5")});
  EXPECT_EQ(second.exitCode, 12);
  EXPECT_EQ(second.err, held + QLatin1Char('\n'));

  ASSERT_EQ(SendRaw(first.Port(), QByteArray(120, '\0')), 120);
  EXPECT_EQ(first.WaitForLines(1).size(), 1) << first.Err().toStdString();
  EXPECT_EQ(first.Process().state(), QProcess::Running);
}

}  // namespace
}  // namespace tarnwick::test

#pragma once
// Starts tarnwick-sim for a test and stops it when the test ends.
// Header-only; include as "support/SimProcess.h".
//
//   tarnwick::test::SimProcess sim({"--devices", "5", "--reply-port", QString::number(port)});
//   ASSERT_TRUE(sim.Started()) << sim.Error();
//   ... sim.Port() is the UDP port the simulator listens on ...
//
// Unless the arguments say otherwise the simulator listens on 127.0.0.1 and
// an ephemeral port (`--listen 127.0.0.1 --port 0`), so tests running in
// parallel never collide. Started() waits (up to 10 s) for the first line of
// its output, "tarnwick-sim: listening on ADDR:PORT (N devices)".
//
// On one device network of the two-subnet lab:
//   SimProcess sim(SimProcess::Through{{TARNWICK_NETLAB, "--device", "a"}}, {"--allow-remote", ...});

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <utility>

#include "support/ProcessText.h"

namespace tarnwick::test {

class SimProcess {
 public:
  // The simulator built with the project (empty when this suite has none).
  static QString DefaultProgram() {
#ifdef TARNWICK_SIM_BIN
    return QStringLiteral(TARNWICK_SIM_BIN);
#else
    return {};
#endif
  }

  explicit SimProcess(QStringList args = {}, int startTimeoutMs = 10000)
      : SimProcess(DefaultProgram(), std::move(args), startTimeoutMs) {}

  // Runs `program` (the simulator, or a wrapper such as the network lab
  // script followed by the simulator's path as its first argument).
  SimProcess(const QString& program, QStringList args, int startTimeoutMs = 10000) {
    Start(program, {}, std::move(args), startTimeoutMs);
  }

  // A program and its arguments that run the simulator's command line, as
  // `scripts/netlab.sh --device a` does on a device network of the lab.
  struct Through {
    QStringList wrapper;
  };

  // Runs the built simulator with `args` through `through.wrapper`.
  SimProcess(const Through& through, QStringList args, int startTimeoutMs = 10000) {
    if (through.wrapper.isEmpty() || DefaultProgram().isEmpty()) {
      m_error = QStringLiteral("tarnwick-sim was not built, or no wrapper was given");
      return;
    }
    Start(through.wrapper.first(), through.wrapper.mid(1) << DefaultProgram(), std::move(args), startTimeoutMs);
  }

  ~SimProcess() { Stop(); }

  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // True once the listening line has been read.
  bool Started() const { return m_nPort != 0; }
  // Why Started() is false (with the simulator's error output, if any).
  QString Error() const { return m_error; }
  quint16 Port() const { return m_nPort; }
  QString ListenAddress() const { return m_address; }

  // Everything the simulator has written to stdout / stderr so far.
  QString Stdout() {
    ::tarnwick::test::AppendProcessOutput(m_stdout, m_process.readAllStandardOutput());
    return QString::fromUtf8(m_stdout);
  }
  QString Stderr() {
    ::tarnwick::test::AppendProcessOutput(m_stderr, m_process.readAllStandardError());
    return QString::fromUtf8(m_stderr);
  }

  // Waits until stdout contains `text` (or the timeout passes).
  bool WaitForOutput(const QString& text, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!Stdout().contains(text)) {
      if (m_process.state() != QProcess::Running || deadline.hasExpired()) return Stdout().contains(text);
      m_process.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 100)));
    }
    return true;
  }

  // Asks the simulator to end (SIGTERM) and waits; kills it if it hangs.
  // Returns its exit code, or -1 when it crashed or had to be killed.
  int Stop(int timeoutMs = 5000) {
    if (m_process.state() == QProcess::NotRunning) return ExitCode();
    m_process.terminate();
    if (!m_process.waitForFinished(timeoutMs)) {
      m_process.kill();
      m_process.waitForFinished(timeoutMs);
      return -1;
    }
    Stdout();
    Stderr();
    return ExitCode();
  }

  QProcess& Process() { return m_process; }

 private:
  int ExitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }

  // Starts `program` with `prefix` and then the simulator's `args`, to
  // which the loopback defaults are added.
  void Start(const QString& program, const QStringList& prefix, QStringList args, int startTimeoutMs) {
    if (program.isEmpty()) {
      m_error = QStringLiteral("tarnwick-sim was not built");
      return;
    }
    if (!args.contains(QStringLiteral("--listen"))) args << QStringLiteral("--listen") << QStringLiteral("127.0.0.1");
    if (!args.contains(QStringLiteral("--port"))) args << QStringLiteral("--port") << QStringLiteral("0");
    m_process.setProgram(program);
    m_process.setArguments(prefix + args);
    m_process.start();
    if (!m_process.waitForStarted(startTimeoutMs)) {
      m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
      return;
    }
    WaitForListening(startTimeoutMs);
  }

  void WaitForListening(int timeoutMs) {
    static const QRegularExpression kLine(
        QStringLiteral(R"(^tarnwick-sim: listening on ([0-9.]+):(\d+) \(\d+ devices\)\r?$)"),
        QRegularExpression::MultilineOption);
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
      const auto match = kLine.match(Stdout());
      if (match.hasMatch()) {
        m_address = match.captured(1);
        m_nPort = match.captured(2).toUShort();
        return;
      }
      if (m_process.state() != QProcess::Running) {
        m_process.waitForFinished(1000);
        m_error =
            QStringLiteral("tarnwick-sim ended before listening (exit %1): %2").arg(m_process.exitCode()).arg(Stderr());
        return;
      }
      if (deadline.hasExpired()) {
        m_error = QStringLiteral("tarnwick-sim did not report listening within %1 ms: %2").arg(timeoutMs).arg(Stderr());
        return;
      }
      m_process.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 200)));
    }
  }

  QProcess m_process;
  QByteArray m_stdout;
  QByteArray m_stderr;
  QString m_error;
  QString m_address;
  quint16 m_nPort = 0;
};

}  // namespace tarnwick::test

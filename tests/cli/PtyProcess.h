#pragma once
// Runs tarnwick-cli on a pseudo-terminal of its own, so the paths that only
// a person at a terminal meets (the hidden password prompt, the progress
// line, Ctrl-C) run for real. The test's event loop keeps running while it
// waits, so hand-made devices on loopback keep answering.

#ifdef _WIN32
// Windows has no pseudo-terminals; its console is tried by hand under Wine
// and on Windows (docs/windows.md).
#define TARNWICK_SKIP_WITHOUT_PTY() GTEST_SKIP() << "needs a POSIX pseudo-terminal, which Windows does not have"
#else
#define TARNWICK_SKIP_WITHOUT_PTY() static_cast<void>(0)
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "cli/CliHarness.h"

extern char** environ;

namespace tarnwick::test {

class PtyProcess {
 public:
  // Starts the CLI with `args`; TARNWICK_PASSWORD is left out of its
  // environment. Its stdin, stdout and stderr are the terminal.
  explicit PtyProcess(const QStringList& args) {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
    const char* name = ptsname(m_master);
    if (name == nullptr) return;
    const std::string slaveName = name;
    // The test keeps the terminal's other end open too, so its settings can
    // still be read after the program has ended.
    m_slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (m_slave < 0) return;
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls until exec.
    std::vector<std::string> argStore{CliProgram().toStdString()};
    for (const QString& a : args) argStore.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "TARNWICK_PASSWORD=", 18) != 0) envp.push_back(*e);
    }
    envp.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
      setsid();
      const int tty = open(slaveName.c_str(), O_RDWR);  // the new session's controlling terminal
      if (tty < 0) _exit(126);
      ioctl(tty, TIOCSCTTY, 0);
      dup2(tty, 0);
      dup2(tty, 1);
      dup2(tty, 2);
      if (tty > 2) close(tty);
      close(m_master);
      close(m_slave);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }

  ~PtyProcess() {
    if (m_pid > 0 && !m_bEnded) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_slave >= 0) close(m_slave);
    if (m_master >= 0) close(m_master);
  }

  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool Started() const { return m_pid > 0; }

  // Everything the program has written to the terminal so far.
  const QByteArray& Output() {
    Read();
    return m_output;
  }

  // Waits until the output holds `text`; false after `ms` or when the
  // program ended without writing it.
  bool WaitForOutput(const QByteArray& text, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      Read();
      if (m_output.contains(text)) return true;
      if (Poll()) {
        Read();
        return m_output.contains(text);
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return false;
  }

  // Types `bytes` at the terminal, as a person would.
  bool Type(const QByteArray& bytes) {
    return write(m_master, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  }

  // The terminal's echo setting as the program left it (or set it).
  bool EchoOn() const {
    termios t{};
    return tcgetattr(m_slave, &t) == 0 && (t.c_lflag & ECHO) != 0;
  }

  // Waits for the end; false when it did not end within `ms`.
  bool WaitForEnd(int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!Poll()) {
      if (deadline.hasExpired()) return false;
      Read();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    Read();
    return true;
  }

  bool Exited() const { return m_bEnded && WIFEXITED(m_status); }
  int ExitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }
  int Signal() const { return m_bEnded && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0; }

 private:
  bool Poll() {
    if (m_bEnded) return true;
    if (m_pid <= 0) return true;
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_bEnded = true;
    return m_bEnded;
  }

  void Read() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(m_master, buffer, sizeof buffer);
      if (n <= 0) break;
      m_output.append(buffer, static_cast<qsizetype>(n));
    }
  }

  int m_master = -1;
  int m_slave = -1;
  pid_t m_pid = -1;
  int m_status = 0;
  bool m_bEnded = false;
  QByteArray m_output;
};

}  // namespace tarnwick::test
#endif

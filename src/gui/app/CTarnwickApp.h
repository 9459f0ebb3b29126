#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "net/UdpTransport.h"

class QLocalServer;
class QLocalSocket;

Q_DECLARE_LOGGING_CATEGORY(lcApp)  // "tarnwick.app", warnings only by default

namespace tarnwick {

class CTarnwickDlg;

// Where the single-instance lock and the local socket live.
struct InstancePaths {
  QString folder;      // private to the user: theirs, mode 0700
  QString serverName;  // the local socket, a full path
  QString lockFile;
  QString error;  // not empty: no safe folder; the program does not start
};

// What the command line asked for.
struct StartOptions {
  UdpEndpoints endpoints;
  bool endpointsGiven = false;  // --broadcast, --port or --listen-port was on the command line
  bool showHelp = false;
  bool showVersion = false;
  QString siteFile;  // --site-file: opened as the window starts
  QString helpText;
  QString error;  // not empty: the command line was refused
};

// The application object: reads the options, keeps one instance per user
// and desktop, and runs the main window until it closes.
//
// One instance: the first start takes a lock file and listens on a local
// socket, both named from kInstanceName and the numeric user id (where the
// socket's path would be too long for the system, "tw-<uid>"), in a folder
// only that user may enter: $XDG_RUNTIME_DIR when it is theirs with mode
// 0700, else <the user's cache folder>/tarnwick-<uid>, made with mode 0700
// (not in the shared /tmp, where another user could make that name first
// and so keep Tarnwick from starting; on Windows the user's own temporary
// folder). A
// folder of that name that belongs to someone else or is open to others is
// refused (another user could hold the lock or answer the probe in our
// place): the program says so and does not start. A later start finds
// the lock taken, connects, sends the probe (WM_INSTANCE_PROBE as a 32-bit
// little-endian number) and waits at most kProbeTimeoutMs for the same
// number back; the running instance then brings its window to the front. When no answer
// comes, the later start says so (stderr and a box, naming the lock file
// to remove) and ends with status 1. A lock left by a crashed instance is stale (its
// process is gone) and is taken over; so is its socket.
class CTarnwickApp : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kInstanceName = "Tarnwick2.0-B9FC3E1B-4D58-44cb-A169-91D4A10623BD";
  // The longest local socket path the systems take (sockaddr_un's sun_path
  // less its NUL: 107 on Linux, 103 on macOS and the BSDs).
  static constexpr qsizetype kMaxSocketPath = 103;
  // How long a second start waits for the running window to answer. It
  // returns as soon as the answer comes; the wait is only spent when none
  // does (a hung instance, or a lock whose process id was reused), and a
  // busy or slow machine (a long scan, a window still starting, Windows
  // under load) can take more than a second or two.
  static constexpr int kProbeTimeoutMs = 5000;

  CTarnwickApp();
  ~CTarnwickApp() override;

  // Names the application (box titles, version) on the running QApplication.
  static void DescribeApplication();
  static StartOptions ParseCommandLine(const QStringList& arguments);
  // The lock's and the local socket's places for the user `uid`, from the
  // runtime folder ($XDG_RUNTIME_DIR, may be empty) and the folder to fall
  // back on (platform::LockFallbackParent). Creates
  // <fallbackDir>/tarnwick-<uid> when it is needed and missing.
  static InstancePaths ResolveInstancePaths(const QString& runtimeDir, const QString& fallbackDir, unsigned uid);
  // The same for this process's user and environment.
  static InstancePaths ResolveInstancePaths();
  // The time a probe has: what is left of its wait, and the pause between
  // two tries to connect. The program's is the real time; a test passes
  // one of its own, so no case waits for the wait to run out.
  class ProbeTiming {
   public:
    virtual ~ProbeTiming() = default;
    virtual int RemainingMs() const = 0;
    virtual void Pause(int ms) = 0;
  };
  // Sends the probe to a running instance; true when it answered 0x402
  // within `timeoutMs`. A window not listening yet is tried again meanwhile.
  static bool ProbeRunningInstance(const QString& key, int timeoutMs = kProbeTimeoutMs);
  static bool ProbeRunningInstance(const QString& key, ProbeTiming& timing);
  // How often a second start tries to reach a window not listening yet.
  static constexpr int kProbeRetryMs = 100;

  // Reads the command line before any window system is needed (so --help
  // and --version work without a display). Returns the exit code when the
  // program should end at once (help, version: 0; a refused value: 2),
  // else -1 with `options` filled.
  static int ReadCommandLine(int argc, char** argv, StartOptions& options);
  // Start-up of a parsed command line: the single-instance check, then the
  // main window run modally. Returns the exit code.
  int InitInstance(const StartOptions& options);

 private:
  bool ListenForProbes(const QString& key);
  void OnProbeConnection();
  void AnswerProbe(QLocalSocket* socket);
  void BringToFront();

  QLocalServer* m_pServer = nullptr;
  QPointer<CTarnwickDlg> m_pMainWnd;
};

}  // namespace tarnwick

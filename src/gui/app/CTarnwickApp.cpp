#include "gui/app/CTarnwickApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

#include "gui/app/AppIcon.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/InstancePlatform.h"
#include "gui/app/ParentConsole.h"
#include "gui/app/SignalPlatform.h"
#include "gui/app/Translations.h"
#include "gui/common/MessageBoxes.h"
#include "net/EndpointOptions.h"
#include "net/StreamWrite.h"
#include "net/UdpTransport.h"
#include "net/WireText.h"
#include "tarnwick/Version.h"

Q_LOGGING_CATEGORY(lcApp, "tarnwick.app", QtWarningMsg)

namespace tarnwick {

namespace {

constexpr qsizetype kProbeSize = 4;

// The probe's time: a deadline on the steady clock, and sleeping.
class RealProbeTiming : public CTarnwickApp::ProbeTiming {
 public:
  explicit RealProbeTiming(int timeoutMs) : m_deadline(timeoutMs) {}
  int RemainingMs() const override { return static_cast<int>(std::max<qint64>(0, m_deadline.remainingTime())); }
  void Pause(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }

 private:
  const QDeadlineTimer m_deadline;
};

QByteArray EncodeProbe(quint32 value) {
  QByteArray bytes(kProbeSize, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// Says `text` on stderr and in a box, and returns once the box is closed.
void Complain(const QString& text) {
  std::fprintf(stderr, "tarnwick: %s\n", qUtf8Printable(text));
  QEventLoop loop;
  bool closed = false;
  MessageBoxes::Warn(nullptr, text, [&] {
    closed = true;
    loop.quit();
  });
  if (!closed) loop.exec();
}

// Writes `bytes` to stdout; false, said on stderr with the system's
// reason, when they do not all go out (a full disk), so a script never
// takes a cut-off help text for the whole.
bool WriteOut(const QByteArray& bytes) {
  const QString failure = WriteAll(stdout, bytes);
  if (failure.isEmpty()) return true;
  std::fprintf(stderr, "tarnwick: %s\n",
               qUtf8Printable(QCoreApplication::translate("Tarnwick", "cannot write the output (%1)").arg(failure)));
  return false;
}

QString ModeText(unsigned mode) { return QString::number(mode, 8); }

// Why `folder` may not hold the lock, or nothing when it may.
QString FolderProblem(const QString& folder, const platform::FolderStatus& status, unsigned uid) {
  const QString restart =
      QLatin1Char(' ') + QCoreApplication::translate("Tarnwick",
                                                     "Remove it (or set XDG_RUNTIME_DIR to a private folder of yours) "
                                                     "and start Tarnwick again.");
  if (!status.isFolder) {
    return QCoreApplication::translate("Tarnwick",
                                       "Tarnwick does not start: %1, where it keeps its single-instance lock, is "
                                       "not a folder (a link or a file).")
               .arg(QDir::toNativeSeparators(folder)) +
           restart;
  }
  if (status.owner != uid) {
    return QCoreApplication::translate("Tarnwick",
                                       "Tarnwick does not start: the folder %1, where it keeps its single-instance "
                                       "lock, belongs to user %2, not to you (user %3).")
               .arg(QDir::toNativeSeparators(folder))
               .arg(status.owner)
               .arg(uid) +
           restart;
  }
  if ((status.mode & 077) != 0) {
    return QCoreApplication::translate("Tarnwick",
                                       "Tarnwick does not start: other users may use the folder %1, where it keeps "
                                       "its single-instance lock (mode %2; it must be 700). Run \"chmod 700 %1\" or "
                                       "remove the folder, and start Tarnwick again.")
        .arg(QDir::toNativeSeparators(folder), ModeText(status.mode));
  }
  return {};
}

}  // namespace

CTarnwickApp::CTarnwickApp() = default;

CTarnwickApp::~CTarnwickApp() = default;

void CTarnwickApp::DescribeApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("tarnwick"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
  // No display name: Qt would append it to every window title that does not
  // already end with it ("IP Setting — Tarnwick"), and the captions are
  // the window's own texts.
}

StartOptions CTarnwickApp::ParseCommandLine(const QStringList& arguments) {
  StartOptions options;
  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate(
      "Tarnwick", "Finds the access-control panels on the local network and sets their addressing."));
  const QCommandLineOption helpOption = parser.addHelpOption();
  const QCommandLineOption versionOption = parser.addVersionOption();
  parser.addOptions(EndpointOptions::Options(
      {QCoreApplication::translate("Tarnwick",
                                   "Address the requests go to (default 255.255.255.255, once by each network card)."),
       QCoreApplication::translate("Tarnwick", "UDP port the devices listen on (default 9000)."),
       QCoreApplication::translate("Tarnwick", "Local UDP port the answers arrive on (default 9001).")}));
  const QCommandLineOption siteOption(
      QStringLiteral("site-file"),
      QCoreApplication::translate("Tarnwick", "Site file to open as the window starts (made with New Site\u2026)."),
      QCoreApplication::translate("Tarnwick", "FILE"));
  parser.addOption(siteOption);
  options.helpText = parser.helpText();

  if (!parser.parse(arguments)) {
    options.error = parser.errorText();
    return options;
  }
  if (!parser.positionalArguments().isEmpty()) {
    options.error = UnexpectedArgumentText(parser.positionalArguments().first());
    return options;
  }
  options.showHelp = parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"));
  options.showVersion = parser.isSet(versionOption);
  options.siteFile = parser.value(siteOption);
  if (!EndpointOptions::Read(parser, options.endpoints, options.error)) return options;
  options.endpointsGiven = EndpointOptions::Given(parser);
  return options;
}

InstancePaths CTarnwickApp::ResolveInstancePaths(const QString& runtimeDir, const QString& fallbackDir, unsigned uid) {
  InstancePaths paths;
  const auto runtime = platform::StatFolder(runtimeDir);
  if (!runtimeDir.isEmpty() && runtime.exists && FolderProblem(runtimeDir, runtime, uid).isEmpty()) {
    paths.folder = runtimeDir;
  } else {
    // A runtime folder that is not private is passed over, not refused: it
    // is the session's, and the fallback is checked as strictly.
    paths.folder = QDir(fallbackDir).filePath(QStringLiteral("tarnwick-%1").arg(uid));
    QString error;
    if (!platform::StatFolder(paths.folder).exists && !platform::MakePrivateFolder(paths.folder, error)) {
      paths.error = QCoreApplication::translate("Tarnwick",
                                                "Tarnwick does not start: cannot create the folder %1 for its "
                                                "single-instance lock: %2.")
                        .arg(QDir::toNativeSeparators(paths.folder), error);
      return paths;
    }
    paths.error = FolderProblem(paths.folder, platform::StatFolder(paths.folder), uid);
    if (!paths.error.isEmpty()) return paths;
  }
  paths.serverName = QDir(paths.folder).filePath(QStringLiteral("%1-%2").arg(QLatin1String(kInstanceName)).arg(uid));
#ifndef Q_OS_WIN
  // A local socket's path has room for kMaxSocketPath bytes; in the cache
  // folder of a long home folder the full name would not fit, and the
  // window could not listen for a second start. The folder is the user's
  // own, so a short name there is as safe.
  if (paths.serverName.toLocal8Bit().size() > kMaxSocketPath) {
    paths.serverName = QDir(paths.folder).filePath(QStringLiteral("tw-%1").arg(uid));
  }
#endif
  paths.lockFile = paths.serverName + QStringLiteral(".lock");
  return paths;
}

InstancePaths CTarnwickApp::ResolveInstancePaths() {
  return ResolveInstancePaths(qEnvironmentVariable("XDG_RUNTIME_DIR"), platform::LockFallbackParent(),
                              platform::CurrentUserId());
}

bool CTarnwickApp::ProbeRunningInstance(const QString& key, int timeoutMs) {
  RealProbeTiming timing(timeoutMs);
  return ProbeRunningInstance(key, timing);
}

bool CTarnwickApp::ProbeRunningInstance(const QString& key, ProbeTiming& timing) {
  const int timeoutMs = timing.RemainingMs();
  const auto remaining = [&timing] { return timing.RemainingMs(); };
  const auto gaveUp = [&](const char* what) {
    qCInfo(lcApp).noquote() << "the running window" << what << "within" << timeoutMs - remaining() << "ms";
    return false;
  };
  QLocalSocket socket;
  // A first start holds the lock a moment before it listens: a second start
  // made just after it (a double-click twice) tries again until the wait
  // is over.
  for (;;) {
    socket.connectToServer(key);
    if (socket.waitForConnected(remaining())) break;
    socket.abort();
    if (remaining() <= 0) return gaveUp("was not listening");
    timing.Pause(std::min(kProbeRetryMs, remaining()));
  }
  // Handed to the system at once. No wait for "bytes written": on Windows a
  // write the pipe took at once leaves nothing to wait for, and the wait
  // then says false as if the window had not taken the probe.
  socket.write(EncodeProbe(CTarnwickDlg::WM_INSTANCE_PROBE));
  socket.flush();
  while (socket.bytesAvailable() < kProbeSize) {
    // An answer that comes with the other end closing still counts, even
    // when the wait itself reports the close.
    if (!socket.waitForReadyRead(remaining()) && socket.bytesAvailable() < kProbeSize) {
      return gaveUp("did not answer");
    }
  }
  const QByteArray answer = socket.read(kProbeSize);
  return qFromLittleEndian<quint32>(answer.constData()) == CTarnwickDlg::WM_INSTANCE_PROBE;
}

int CTarnwickApp::ReadCommandLine(int argc, char** argv, StartOptions& options) {
  platform::UseParentConsole();
  QCoreApplication parsing(argc, argv);
  DescribeApplication();
  // The help and the errors in the operator's language too.
  AppTranslations translations;
  translations.Load(QLocale::system());
  options = ParseCommandLine(QCoreApplication::arguments());
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "tarnwick: %s\n%s\n", qUtf8Printable(options.error),
                 qUtf8Printable(QCoreApplication::translate("Tarnwick", "(see tarnwick --help)")));
    return 2;
  }
  if (options.showHelp) return WriteOut(options.helpText.toUtf8()) ? 0 : 1;
  if (options.showVersion) return WriteOut(QByteArrayLiteral("tarnwick " TARNWICK_VERSION "\n")) ? 0 : 1;
  return -1;
}

int CTarnwickApp::InitInstance(const StartOptions& options) {
  DescribeApplication();
  const InstancePaths paths = ResolveInstancePaths();
  if (!paths.error.isEmpty()) {
    Complain(paths.error);
    return 1;
  }
  const QString& key = paths.serverName;
  QLockFile lock(paths.lockFile);
  // Only a lock whose process is gone counts as stale, never an old one.
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0)) {
    if (lock.error() == QLockFile::LockFailedError || lock.error() == QLockFile::PermissionError) {
      const bool found = ProbeRunningInstance(key);
      qCInfo(lcApp) << "another instance runs; its window" << (found ? "answered" : "did not answer");
      if (!found) {
        // A hung instance, or a lock whose process id was reused by another
        // program: the operator has to decide, so tell them where to look.
        Complain(QCoreApplication::translate("Tarnwick",
                                             "Tarnwick seems to be running already but does not answer; if it is "
                                             "not running (for instance after a crash), remove the lock file %1 and "
                                             "start Tarnwick again.")
                     .arg(QDir::toNativeSeparators(paths.lockFile)));
        return 1;
      }
      // The running window keeps its own addresses; whoever asked for others
      // (a script, the demo) must not believe they took effect.
      if (options.endpointsGiven) {
        std::fprintf(stderr, "tarnwick: %s\n",
                     qUtf8Printable(QCoreApplication::translate(
                         "Tarnwick",
                         "already running for this user; --broadcast, --port and --listen-port apply only to a "
                         "first start")));
      }
      return 0;
    }
    qCWarning(lcApp) << "cannot take the single-instance lock; starting anyway";
  }

  // SIGTERM ends the window the way Exit does, so its settings are kept;
  // one that comes before the window is heard once the window runs.
  platform::OnTerminationSignal(*this, [this] {
    if (m_pMainWnd) m_pMainWnd->done(QDialog::Rejected);
  });
  ListenForProbes(key);
  QApplication::setWindowIcon(AppIcon());
  // The desktop entry the window belongs to (its icon and name on Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tarnwick.tarnwick"));
  // Which address is really used, for whoever wonders where the requests go
  // (QT_LOGGING_RULES="tarnwick.app.debug=true").
  qCDebug(lcApp).noquote() << "requests go to" << options.endpoints.destination.toString() << "port"
                           << options.endpoints.devicePort << "; answers are read on port"
                           << options.endpoints.listenPort;

  CTarnwickDlg::Parts parts{std::make_unique<UdpTransport>(options.endpoints), {}};
  parts.siteFile = options.siteFile;
  CTarnwickDlg dlg(std::move(parts));
  m_pMainWnd = &dlg;
  // The window's end (Exit, Escape, the close box) ends the program.
  QObject::connect(&dlg, &QDialog::finished, qApp, &QCoreApplication::quit);
  // A desktop session that ends asks for the settings first.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &dlg, [&dlg] { dlg.SaveSettings(); });
  QObject::connect(qApp, &QGuiApplication::saveStateRequest, &dlg, [&dlg] { dlg.SaveSettings(); });
  dlg.show();
  QApplication::exec();
  m_pMainWnd = nullptr;
  return 0;
}

bool CTarnwickApp::ListenForProbes(const QString& key) {
  // We hold the lock, so a socket of that name is left over from a crash.
  QLocalServer::removeServer(key);
  m_pServer = new QLocalServer(this);
  m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_pServer->listen(key)) {
    qCWarning(lcApp) << "cannot listen for a second start:" << m_pServer->errorString();
    return false;
  }
  connect(m_pServer, &QLocalServer::newConnection, this, &CTarnwickApp::OnProbeConnection);
  qCInfo(lcApp).noquote() << "listening for a second start as" << key;
  return true;
}

void CTarnwickApp::OnProbeConnection() {
  while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { AnswerProbe(socket); });
    if (socket->bytesAvailable() >= kProbeSize) AnswerProbe(socket);
  }
}

void CTarnwickApp::AnswerProbe(QLocalSocket* socket) {
  if (socket->bytesAvailable() < kProbeSize) return;
  const QByteArray probe = socket->read(kProbeSize);
  quint32 answer = 0;
  if (qFromLittleEndian<quint32>(probe.constData()) == CTarnwickDlg::WM_INSTANCE_PROBE && m_pMainWnd) {
    answer = static_cast<quint32>(m_pMainWnd->OnInstanceProbe());
  }
  socket->write(EncodeProbe(answer));
  // The second start closes its end once it has read the answer (and the
  // socket goes with that). Closing ours first could lose the answer on
  // Windows, where it throws away what the other end has not read yet.
  socket->flush();
  if (answer == CTarnwickDlg::WM_INSTANCE_PROBE) BringToFront();
}

void CTarnwickApp::BringToFront() {
  if (!m_pMainWnd) return;
  const bool wasMinimized = m_pMainWnd->isMinimized();
  if (wasMinimized) m_pMainWnd->showNormal();
  m_pMainWnd->raise();
  m_pMainWnd->activateWindow();
  qCInfo(lcApp) << "brought to the front by a second start" << (wasMinimized ? "(restored)" : "");
}

}  // namespace tarnwick

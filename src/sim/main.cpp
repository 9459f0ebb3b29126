// tarnwick-sim: simulated access-control panels for tests, benchmarks and
// demos. See --help.
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "sim/SimOptions.h"
#include "sim/SimResponder.h"
#include "tarnwick/Version.h"

namespace {

// The type the language lets a signal handler write; volatile makes the timer's check read it
// afresh each time.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

// Whether everything written to `stream` went out; if not, says why on
// stderr, so a test or a script reading the log knows that it is cut off.
bool WentOut(QTextStream& stream, const char* name) {
  stream.flush();
  if (stream.status() == QTextStream::Ok) return true;
  const QString why = stream.device() != nullptr ? stream.device()->errorString() : QStringLiteral("write failed");
  std::fprintf(stderr, "tarnwick-sim: cannot write to %s: %s\n", name, qUtf8Printable(why));
  return false;
}

// The exit status `status`, unless what the simulator wrote did not all go
// out: then 1.
int Checked(QTextStream& out, QTextStream& err, int status) {
  const bool outOk = WentOut(out, "stdout");
  const bool errOk = WentOut(err, "stderr");
  return outOk && errOk ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);

  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const tarnwick::sim::ParsedOptions parsed =
      tarnwick::sim::ParseSimOptions(args, tarnwick::sim::SimInputs::FromProcess());
  if (parsed.help) {
    out << parsed.helpText;
    return Checked(out, err, 0);
  }
  if (parsed.version) {
    out << "tarnwick-sim " TARNWICK_VERSION "\n";
    return Checked(out, err, 0);
  }
  if (!parsed.error.isEmpty()) {
    err << "tarnwick-sim: " << parsed.error << "\nTry 'tarnwick-sim --help'." << Qt::endl;
    return Checked(out, err, 2);
  }
  for (const QString& warning : parsed.warnings) err << "tarnwick-sim: warning: " << warning << Qt::endl;

  tarnwick::sim::SimResponder responder(parsed.options, out, err);
  QString error;
  if (!responder.Start(error)) {
    err << "tarnwick-sim: " << error << Qt::endl;
    return Checked(out, err, 1);
  }

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // A handler may only set a flag; the event loop looks at it.
  QTimer stopWatch;
  QObject::connect(&stopWatch, &QTimer::timeout, &app, [] {
    if (g_stopSignal != 0) QCoreApplication::exit(0);
  });
  stopWatch.start(50);

  out << "tarnwick-sim: listening on " << responder.ListenAddress() << ':' << responder.Port() << " ("
      << responder.Devices().size() << " devices)" << Qt::endl;
  const int status = QCoreApplication::exec();
  if (!parsed.options.quiet) out << "tarnwick-sim: stopped" << Qt::endl;
  return Checked(out, err, status);
}

#include "cli/ScanCommand.h"

#include <QCoreApplication>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "cli/DeviceScanner.h"
#include "cli/ExitCode.h"
#include "cli/UsageError.h"

namespace tarnwick::cli {

namespace {

const QString kName = QStringLiteral("scan");
const QString kTimeout = QStringLiteral("timeout");
const QString kFormat = QStringLiteral("format");

// A one-line progress display on a terminal, rewritten in place.
class ProgressLine {
 public:
  ProgressLine(Console& console, double timeoutSeconds)
      : m_console(console), m_timeout(timeoutSeconds), m_bOn(console.IsTerminal(platform::Stream::Err)) {}
  ~ProgressLine() { Clear(); }

  void Show(double elapsed, int devices) {
    if (!m_bOn) return;
    const QString line = QCoreApplication::translate("tarnwick-cli", "Scanning... %1 s of %2 s, %3 found")
                             .arg(elapsed, 0, 'f', 1)
                             .arg(m_timeout, 0, 'g', 6)
                             .arg(devices);
    if (line == m_shown) return;
    m_console.Err(QLatin1Char('\r') + line.leftJustified(m_shown.size()));
    m_shown = line;
  }

  void Clear() {
    if (!m_bOn || m_shown.isEmpty()) return;
    m_console.Err(QLatin1Char('\r') + QString(m_shown.size(), QLatin1Char(' ')) + QLatin1Char('\r'));
    m_shown.clear();
  }

 private:
  Console& m_console;
  double m_timeout;
  bool m_bOn;
  QString m_shown;
};

QString Summary(std::size_t count) {
  return count == 1 ? QCoreApplication::translate("tarnwick-cli", "1 device found\n") : QCoreApplication::translate("tarnwick-cli", "%1 devices found\n").arg(count);
}

}  // namespace

QString ScanCommand::Help() {
  return QCoreApplication::translate("tarnwick-cli", "Usage: tarnwick-cli scan [--timeout SEC] [--format table|json|csv] [options]\n"
             "\n"
             "Broadcasts the scan request at once and twice more during the timeout and\n"
             "lists every device that answers, one line per MAC address (the newest answer\n"
             "wins), in numeric order of the IP address. The number of devices found goes\n"
             "to stderr. At most 100000 devices are listed; answers for further MACs are\n"
             "counted on stderr. CSV written to a file or pipe puts an apostrophe before\n"
             "a field that begins with = + - @, tab or CR, so a spreadsheet does not run\n"
             "it as a formula.\n"
             "\n"
             "  --timeout SEC          how long to collect answers (default 3)\n"
             "  --format table|json|csv\n"
             "                         table: aligned columns (default); json: an array of\n"
             "                         objects; csv: RFC 4180 with a header row\n"
             "\n") +
         CommonOptions::SharedHelp() +
         QCoreApplication::translate("tarnwick-cli", "\n"
             "Examples:\n"
             "  tarnwick-cli scan\n"
             "  tarnwick-cli scan --timeout 5 --format csv > panels.csv\n"
             "  tarnwick-cli scan --broadcast 192.168.1.255 --format json\n");
}

int ScanCommand::ReadOptions(const QStringList& args, Options& options) {
  CommonOptions common(kName, m_console);
  common.Parser().addOption({kTimeout, QString(), QStringLiteral("SEC")});
  common.Parser().addOption({kFormat, QString(), QStringLiteral("FORMAT")});
  if (const int status = common.ParseOrFinish(args, Help(), 0); status >= 0) return status;
  if (!common.ReadSeconds(kTimeout, options.timeout)) return UsageError(m_console, kName, common.Error());
  const QString formatText = common.Parser().value(kFormat);
  if (formatText == QLatin1String("json")) {
    options.format = ScanFormat::Json;
  } else if (formatText == QLatin1String("csv")) {
    options.format = ScanFormat::Csv;
  } else if (!formatText.isEmpty() && formatText != QLatin1String("table")) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "--format: '%1' is not one of table, json, csv").arg(formatText));
  }
  options.endpoints = common.Endpoints();
  return -1;
}

int ScanCommand::Run(const QStringList& args) {
  Options options;
  if (const int status = ReadOptions(args, options); status >= 0) return status;

  TransportSession session(options.endpoints);
  if (!session.Open()) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  DeviceScanner scanner(session, m_nRowLimit);
  ProgressLine progress(m_console, options.timeout);
  const bool ok =
      scanner.Run(options.timeout, {}, [&](double elapsed, int devices) { progress.Show(elapsed, devices); });
  progress.Clear();
  if (!ok) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  const std::vector<FoundDevice> devices = scanner.Devices();
  m_console.Out(FormatDevices(devices, options.format, m_console.IsTerminal(platform::Stream::Out)));
  m_console.Err(Summary(devices.size()));
  m_console.Err(DroppedText(scanner.Dropped()));
  return kExitOk;
}

}  // namespace tarnwick::cli

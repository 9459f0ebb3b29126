#include "cli/ScanCommand.h"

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
  explicit ProgressLine(double timeoutSeconds) : m_timeout(timeoutSeconds), m_bOn(platform::IsTerminal(platform::Stream::Err)) {}
  ~ProgressLine() { Clear(); }

  void Show(double elapsed, int devices) {
    if (!m_bOn) return;
    const QString line = QStringLiteral("Scanning... %1 s of %2 s, %3 found")
                             .arg(elapsed, 0, 'f', 1)
                             .arg(m_timeout, 0, 'g', 6)
                             .arg(devices);
    if (line == m_shown) return;
    WriteErr(QLatin1Char('\r') + line.leftJustified(m_shown.size()));
    m_shown = line;
  }

  void Clear() {
    if (!m_bOn || m_shown.isEmpty()) return;
    WriteErr(QLatin1Char('\r') + QString(m_shown.size(), QLatin1Char(' ')) + QLatin1Char('\r'));
    m_shown.clear();
  }

 private:
  double m_timeout;
  bool m_bOn;
  QString m_shown;
};

QString Summary(std::size_t count) {
  return count == 1 ? QStringLiteral("1 device found\n") : QStringLiteral("%1 devices found\n").arg(count);
}

}  // namespace

QString ScanCommand::Help() {
  return QStringLiteral(
             "Usage: tarnwick-cli scan [--timeout SEC] [--format table|json|csv] [options]\n"
             "\n"
             "Broadcasts the scan request at once and twice more during the timeout and\n"
             "lists every device that answers, one line per MAC address (the newest answer\n"
             "wins), in numeric order of the IP address. The number of devices found goes\n"
             "to stderr.\n"
             "\n"
             "  --timeout SEC          how long to collect answers (default 3)\n"
             "  --format table|json|csv\n"
             "                         table: aligned columns (default); json: an array of\n"
             "                         objects; csv: RFC 4180 with a header row\n"
             "\n") +
         CommonOptions::SharedHelp() +
         QStringLiteral(
             "\n"
             "Examples:\n"
             "  tarnwick-cli scan\n"
             "  tarnwick-cli scan --timeout 5 --format csv > panels.csv\n"
             "  tarnwick-cli scan --broadcast 192.168.1.255 --format json\n");
}

int ScanCommand::Run(const QStringList& args) {
  CommonOptions options(kName);
  options.Parser().addOption({kTimeout, QString(), QStringLiteral("SEC")});
  options.Parser().addOption({kFormat, QString(), QStringLiteral("FORMAT")});
  if (const int status = options.ParseOrFinish(args, Help(), 0); status >= 0) return status;
  double timeout = 3.0;
  if (!options.ReadSeconds(kTimeout, timeout)) return UsageError(kName, options.Error());
  ScanFormat format = ScanFormat::Table;
  const QString formatText = options.Parser().value(kFormat);
  if (formatText == QLatin1String("json")) {
    format = ScanFormat::Json;
  } else if (formatText == QLatin1String("csv")) {
    format = ScanFormat::Csv;
  } else if (!formatText.isEmpty() && formatText != QLatin1String("table")) {
    return UsageError(kName, QStringLiteral("--format: '%1' is not one of table, json, csv").arg(formatText));
  }

  TransportSession session(options.Endpoints());
  if (!session.Open()) {
    Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  DeviceScanner scanner(session);
  ProgressLine progress(timeout);
  const bool ok = scanner.Run(timeout, {}, [&](double elapsed, int devices) { progress.Show(elapsed, devices); });
  progress.Clear();
  if (!ok) {
    Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  const std::vector<FoundDevice> devices = scanner.Devices();
  WriteOut(FormatDevices(devices, format, platform::IsTerminal(platform::Stream::Out)));
  WriteErr(Summary(devices.size()));
  return kExitOk;
}

}  // namespace tarnwick::cli

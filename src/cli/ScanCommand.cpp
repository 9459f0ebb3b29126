#include "cli/ScanCommand.h"

#include <QCoreApplication>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "cli/DeviceScanner.h"
#include "cli/ExitCode.h"
#include "cli/TransportSession.h"
#include "cli/UsageError.h"
#include "net/CountText.h"

namespace tarnwick::cli {

namespace {

const QString kTimeout = QStringLiteral("timeout");
const QString kFormat = QStringLiteral("format");

// A one-line progress display on a terminal, rewritten in place.
class ProgressLine {
 public:
  // The test is on stderr, where the line is written: with stdout redirected to a file the
  // progress still shows, with stderr redirected it does not.
  ProgressLine(Console& console, double timeoutSeconds)
      : m_console(console), m_timeout(timeoutSeconds), m_bOn(console.IsTerminal(platform::Stream::Err)) {}
  // Covers a scope left without an explicit Clear(). After one it does nothing, because Clear()
  // empties m_shown.
  ~ProgressLine() { Clear(); }

  void Show(double elapsed, int devices) {
    if (!m_bOn) return;
    const QString line = QCoreApplication::translate("tarnwick-cli", "Scanning... %1 s of %2 s, %3 found")
                             .arg(elapsed, 0, 'f', 1)
                             .arg(m_timeout, 0, 'g', 6)
                             .arg(devices);
    // The time is shown in tenths of a second, so calls within the same tenth with the same count
    // give the same text and need no writing.
    if (line == m_shown) return;
    // The CR goes back to the start of the line, and the padding overwrites what a longer previous
    // text would leave standing: a text of 30 characters after one of 32 gets two spaces.
    m_console.Err(QLatin1Char('\r') + line.leftJustified(m_shown.size()));
    m_shown = line;
  }

  void Clear() {
    if (!m_bOn || m_shown.isEmpty()) return;
    // Overwrites the text with spaces and returns to the first column, so that the next output
    // starts on an empty line.
    m_console.Err(QLatin1Char('\r') + QString(m_shown.size(), QLatin1Char(' ')) + QLatin1Char('\r'));
    m_shown.clear();
  }

 private:
  Console& m_console;
  double m_timeout;
  bool m_bOn;
  QString m_shown;
};

}  // namespace

QString ScanSummary(std::size_t devices, int cards) {
  const int n = static_cast<int>(devices);
  if (cards <= 0) return CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n device(s) found\n"), n);
  // Two counts: the cards' words go into the devices' text.
  return CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n device(s) found on %1\n"), n)
      .arg(CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n network card(s)"), cards));
}

QString ScanCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli scan [--timeout SEC] [--format table|json|csv]\n"
                                     "                         [--site-file FILE [--operator NAME]]\n"
                                     "                         [--interface NAME|ADDR]... [options]\n"
                                     "\n"
                                     "Broadcasts the scan request at once and twice more during the timeout, by\n"
                                     "every usable network card (or by those --interface names), and lists every\n"
                                     "device that answers, one line per MAC address (the newest answer wins), in\n"
                                     "numeric order of the IP address. Each line also shows the network card whose\n"
                                     "subnet holds the device's address (Interface) and whether this computer can\n"
                                     "reach the device (Reachable: yes, no, or unknown when no card is known). The\n"
                                     "number of devices found goes to stderr. At most 100000 devices are listed;\n"
                                     "answers for further MACs are counted on stderr. CSV written to a file or pipe\n"
                                     "puts an apostrophe before a field that begins with = + - @, tab or CR, so a\n"
                                     "spreadsheet does not run it as a formula. With --site-file, every device\n"
                                     "found goes into the site file as a panel seen: its values, the time and\n"
                                     "the card it answered on (exit status 14 when it cannot be written).\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli scan\n"
                                     "  tarnwick-cli scan --timeout 5 --format csv > panels.csv\n"
                                     "  tarnwick-cli scan --interface eth1 --format json\n"
                                     "  tarnwick-cli scan --broadcast 192.168.1.255 --format json\n");
}

int ScanCommand::ReadOptions(const QStringList& args, Options& options) {
  CommonOptions common(kName, m_console);
  common.AddOption({kTimeout, QCoreApplication::translate("tarnwick-cli", "how long to collect answers (default 3)"),
                    QStringLiteral("SEC")});
  common.AddOption({kFormat,
                    QCoreApplication::translate("tarnwick-cli",
                                                "table: aligned columns (default); json: an array of\n"
                                                "objects; csv: RFC 4180 with a header row"),
                    QStringLiteral("table|json|csv")});
  SiteFileOption::AddTo(common);
  common.AcceptInterfaces(m_access);
  if (const int status = common.ParseOrFinish(args, Help(common), 0); status >= 0) return status;
  if (!common.ReadSeconds(kTimeout, options.timeout)) return UsageError(m_console, kName, common.Error());
  QString error;
  if (!options.site.Read(common.Parser(), error)) return UsageError(m_console, kName, error);
  const QString formatText = common.Parser().value(kFormat);
  const std::optional<ScanFormat> format = ReadScanFormat(formatText);
  if (!format) {
    return UsageError(
        m_console, kName,
        QCoreApplication::translate("tarnwick-cli", "--format: '%1' is not one of table, json, csv").arg(formatText));
  }
  options.format = *format;
  options.endpoints = common.Endpoints();
  options.cardChoice = common.CardChoice();
  return -1;
}

int ScanCommand::Run(const QStringList& args) {
  Options options;
  if (const int status = ReadOptions(args, options); status >= 0) return status;
  if (const int status = options.site.Open(m_console, kName); status >= 0) return status;

  std::unique_ptr<TransportSession> opened;
  if (const int status = OpenSession(options.endpoints, options.cardChoice, opened); status >= 0) return status;
  TransportSession& session = *opened;
  DeviceScanner scanner(session, m_nRowLimit);
  scanner.SetRecorder(options.site.File());
  ProgressLine progress(m_console, options.timeout);
  const bool ok =
      scanner.Run(options.timeout, {}, [&](double elapsed, int devices) { progress.Show(elapsed, devices); });
  progress.Clear();
  if (!ok) {
    m_console.Complain(session.ErrorText());
    return kExitSocketFailure;
  }
  const std::vector<FoundDevice> devices = scanner.Devices();
  // Every usable card, not only the chosen ones: a device on another card's
  // network is still reachable.
  const std::vector<NetworkCard> cards = m_access.Cards();
  m_console.Out(FormatDevices(devices, options.format, cards, m_console.IsTerminal(platform::Stream::Out)));
  m_console.Err(ScanSummary(devices.size(), DistinctCardCount(session.SendingCards())));
  m_console.Err(DroppedText(scanner.Dropped()));
  // The list stands; the site file does not hold it.
  if (const std::optional<Message> failed = scanner.TakeRecordError()) {
    return SiteFileOption::WriteFailed(m_console, kName, *failed);
  }
  return kExitOk;
}

}  // namespace tarnwick::cli

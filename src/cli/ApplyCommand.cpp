#include "cli/ApplyCommand.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/DeviceFormat.h"
#include "cli/DeviceScanner.h"
#include "cli/ExitCode.h"
#include "cli/PasswordSource.h"
#include "cli/TransportSession.h"
#include "cli/UsageError.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanReport.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/VisibleText.h"
#include "net/CountText.h"
#include "net/MessageText.h"
#include "net/RegularFile.h"
#include "net/WireText.h"
#include "report/HandoverPdf.h"
#include "report/HandoverReport.h"
#include "tarnwick/Version.h"

namespace tarnwick::cli {

namespace {

const QString kDryRun = QStringLiteral("dry-run");
const QString kReport = QStringLiteral("report");
const QString kReportPdf = QStringLiteral("report-pdf");
const QString kSite = QStringLiteral("site");
const QString kSkipProblems = QStringLiteral("skip-problems");
const QString kPasswordFile = QStringLiteral("password-file");
const QString kTimeout = QStringLiteral("timeout");
const QString kScanTimeout = QStringLiteral("scan-timeout");
const QString kEmptyPassword = QStringLiteral("empty-password");
const QString kOutsideNetworks = QStringLiteral("outside-networks");
const QString kOnlyFailed = QStringLiteral("only-failed");

// Rounds to the nearest millisecond instead of cutting off, so a fraction that binary floating
// point holds slightly too low doesn't lose one: 2.5 gives 2500 and 0.0016 gives 2. Anything below
// half a millisecond becomes 0.
std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

QString DevicesText(int count) {
  return CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n device(s)"), count);
}

QString RowsText(int count) {
  return CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n row(s)"), count);
}

// A device's text (or one the core made from it) for a terminal line.
// The names of the values a row changes, as the core gives them.
QString FieldName(const std::string& field) {
  // Each name is a literal of its own, since Qt's translation tools collect the literals passed to
  // translate and can't see a runtime value. A name that isn't listed here comes back
  // untranslated, so a new field in the core still shows up in the table.
  if (field == "mode") return QCoreApplication::translate("tarnwick-cli", "mode");
  if (field == "IP") return QCoreApplication::translate("tarnwick-cli", "IP");
  if (field == "mask") return QCoreApplication::translate("tarnwick-cli", "mask");
  if (field == "gateway") return QCoreApplication::translate("tarnwick-cli", "gateway");
  if (field == "server") return QCoreApplication::translate("tarnwick-cli", "server");
  if (field == "port") return QCoreApplication::translate("tarnwick-cli", "port");
  return QString::fromStdString(field);
}

QString ModeValue(const std::string& mode) {
  return mode == IpModeProseText(IpMode::Dhcp) ? QCoreApplication::translate("tarnwick-cli", "DHCP")
                                               : QCoreApplication::translate("tarnwick-cli", "static");
}

// "IP 192.168.1.10 -> 10.20.1.10, mask ..." for the plan table.
QString ChangesText(const PlannedChange& change) {
  if (!change.device)
    return QCoreApplication::translate("tarnwick-cli", "(not found) -> %1")
        .arg(VisibleWireText(RowValuesText(change.row)));
  if (change.bUnchanged) return QCoreApplication::translate("tarnwick-cli", "already as planned");
  QStringList parts;
  for (const ValueChange& value : ChangedValues(change)) {
    const bool bMode = value.field == "mode";
    parts << QStringLiteral("%1 %2 -> %3")
                 .arg(FieldName(value.field), bMode ? ModeValue(value.from) : VisibleWireText(value.from),
                      bMode ? ModeValue(value.to) : VisibleWireText(value.to));
  }
  return parts.isEmpty() ? QCoreApplication::translate("tarnwick-cli", "no change") : parts.join(QStringLiteral(", "));
}

}  // namespace

QString ApplyCommand::ResultText(const PlannedChange& change, const RowOutcome& outcome) {
  const Message result = RowResult(change, outcome);
  if (result.id == MessageId::Skipped) {
    return QCoreApplication::translate("tarnwick-cli", "skipped: it has problems (see above)");
  }
  return MessageText(result);
}

ApplyCommand::ApplyCommand(Console& console, NetworkAccess access) : SessionCommand(console, std::move(access)) {}

ApplyCommand::~ApplyCommand() {
  // The runner sends through the session: it goes first.
  m_run.reset();
  WipeSecret(m_options.password);
}

QString ApplyCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate(
             "tarnwick-cli",
             "Usage: tarnwick-cli apply PLAN.csv [--dry-run] [--report FILE] [--skip-problems]\n"
             "                          [--report-pdf FILE [--site NAME]]\n"
             "                          [--site-file FILE [--operator NAME]]\n"
             "                          [--password-file F] [--timeout SEC] [--scan-timeout SEC]\n"
             "                          [--empty-password] [--outside-networks] [options]\n"
             "       tarnwick-cli apply --only-failed REPORT.csv [the same options]\n"
             "\n"
             "Gives the devices of a commissioning plan their planned addresses. PLAN.csv\n"
             "has the header row mac,ipType,ip,mask,gateway,serverIp,serverPort (any order,\n"
             "any letter case) and one row per device; an empty cell keeps the device's\n"
             "current value. mac is six pairs of hex digits separated by colons or dashes;\n"
             "ipType is DHCP or STATIC, in any letter case. RFC 4180 CSV (quoted cells,\n"
             "CRLF or LF), UTF-8 with or without a byte order mark. Every fault of the\n"
             "file is shown with its line, and nothing is sent.\n"
             "\n"
             "Scans once and shows, for each row, what it changes and what stands in its\n"
             "way: no device with the MAC, two hosts answering for it, a static setting\n"
             "that would leave the device unreachable (as set checks it), an address\n"
             "planned twice or kept by a device outside the plan, server values for a\n"
             "model without them. Any such problem stops it before anything is sent.\n"
             "Then it asks once for the password and changes the devices one at a time,\n"
             "each waiting for its answer and confirmed by a rescan. A device leaving an\n"
             "address goes before the device that takes it, and that one is not sent\n"
             "while the first, not confirmed, still holds the address; a device that\n"
             "shows the planned values already is left alone. Ctrl-C stops after the\n"
             "device under way.\n"
             "\n"
             "With --site-file, the run and every row sent go into the site file's\n"
             "journal as each ends, and a plan's optional door and location columns give\n"
             "the panel of an applied row its door and location there. The handover\n"
             "report names the site of the site file when --site is left out. A write to\n"
             "the site file that fails stops the run after the device under way.\n"
             "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate(
             "tarnwick-cli",
             "\n"
             "Exit status: 0 every row's device has its planned values (with --dry-run:\n"
             "every row passes the checks), 1 socket failure, 2 usage error, a plan file\n"
             "with faults or a report that cannot be written, 8 rows have problems and\n"
             "nothing was sent, 9 not every row was applied (refused, no answer, not\n"
             "confirmed, or skipped), 10 stopped by Ctrl-C before every row was done,\n"
             "11 stopped at a device's \"Invalid Password!\" (rerun the rows left with\n"
             "--only-failed REPORT), 14 the site file cannot be opened or written (nothing\n"
             "sent, or the run stopped there).\n"
             "\n"
             "A plan:\n"
             "  mac,ipType,ip,mask,gateway,serverIp,serverPort\n"
             "  00:1A:2B:00:00:01,STATIC,10.20.1.11,255.255.255.0,10.20.1.1,10.20.1.250,20100\n"
             "  00:1A:2B:00:00:02,DHCP,,,,,\n"
             "  00:1A:2B:00:00:03,,10.20.1.13,,,,\n"
             "\n"
             "Examples:\n"
             "  tarnwick-cli apply site-a.csv --dry-run\n"
             "  tarnwick-cli apply site-a.csv --report site-a-done.csv --password-file ~/.panel-pass\n"
             "  tarnwick-cli apply --only-failed site-a-done.csv --report site-a-rest.csv\n");
}

int ApplyCommand::ReadOptions(const QStringList& args, Options& options) {
  CommonOptions common(kName, m_console);
  common.AddOption({kDryRun, QCoreApplication::translate("tarnwick-cli", "check and show; no password, nothing sent")});
  common.AddOption({kReport,
                    QCoreApplication::translate("tarnwick-cli",
                                                "write one CSV line per row, one value per cell: line,\n"
                                                "mac, status, the planned cells, the values before\n"
                                                "and after, answer, confirmed, note (also after a\n"
                                                "dry run, a stop for problems, or Ctrl-C)"),
                    QStringLiteral("FILE")});
  common.AddOption({kReportPdf,
                    QCoreApplication::translate("tarnwick-cli",
                                                "write the handover report as a PDF: site, date,\n"
                                                "version, network cards, each row's values before\n"
                                                "and after, answer and confirmation, and every\n"
                                                "device of the plan (also after a dry run, a stop\n"
                                                "for problems, or Ctrl-C)"),
                    QStringLiteral("FILE")});
  common.AddOption({kSite,
                    QCoreApplication::translate("tarnwick-cli",
                                                "the site's name in the handover report (default: the\n"
                                                "plan file's name without its suffix)"),
                    QStringLiteral("NAME")});
  common.AddOption({kSkipProblems, QCoreApplication::translate("tarnwick-cli",
                                                               "apply the rows without problems and skip the others")});
  common.AddOption({kOnlyFailed,
                    QCoreApplication::translate("tarnwick-cli",
                                                "run the rows of a report written by --report that\n"
                                                "were not applied (refused, skipped, not confirmed,\n"
                                                "not reached), with the planned values it holds"),
                    QStringLiteral("REPORT")});
  common.AddOption(
      {kOutsideNetworks, QCoreApplication::translate("tarnwick-cli",
                                                     "send rows whose address is outside this computer's\n"
                                                     "networks (panels prepared on the bench with their\n"
                                                     "site addresses); without it such rows stop the run")});
  common.AddOption({kEmptyPassword, QCoreApplication::translate("tarnwick-cli",
                                                                "send an empty password to every device; without it\n"
                                                                "an empty password (file or variable) is refused")});
  common.AddOption({kPasswordFile,
                    QCoreApplication::translate("tarnwick-cli",
                                                "the device password, as for set: the first line of\n"
                                                "F (- for stdin), else TARNWICK_PASSWORD, else asked\n"
                                                "without echo on a terminal. One for every device.\n"
                                                "The first \"Invalid Password!\" stops the run before\n"
                                                "the next device: a typed password is asked whether\n"
                                                "to retype it, skip the device or stop; a password\n"
                                                "from a file or TARNWICK_PASSWORD stops (status 11)."),
                    QStringLiteral("F")});
  common.AddOption(
      {kTimeout, QCoreApplication::translate("tarnwick-cli", "how long to wait for each device's answer (default 10)"),
       QStringLiteral("SEC")});
  common.AddOption({kScanTimeout,
                    QCoreApplication::translate("tarnwick-cli",
                                                "how long the scan before the run takes, and the\n"
                                                "longest wait for a device to show its new values\n"
                                                "(default 3)"),
                    QStringLiteral("SEC")});
  SiteFileOption::AddTo(common);
  common.AcceptInterfaces(m_access);
  const QCommandLineParser& parser = common.Parser();
  if (const int status = common.ParseOrFinish(args, Help(common), 1); status >= 0) return status;
  const QStringList positional = parser.positionalArguments();
  QString error;
  if (!options.siteFile.Read(parser, error)) return UsageError(m_console, kName, error);
  options.onlyFailedPath = parser.value(kOnlyFailed);
  if (parser.isSet(kOnlyFailed) && options.onlyFailedPath.isEmpty()) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "--only-failed needs a report file"));
  }
  if (parser.isSet(kOnlyFailed) && !positional.isEmpty()) {
    return UsageError(
        m_console, kName,
        QCoreApplication::translate("tarnwick-cli", "give a plan file or --only-failed REPORT, not both"));
  }
  if (positional.isEmpty() && !parser.isSet(kOnlyFailed)) {
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "the plan file is missing"));
  }
  options.planPath = parser.isSet(kOnlyFailed) ? options.onlyFailedPath : positional.first();
  options.bEmptyPassword = parser.isSet(kEmptyPassword);
  options.bOutsideNetworks = parser.isSet(kOutsideNetworks);
  options.endpoints = common.Endpoints();
  options.cardChoice = common.CardChoice();
  options.bDryRun = parser.isSet(kDryRun);
  options.bSkipProblems = parser.isSet(kSkipProblems);
  options.reportPath = parser.value(kReport);
  if (parser.isSet(kReport) && options.reportPath.isEmpty()) {
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "--report needs a file name"));
  }
  options.reportPdfPath = parser.value(kReportPdf);
  if (parser.isSet(kReportPdf) && options.reportPdfPath.isEmpty()) {
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "--report-pdf needs a file name"));
  }
  options.site = parser.value(kSite).trimmed();
  if (parser.isSet(kSite) && !parser.isSet(kReportPdf)) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "--site names the site of --report-pdf; give both"));
  }
  if (parser.isSet(kSite) && options.site.isEmpty()) {
    return UsageError(m_console, kName, QCoreApplication::translate("tarnwick-cli", "--site needs a name"));
  }
  if (!common.ReadSeconds(kTimeout, options.answerTimeout) || !common.ReadSeconds(kScanTimeout, options.scanTimeout)) {
    return UsageError(m_console, kName, common.Error());
  }
  if (options.bDryRun) return -1;  // nothing is sent: no password
  return PasswordSource::PrepareOption(parser.value(kPasswordFile), m_console, kName, options.password,
                                       options.bAskPassword);
}

int ApplyCommand::Run(const QStringList& args) {
  if (const int status = ReadOptions(args, m_options); status >= 0) return status;
  std::vector<PlanRow> rows;
  if (const int status = ReadPlan(rows); status >= 0) return status;
  if (const int status = m_options.siteFile.Open(m_console, kName); status >= 0) return status;
  if (const int status = OpenReports(); status >= 0) return status;
  if (const int status = OpenSession(m_options.endpoints, m_options.cardChoice, m_session); status >= 0) return status;
  m_clock = std::make_unique<SteadyClock>();
  m_run = std::make_unique<PlanRun>(
      std::move(rows), *this, *m_clock,
      PlanRun::Timing{Milliseconds(m_options.scanTimeout), Milliseconds(m_options.answerTimeout)});
  m_run->SetRecorder(m_options.siteFile.File(), ChangeSource::Plan,
                     QFileInfo(m_options.planPath).fileName().toStdString());
  m_session->SetHandler(
      [this](const ReceivedPacket& received) { m_run->OnPackets(std::span<const ReceivedPacket>(&received, 1)); });
  m_console.CatchInterrupts();
  if (const int status = Survey(); status >= 0) return status;

  const PlanCheck& check = m_run->Check();
  if (m_run->Runner().DevicesAnswered() == 0 && !check.changes.empty()) {
    // Not one device answered: the network card or a firewall, not the
    // plan. The window's hint once, in place of a "not found" per row.
    m_console.Complain(QStringLiteral("apply: ") +
                       MessageText(Message{MessageId::ScanEndNoAnswer, {std::to_string(m_session->AnswerPort())}}));
    if (m_options.bDryRun) m_console.Err(QCoreApplication::translate("tarnwick-cli", "Dry run: nothing was sent.\n"));
    return Finish(kExitPlanProblems);
  }
  ShowPlan();
  if (m_options.bDryRun) {
    // The problem lines once more, where the eye ends up.
    std::vector<int> lines;
    for (const PlannedChange& change : check.changes) {
      if (!change.ok()) lines.push_back(change.row.line);
    }
    if (!lines.empty()) m_console.Err(MessageText(ProblemLinesMessage(lines)) + QLatin1Char('\n'));
    m_console.Err(QCoreApplication::translate("tarnwick-cli", "Dry run: nothing was sent.\n"));
    return Finish(check.ProblemRows() > 0 ? kExitPlanProblems : kExitOk);
  }
  if (const int status = RefuseWithoutConsent(false); status >= 0) return Finish(status);
  if (const int status = AskPassword(); status >= 0) return Finish(status);
  if (const int status = RefuseWithoutConsent(true); status >= 0) return Finish(status);
  return ApplyRows();
}

// What the options agree to.
ApplyConsent ApplyCommand::Consent() const {
  return {.bSkipProblemRows = m_options.bSkipProblems,
          .bEmptyPassword = m_options.bEmptyPassword,
          .bOutsideNetworks = m_options.bOutsideNetworks};
}

// A run goes out only with what the options agree to: rows with problems,
// addresses outside this computer's networks, and once the password is
// known (`bPasswordKnown`) an empty one. -1 when the run can go on, else
// the exit status.
int ApplyCommand::RefuseWithoutConsent(bool bPasswordKnown) {
  const PlanCheck& check = m_run->Check();
  switch (m_run->MissingConsent(Consent(), bPasswordKnown && m_options.password.empty())) {
    case ApplyStart::ProblemRows:
      m_console.Complain(
          QCoreApplication::translate("tarnwick-cli",
                                      "apply: rows with problems: %1 (shown above). Nothing was sent; --skip-problems "
                                      "applies the other rows.")
              .arg(check.ProblemRows()));
      return kExitPlanProblems;
    case ApplyStart::OutsideNetworks:
      m_console.Complain(QCoreApplication::translate("tarnwick-cli",
                                                     "apply: %1 outside this computer's networks (shown "
                                                     "above). Nothing was sent; --outside-networks sends "
                                                     "them, for panels prepared on the bench.")
                             .arg(RowsText(check.OutsideRows())));
      return kExitPlanProblems;
    case ApplyStart::EmptyPassword:
      m_console.Complain(QCoreApplication::translate("tarnwick-cli",
                                                     "apply: the password is empty and would go to %1. "
                                                     "Nothing was sent; --empty-password sends it.")
                             .arg(DevicesText(check.RowsToSend())));
      return kExitUsage;
    case ApplyStart::Started:
    case ApplyStart::NotReady:
      break;
  }
  return -1;
}

// Opens the reports asked for now, so a report that cannot be written stops
// the run before anything is sent: -1 when the run can go on, else the exit status.
int ApplyCommand::OpenReports() {
  if (!m_options.reportPath.isEmpty()) {
    m_report = std::make_unique<QSaveFile>(m_options.reportPath);
    if (!m_report->open(QIODevice::WriteOnly)) {
      return UsageError(m_console, kName,
                        QCoreApplication::translate("tarnwick-cli", "--report: cannot write '%1': %2")
                            .arg(m_options.reportPath, m_report->errorString()));
    }
  }
  if (m_options.reportPdfPath.isEmpty()) return -1;
  m_reportPdf = std::make_unique<QSaveFile>(m_options.reportPdfPath);
  if (!m_reportPdf->open(QIODevice::WriteOnly)) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "--report-pdf: cannot write '%1': %2")
                          .arg(m_options.reportPdfPath, m_reportPdf->errorString()));
  }
  if (m_options.site.isEmpty() && m_options.siteFile.File()) {
    m_options.site = m_options.siteFile.File()->Info().name;
  }
  if (m_options.site.isEmpty()) {
    // The site is named after the plan (site-a.csv: "site-a"), and says so,
    // so a report never goes out without a site's name.
    m_options.site = QFileInfo(m_options.planPath).completeBaseName();
    m_console.Err(
        QCoreApplication::translate(
            "tarnwick-cli", "apply: no --site given: the handover report names the site '%1' after the plan file.\n")
            .arg(m_options.site));
  }
  return -1;
}

// Reads and parses the plan; -1 when it can be used, else the exit status.
int ApplyCommand::ReadPlan(std::vector<PlanRow>& rows) {
  const RegularFileContent read = ReadRegularFile(m_options.planPath, kMaxPlanBytes);
  if (!read.bytes) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "cannot read the plan '%1': %2")
                          .arg(m_options.planPath, read.error));
  }
  const QByteArray& content = *read.bytes;
  if (PlanFileTooLarge(static_cast<std::size_t>(content.size()))) {
    return UsageError(m_console, kName,
                      QCoreApplication::translate("tarnwick-cli", "the plan '%1' is larger than 16 MiB: not a plan")
                          .arg(m_options.planPath));
  }
  const std::string_view text(content.constData(), static_cast<std::size_t>(content.size()));
  PlanParse plan = m_options.onlyFailedPath.isEmpty() ? ParsePlan(text) : ParseRowsLeft(text);
  if (plan.note) m_console.Err(QStringLiteral("apply: %1: %2\n").arg(m_options.planPath, MessageText(*plan.note)));
  if (!plan.ok()) {
    for (const PlanError& error : plan.errors) {
      const QString where =
          error.line > 0
              ? QCoreApplication::translate("tarnwick-cli", "%1 line %2").arg(m_options.planPath).arg(error.line)
              : m_options.planPath;
      m_console.Complain(QStringLiteral("apply: %1: %2").arg(where, MessageText(error.message)));
    }
    return UsageError(
        m_console, kName,
        QCoreApplication::translate("tarnwick-cli", "faults in the plan: %1 (shown above). Nothing was sent.")
            .arg(plan.errors.size()));
  }
  rows = std::move(plan.rows);
  return -1;
}

// The scan before the run; -1 when the plan is checked, else the exit status.
int ApplyCommand::Survey() {
  if (!m_run->StartSurvey()) {
    m_console.Complain(m_session->ErrorText());
    return kExitSocketFailure;
  }
  const bool ok = m_session->Wait(
      QDeadlineTimer(QDeadlineTimer::Forever), [this] { return m_run->CurrentPhase() != PlanRunner::Phase::Surveying; },
      [this] {
        if (m_console.InterruptRequested()) {
          m_run->Cancel();
        } else {
          m_run->Poll();
        }
      });
  if (!ok || m_run->CurrentPhase() != PlanRunner::Phase::Checked) {
    if (ok && m_console.InterruptRequested()) {
      m_console.Complain(
          QCoreApplication::translate("tarnwick-cli", "apply: stopped by Ctrl-C during the scan. Nothing was sent."));
      return kExitStopped;
    }
    m_console.Complain(m_session->ErrorText());
    return kExitSocketFailure;
  }
  m_console.Err(DroppedText(m_run->Runner().SurveyDropped()));
  return -1;
}

// The plan beside the devices: a line per row with what it changes, and
// its problems on the lines under it.
void ApplyCommand::ShowPlan() const {
  const PlanCheck& check = m_run->Check();
  int lineWidth = static_cast<int>(DisplayWidth(QCoreApplication::translate("tarnwick-cli", "Line")));
  for (const PlannedChange& change : check.changes) {
    lineWidth = std::max(lineWidth, static_cast<int>(QString::number(change.row.line).size()));
  }
  const int macWidth =
      std::max(17, static_cast<int>(DisplayWidth(QCoreApplication::translate("tarnwick-cli", "MAC Address"))));
  const auto row = [&](const QString& line, const QString& mac, const QString& changes) {
    return (PadToWidth(line, lineWidth) + QStringLiteral("  ") + PadToWidth(mac, macWidth) + QStringLiteral("  ") +
            changes)
               .trimmed() +
           QLatin1Char('\n');
  };
  QString text = row(QCoreApplication::translate("tarnwick-cli", "Line"),
                     QCoreApplication::translate("tarnwick-cli", "MAC Address"),
                     QCoreApplication::translate("tarnwick-cli", "Current -> planned"));
  const QString indent(lineWidth + 2, QLatin1Char(' '));
  for (const PlannedChange& change : check.changes) {
    text += row(QString::number(change.row.line), QString::fromStdString(change.row.mac), ChangesText(change));
    for (const Message& problem : change.problems) {
      text += indent + QCoreApplication::translate("tarnwick-cli", "problem: %1").arg(MessageText(problem)) +
              QLatin1Char('\n');
    }
    if (change.outside && change.ok() && !change.bUnchanged) {
      text += indent + QCoreApplication::translate("tarnwick-cli", "outside: %1").arg(MessageText(*change.outside)) +
              QLatin1Char('\n');
    }
  }
  m_console.Out(text);
  const int rows = static_cast<int>(check.changes.size());
  m_console.Err(
      QCoreApplication::translate("tarnwick-cli", "%1: %2 to change, %3 already as planned, %4 with problems.\n")
          .arg(RowsText(rows))
          .arg(check.RowsToSend())
          .arg(check.UnchangedRows())
          .arg(check.ProblemRows()));
}

// -1 when the password is known (or none is needed), else the exit status.
int ApplyCommand::AskPassword() {
  if (!m_options.bAskPassword || m_run->Check().RowsToSend() == 0) return -1;
  PasswordSource::Result typed = PasswordSource::Ask(m_console);
  if (!typed.password)
    return UsageError(m_console, kName,
                      typed.error + QCoreApplication::translate("tarnwick-cli", ". Nothing was sent."));
  m_options.password = std::move(*typed.password);
  WipeSecret(*typed.password);
  return -1;
}

// Waits until the run is over or rests on a refused password; false on a
// socket failure.
bool ApplyCommand::WaitForRun() {
  const bool ok = m_session->Wait(
      QDeadlineTimer(QDeadlineTimer::Forever),
      [this] {
        const PlanRunner::Phase phase = m_run->CurrentPhase();
        return phase == PlanRunner::Phase::Done || phase == PlanRunner::Phase::PasswordRefused;
      },
      [this] {
        if (m_console.InterruptRequested() && !m_run->Runner().CancelRequested()) {
          m_run->Cancel();
          m_console.Err(
              QCoreApplication::translate("tarnwick-cli", "Ctrl-C: stopping after the device under way...\n"));
        }
        m_run->Poll();
      });
  return ok && !m_session->Failed();
}

// The run rests on the first "Invalid Password!": asks what to do where the
// password was typed, else stops. -1 when the run goes on, else the exit status.
int ApplyCommand::ChooseAfterRefusal() {
  const PlannedChange& change = m_run->Check().changes[static_cast<std::size_t>(m_run->RefusedRow())];
  const QString device = QCoreApplication::translate("tarnwick-cli", "%1 (line %2)")
                             .arg(QString::fromStdString(change.row.mac))
                             .arg(change.row.line);
  while (m_options.bAskPassword && m_console.IsTerminal(platform::Stream::In)) {
    const std::optional<std::string> choice = m_console.ReadLine(
        QCoreApplication::translate("tarnwick-cli",
                                    "%1 answered \"Invalid Password!\". [r]etype the password (for this "
                                    "device and the rest), [s]kip this device, or s[t]op? ")
            .arg(device)
            .toLocal8Bit()
            .toStdString());
    const QString answer = choice ? QString::fromLocal8Bit(*choice).trimmed().toLower() : QStringLiteral("t");
    if (answer == QLatin1String("s")) {
      std::string none;
      m_run->Choose(RefusalChoice::Skip, none);
      return -1;
    }
    if (answer == QLatin1String("t")) break;
    if (answer != QLatin1String("r")) continue;
    PasswordSource::Result typed = PasswordSource::Ask(m_console);
    if (!typed.password) continue;
    if (m_run->Choose(RefusalChoice::Retype, *typed.password, m_options.bEmptyPassword) == RefusalAnswer::GoesOn) {
      return -1;
    }
    m_console.Complain(QCoreApplication::translate("tarnwick-cli",
                                                   "apply: the password is empty; --empty-password "
                                                   "sends an empty one."));
  }
  std::string none;
  m_run->Choose(RefusalChoice::Stop, none);
  const QString rerun = m_report ? QCoreApplication::translate("tarnwick-cli",
                                                               "Run the rows left with: tarnwick-cli "
                                                               "apply --only-failed %1")
                                       .arg(m_options.reportPath)
                                 : QCoreApplication::translate("tarnwick-cli",
                                                               "Run the plan again with the right "
                                                               "password: rows applied already are "
                                                               "left alone.");
  m_console.Complain(QCoreApplication::translate("tarnwick-cli",
                                                 "apply: %1 answered \"Invalid Password!\": stopped "
                                                 "before the next device, so the password goes to no "
                                                 "other. %2")
                         .arg(device, rerun));
  return kExitPasswordRefused;
}

int ApplyCommand::ApplyRows() {
  if (m_run->Start(m_options.password, Consent()) != ApplyStart::Started && m_run->RecordError()) {
    // The site file cannot take the run: nothing goes out that it would
    // not hold.
    return Finish(SiteFileOption::WriteFailed(m_console, kName, *m_run->RecordError(),
                                              QCoreApplication::translate("tarnwick-cli", "Nothing was sent.")));
  }
  int refusedStatus = -1;
  while (true) {
    if (!WaitForRun()) {
      m_console.Complain(m_session->ErrorText());
      return Finish(kExitSocketFailure);
    }
    if (m_run->CurrentPhase() == PlanRunner::Phase::Done) break;
    refusedStatus = ChooseAfterRefusal();
  }
  const RunTally tally = m_run->Tally();
  QString summary =
      CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%1 of %n row(s) have their planned values."),
                tally.rows)
          .arg(tally.applied);
  if (tally.stopped > 0)
    summary +=
        QLatin1Char(' ') +
        QCoreApplication::translate("tarnwick-cli", "%1 not sent: the run stopped.").arg(RowsText(tally.stopped));
  if (tally.NotApplied() > 0) {
    summary +=
        QLatin1Char(' ') +
        QCoreApplication::translate("tarnwick-cli", "%1 not applied (see above).").arg(RowsText(tally.NotApplied()));
  }
  m_console.Err(summary + QLatin1Char('\n'));
  if (m_run->RecordError()) {
    // Stopped after the row the site file could not take; the rows before
    // it are in the journal.
    return Finish(SiteFileOption::WriteFailed(m_console, kName, *m_run->RecordError()));
  }
  if (refusedStatus >= 0) return Finish(refusedStatus);
  if (tally.stopped > 0) return Finish(kExitStopped);
  return Finish(tally.NotApplied() == 0 ? kExitOk : kExitNotAllApplied);
}

// Writes the reports asked for; returns the exit status.
int ApplyCommand::Finish(int status) {
  if (m_reportPdf && !WriteHandover() && status == kExitOk) status = kExitUsage;
  if (!m_report) return status;
  const std::string csv = PlanReportCsv(m_run->Check(), m_run->Runner().Outcomes(), EnglishMessageText);
  m_report->write(csv.data(), static_cast<qint64>(csv.size()));
  if (!m_report->commit()) {
    m_console.Complain(QCoreApplication::translate("tarnwick-cli", "apply: the report '%1' could not be written: %2")
                           .arg(m_options.reportPath, m_report->errorString()));
    return status == kExitOk ? kExitUsage : status;
  }
  m_console.Err(QCoreApplication::translate("tarnwick-cli", "Report written to %1\n").arg(m_options.reportPath));
  return status;
}

// The handover report of what the run reached; false (said on stderr)
// when it could not be written.
bool ApplyCommand::WriteHandover() {
  report::HandoverReport handover;
  handover.site = m_options.site;
  handover.date = QDateTime::currentDateTime();
  handover.program = QStringLiteral("tarnwick-cli " TARNWICK_VERSION);
  handover.cards = report::CardLines(m_session->SendingCards(), QString::fromStdString(m_session->FixedDestination()));
  report::AddPlanRun(handover, QFileInfo(m_options.planPath).fileName(), m_run->Check(), m_run->Runner().Outcomes());
  QString error;
  if (!report::WriteHandoverPdf(handover, *m_reportPdf, error) || !m_reportPdf->commit()) {
    if (error.isEmpty()) error = m_reportPdf->errorString();
    m_console.Complain(
        QCoreApplication::translate("tarnwick-cli", "apply: the handover report '%1' could not be written: %2")
            .arg(m_options.reportPdfPath, error));
    return false;
  }
  m_console.Err(
      QCoreApplication::translate("tarnwick-cli", "Handover report written to %1\n").arg(m_options.reportPdfPath));
  return true;
}

// The runner's way out to the network. It knows nothing of sockets, and a false result tells it
// that the session could not send.
bool ApplyCommand::SendToDevices(const PacketBytes& bytes) { return m_session->SendBytes(bytes); }

std::optional<std::vector<NetworkCard>> ApplyCommand::RequestCardsNow() { return m_session->RequestCardsNow(); }

bool ApplyCommand::SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) {
  return m_session->SendBytesByCard(bytes, card);
}

std::vector<NetworkCard> ApplyCommand::SendingCards() const { return m_session->SendingCards(); }

void ApplyCommand::OnRowDone(int index) {
  const PlannedChange& change = m_run->Check().changes[static_cast<std::size_t>(index)];
  const RowOutcome& outcome = m_run->Runner().Outcomes()[static_cast<std::size_t>(index)];
  if (outcome.state != RowState::Stopped) {
    m_console.Out(QCoreApplication::translate("tarnwick-cli", "[%1/%2] %3 (line %4): %5\n")
                      .arg(m_run->Runner().RowsDone())
                      .arg(m_run->Check().changes.size())
                      .arg(QString::fromStdString(change.row.mac))
                      .arg(change.row.line)
                      .arg(ResultText(change, outcome)));
  }
  // Looked at here, between two devices, so Ctrl-C stops after the one
  // that was under way and before the next goes out.
  if (m_console.InterruptRequested() && !m_run->Runner().CancelRequested()) {
    m_run->Cancel();
    m_console.Err(QCoreApplication::translate("tarnwick-cli", "Ctrl-C: stopping after the device under way...\n"));
  }
}

}  // namespace tarnwick::cli

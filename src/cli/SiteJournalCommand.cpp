#include "cli/SiteJournalCommand.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/SiteCommand.h"
#include "cli/SiteFileOption.h"
#include "cli/SiteFormat.h"
#include "cli/UsageError.h"
#include "core/plan/PlanParser.h"

namespace tarnwick::cli {

namespace {

const QString kFormat = QStringLiteral("format");
const QString kMac = QStringLiteral("mac");
const QString kSince = QStringLiteral("since");

}  // namespace

QString SiteJournalCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli site journal FILE [--format table|json] [--mac MAC]\n"
                                     "                                 [--since TIME]\n"
                                     "\n"
                                     "Lists the journal of the site file FILE, in the order it was written: an\n"
                                     "entry for each change sent (set, a plan's row), each plan run as a whole,\n"
                                     "each door, location or note edited, the file's creation and each import.\n"
                                     "JSON has the keys seq, time (ISO 8601 with the offset from UTC), operator,\n"
                                     "computer, kind (change, run, edit, create, import), mac, door, before and\n"
                                     "after (objects with ipType, ip, mask, gateway, serverIp, serverPort), answer\n"
                                     "(the device's answer code), confirmed, run (the number of the run an entry\n"
                                     "belongs to) and hash; what an entry does not have is null. Reads the file\n"
                                     "only.\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate(
             "tarnwick-cli",
             "\n"
             "Exit status: 0 listed (also none), 2 usage error, 14 the site file cannot be\n"
             "read.\n"
             "\n"
             "Examples:\n"
             "  tarnwick-cli site journal north-wing.tarnwick\n"
             "  tarnwick-cli site journal north-wing.tarnwick --mac 00-1a-2b-00-00-05\n"
             "  tarnwick-cli site journal north-wing.tarnwick --since 2027-01-04 --format json\n");
}

void SiteJournalCommand::AddOptions(CommonOptions& common) {
  common.AddOption({kFormat,
                    QCoreApplication::translate("tarnwick-cli",
                                                "table: aligned columns (default); json: an array of\n"
                                                "objects"),
                    QStringLiteral("table|json")});
  AddFilterOptions(common);
}

void SiteJournalCommand::AddFilterOptions(CommonOptions& common) {
  common.AddOption({kMac,
                    QCoreApplication::translate("tarnwick-cli",
                                                "only this panel's entries (six pairs of hex digits\n"
                                                "separated by colons or dashes, any letter case)"),
                    QStringLiteral("MAC")});
  common.AddOption({kSince,
                    QCoreApplication::translate("tarnwick-cli",
                                                "only the entries from this time on: an ISO 8601 date\n"
                                                "(2027-01-04) or date and time (2027-01-04T14:30,\n"
                                                "local time unless it ends in Z or an offset)"),
                    QStringLiteral("TIME")});
}

std::optional<QDateTime> SiteJournalCommand::ReadSince(const QString& text) {
  static const QRegularExpression kDate(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
  static const QRegularExpression kDateTime(
      QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?(Z|[+-]\d{2}:\d{2})?$)"));
  if (kDate.match(text).hasMatch()) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid()) return date.startOfDay();
    return std::nullopt;
  }
  if (!kDateTime.match(text).hasMatch()) return std::nullopt;
  const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time;
}

int SiteJournalCommand::Run(const QStringList& args) {
  const QString command = SiteCommand::SubcommandName(kName);
  CommonOptions common(command, m_console, false);
  AddOptions(common);
  if (const int status = common.ParseOrFinish(args, Help(common), 1); status >= 0) return status;
  const QCommandLineParser& parser = common.Parser();
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return UsageError(m_console, command, SiteCommand::MissingFileText());
  const QString format = parser.value(kFormat);
  if (!format.isEmpty() && format != QLatin1String("table") && format != QLatin1String("json")) {
    return UsageError(
        m_console, command,
        QCoreApplication::translate("tarnwick-cli", "--format: '%1' is not one of table, json").arg(format));
  }
  std::optional<QString> mac;
  if (parser.isSet(kMac)) {
    const std::optional<std::string> key = MacKey(parser.value(kMac).trimmed().toStdString());
    if (!key) {
      return UsageError(m_console, command,
                        QCoreApplication::translate("tarnwick-cli",
                                                    "--mac: '%1' is not a MAC address (six pairs of hex digits "
                                                    "separated by colons or dashes)")
                            .arg(parser.value(kMac)));
    }
    mac = QString::fromStdString(*key);
  }
  std::optional<QDateTime> since;
  if (parser.isSet(kSince)) {
    since = ReadSince(parser.value(kSince).trimmed());
    if (!since) {
      return UsageError(m_console, command,
                        QCoreApplication::translate("tarnwick-cli",
                                                    "--since: '%1' is not an ISO 8601 date (2027-01-04) or date "
                                                    "and time (2027-01-04T14:30, 2027-01-04T14:30:00+01:00)")
                            .arg(parser.value(kSince)));
    }
  }
  const std::unique_ptr<SiteFile> file = OpenSiteToRead(m_console, command, positional.first());
  if (!file) return kExitSiteFile;
  const std::optional<std::vector<JournalEntry>> entries = file->ReadJournal(mac, since);
  if (!entries) return SiteReadFailed(m_console, command, *file->LastError());
  m_console.Out(FormatJournal(*entries, format == QLatin1String("json")));
  return kExitOk;
}

}  // namespace tarnwick::cli

#include "cli/SiteShowCommand.h"

#include <QCoreApplication>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "cli/ExitCode.h"
#include "cli/SiteCommand.h"
#include "cli/SiteFileOption.h"
#include "cli/SiteFormat.h"
#include "cli/UsageError.h"
#include "net/CountText.h"

namespace tarnwick::cli {

namespace {

const QString kFormat = QStringLiteral("format");

}  // namespace

QString SiteShowCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli site show FILE [--format table|json|csv]\n"
                                     "\n"
                                     "Lists every panel the site file FILE knows, by MAC address: its door,\n"
                                     "location and notes, its model and the values a scan last saw (mode,\n"
                                     "address, mask, gateway, server), the card it answered on, when it was last\n"
                                     "seen, and its newest change: when, and whether the rescan confirmed it.\n"
                                     "JSON has the keys mac, door, location, notes, model, modelName, ipType, ip,\n"
                                     "mask, gateway, serverIp, serverPort, interface, lastSeen, lastChange and\n"
                                     "confirmed (times in ISO 8601 with the offset from UTC); what was never\n"
                                     "seen is null. CSV has the same columns. Reads the file only; the number of\n"
                                     "panels goes to stderr.\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Exit status: 0 shown, 2 usage error, 14 the site file cannot be read.\n"
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli site show north-wing.tarnwick\n"
                                     "  tarnwick-cli site show north-wing.tarnwick --format csv > as-built.csv\n");
}

void SiteShowCommand::AddOptions(CommonOptions& common) {
  common.AddOption({kFormat,
                    QCoreApplication::translate("tarnwick-cli",
                                                "table: aligned columns (default); json: an array of\n"
                                                "objects; csv: RFC 4180 with a header row"),
                    QStringLiteral("table|json|csv")});
}

int SiteShowCommand::Run(const QStringList& args) {
  const QString command = SiteCommand::SubcommandName(kName);
  CommonOptions common(command, m_console, false);
  AddOptions(common);
  if (const int status = common.ParseOrFinish(args, Help(common), 1); status >= 0) return status;
  const QStringList positional = common.Parser().positionalArguments();
  if (positional.isEmpty()) return UsageError(m_console, command, SiteCommand::MissingFileText());
  const QString formatText = common.Parser().value(kFormat);
  const std::optional<ScanFormat> format = ReadScanFormat(formatText);
  if (!format) {
    return UsageError(
        m_console, command,
        QCoreApplication::translate("tarnwick-cli", "--format: '%1' is not one of table, json, csv").arg(formatText));
  }
  const std::unique_ptr<SiteFile> file = OpenSiteToRead(m_console, command, positional.first());
  if (!file) return kExitSiteFile;
  const std::optional<std::vector<SitePanel>> panels = file->ReadPanels();
  const std::optional<SiteInfo> info = panels ? file->ReadInfo() : std::nullopt;
  if (!info) return SiteReadFailed(m_console, command, *file->LastError());
  m_console.Out(FormatSitePanels(*panels, *format, m_console.IsTerminal(platform::Stream::Out)));
  m_console.Err(CountText("tarnwick-cli", QT_TRANSLATE_N_NOOP("tarnwick-cli", "%n panel(s) in the site '%1'\n"),
                          static_cast<int>(panels->size()))
                    .arg(info->name));
  return kExitOk;
}

}  // namespace tarnwick::cli

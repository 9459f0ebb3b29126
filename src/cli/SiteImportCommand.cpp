#include "cli/SiteImportCommand.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/SiteCommand.h"
#include "cli/SiteFileOption.h"
#include "cli/UsageError.h"
#include "core/plan/PlanParser.h"
#include "net/CountText.h"
#include "net/MessageText.h"
#include "net/RegularFile.h"

namespace tarnwick::cli {

QString SiteImportCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli site import FILE DOORS.csv [--operator NAME]\n"
                                     "\n"
                                     "Gives the panels of the site file FILE their door, location and notes from\n"
                                     "a door list: a CSV file with the header mac,door,location,notes (mac is\n"
                                     "required, the others as needed; any order, any letter case; ',' or ';'\n"
                                     "between the cells, as a plan is read) and a row per panel. A panel the\n"
                                     "site does not know yet is added; a column the list lacks leaves that text\n"
                                     "of the panel as it is. Other columns are named on stderr and left out.\n"
                                     "Every fault of the list is shown with its line, and then nothing is\n"
                                     "imported. The import is one entry of the journal.\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Exit status: 0 imported, 2 usage error or a door list with faults (nothing\n"
                                     "imported), 14 the site file cannot be opened or written.\n"
                                     "\n"
                                     "A door list:\n"
                                     "  mac,door,location,notes\n"
                                     "  00:1A:2B:00:00:01,214,\"North Wing, 2nd floor\",reader left of the door\n"
                                     "  00:1A:2B:00:00:02,215,\"North Wing, 2nd floor\",\n"
                                     "\n"
                                     "Example:\n"
                                     "  tarnwick-cli site import north-wing.tarnwick doors.csv\n");
}

void SiteImportCommand::AddOptions(CommonOptions& common) { common.AddOption(OperatorOption()); }

int SiteImportCommand::Run(const QStringList& args) {
  const QString command = SiteCommand::SubcommandName(kName);
  CommonOptions common(command, m_console, false);
  AddOptions(common);
  if (const int status = common.ParseOrFinish(args, Help(common), 2); status >= 0) return status;
  const QStringList positional = common.Parser().positionalArguments();
  if (positional.isEmpty()) return UsageError(m_console, command, SiteCommand::MissingFileText());
  if (positional.size() < 2) {
    return UsageError(m_console, command,
                      QCoreApplication::translate("tarnwick-cli", "the door list (a CSV file) is missing"));
  }
  SiteIdentity who;
  QString error;
  if (!ReadIdentity(common.Parser(), who, error)) return UsageError(m_console, command, error);
  const QString doorsPath = positional.at(1);
  std::vector<DoorRow> rows;
  if (const int status = ReadDoors(command, doorsPath, rows); status >= 0) return status;

  const QString nothing = QCoreApplication::translate("tarnwick-cli", "Nothing was imported.");
  const std::unique_ptr<SiteFile> file = OpenSiteToWrite(m_console, command, positional.first(), who, nothing);
  if (!file) return kExitSiteFile;
  if (!file->ImportDoors(rows, QFileInfo(doorsPath).fileName())) {
    const std::optional<Message> reason = file->LastError();
    m_console.Complain(command + QStringLiteral(": ") + (reason ? MessageText(*reason) + QLatin1Char(' ') : QString()) +
                       nothing);
    return kExitSiteFile;
  }
  m_console.Err(CountText("tarnwick-cli",
                          QT_TRANSLATE_N_NOOP("tarnwick-cli", "Doors of %n panel(s) imported from %1.\n"),
                          static_cast<int>(rows.size()))
                    .arg(doorsPath));
  return kExitOk;
}

int SiteImportCommand::ReadDoors(const QString& command, const QString& path, std::vector<DoorRow>& rows) {
  const RegularFileContent read = ReadRegularFile(path, kMaxPlanBytes);
  if (!read.bytes) {
    return UsageError(
        m_console, command,
        QCoreApplication::translate("tarnwick-cli", "cannot read the door list '%1': %2").arg(path, read.error));
  }
  const QByteArray& content = *read.bytes;
  if (PlanFileTooLarge(static_cast<std::size_t>(content.size()))) {
    return UsageError(
        m_console, command,
        QCoreApplication::translate("tarnwick-cli", "the door list '%1' is larger than 16 MiB: not a door list")
            .arg(path));
  }
  DoorParse doors = ParseDoorList(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
  if (doors.note) m_console.Err(QStringLiteral("%1: %2: %3\n").arg(command, path, MessageText(*doors.note)));
  if (!doors.ok()) {
    for (const PlanError& fault : doors.errors) {
      const QString where =
          fault.line > 0 ? QCoreApplication::translate("tarnwick-cli", "%1 line %2").arg(path).arg(fault.line) : path;
      m_console.Complain(QStringLiteral("%1: %2: %3").arg(command, where, MessageText(fault.message)));
    }
    return UsageError(
        m_console, command,
        QCoreApplication::translate("tarnwick-cli", "faults in the door list: %1 (shown above). Nothing was imported.")
            .arg(doors.errors.size()));
  }
  rows = std::move(doors.rows);
  return -1;
}

}  // namespace tarnwick::cli

#include "cli/SiteCreateCommand.h"

#include <QCoreApplication>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/SiteCommand.h"
#include "cli/SiteFileOption.h"
#include "cli/UsageError.h"
#include "net/MessageText.h"

namespace tarnwick::cli {

namespace {

const QString kNameOption = QStringLiteral("name");

}  // namespace

QString SiteCreateCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli site create FILE --name NAME [--operator NAME]\n"
                                     "\n"
                                     "Makes a new site file at FILE for the site NAME; its journal begins with\n"
                                     "its creation. A path that exists already (a site file or anything else) is\n"
                                     "refused and left as it is. The suffix .tarnwick is the usual one.\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Exit status: 0 created, 2 usage error, 14 the file could not be created\n"
                                     "(the path exists, or the folder cannot be written).\n"
                                     "\n"
                                     "Example:\n"
                                     "  tarnwick-cli site create north-wing.tarnwick --name \"North Wing\"\n");
}

void SiteCreateCommand::AddOptions(CommonOptions& common) {
  common.AddOption(
      {kNameOption, QCoreApplication::translate("tarnwick-cli", "the site's name (required)"), QStringLiteral("NAME")});
  common.AddOption(OperatorOption());
}

int SiteCreateCommand::Run(const QStringList& args) {
  const QString command = SiteCommand::SubcommandName(kName);
  CommonOptions common(command, m_console, false);
  AddOptions(common);
  if (const int status = common.ParseOrFinish(args, Help(common), 1); status >= 0) return status;
  const QCommandLineParser& parser = common.Parser();
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return UsageError(m_console, command, SiteCommand::MissingFileText());
  const QString name = parser.value(kNameOption).trimmed();
  if (name.isEmpty()) {
    return UsageError(m_console, command,
                      QCoreApplication::translate("tarnwick-cli", "--name: the site's name is missing"));
  }
  SiteIdentity who;
  QString error;
  if (!ReadIdentity(parser, who, error)) return UsageError(m_console, command, error);

  Message refused;
  const std::unique_ptr<SiteFile> file = SiteFile::Create(positional.first(), name, who, &refused);
  if (!file) {
    m_console.Complain(command + QStringLiteral(": ") + MessageText(refused));
    return kExitSiteFile;
  }
  m_console.Err(
      QCoreApplication::translate("tarnwick-cli", "Site file %1 created for the site '%2'.\n").arg(file->Path(), name));
  return kExitOk;
}

}  // namespace tarnwick::cli

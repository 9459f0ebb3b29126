#include "cli/SiteCommand.h"

#include <QCoreApplication>

#include "cli/Commands.h"
#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/SiteCreateCommand.h"
#include "cli/SiteImportCommand.h"
#include "cli/SiteJournalCommand.h"
#include "cli/SiteShowCommand.h"
#include "cli/SiteVerifyCommand.h"
#include "cli/UsageError.h"

namespace tarnwick::cli {

namespace {

// The subcommands of `site`, in the order its --help lists them.
constexpr ListedCommand kSubcommands[] = {
    Listed<SiteCreateCommand>(),  Listed<SiteImportCommand>(), Listed<SiteShowCommand>(),
    Listed<SiteJournalCommand>(), Listed<SiteVerifyCommand>(),
};

const ListedCommand* FindSubcommand(const QString& name) { return FindListed(kSubcommands, name); }

// "create, import, show, journal or verify".
QString SubcommandNames() {
  QStringList names;
  for (const ListedCommand& subcommand : kSubcommands) names.append(subcommand.name);
  const QString last = names.takeLast();
  return QCoreApplication::translate("tarnwick-cli", "%1 or %2").arg(names.join(QStringLiteral(", ")), last);
}

// The subcommands, a line each: the name in a column of 10, its summary
// after it.
QString SubcommandList() {
  QString text;
  for (const ListedCommand& subcommand : kSubcommands) {
    text += (QStringLiteral("  ") + subcommand.name).leftJustified(11) +
            QCoreApplication::translate("tarnwick-cli", subcommand.summary) + QLatin1Char('\n');
  }
  return text;
}

// Every option of the subcommands, once, for the help of `site` itself.
void AddEveryOption(CommonOptions& common) {
  SiteCreateCommand::AddOptions(common);  // --name, --operator (import's too)
  SiteShowCommand::AddOptions(common);    // --format (journal's without csv)
  SiteJournalCommand::AddFilterOptions(common);
}

bool IsHelpWord(const QString& word) { return word == QLatin1String("help"); }

}  // namespace

QString SiteCommand::SubcommandName(QLatin1String subcommand) { return QString(kName) + QLatin1Char(' ') + subcommand; }

QString SiteCommand::MissingFileText() {
  return QCoreApplication::translate("tarnwick-cli", "the site file's path is missing");
}

QString SiteCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate(
             "tarnwick-cli",
             "Usage: tarnwick-cli site create FILE --name NAME [--operator NAME]\n"
             "       tarnwick-cli site import FILE DOORS.csv [--operator NAME]\n"
             "       tarnwick-cli site show FILE [--format table|json|csv]\n"
             "       tarnwick-cli site journal FILE [--format table|json] [--mac MAC] [--since TIME]\n"
             "       tarnwick-cli site verify FILE\n"
             "\n"
             "A site file is one SQLite file per site (suffix .tarnwick) that the window and\n"
             "tarnwick-cli both read and write. It holds the site's name, every panel ever\n"
             "seen, by MAC address, with its door, location and notes and the values last\n"
             "seen, and a journal of every change: when, by whom, on which computer, the\n"
             "values before and after, the device's answer and whether the rescan confirmed\n"
             "it. The journal is a chain of SHA-256 hashes (see site verify). No password is\n"
             "ever stored. scan and watch record the panels they see into it, set and apply\n"
             "every change they send: their option --site-file FILE.\n"
             "\n"
             "Subcommands:\n") +
         SubcommandList() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "  tarnwick-cli site SUBCOMMAND --help   the subcommand's options\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Exit status: 0 success, 2 usage error or a door list with faults (nothing\n"
                                     "imported), 14 the site file cannot be created, opened or written (the message\n"
                                     "says why), 15 site verify: an entry of the journal does not fit the chain.\n"
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli site create north-wing.tarnwick --name \"North Wing\"\n"
                                     "  tarnwick-cli site import north-wing.tarnwick doors.csv\n"
                                     "  tarnwick-cli scan --site-file north-wing.tarnwick\n"
                                     "  tarnwick-cli site show north-wing.tarnwick --format json\n"
                                     "  tarnwick-cli site journal north-wing.tarnwick --since 2027-01-04\n"
                                     "  tarnwick-cli site verify north-wing.tarnwick\n");
}

int SiteCommand::Run(const QStringList& args) {
  if (!args.isEmpty()) {
    const QString& word = args.first();
    if (const ListedCommand* subcommand = FindSubcommand(word)) {
      return subcommand->make(m_console, m_access)->Run(args.mid(1));
    }
    if (IsHelpWord(word) && args.size() > 1) {
      if (const ListedCommand* subcommand = FindSubcommand(args.at(1))) {
        return subcommand->make(m_console, m_access)->Run({QStringLiteral("--help")});
      }
    }
    if (!word.startsWith(QLatin1Char('-')) && !IsHelpWord(word)) {
      return UsageError(
          m_console, kName,
          QCoreApplication::translate("tarnwick-cli", "unknown subcommand '%1' (%2)").arg(word, SubcommandNames()));
    }
  }
  CommonOptions common(kName, m_console, false);
  AddEveryOption(common);
  if (args.size() == 1 && IsHelpWord(args.first())) {
    m_console.Out(Help(common));
    return kExitOk;
  }
  if (const int status = common.ParseOrFinish(args, Help(common), 0); status >= 0) return status;
  return UsageError(
      m_console, kName,
      QCoreApplication::translate("tarnwick-cli", "the subcommand is missing (%1)").arg(SubcommandNames()));
}

}  // namespace tarnwick::cli

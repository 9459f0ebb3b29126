#include "cli/CliApplication.h"

#include <QCoreApplication>
#include <string_view>

#include "cli/ApplyCommand.h"
#include "cli/Commands.h"
#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/UsageError.h"

namespace tarnwick::cli {

namespace {

// Asked only about the first word, so a bare "help" further along stays an ordinary argument of
// its command.
bool IsHelp(const QString& word) {
  return word == QLatin1String("--help") || word == QLatin1String("-h") || word == QLatin1String("help");
}

// The listed commands, a line each: two blanks, the name in a column of
// 13, its summary from column 16 and the summary's further lines under it.
QString CommandList() {
  constexpr qsizetype kSummaryColumn = 15;
  const QString indent(kSummaryColumn, QLatin1Char(' '));
  QString text;
  for (const ListedCommand& command : Commands()) {
    const QString name = QStringLiteral("  ") + command.name + QLatin1Char(' ');
    const QString summary = QCoreApplication::translate("tarnwick-cli", command.summary);
    text += name.leftJustified(kSummaryColumn) + summary.split(QLatin1Char('\n')).join(QLatin1Char('\n') + indent) +
            QLatin1Char('\n');
  }
  return text;
}

// "scan, set, apply, watch, listen, interfaces or site".
QString CommandNames() {
  QStringList names;
  for (const ListedCommand& command : Commands()) names.append(command.name);
  const QString last = names.takeLast();
  return QCoreApplication::translate("tarnwick-cli", "%1 or %2").arg(names.join(QStringLiteral(", ")), last);
}

}  // namespace

QString CliApplication::Help() {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli COMMAND [options]\n"
                                     "\n"
                                     "Finds the access-control panels on the local network and changes their\n"
                                     "network settings, without a window.\n"
                                     "\n"
                                     "Commands:\n") +
         CommandList() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "  tarnwick-cli COMMAND --help   the command's options, with examples\n"
                                     "  tarnwick-cli --version        the version\n"
                                     "\n"
                                     "Exit status: 0 success, 1 socket failure, 2 usage error, 4 the device refused\n"
                                     "the change, 5 no answer, 6 more than one host answers for the MAC, 7 the\n"
                                     "change is not confirmed by a rescan, 8 the plan has problems and nothing was\n"
                                     "sent, 9 not every row of the plan was applied, 10 stopped by Ctrl-C, 11 a\n"
                                     "plan run stopped at a device's \"Invalid Password!\", 12 the listen port is\n"
                                     "held by another program, 13 the output could not be written (a full disk),\n"
                                     "14 the site file cannot be created, opened or written, 15 an entry of the\n"
                                     "site file's journal does not fit its chain.\n"
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli scan --format json\n"
                                     "  tarnwick-cli interfaces\n"
                                     "  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass\n"
                                     "  tarnwick-cli apply site-a.csv --dry-run\n"
                                     "  tarnwick-cli watch --interval 5\n"
                                     "  tarnwick-cli site show north-wing.tarnwick\n"
                                     "  tarnwick-cli listen --duration 30\n");
}

bool CliApplication::WritesPdf(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) != std::string_view(ApplyCommand::kName.data(), ApplyCommand::kName.size()))
    return false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word(argv[i]);
    if (word == "--") return false;
    if (word == "--report-pdf" || word.starts_with("--report-pdf=")) return true;
  }
  return false;
}

int CliApplication::Run(const QStringList& arguments) {
  const int status = RunCommand(arguments);
  const QString failure = m_console.WriteFailure();
  if (failure.isEmpty()) return status;
  // Whatever the command reached, what it wrote is not all there.
  m_console.Complain(QCoreApplication::translate("tarnwick-cli", "cannot write the output (%1)").arg(failure));
  return kExitWriteFailure;
}

int CliApplication::RunCommand(const QStringList& arguments) {
  const QStringList args = arguments.mid(1);
  if (args.isEmpty()) {
    m_console.Err(Help());
    return kExitUsage;
  }
  const QString command = args.first();
  const QStringList rest = args.mid(1);
  if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
    m_console.Out(CommonOptions::VersionText());
    return kExitOk;
  }
  if (IsHelp(command)) {
    if (rest.isEmpty()) {
      m_console.Out(Help());
      return kExitOk;
    }
    return RunCommand({arguments.first(), rest.first(), QStringLiteral("--help")});
  }
  if (const ListedCommand* listed = FindCommand(command)) return listed->make(m_console, m_access)->Run(rest);
  return UsageError(
      m_console, QString(),
      QCoreApplication::translate("tarnwick-cli", "unknown command '%1' (%2)").arg(command, CommandNames()));
}

}  // namespace tarnwick::cli

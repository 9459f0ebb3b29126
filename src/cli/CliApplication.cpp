#include "cli/CliApplication.h"

#include <QCoreApplication>
#include <string_view>

#include "cli/ApplyCommand.h"
#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/InterfacesCommand.h"
#include "cli/ListenCommand.h"
#include "cli/ScanCommand.h"
#include "cli/SetCommand.h"
#include "cli/UsageError.h"
#include "cli/WatchCommand.h"

namespace tarnwick::cli {

namespace {

bool IsHelp(const QString& word) {
  return word == QLatin1String("--help") || word == QLatin1String("-h") || word == QLatin1String("help");
}

}  // namespace

QString CliApplication::Help() {
  return QCoreApplication::translate("tarnwick-cli", "Usage: tarnwick-cli COMMAND [options]\n"
      "\n"
      "Finds the access-control panels on the local network and changes their\n"
      "network settings, without a window.\n"
      "\n"
      "Commands:\n"
      "  scan         list every device that answers (table, JSON or CSV)\n"
      "  set          change one device's addressing (DHCP or static, server)\n"
      "  apply        give every device of a CSV plan its planned addresses, one at\n"
      "               a time, each confirmed by a rescan\n"
      "  watch        scan every interval and tell which devices appear, change\n"
      "               their addressing, go offline or come back\n"
      "  listen       print every datagram that arrives on the listen port\n"
      "  interfaces   list the network cards requests go out by\n"
      "\n"
      "  tarnwick-cli COMMAND --help   the command's options, with examples\n"
      "  tarnwick-cli --version        the version\n"
      "\n"
      "Exit status: 0 success, 1 socket failure, 2 usage error, 4 the device refused\n"
      "the change, 5 no answer, 6 more than one host answers for the MAC, 7 the\n"
      "change is not confirmed by a rescan, 8 the plan has problems and nothing was\n"
      "sent, 9 not every row of the plan was applied, 10 stopped by Ctrl-C, 11 a\n"
      "plan run stopped at a device's \"Invalid Password!\", 12 the listen port is\n"
      "held by another program, 13 the output could not be written (a full disk).\n"
      "\n"
      "Examples:\n"
      "  tarnwick-cli scan --format json\n"
      "  tarnwick-cli interfaces\n"
      "  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass\n"
      "  tarnwick-cli apply site-a.csv --dry-run\n"
      "  tarnwick-cli watch --interval 5\n"
      "  tarnwick-cli listen --duration 30\n");
}

bool CliApplication::WritesPdf(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) != "apply") return false;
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
  if (command == QLatin1String("scan")) return ScanCommand(m_console, DeviceTable::kMaxRows, m_access).Run(rest);
  if (command == QLatin1String("set")) return SetCommand(m_console, m_access).Run(rest);
  if (command == QLatin1String("listen")) return ListenCommand(m_console).Run(rest);
  if (command == QLatin1String("apply")) return ApplyCommand(m_console, m_access).Run(rest);
  if (command == QLatin1String("interfaces")) return InterfacesCommand(m_console, m_access).Run(rest);
  if (command == QLatin1String("watch")) return WatchCommand(m_console, m_access).Run(rest);
  return UsageError(m_console, QString(),
                    QCoreApplication::translate("tarnwick-cli", "unknown command '%1' (scan, set, apply, watch, listen or interfaces)")
                        .arg(command));
}

}  // namespace tarnwick::cli

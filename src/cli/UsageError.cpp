/*
 * Formats a usage error and its help hint, and returns the status the caller passes on.
 */
#include "cli/UsageError.h"

#include <QCoreApplication>

#include "cli/Console.h"
#include "cli/ExitCode.h"

namespace tarnwick::cli {

int UsageError(Console& console, const QString& command, const QString& message) {
  // An empty command drops the prefix, and the hint then names the program's own --help.
  const QString prefix = command.isEmpty() ? QString() : command + QStringLiteral(": ");
  const QString help = command.isEmpty() ? QStringLiteral("tarnwick-cli --help")
                                         : QStringLiteral("tarnwick-cli ") + command + QStringLiteral(" --help");
  console.Complain(prefix + message);
  console.Err(QCoreApplication::translate("tarnwick-cli", "Try '%1'.\n").arg(help));
  return kExitUsage;
}

}  // namespace tarnwick::cli

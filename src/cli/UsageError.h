#pragma once

#include <QString>

namespace tarnwick::cli {

class Console;

// Reports a usage error of `command` on stderr with a pointer to its help,
// and returns the usage exit status.
int UsageError(Console& console, const QString& command, const QString& message);

}  // namespace tarnwick::cli

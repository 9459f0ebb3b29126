#pragma once

#include <QString>

namespace tarnwick::cli {

// Reports a usage error of `command` on stderr with a pointer to its help,
// and returns the usage exit status.
int UsageError(const QString& command, const QString& message);

}  // namespace tarnwick::cli

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarnwick {

// Platform file. Reads a file the operator named (a plan, a report to run
// again) for both programs. Only a regular file is read: a named pipe
// without a writer would hold the program (or the window) up for ever, and
// a device never ends. The check is made on what was opened, so no other
// file can take its place in between; a symbolic link to a file will do.
struct RegularFileContent {
  std::optional<QByteArray> bytes;  // at most maxBytes + 1 of them: one more tells it is too big
  QString error;                    // why there are none: the system's reason, or what it is instead
};

RegularFileContent ReadRegularFile(const QString& path, qint64 maxBytes);

}  // namespace tarnwick

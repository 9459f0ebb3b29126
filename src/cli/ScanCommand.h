#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick::cli {

// `tarnwick-cli scan`: lists every device that answers, in numeric IP order.
class ScanCommand {
 public:
  static QString Help();
  // `args` are the words after "scan". Returns the exit status.
  int Run(const QStringList& args);
};

}  // namespace tarnwick::cli

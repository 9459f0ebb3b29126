#pragma once

#include <QStringList>

namespace tarnwick::cli {

// The command dispatcher of tarnwick-cli: `arguments` as the program got
// them (its own name first). Returns the exit status.
class CliApplication {
 public:
  int Run(const QStringList& arguments);

  static QString Help();
};

}  // namespace tarnwick::cli

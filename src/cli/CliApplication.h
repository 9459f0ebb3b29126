#pragma once

#include <QStringList>

#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class Console;

// The command dispatcher of tarnwick-cli: `arguments` as the program got
// them (its own name first). Returns the exit status.
class CliApplication {
 public:
  explicit CliApplication(Console& console, NetworkAccess access = {})
      : m_console(console), m_access(std::move(access)) {}

  int Run(const QStringList& arguments);

  static QString Help();

 private:
  Console& m_console;
  NetworkAccess m_access;
};

}  // namespace tarnwick::cli

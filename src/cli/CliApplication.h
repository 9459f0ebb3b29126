#pragma once

#include <QStringList>

namespace tarnwick::cli {

class Console;

// The command dispatcher of tarnwick-cli: `arguments` as the program got
// them (its own name first). Returns the exit status.
class CliApplication {
 public:
  explicit CliApplication(Console& console) : m_console(console) {}

  int Run(const QStringList& arguments);

  static QString Help();

 private:
  Console& m_console;
};

}  // namespace tarnwick::cli

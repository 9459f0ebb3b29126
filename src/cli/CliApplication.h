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

  // Whether the command line asks for a PDF (apply --report-pdf), which
  // needs a QGuiApplication for its fonts; read before any application
  // object exists.
  static bool WritesPdf(int argc, char** argv);

 private:
  int RunCommand(const QStringList& arguments);

  Console& m_console;
  NetworkAccess m_access;
};

}  // namespace tarnwick::cli

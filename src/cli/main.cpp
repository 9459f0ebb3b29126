// tarnwick-cli: scan, change and listen without a window.
#include <QCoreApplication>

#include "cli/CliApplication.h"
#include "cli/Console.h"
#include "tarnwick/Version.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tarnwick-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
  tarnwick::cli::ProcessConsole console;
  return tarnwick::cli::CliApplication(console).Run(QCoreApplication::arguments());
}

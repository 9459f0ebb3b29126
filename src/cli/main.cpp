// tarnwick-cli: scan, change and listen without a window.
#include <QCoreApplication>

#include "cli/CliApplication.h"
#include "tarnwick/Version.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tarnwick-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
  return tarnwick::cli::CliApplication().Run(QCoreApplication::arguments());
}

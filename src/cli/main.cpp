// tarnwick-cli: scan, change and listen without a window.
#include <QCoreApplication>
#include <QLocale>

#include "cli/CliApplication.h"
#include "cli/CliTranslations.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "tarnwick/Version.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tarnwick-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
  // The messages in the language of LANG / LC_ALL.
  tarnwick::cli::CliTranslations translations;
  translations.Load(QLocale::system());
  tarnwick::cli::platform::ShowUtf8OnConsole();
  tarnwick::cli::ProcessConsole console;
  return tarnwick::cli::CliApplication(console).Run(QCoreApplication::arguments());
}

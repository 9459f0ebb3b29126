// tarnwick-cli: scan, change and listen without a window.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <memory>

#include "cli/CliApplication.h"
#include "cli/CliTranslations.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "report/HandoverPdf.h"
#include "tarnwick/Version.h"

int main(int argc, char** argv) {
  // First of all: TARNWICK_PASSWORD leaves the environment before anything
  // could start a program that inherits it.
  tarnwick::cli::ProcessConsole console;
  // A PDF needs fonts, which only a QGuiApplication has; every other run
  // stays a plain QCoreApplication, with no platform plugin to load.
  std::unique_ptr<QCoreApplication> app;
  if (tarnwick::cli::CliApplication::WritesPdf(argc, argv)) {
    tarnwick::report::UseOffscreenPlatformUnlessChosen();
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("tarnwick-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
  // The messages in the language of LANG / LC_ALL.
  tarnwick::cli::CliTranslations translations;
  translations.Load(QLocale::system());
  tarnwick::cli::platform::ShowUtf8OnConsole();
  tarnwick::cli::platform::WriteBytesAsMade();
  return tarnwick::cli::CliApplication(console).Run(QCoreApplication::arguments());
}

// tarnwick: the desktop program.
#include <QApplication>
#include <QLocale>

#include "core/change/ChangeEngine.h"
#include "gui/app/CTarnwickApp.h"
#include "gui/app/Translations.h"
#include "net/SecretGuard.h"

int main(int argc, char** argv) {
  // The window never uses TARNWICK_PASSWORD (it asks in its dialogs); one
  // left in the environment for tarnwick-cli must not reach the browser or
  // anything else the window starts.
  if (auto password = tarnwick::SecretGuard::TakeFromEnvironment(tarnwick::kPasswordVariable)) {
    tarnwick::WipeSecret(*password);
  }
  tarnwick::StartOptions options;
  if (const int exitCode = tarnwick::CTarnwickApp::ReadCommandLine(argc, argv, options); exitCode >= 0) {
    return exitCode;
  }
  QApplication app(argc, argv);
  tarnwick::AppTranslations translations;
  translations.Load(QLocale::system());
  tarnwick::CTarnwickApp theApp;
  return theApp.InitInstance(options);
}

// tarnwick: the desktop program.
#include <QApplication>
#include <QLocale>

#include "gui/app/CTarnwickApp.h"
#include "gui/app/Translations.h"

int main(int argc, char** argv) {
  tarnwick::StartOptions options;
  // A result of zero or more ends the program with that code before any QApplication exists; only
  // a negative one lets the start go on.
  if (const int exitCode = tarnwick::CTarnwickApp::ReadCommandLine(argc, argv, options); exitCode >= 0) {
    return exitCode;
  }
  QApplication app(argc, argv);
  tarnwick::AppTranslations translations;
  translations.Load(QLocale::system());
  tarnwick::CTarnwickApp theApp;
  return theApp.InitInstance(options);
}

// tarnwick: the desktop program.
#include <QApplication>

#include "gui/app/CTarnwickApp.h"

int main(int argc, char** argv) {
  tarnwick::StartOptions options;
  if (const int exitCode = tarnwick::CTarnwickApp::ReadCommandLine(argc, argv, options); exitCode >= 0) {
    return exitCode;
  }
  QApplication app(argc, argv);
  tarnwick::CTarnwickApp theApp;
  return theApp.InitInstance(options);
}

#pragma once

#include <QString>
#include <QStringList>

#include "cli/DeviceFormat.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

class Console;

// `tarnwick-cli scan`: lists every device that answers, in numeric IP order.
class ScanCommand {
 public:
  struct Options {
    UdpEndpoints endpoints;
    double timeout = 3.0;
    ScanFormat format = ScanFormat::Table;
  };

  explicit ScanCommand(Console& console) : m_console(console) {}

  static QString Help();
  // `args` are the words after "scan". Returns the exit status.
  int Run(const QStringList& args);
  // Reads `args` into `options`: -1 when the scan can go on, else the exit
  // status (help, version or a usage error, already written).
  int ReadOptions(const QStringList& args, Options& options);

 private:
  Console& m_console;
};

}  // namespace tarnwick::cli

#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include "net/UdpTransport.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;

// `tarnwick-cli listen`: prints every datagram that arrives on the listen
// port as it arrives, wrong lengths included, until the duration ends or
// Ctrl-C. Uses a socket of its own: the transport drops what is not a
// whole record, and here everything is worth seeing.
class ListenCommand {
 public:
  struct Options {
    UdpEndpoints endpoints;
    double duration = 0.0;  // 0: until Ctrl-C
    bool bJsonLines = false;
  };

  explicit ListenCommand(Console& console) : m_console(console) {}

  static QString Help(const CommonOptions& common);
  int Run(const QStringList& args);
  // Reads `args` into `options`: -1 when listening can go on, else the exit
  // status (help, version or a usage error, already written).
  int ReadOptions(const QStringList& args, Options& options);

 private:
  void Print(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);

  Console& m_console;
  bool m_bJsonLines = false;
  quint64 m_nCount = 0;
};

}  // namespace tarnwick::cli

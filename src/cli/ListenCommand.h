#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include "cli/Command.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;

// `tarnwick-cli listen`: prints every datagram that arrives on the listen
// port as it arrives, wrong lengths included, until the duration ends or
// Ctrl-C. Uses a socket of its own: the transport drops what is not a
// whole record, and here everything is worth seeing.
class ListenCommand : public Command {
 public:
  static constexpr QLatin1String kName{"listen"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "print every datagram that arrives on the listen port");

  struct Options {
    UdpEndpoints endpoints;
    double duration = 0.0;  // 0: until Ctrl-C
    bool bJsonLines = false;
  };

  // It sends nothing and binds a socket of its own: `access` is not used.
  explicit ListenCommand(Console& console, NetworkAccess access = {}) : Command(console, std::move(access)) {}

  static QString Help(const CommonOptions& common);
  int Run(const QStringList& args) override;
  // Reads `args` into `options`: -1 when listening can go on, else the exit
  // status (help, version or a usage error, already written).
  int ReadOptions(const QStringList& args, Options& options);

 private:
  void Print(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);

  bool m_bJsonLines = false;
  quint64 m_nCount = 0;
};

}  // namespace tarnwick::cli

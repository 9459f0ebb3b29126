#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace tarnwick::cli {

// `tarnwick-cli listen`: prints every datagram that arrives on the listen
// port as it arrives, wrong lengths included, until the duration ends or
// Ctrl-C. Uses a socket of its own: the transport drops what is not a
// whole record, and here everything is worth seeing.
class ListenCommand {
 public:
  static QString Help();
  int Run(const QStringList& args);

 private:
  void Print(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);

  bool m_bJsonLines = false;
  quint64 m_nCount = 0;
};

}  // namespace tarnwick::cli

#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <cstdint>

#include "core/protocol/DottedQuad.h"
#include "net/UdpTransport.h"

namespace tarnwick {

// The options of both programs' command lines that say where requests go
// and where answers arrive: --broadcast ADDR, --port N, --listen-port N.
// Their names, their values' names, how their values are read and the
// errors for a refused value are the same in the window and tarnwick-cli;
// each program words their help its own way.
class EndpointOptions {
 public:
  static const QString kBroadcast;
  static const QString kPort;
  static const QString kListenPort;

  // Each program's help of the three options, in the order above.
  struct Help {
    QString broadcast;
    QString port;
    QString listenPort;
  };

  // The three options, in that order, with `help`.
  static QList<QCommandLineOption> Options(const Help& help);

  // Reads those of the three that are set in `parser` (parsed already)
  // into `endpoints`; the others keep their values. An address given is
  // sent to once, as the system routes it. Both ports follow PortOption's
  // rule from kLowestPort. False at the first value refused, in the order
  // above, with `error` naming the option and the value.
  static bool Read(const QCommandLineParser& parser, UdpEndpoints& endpoints, QString& error);

  // Whether any of the three is on the command line.
  static bool Given(const QCommandLineParser& parser);
};

// Value rules of the command lines, each false with a message that names
// the option (without its dashes) and the value: a port by PortOption's
// rule, `lowest` to 65535; an address by the strict dotted-quad rule.
bool ParsePort(const QString& option, const QString& text, int lowest, std::uint16_t& port, QString& error);
bool ParseAddress(const QString& option, const QString& text, Octets& octets, QString& error);

// "unexpected argument 'WORD'": a word on the command line that no option
// takes and the program does not expect.
QString UnexpectedArgumentText(const QString& word);

}  // namespace tarnwick

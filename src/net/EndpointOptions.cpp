#include "net/EndpointOptions.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <string_view>

#include "core/protocol/PortOption.h"
#include "net/MessageText.h"
#include "net/WireText.h"

namespace tarnwick {

const QString EndpointOptions::kBroadcast = QStringLiteral("broadcast");
const QString EndpointOptions::kPort = QStringLiteral("port");
const QString EndpointOptions::kListenPort = QStringLiteral("listen-port");

QList<QCommandLineOption> EndpointOptions::Options(const Help& help) {
  return {{kBroadcast, help.broadcast, QStringLiteral("ADDR")},
          {kPort, help.port, QStringLiteral("N")},
          {kListenPort, help.listenPort, QStringLiteral("N")}};
}

bool EndpointOptions::Read(const QCommandLineParser& parser, UdpEndpoints& endpoints, QString& error) {
  if (parser.isSet(kBroadcast)) {
    Octets octets{};
    if (!ParseAddress(kBroadcast, parser.value(kBroadcast), octets, error)) return false;
    endpoints.destination = QHostAddress(QString::fromStdString(FormatDottedQuad(octets)));
    endpoints.byCards = false;  // the address given: one send, as the system routes it
  }
  // Both ports by one rule: answers come to a port the devices are told of,
  // so 0 ("any port") is no answer port.
  if (parser.isSet(kPort) && !ParsePort(kPort, parser.value(kPort), kLowestPort, endpoints.devicePort, error)) {
    return false;
  }
  return !parser.isSet(kListenPort) ||
         ParsePort(kListenPort, parser.value(kListenPort), kLowestPort, endpoints.listenPort, error);
}

bool EndpointOptions::Given(const QCommandLineParser& parser) {
  return parser.isSet(kBroadcast) || parser.isSet(kPort) || parser.isSet(kListenPort);
}

bool ParsePort(const QString& option, const QString& text, int lowest, std::uint16_t& port, QString& error) {
  const PortOptionRead read = ReadPortOption(ToWireText(option), ToWireText(text), static_cast<std::uint16_t>(lowest));
  if (read.error) {
    // The message's words with the value as typed: a message's values are
    // Latin-1, and a value outside it would show as '?'.
    error = QCoreApplication::translate("MessageTexts", MessageTexts::Source(MessageId::NotAPortOption))
                .arg(option, text)
                .arg(lowest);
    return false;
  }
  port = *read.port;
  return true;
}

bool ParseAddress(const QString& option, const QString& text, Octets& octets, QString& error) {
  // QHostAddress would take "010.0.0.1" as 8.0.0.1 and "10" as 0.0.0.10,
  // and send there. Characters outside Latin-1 become '?', which the rule
  // refuses.
  const auto read = ParseDottedQuadNoLeadingZeros(ToWireText(text));
  if (read) {
    octets = *read;
    return true;
  }
  error = QCoreApplication::translate("MessageTexts",
                                      "--%1: '%2' is not an IPv4 address (four numbers 0 to 255 separated by dots)")
              .arg(option, text);
  return false;
}

QString UnexpectedArgumentText(const QString& word) {
  return QCoreApplication::translate("MessageTexts", "unexpected argument '%1'").arg(word);
}

}  // namespace tarnwick

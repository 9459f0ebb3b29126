#include "net/MessageText.h"

#include <QStringList>

#include "net/WireText.h"

namespace tarnwick {

namespace {

bool IsSocketFailure(MessageId id) {
  return id == MessageId::SocketFailure || id == MessageId::SetsockoptFailure || id == MessageId::BindFailure ||
         id == MessageId::SendFailure || id == MessageId::SocketNotificationError;
}

// Puts the values into a text in one pass, so a value that holds a "%2"
// of its own (a device's text) stays as it is.
QString Fill(const QString& text, const QStringList& values) {
  switch (values.size()) {
    case 0: return text;
    case 1: return text.arg(values[0]);
    case 2: return text.arg(values[0], values[1]);
    default: return text.arg(values[0], values[1], values[2]);
  }
}

}  // namespace

QString MessageTexts::Text(const Message& message) {
  const int n = static_cast<int>(message.count.value_or(0));
  // A text with a count: a translation has the language's plural forms;
  // without one the core's English is shown ("Scan 1 Item", "Scan 3 Items"),
  // since the source's "(s)" is for translators only.
  const auto counted = [&message, n](const char* source) {
    const QString text = tr(source, nullptr, n);
    QString untranslated = QString::fromUtf8(source);
    untranslated.replace(QLatin1String("%n"), QString::number(n));
    return text == untranslated ? FromWireText(EnglishText(message)) : text;
  };
  QString text;
  switch (message.id) {
    case MessageId::Blanks: return QString(n > 0 ? n : 0, QLatin1Char(' '));
    case MessageId::ScanItems: return counted(QT_TR_N_NOOP("Scan %n Item(s)"));
    case MessageId::ListFull: return counted(QT_TR_N_NOOP("%n further answers ignored: list full"));
    case MessageId::Devices: return counted(QT_TR_N_NOOP("%n device(s)"));
    case MessageId::NetworkCards: return counted(QT_TR_N_NOOP("%n network card(s)"));
    case MessageId::ScanDone:
      text = message.parts.size() < 2 ? tr("Scan done: %1") : tr("Scan done: %1 on %2");
      break;
    case MessageId::ScanStart: text = tr("Scan Start..."); break;
    case MessageId::ScanEndNoAnswer:
      text = tr("Scan End - no device answered. Is a chosen network card on the devices' network? Does a "
                "firewall block incoming UDP port %1?");
      break;
    case MessageId::ApplyStart: text = tr("Apply Start..."); break;
    case MessageId::CannotReceive: text = tr("No answers can be received. Press Scan to try again."); break;
    case MessageId::NoDeviceSelected:
      text = tr("No device is selected. Scan again and select the device first.");
      break;
    case MessageId::NotOpenedOwnAddress:
      text = tr("Not opened: %1 is an address of this computer, not of a device.");
      break;
    case MessageId::NotOpenedUnreachable:
      text = tr("Not opened: %1 is not an address a device can be reached at.");
      break;
    case MessageId::NotOpenedMulticast: text = tr("Not opened: %1 is a multicast address, not a device's."); break;
    case MessageId::NotOpenedBroadcast: text = tr("Not opened: %1 is the broadcast address, not a device's."); break;
    case MessageId::NoBrowser: text = tr("Cannot open %1: no web browser could be started."); break;
    case MessageId::MacConflict:
      text = tr("The MAC address %1 is announced by two hosts, %2 and %3: one of them is not the device, and its "
                "values may be another host's.");
      break;
    case MessageId::OutsideNetworks:
      text = tr("%1 is outside this computer's networks (%2): its web page will not open until its address is "
                "changed with Set Network");
      break;
    case MessageId::OutsideItsCard:
      text = tr("%1 is outside the network of the card it answered on (%2): its web page will not open until its "
                "address is changed with Set Network");
      break;
    case MessageId::InvalidPassword: text = tr("Invalid Password!"); break;
    case MessageId::PortMappingError: text = tr("Port Mapping Error"); break;
    case MessageId::RouterConnectError: text = tr("Router Connect Error!"); break;
    case MessageId::Error: text = tr("Error!"); break;
    case MessageId::SocketFailure: text = tr("socket() Failure!"); break;
    case MessageId::SetsockoptFailure: text = tr("setsockopt() Failure!"); break;
    case MessageId::BindFailure: text = tr("bind() Failure!"); break;
    case MessageId::SendFailure: text = tr("Can't send a packet! Check a connection or network environment."); break;
    case MessageId::SocketNotificationError: text = tr("Socket failed with error"); break;
    case MessageId::CardSendFailure: text = tr("The request could not leave by network card %1."); break;
    case MessageId::NoUsableCard:
      text = tr("No network card is connected: connect a cable or choose another card.");
      break;
    case MessageId::PortInUse: text = tr("UDP port %1 is in use by another program"); break;
    case MessageId::PortHeldBy: text = tr("UDP port %1 is in use by another program: %2 (process %3)"); break;
    case MessageId::PortNeedsAdmin: text = tr("UDP port %1 needs administrator rights"); break;
    case MessageId::PortNotOpened: text = tr("UDP port %1 could not be opened"); break;
    case MessageId::ServerPortRange: text = tr("The server port must be a whole number from 0 to 65535."); break;
    case MessageId::PasswordTooLong: text = tr("The password can have at most %1 characters."); break;
    case MessageId::IpZero: text = tr("The IP address 0.0.0.0 is not an address a device can be reached at."); break;
    case MessageId::IpLimitedBroadcast:
      text = tr("The IP address 255.255.255.255 is the broadcast address, not an address a device can be reached "
                "at.");
      break;
    case MessageId::IpMulticast:
      text = tr("The IP address %1 is a multicast address (224.0.0.0 to 239.255.255.255), not an address a "
                "device can be reached at.");
      break;
    case MessageId::IpNetworkAddress:
      text = tr("The IP address %1 is the network address of its subnet %2, not an address a device can be "
                "reached at.");
      break;
    case MessageId::IpSubnetBroadcast:
      text = tr("The IP address %1 is the broadcast address of its subnet %2, not an address a device can be "
                "reached at.");
      break;
    case MessageId::IpAnnouncedByDevice:
      text = tr("The IP address %1 is already announced by the device %2; two devices on one address cannot both "
                "be reached.");
      break;
    case MessageId::IpAnnouncedByDevices:
      text = tr("The IP address %1 is already announced by the devices %2; two devices on one address cannot "
                "both be reached.");
      break;
    case MessageId::MaskNotContiguous:
      text = tr("The subnet mask %1 is not contiguous: its one-bits must all come before its zero-bits.");
      break;
    case MessageId::GatewayOutsideSubnet: text = tr("The gateway %1 is outside the subnet %2 of the IP address %3."); break;
    case MessageId::IpOutsideSendingCards:
      text = tr("The IP address %1 is outside the network of the card the device answered on (%2): the request "
                "leaves by that card only, and this computer could not reach the device there.");
      break;
    case MessageId::ChangeCardGone:
      text = tr("The network card the device answered on (%1) is gone, or not among the cards requests go out by "
                "now. The request carries the password in clear text and leaves by that card only: nothing was "
                "sent. Scan again.");
      break;
    case MessageId::ChangeCardUnknown:
      text = tr("It is not known which network card the device answered on. The request carries the password in "
                "clear text and leaves by that card only: nothing was sent. Scan again.");
      break;
    case MessageId::MagicTooLong: text = tr("magic is longer than %1 characters"); break;
    case MessageId::MacTooLong: text = tr("MAC address is longer than %1 characters"); break;
    case MessageId::IpTooLong: text = tr("IP address is longer than %1 characters"); break;
    case MessageId::MaskTooLong: text = tr("subnet mask is longer than %1 characters"); break;
    case MessageId::GatewayTooLong: text = tr("gateway is longer than %1 characters"); break;
    case MessageId::ServerIpTooLong: text = tr("server IP is longer than %1 characters"); break;
    case MessageId::PasswordFieldTooLong: text = tr("password is longer than %1 characters"); break;
    case MessageId::MacHasNul: text = tr("MAC address contains a NUL character"); break;
    case MessageId::IpHasNul: text = tr("IP address contains a NUL character"); break;
    case MessageId::MaskHasNul: text = tr("subnet mask contains a NUL character"); break;
    case MessageId::GatewayHasNul: text = tr("gateway contains a NUL character"); break;
    case MessageId::ServerIpHasNul: text = tr("server IP contains a NUL character"); break;
    case MessageId::PasswordHasNul: text = tr("password contains a NUL character"); break;
    case MessageId::QuoteAfterClosingQuote:
      text = tr("after a closing quote only a comma or the end of the line may follow");
      break;
    case MessageId::QuoteInsideField:
      text = tr("a quote inside a field that does not begin with one (quote the whole field and double the "
                "quote)");
      break;
    case MessageId::QuoteNotClosed: text = tr("a quoted field is not closed before the end of the file"); break;
    case MessageId::ColumnsNotUsed: text = tr("columns not used: %1 (a plan reads %2)"); break;
    case MessageId::ColumnTwice: text = tr("the column '%1' is in the header twice (cells %2 and %3)"); break;
    case MessageId::ColumnMissing: text = tr("the column '%1' is missing from the header (it needs %2)"); break;
    case MessageId::InColumn: text = tr("column %1: %2"); break;
    case MessageId::MacMissing: text = tr("the MAC address is missing"); break;
    case MessageId::NotAMac:
      text = tr("'%1' is not a MAC address (six pairs of hex digits separated by colons or dashes, e.g. "
                "00:1A:2B:00:00:05)");
      break;
    case MessageId::NotAnAddressingMode:
      text = tr("'%1' is not an addressing mode (DHCP or STATIC, or empty to keep the device's own)");
      break;
    case MessageId::NotAnIpv4Address:
      text = tr("'%1' is not an IPv4 address (four numbers 0 to 255 separated by dots, without leading zeros)");
      break;
    case MessageId::NotAPort: text = tr("'%1' is not a port number (a whole number 0 to 65535)"); break;
    case MessageId::NotAPortOption:
      text = tr("--%1: '%2' is not a port number (a whole number %3 to 65535)");
      break;
    case MessageId::PlanEmpty:
      text = tr("the plan is empty: it needs the header row %1 and a row for each device");
      break;
    case MessageId::CellCount: text = tr("%1 cells where the header has %2"); break;
    case MessageId::MacPlannedTwice: text = tr("the MAC address %1 is planned in line %2 already"); break;
    case MessageId::TooManyRows: text = tr("a plan can have at most %1 rows"); break;
    case MessageId::NoRows: text = tr("the plan has a header but no rows"); break;
    case MessageId::NoRowsLeft: text = tr("every row of the report was applied: no rows left to run"); break;
    case MessageId::DhcpToUse:
      text = tr("the device is to use DHCP, which gives it its address, mask and gateway: leave ip, mask and "
                "gateway empty, or write STATIC in ipType");
      break;
    case MessageId::DhcpStays:
      text = tr("the device stays on DHCP, which gives it its address, mask and gateway: leave ip, mask and "
                "gateway empty, or write STATIC in ipType");
      break;
    case MessageId::ModelWithoutServer:
      text = tr("the device is a %1, a model without server settings: leave serverIp and serverPort empty");
      break;
    case MessageId::IpPlannedForLine:
      text = tr("the IP address %1 is planned for line %2 as well; two devices on one address cannot both be "
                "reached");
      break;
    case MessageId::IpPlannedForLines:
      text = tr("the IP address %1 is planned for lines %2 as well; two devices on one address cannot both be "
                "reached");
      break;
    case MessageId::NotFound: text = tr("not found: no device with this MAC address answered the scan"); break;
    case MessageId::MacSpellings:
      text = tr("devices answer for this MAC address in different spellings (%1): there is no telling which one "
                "is meant");
      break;
    case MessageId::NotSentStopped: text = tr("not sent: the run stopped before this row"); break;
    case MessageId::NotSentAddressHeld:
      text = tr("not sent: %1 is still held by the device of line %2, whose change did not end confirmed; run the "
                "rows left once it has moved");
      break;
    case MessageId::NotSentUnsent: text = tr("not sent: the request could not be sent"); break;
    case MessageId::NotSent: text = tr("not sent: %1"); break;
    case MessageId::RescanNotSent: text = tr("applied, but the rescan could not be sent"); break;
    case MessageId::NoAnswerWithin: text = tr("no answer within %1; the change may or may not have been applied"); break;
    case MessageId::RescanShows: text = tr("applied, but the rescan shows %1"); break;
    case MessageId::RescanNoAnswer: text = tr("applied, but the device did not answer the rescan within %1"); break;
    case MessageId::RescanOtherHosts:
      text = tr("applied, but in the rescan only other hosts answer for the MAC address (%1)");
      break;
    case MessageId::AnswersContradict:
      text = tr("not confirmed: %1 answered that the change was applied, but %2 answered \"%3\"; one of them is "
                "not the device");
      break;
    case MessageId::RescanContradicts:
      text = tr("not confirmed: in the rescan %1 announces the values sent, but %2 announces %3; one of them is not "
                "the device");
      break;
    case MessageId::AlreadyAsPlanned: text = tr("already as planned: nothing sent"); break;
    case MessageId::ProblemOnLine: text = tr("Problems on line %1."); break;
    case MessageId::ProblemLines: text = tr("Problems on lines %1."); break;
    case MessageId::ProblemLinesMore: text = tr("Problems on lines %1 and %2 more."); break;
    case MessageId::Skipped: {
      QStringList problems;
      for (const Message& part : message.parts) problems << Text(part);
      return tr("skipped: %1").arg(problems.join(QStringLiteral("; ")));
    }
  }
  if (IsSocketFailure(message.id)) {
    // "%s : %d": the code as it is, then each cause on a line of its own.
    text += QStringLiteral(" : ") + FromWireText(message.args.empty() ? std::string() : message.args[0]);
    for (const Message& line : message.parts) text += QLatin1Char('\n') + Text(line);
    return text;
  }
  QStringList values;
  for (const std::string& value : message.args) values << FromWireText(value);
  for (const Message& part : message.parts) values << Text(part);
  return Fill(text, values);
}

}  // namespace tarnwick

#include "net/MessageText.h"

#include <QStringList>

#include "net/CountText.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// The ids whose texts have no %1: Text appends the error code to them instead of calling Fill. An
// id with a placeholder, such as CardSendFailure, must stay out of this list, or its %1 would be
// shown as it stands.
bool IsSocketFailure(MessageId id) {
  return id == MessageId::SocketFailure || id == MessageId::SetsockoptFailure || id == MessageId::BindFailure ||
         id == MessageId::SendFailure || id == MessageId::SocketNotificationError;
}

// Puts the values into a text in one pass, so a value that holds a "%2"
// of its own (a device's text) stays as it is.
QString Fill(const QString& text, const QStringList& values) {
  switch (values.size()) {
    case 0:
      return text;
    case 1:
      return text.arg(values[0]);
    case 2:
      return text.arg(values[0], values[1]);
    case 3:
      return text.arg(values[0], values[1], values[2]);
    case 4:
      return text.arg(values[0], values[1], values[2], values[3]);
    default:
      return text.arg(values[0], values[1], values[2], values[3], values[4]);
  }
}

// A site file's messages carry paths and the database's reasons, which are
// UTF-8 (a folder may have any name); every other value is device bytes.
bool HoldsUtf8Values(MessageId id) {
  return id >= MessageId::SiteNotASiteFile && id <= MessageId::SiteNotOpened;
}

// The translation context of the texts below (MessageTexts' tr()).
constexpr const char* kContext = "MessageTexts";

}  // namespace

const char* MessageTexts::Source(MessageId id, std::size_t parts) {
  switch (id) {
    case MessageId::Blanks:
      return "";  // made from the count
    case MessageId::ScanItems:
      return QT_TR_N_NOOP("Scan %n Item(s)");
    case MessageId::ListFull:
      return QT_TR_N_NOOP("%n further answers ignored: list full");
    case MessageId::Devices:
      return QT_TR_N_NOOP("%n device(s)");
    case MessageId::NetworkCards:
      return QT_TR_N_NOOP("%n network card(s)");
    case MessageId::ScanDone:
      return parts < 2 ? QT_TR_NOOP("Scan done: %1") : QT_TR_NOOP("Scan done: %1 on %2");
    case MessageId::Skipped:
      return QT_TR_NOOP("skipped: %1");
    case MessageId::SocketFailure:
      return QT_TR_NOOP("socket() Failure!");
    case MessageId::SetsockoptFailure:
      return QT_TR_NOOP("setsockopt() Failure!");
    case MessageId::BindFailure:
      return QT_TR_NOOP("bind() Failure!");
    case MessageId::SendFailure:
      return QT_TR_NOOP("Can't send a packet! Check a connection or network environment.");
    case MessageId::SocketNotificationError:
      return QT_TR_NOOP("Socket failed with error");
    case MessageId::ScanStart:
      return QT_TR_NOOP("Scan Start...");
    case MessageId::ScanEndNoAnswer:
      return QT_TR_NOOP(
          "Scan End - no device answered. Is a chosen network card on the devices' network? Does a "
          "firewall block incoming UDP port %1?");
    case MessageId::ApplyStart:
      return QT_TR_NOOP("Apply Start...");
    case MessageId::CannotReceive:
      return QT_TR_NOOP("No answers can be received. Press Scan to try again.");
    case MessageId::NoDeviceSelected:
      return QT_TR_NOOP("No device is selected. Scan again and select the device first.");
    case MessageId::NotOpenedOwnAddress:
      return QT_TR_NOOP("Not opened: %1 is an address of this computer, not of a device.");
    case MessageId::NotOpenedUnreachable:
      return QT_TR_NOOP("Not opened: %1 is not an address a device can be reached at.");
    case MessageId::NotOpenedMulticast:
      return QT_TR_NOOP("Not opened: %1 is a multicast address, not a device's.");
    case MessageId::NotOpenedBroadcast:
      return QT_TR_NOOP("Not opened: %1 is the broadcast address, not a device's.");
    case MessageId::NoBrowser:
      return QT_TR_NOOP("Cannot open %1: no web browser could be started.");
    case MessageId::MacConflict:
      return QT_TR_NOOP(
          "The MAC address %1 is announced by two hosts, %2 and %3: one of them is not the device, and its "
          "values may be another host's.");
    case MessageId::OutsideNetworks:
      return QT_TR_NOOP(
          "%1 is outside this computer's networks (%2): its web page will not open until its address is "
          "changed with Set Network");
    case MessageId::OutsideItsCard:
      return QT_TR_NOOP(
          "%1 is outside the network of the card it answered on (%2): its web page will not open until its "
          "address is changed with Set Network");
    case MessageId::InvalidPassword:
      return QT_TR_NOOP("Invalid Password!");
    case MessageId::PortMappingError:
      return QT_TR_NOOP("Port Mapping Error");
    case MessageId::RouterConnectError:
      return QT_TR_NOOP("Router Connect Error!");
    case MessageId::Error:
      return QT_TR_NOOP("Error!");
    case MessageId::CardSendFailure:
      return QT_TR_NOOP("The request could not leave by network card %1.");
    case MessageId::NoUsableCard:
      return QT_TR_NOOP("No network card is connected: connect a cable or choose another card.");
    case MessageId::PortInUse:
      return QT_TR_NOOP("UDP port %1 is in use by another program");
    case MessageId::PortHeldBy:
      return QT_TR_NOOP("UDP port %1 is in use by another program: %2 (process %3)");
    case MessageId::PortNeedsAdmin:
      return QT_TR_NOOP("UDP port %1 needs administrator rights");
    case MessageId::PortNotOpened:
      return QT_TR_NOOP("UDP port %1 could not be opened");
    case MessageId::ServerPortRange:
      return QT_TR_NOOP("The server port must be a whole number from 0 to 65535.");
    case MessageId::PasswordTooLong:
      return QT_TR_NOOP("The password can have at most %1 characters.");
    case MessageId::IpZero:
      return QT_TR_NOOP("The IP address 0.0.0.0 is not an address a device can be reached at.");
    case MessageId::IpLimitedBroadcast:
      return QT_TR_NOOP(
          "The IP address 255.255.255.255 is the broadcast address, not an address a device can be reached "
          "at.");
    case MessageId::IpMulticast:
      return QT_TR_NOOP(
          "The IP address %1 is a multicast address (224.0.0.0 to 239.255.255.255), not an address a "
          "device can be reached at.");
    case MessageId::IpNetworkAddress:
      return QT_TR_NOOP(
          "The IP address %1 is the network address of its subnet %2, not an address a device can be "
          "reached at.");
    case MessageId::IpSubnetBroadcast:
      return QT_TR_NOOP(
          "The IP address %1 is the broadcast address of its subnet %2, not an address a device can be "
          "reached at.");
    case MessageId::IpAnnouncedByDevice:
      return QT_TR_N_NOOP(
          "The IP address %1 is already announced by the device(s) %2; two devices on one address "
          "cannot both be reached.");
    case MessageId::MaskNotContiguous:
      return QT_TR_NOOP("The subnet mask %1 is not contiguous: its one-bits must all come before its zero-bits.");
    case MessageId::GatewayOutsideSubnet:
      return QT_TR_NOOP("The gateway %1 is outside the subnet %2 of the IP address %3.");
    case MessageId::IpOutsideSendingCards:
      return QT_TR_NOOP(
          "The IP address %1 is outside the network of the card the device answered on (%2): the request "
          "leaves by that card only, and this computer could not reach the device there.");
    case MessageId::ChangeCardGone:
      return QT_TR_NOOP(
          "The network card the device answered on (%1) is gone, or not among the cards requests go out by "
          "now. The request carries the password in clear text and leaves by that card only: nothing was "
          "sent. Scan again.");
    case MessageId::ChangeCardUnknown:
      return QT_TR_NOOP(
          "It is not known which network card the device answered on. The request carries the password in "
          "clear text and leaves by that card only: nothing was sent. Scan again.");
    case MessageId::MagicTooLong:
      return QT_TR_NOOP("magic is longer than %1 characters");
    case MessageId::MacTooLong:
      return QT_TR_NOOP("MAC address is longer than %1 characters");
    case MessageId::IpTooLong:
      return QT_TR_NOOP("IP address is longer than %1 characters");
    case MessageId::MaskTooLong:
      return QT_TR_NOOP("subnet mask is longer than %1 characters");
    case MessageId::GatewayTooLong:
      return QT_TR_NOOP("gateway is longer than %1 characters");
    case MessageId::ServerIpTooLong:
      return QT_TR_NOOP("server IP is longer than %1 characters");
    case MessageId::PasswordFieldTooLong:
      return QT_TR_NOOP("password is longer than %1 characters");
    case MessageId::MacHasNul:
      return QT_TR_NOOP("MAC address contains a NUL character");
    case MessageId::IpHasNul:
      return QT_TR_NOOP("IP address contains a NUL character");
    case MessageId::MaskHasNul:
      return QT_TR_NOOP("subnet mask contains a NUL character");
    case MessageId::GatewayHasNul:
      return QT_TR_NOOP("gateway contains a NUL character");
    case MessageId::ServerIpHasNul:
      return QT_TR_NOOP("server IP contains a NUL character");
    case MessageId::PasswordHasNul:
      return QT_TR_NOOP("password contains a NUL character");
    case MessageId::QuoteAfterClosingQuote:
      return QT_TR_NOOP("after a closing quote only a comma or the end of the line may follow");
    case MessageId::QuoteInsideField:
      return QT_TR_NOOP(
          "a quote inside a field that does not begin with one (quote the whole field and double the "
          "quote)");
    case MessageId::QuoteNotClosed:
      return QT_TR_NOOP("a quoted field is not closed before the end of the file");
    case MessageId::ColumnsNotUsed:
      return QT_TR_NOOP("columns not used: %1 (a plan reads %2)");
    case MessageId::ColumnTwice:
      return QT_TR_NOOP("the column '%1' is in the header twice (cells %2 and %3)");
    case MessageId::ColumnMissing:
      return QT_TR_NOOP("the column '%1' is missing from the header (it needs %2)");
    case MessageId::InColumn:
      return QT_TR_NOOP("column %1: %2");
    case MessageId::MacMissing:
      return QT_TR_NOOP("the MAC address is missing");
    case MessageId::NotAMac:
      return QT_TR_NOOP(
          "'%1' is not a MAC address (six pairs of hex digits separated by colons or dashes, e.g. "
          "00:1A:2B:00:00:05)");
    case MessageId::NotAnAddressingMode:
      return QT_TR_NOOP("'%1' is not an addressing mode (DHCP or STATIC, or empty to keep the device's own)");
    case MessageId::NotAnIpv4Address:
      return QT_TR_NOOP("'%1' is not an IPv4 address (four numbers 0 to 255 separated by dots, without leading zeros)");
    case MessageId::NotAPort:
      return QT_TR_NOOP("'%1' is not a port number (a whole number 0 to 65535)");
    case MessageId::NotAPortOption:
      return QT_TR_NOOP("--%1: '%2' is not a port number (a whole number %3 to 65535)");
    case MessageId::PlanEmpty:
      return QT_TR_NOOP("the plan is empty: it needs the header row %1 and a row for each device");
    case MessageId::CellCount:
      return QT_TR_NOOP("%1 cells where the header has %2");
    case MessageId::MacPlannedTwice:
      return QT_TR_NOOP("the MAC address %1 is planned in line %2 already");
    case MessageId::TooManyRows:
      return QT_TR_NOOP("a plan can have at most %1 rows");
    case MessageId::NoRows:
      return QT_TR_NOOP("the plan has a header but no rows");
    case MessageId::NoRowsLeft:
      return QT_TR_NOOP("every row of the report was applied: no rows left to run");
    // The site file.
    case MessageId::SiteNotASiteFile:
      return QT_TR_NOOP("%1 is not a Tarnwick site file.");
    case MessageId::SiteNewerSchema:
      return QT_TR_NOOP(
          "The site file %1 was written by a newer Tarnwick (schema version %2; this program knows up to %3): "
          "it is left as it is.");
    case MessageId::SiteOlderReadOnly:
      return QT_TR_NOOP(
          "The site file %1 has the older schema version %2 and cannot be brought up to version %3 while it "
          "cannot be written.");
    case MessageId::SiteLocked:
      return QT_TR_NOOP("The site file %1 is locked by another program; try again when that program is done.");
    case MessageId::SiteReadOnly:
      return QT_TR_NOOP("The site file is open read-only: %1");
    case MessageId::SiteAskedReadOnly:
      return QT_TR_NOOP("it was opened read-only as asked.");
    case MessageId::SiteFileReadOnly:
      return QT_TR_NOOP("the file %1 cannot be written.");
    case MessageId::SiteFolderReadOnly:
      return QT_TR_NOOP("the folder %1 cannot be written (the file needs its folder for the journal of a write).");
    case MessageId::SiteNotWritten:
      return QT_TR_NOOP("The site file could not be written: %1");
    case MessageId::SiteExists:
      return QT_TR_NOOP("%1 exists already: a new site file is never written over another file.");
    case MessageId::SiteNotFound:
      return QT_TR_NOOP("There is no site file at %1.");
    case MessageId::SiteCutShortReadOnly:
      return QT_TR_NOOP(
          "The site file %1 holds a write that was cut short, and it can be read only once that write is rolled "
          "back, which needs the file and its folder to be writable: open it where they are.");
    case MessageId::SiteNotRead:
      return QT_TR_NOOP("The site file %1 could not be read: %2");
    case MessageId::SiteNotOpened:
      return QT_TR_NOOP("The site file %1 could not be opened: %2");
    case MessageId::DoorsEmpty:
      return QT_TR_NOOP("the door list is empty: it needs the header row %1 and a row for each panel");
    case MessageId::DoorsNoRows:
      return QT_TR_NOOP("the door list has a header but no rows");
    case MessageId::DoorsColumnsNotUsed:
      return QT_TR_NOOP("columns not used: %1 (a door list reads %2)");
    case MessageId::DoorsMacTwice:
      return QT_TR_NOOP("the MAC address %1 is listed in line %2 already");
    case MessageId::DhcpToUse:
      return QT_TR_NOOP(
          "the device is to use DHCP, which gives it its address, mask and gateway: leave ip, mask and "
          "gateway empty, or write STATIC in ipType");
    case MessageId::DhcpStays:
      return QT_TR_NOOP(
          "the device stays on DHCP, which gives it its address, mask and gateway: leave ip, mask and "
          "gateway empty, or write STATIC in ipType");
    case MessageId::ModelWithoutServer:
      return QT_TR_NOOP("the device is a %1, a model without server settings: leave serverIp and serverPort empty");
    case MessageId::IpPlannedForLine:
      return QT_TR_N_NOOP(
          "the IP address %1 is planned for line(s) %2 as well; two devices on one address cannot "
          "both be reached");
    case MessageId::NotFound:
      return QT_TR_NOOP("not found: no device with this MAC address answered the scan");
    case MessageId::MacSpellings:
      return QT_TR_NOOP(
          "devices answer for this MAC address in different spellings (%1): there is no telling which one "
          "is meant");
    case MessageId::NotSentStopped:
      return QT_TR_NOOP("not sent: the run stopped before this row");
    case MessageId::NotSentAddressHeld:
      return QT_TR_NOOP(
          "not sent: %1 is still held by the device of line %2, whose change did not end confirmed; run the "
          "rows left once it has moved");
    case MessageId::NotSentUnsent:
      return QT_TR_NOOP("not sent: the request could not be sent");
    case MessageId::NotSent:
      return QT_TR_NOOP("not sent: %1");
    case MessageId::RescanNotSent:
      return QT_TR_NOOP("applied, but the rescan could not be sent");
    case MessageId::NoAnswerWithin:
      return QT_TR_NOOP("no answer within %1; the change may or may not have been applied");
    case MessageId::RescanShows:
      return QT_TR_NOOP("applied, but the rescan shows %1");
    case MessageId::RescanNoAnswer:
      return QT_TR_NOOP("applied, but the device did not answer the rescan within %1");
    case MessageId::RescanOtherHosts:
      return QT_TR_NOOP("applied, but in the rescan only other hosts answer for the MAC address (%1)");
    case MessageId::AnswersContradict:
      return QT_TR_NOOP(
          "not confirmed: %1 answered that the change was applied, but %2 answered \"%3\"; one of them is "
          "not the device");
    case MessageId::RescanContradicts:
      return QT_TR_NOOP(
          "not confirmed: in the rescan %1 announces the values sent, but %2 announces %3; one of them is not "
          "the device");
    case MessageId::AlreadyAsPlanned:
      return QT_TR_NOOP("already as planned: nothing sent");
    case MessageId::RowReady:
      return QT_TR_NOOP("ready");
    case MessageId::RowSending:
      return QT_TR_NOOP("sending...");
    case MessageId::RowConfirmed:
      return QT_TR_NOOP("applied, confirmed by a rescan");
    case MessageId::RowApplied:
      return QT_TR_NOOP("applied");
    case MessageId::RowRefused:
      return QT_TR_NOOP("refused");
    case MessageId::RowSkipped:
      return QT_TR_NOOP("skipped");
    case MessageId::RowNotConfirmed:
      return QT_TR_NOOP("not confirmed");
    case MessageId::RowNotReached:
      return QT_TR_NOOP("not reached");
    case MessageId::RowNoAnswer:
      return QT_TR_NOOP("no answer");
    case MessageId::RowYes:
      return QT_TR_NOOP("yes");
    case MessageId::RowNo:
      return QT_TR_NOOP("no");
    case MessageId::ChangeConfirmed:
      return QT_TR_NOOP("Confirmed by a rescan: the device reports the new settings.");
    case MessageId::ChangeNoAnswer:
      return QT_TR_NOOP("no answer from %1 within %2; the change may or may not have been applied.");
    case MessageId::RescanShowsOtherwise:
      return QT_TR_NOOP(
          "the device answered that the change was applied, but the rescan shows otherwise: %1 reports %3 "
          "(from %2).");
    case MessageId::RescanSilent:
      return QT_TR_NOOP("the device did not answer the rescan within %1; the new settings are not confirmed.");
    case MessageId::RescanOthersOnly:
      return QT_TR_NOOP(
          "in the rescan, hosts other than the device answer for %1 (%2); the new settings are not "
          "confirmed.");
    case MessageId::SettingsDhcp:
      return QT_TR_NOOP("DHCP, IP %1, mask %2, gateway %3, server %4 port %5");
    case MessageId::SettingsStatic:
      return QT_TR_NOOP("static, IP %1, mask %2, gateway %3, server %4 port %5");
    case MessageId::Seconds:
      return QT_TR_NOOP("%1 s");
    case MessageId::ProblemOnLine:
      return QT_TR_N_NOOP("Problems on line(s) %1.");
    case MessageId::ProblemLinesMore:
      return QT_TR_NOOP("Problems on lines %1 and %2 more.");
    // Recording into the site file.
    case MessageId::SiteWriteFailed:
      return QT_TR_NOOP("The site file could not be written.");
    case MessageId::NotRecorded:
      return QT_TR_NOOP("%1 (not recorded in the site file: %2)");
    case MessageId::NotVisibleText:
      return QT_TR_NOOP("'%1' holds characters that do not show (control characters, or bytes that are not UTF-8)");
    case MessageId::TextTooLong:
      return QT_TR_NOOP("'%1' is longer than %2 characters");
  }
  return "";
}

QString MessageTexts::Words(const Message& message, Language language) {
  const int n = message.count ? static_cast<int>(*message.count) : -1;
  if (message.id == MessageId::Blanks) return QString(n > 0 ? n : 0, QLatin1Char(' '));
  const char* source = Source(message.id, message.parts.size());
  const auto lookup = [language, n](const char* text) {
    return language == Language::English ? EnglishCountText(kContext, text, n) : CountText(kContext, text, n);
  };
  const QString text = lookup(source);
  const auto words = [language](const Message& part) { return Words(part, language); };
  if (message.id == MessageId::Skipped) {
    QStringList problems;
    for (const Message& part : message.parts) problems << words(part);
    return text.arg(problems.join(QStringLiteral("; ")));
  }
  if (IsSocketFailure(message.id)) {
    // "%s : %d": the code as it is, then each cause on a line of its own.
    QString failure = text + QStringLiteral(" : ");
    if (!message.args.empty()) failure += FromWireText(message.args[0]);
    for (const Message& line : message.parts) failure += QLatin1Char('\n') + words(line);
    return failure;
  }
  QStringList values;
  for (const std::string& value : message.args) {
    values << (HoldsUtf8Values(message.id) ? QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))
                                           : FromWireText(value));
  }
  for (const Message& part : message.parts) values << words(part);
  return Fill(text, values);
}

}  // namespace tarnwick

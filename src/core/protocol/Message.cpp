#include "core/protocol/Message.h"

#include <cstddef>

namespace tarnwick {

namespace {

// The English of a message with %1... for its args and parts, in order.
const char* EnglishPattern(MessageId id) {
  switch (id) {
    case MessageId::Blanks:
    case MessageId::ScanItems:
    case MessageId::Devices:
    case MessageId::NetworkCards:
      return "";  // made from the count (EnglishText)
    case MessageId::ScanStart: return "Scan Start...";
    case MessageId::ScanEndNoAnswer:
      return "Scan End - no device answered. Is a chosen network card on the devices' network? "
             "Does a firewall block incoming UDP port %1?";
    case MessageId::ApplyStart: return "Apply Start...";
    case MessageId::CannotReceive: return "No answers can be received. Press Scan to try again.";
    case MessageId::NoDeviceSelected: return "No device is selected. Scan again and select the device first.";
    case MessageId::ListFull: return "%n further answers ignored: list full";
    case MessageId::ScanDone: return "Scan done: %1 on %2";
    case MessageId::NotOpenedOwnAddress: return "Not opened: %1 is an address of this computer, not of a device.";
    case MessageId::NotOpenedUnreachable: return "Not opened: %1 is not an address a device can be reached at.";
    case MessageId::NotOpenedMulticast: return "Not opened: %1 is a multicast address, not a device's.";
    case MessageId::NotOpenedBroadcast: return "Not opened: %1 is the broadcast address, not a device's.";
    case MessageId::NoBrowser: return "Cannot open %1: no web browser could be started.";
    case MessageId::MacConflict:
      return "The MAC address %1 is announced by two hosts, %2 and %3: one of them is not the device, and its "
             "values may be another host's.";
    case MessageId::OutsideNetworks:
      return "%1 is outside this computer's networks (%2): its web page will not open until its address is "
             "changed with Set Network";
    case MessageId::OutsideItsCard:
      return "%1 is outside the network of the card it answered on (%2): its web page will not open until its "
             "address is changed with Set Network";
    case MessageId::InvalidPassword: return "Invalid Password!";
    case MessageId::PortMappingError: return "Port Mapping Error";
    case MessageId::RouterConnectError: return "Router Connect Error!";
    case MessageId::Error: return "Error!";
    case MessageId::SocketFailure: return "socket() Failure! : %1";
    case MessageId::SetsockoptFailure: return "setsockopt() Failure! : %1";
    case MessageId::BindFailure: return "bind() Failure! : %1";
    case MessageId::SendFailure: return "Can't send a packet! Check a connection or network environment. : %1";
    case MessageId::SocketNotificationError: return "Socket failed with error : %1";
    case MessageId::CardSendFailure: return "The request could not leave by network card %1.";
    case MessageId::NoUsableCard: return "No network card is connected: connect a cable or choose another card.";
    case MessageId::PortInUse: return "UDP port %1 is in use by another program";
    case MessageId::PortHeldBy: return "UDP port %1 is in use by another program: %2 (process %3)";
    case MessageId::PortNeedsAdmin: return "UDP port %1 needs administrator rights";
    case MessageId::PortNotOpened: return "UDP port %1 could not be opened";
    case MessageId::ServerPortRange: return "The server port must be a whole number from 0 to 65535.";
    case MessageId::PasswordTooLong: return "The password can have at most %1 characters.";
    case MessageId::IpZero: return "The IP address 0.0.0.0 is not an address a device can be reached at.";
    case MessageId::IpLimitedBroadcast:
      return "The IP address 255.255.255.255 is the broadcast address, not an address a device can be reached at.";
    case MessageId::IpMulticast:
      return "The IP address %1 is a multicast address (224.0.0.0 to 239.255.255.255), not an address a device "
             "can be reached at.";
    case MessageId::IpNetworkAddress:
      return "The IP address %1 is the network address of its subnet %2, not an address a device can be reached "
             "at.";
    case MessageId::IpSubnetBroadcast:
      return "The IP address %1 is the broadcast address of its subnet %2, not an address a device can be "
             "reached at.";
    case MessageId::IpAnnouncedByDevice:
      return "The IP address %1 is already announced by the device %2; two devices on one address cannot both be "
             "reached.";
    case MessageId::IpAnnouncedByDevices:
      return "The IP address %1 is already announced by the devices %2; two devices on one address cannot both "
             "be reached.";
    case MessageId::MaskNotContiguous:
      return "The subnet mask %1 is not contiguous: its one-bits must all come before its zero-bits.";
    case MessageId::GatewayOutsideSubnet: return "The gateway %1 is outside the subnet %2 of the IP address %3.";
    case MessageId::IpOutsideSendingCards:
      return "The IP address %1 is outside the network of the card the device answered on (%2): the request "
             "leaves by that card only, and this computer could not reach the device there.";
    case MessageId::ChangeCardGone:
      return "The network card the device answered on (%1) is gone, or not among the cards requests go out by "
             "now. The request carries the password in clear text and leaves by that card only: nothing was sent. "
             "Scan again.";
    case MessageId::ChangeCardUnknown:
      return "It is not known which network card the device answered on. The request carries the password in "
             "clear text and leaves by that card only: nothing was sent. Scan again.";
    case MessageId::MagicTooLong: return "magic is longer than %1 characters";
    case MessageId::MacTooLong: return "MAC address is longer than %1 characters";
    case MessageId::IpTooLong: return "IP address is longer than %1 characters";
    case MessageId::MaskTooLong: return "subnet mask is longer than %1 characters";
    case MessageId::GatewayTooLong: return "gateway is longer than %1 characters";
    case MessageId::ServerIpTooLong: return "server IP is longer than %1 characters";
    case MessageId::PasswordFieldTooLong: return "password is longer than %1 characters";
    case MessageId::MacHasNul: return "MAC address contains a NUL character";
    case MessageId::IpHasNul: return "IP address contains a NUL character";
    case MessageId::MaskHasNul: return "subnet mask contains a NUL character";
    case MessageId::GatewayHasNul: return "gateway contains a NUL character";
    case MessageId::ServerIpHasNul: return "server IP contains a NUL character";
    case MessageId::PasswordHasNul: return "password contains a NUL character";
    case MessageId::QuoteAfterClosingQuote:
      return "after a closing quote only a comma or the end of the line may follow";
    case MessageId::QuoteInsideField:
      return "a quote inside a field that does not begin with one (quote the whole field and double the quote)";
    case MessageId::QuoteNotClosed: return "a quoted field is not closed before the end of the file";
    case MessageId::ColumnsNotUsed: return "columns not used: %1 (a plan reads %2)";
    case MessageId::ColumnTwice: return "the column '%1' is in the header twice (cells %2 and %3)";
    case MessageId::ColumnMissing: return "the column '%1' is missing from the header (it needs %2)";
    case MessageId::InColumn: return "column %1: %2";
    case MessageId::MacMissing: return "the MAC address is missing";
    case MessageId::NotAMac:
      return "'%1' is not a MAC address (six pairs of hex digits separated by colons or dashes, e.g. "
             "00:1A:2B:00:00:05)";
    case MessageId::NotAnAddressingMode:
      return "'%1' is not an addressing mode (DHCP or STATIC, or empty to keep the device's own)";
    case MessageId::NotAnIpv4Address:
      return "'%1' is not an IPv4 address (four numbers 0 to 255 separated by dots, without leading zeros)";
    case MessageId::NotAPort: return "'%1' is not a port number (a whole number 0 to 65535)";
    case MessageId::NotAPortOption: return "--%1: '%2' is not a port number (a whole number %3 to 65535)";
    case MessageId::PlanEmpty: return "the plan is empty: it needs the header row %1 and a row for each device";
    case MessageId::CellCount: return "%1 cells where the header has %2";
    case MessageId::MacPlannedTwice: return "the MAC address %1 is planned in line %2 already";
    case MessageId::TooManyRows: return "a plan can have at most %1 rows";
    case MessageId::NoRows: return "the plan has a header but no rows";
    case MessageId::NoRowsLeft: return "every row of the report was applied: no rows left to run";
    case MessageId::DhcpToUse:
      return "the device is to use DHCP, which gives it its address, mask and gateway: leave ip, mask and "
             "gateway empty, or write STATIC in ipType";
    case MessageId::DhcpStays:
      return "the device stays on DHCP, which gives it its address, mask and gateway: leave ip, mask and "
             "gateway empty, or write STATIC in ipType";
    case MessageId::ModelWithoutServer:
      return "the device is a %1, a model without server settings: leave serverIp and serverPort empty";
    case MessageId::IpPlannedForLine:
      return "the IP address %1 is planned for line %2 as well; two devices on one address cannot both be reached";
    case MessageId::IpPlannedForLines:
      return "the IP address %1 is planned for lines %2 as well; two devices on one address cannot both be "
             "reached";
    case MessageId::NotFound: return "not found: no device with this MAC address answered the scan";
    case MessageId::MacSpellings:
      return "devices answer for this MAC address in different spellings (%1): there is no telling which one is "
             "meant";
    case MessageId::NotSentStopped: return "not sent: the run stopped before this row";
    case MessageId::NotSentAddressHeld:
      return "not sent: %1 is still held by the device of line %2, whose change did not end confirmed; run the "
             "rows left once it has moved";
    case MessageId::NotSentUnsent: return "not sent: the request could not be sent";
    case MessageId::NotSent: return "not sent: %1";
    case MessageId::RescanNotSent: return "applied, but the rescan could not be sent";
    case MessageId::NoAnswerWithin: return "no answer within %1; the change may or may not have been applied";
    case MessageId::RescanShows: return "applied, but the rescan shows %1";
    case MessageId::RescanNoAnswer: return "applied, but the device did not answer the rescan within %1";
    case MessageId::RescanOtherHosts:
      return "applied, but in the rescan only other hosts answer for the MAC address (%1)";
    case MessageId::AnswersContradict:
      return "not confirmed: %1 answered that the change was applied, but %2 answered \"%3\"; one of them is "
             "not the device";
    case MessageId::RescanContradicts:
      return "not confirmed: in the rescan %1 announces the values sent, but %2 announces %3; one of them is not "
             "the device";
    case MessageId::AlreadyAsPlanned: return "already as planned: nothing sent";
    case MessageId::Skipped: return "skipped: %1";
    case MessageId::ProblemOnLine: return "Problems on line %1.";
    case MessageId::ProblemLines: return "Problems on lines %1.";
    case MessageId::ProblemLinesMore: return "Problems on lines %1 and %2 more.";
  }
  return "";
}

// Decides whose parts are printed on lines of their own. For an id not listed here, a part that no
// placeholder or special case takes up does not appear in the text.
bool IsSocketFailure(MessageId id) {
  return id == MessageId::SocketFailure || id == MessageId::SetsockoptFailure || id == MessageId::BindFailure ||
         id == MessageId::SendFailure || id == MessageId::SocketNotificationError;
}

// Exactly 1 takes the singular, so zero reads "0 devices". ScanItems differs, with "Scan 0 Item",
// and therefore does not use this.
std::string Counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string EnglishText(const Message& message) {
  // A message without a count is worded as if it were 0.
  const long long n = message.count.value_or(0);
  switch (message.id) {
    // A negative count is raised to 0 first: cast to size_t, -1 would become a huge length and the
    // string constructor would throw.
    case MessageId::Blanks: return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
    // The window has always said "Item" below two.
    case MessageId::ScanItems: return "Scan " + std::to_string(n) + (n < 2 ? " Item" : " Items");
    case MessageId::Devices: return Counted(n, "device", "devices");
    case MessageId::NetworkCards: return Counted(n, "network card", "network cards");
    case MessageId::ScanDone:
      // With fewer than two parts the pattern would end in a dangling " on ", so the card phrase
      // is dropped: a lone Devices part counting 3 gives "Scan done: 3 devices".
      if (message.parts.size() < 2) return "Scan done: " + (message.parts.empty() ? "" : EnglishText(message.parts[0]));
      break;
    case MessageId::Skipped: {
      std::string problems;
      // The number of problems varies, which numbered placeholders cannot express. The separator
      // is added once there is text before it, so two parts read "skipped: a; b".
      for (const Message& part : message.parts) problems += (problems.empty() ? "" : "; ") + EnglishText(part);
      return "skipped: " + problems;
    }
    default: break;
  }
  // One pass: a value may hold a "%2" of its own.
  const std::string pattern = EnglishPattern(message.id);
  // The parts are numbered on from the args: with one arg and two parts, %1 is the arg, %2 is
  // parts[0] and %3 is parts[1]. Adding an arg to a message therefore shifts the number of its
  // parts in the pattern.
  const std::size_t args = message.args.size();
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A percent sign at the very end, or before anything but n or 1 to 9, is copied as it stands.
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      const char next = pattern[i + 1];
      if (next == 'n') {
        text += std::to_string(n);
        ++i;
        continue;
      }
      if (next >= '1' && next <= '9') {
        // One digit is read, so a pattern can number nine values at most; "%10" would be %1
        // followed by a zero.
        const auto k = static_cast<std::size_t>(next - '1');
        if (k < args) {
          text += message.args[k];
        } else if (k - args < message.parts.size()) {
          // The part is rendered with its own args, count and parts, so a %1 in its pattern never
          // refers to this message's values.
          text += EnglishText(message.parts[k - args]);
        }
        // The digit is skipped even when neither an arg nor a part has this number, so such a
        // placeholder vanishes from the text.
        ++i;
        continue;
      }
    }
    text += pattern[i];
  }
  // This runs after the pattern is filled, so the failure itself is the first line and the parts
  // follow in order. A CannotReceive part, for instance, puts "No answers can be received. Press
  // Scan to try again." on the second line.
  if (IsSocketFailure(message.id)) {
    for (const Message& line : message.parts) text += "\n" + EnglishText(line);
  }
  return text;
}

}  // namespace tarnwick

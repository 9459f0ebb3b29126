#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

// Everything the core tells the operator, by name and values: the core has
// no words. The programs turn a message into text (net/MessageText: in the
// operator's language, or in English for the files tools read), and the
// core's tests compare ids and values.
enum class MessageId {
  // The status line's blanks: `count` of them, never translated.
  Blanks,

  // The scan cycle and the main window.
  ScanStart,
  ScanEndNoAnswer,  // %1 the port answers arrive on
  ApplyStart,
  CannotReceive,
  NoDeviceSelected,
  ScanItems,            // `count` rows
  ListFull,             // `count` answers dropped
  ScanDone,             // parts Devices and, with cards chosen, NetworkCards
  Devices,              // `count`
  NetworkCards,         // `count`
  NotOpenedOwnAddress,  // %1 an address: why a row's web page is not opened
  NotOpenedUnreachable,
  NotOpenedMulticast,
  NotOpenedBroadcast,
  NoBrowser,        // %1 the web address
  MacConflict,      // %1 MAC, %2 and %3 the two senders
  OutsideNetworks,  // %1 address, %2 the cards
  OutsideItsCard,   // %1 address, %2 the addresses of the card it answered on

  // A device's answer to a change request.
  InvalidPassword,
  PortMappingError,
  RouterConnectError,
  Error,

  // Socket failures: "<text> : <code>", arg 1 the platform's code; each part
  // is a line of its own under it (the likely cause).
  SocketFailure,
  SetsockoptFailure,
  BindFailure,
  SendFailure,
  SocketNotificationError,
  // Causes under a socket failure.
  CardSendFailure,  // %1 the card ("eth0 10.0.0.5/24")
  NoUsableCard,
  PortInUse,   // %1 the UDP port
  PortHeldBy,  // %1 the UDP port, %2 the program that holds it, %3 its process id
  PortNeedsAdmin,
  PortNotOpened,

  // Set Network checks.
  ServerPortRange,
  PasswordTooLong,  // %1 the limit
  IpZero,
  IpLimitedBroadcast,
  IpMulticast,            // %1 address
  IpNetworkAddress,       // %1 address, %2 subnet
  IpSubnetBroadcast,      // %1 address, %2 subnet
  IpAnnouncedByDevice,    // %1 address, %2 the MACs; `count` how many
  MaskNotContiguous,      // %1 mask
  GatewayOutsideSubnet,   // %1 gateway, %2 subnet, %3 address
  IpOutsideSendingCards,  // %1 address, %2 the card the device answered on (its addresses)

  // A change request that does not leave: it carries the password in clear
  // text and goes out only by the card the device answered on.
  ChangeCardGone,  // %1 the card's name
  ChangeCardUnknown,

  // A request's value that does not fit its field: %1 the field's limit.
  MagicTooLong,
  MacTooLong,
  IpTooLong,
  MaskTooLong,
  GatewayTooLong,
  ServerIpTooLong,
  PasswordFieldTooLong,
  MacHasNul,
  IpHasNul,
  MaskHasNul,
  GatewayHasNul,
  ServerIpHasNul,
  PasswordHasNul,

  // A commissioning plan's file.
  QuoteAfterClosingQuote,
  QuoteInsideField,
  QuoteNotClosed,
  ColumnsNotUsed,  // %1 the columns left out, %2 the columns a plan reads
  ColumnTwice,     // %1 column, %2 and %3 cells
  ColumnMissing,   // %1 column, %2 the columns
  InColumn,        // %1 column, part the fault
  MacMissing,
  NotAMac,              // %1 cell
  NotAnAddressingMode,  // %1 cell
  NotAnIpv4Address,     // %1 cell
  NotAPort,             // %1 cell
  NotAPortOption,       // %1 option, %2 its value, %3 the lowest port it takes
  PlanEmpty,            // %1 the columns
  CellCount,            // %1 cells, %2 the header's
  MacPlannedTwice,      // %1 MAC, %2 line
  TooManyRows,          // %1 the limit
  NoRows,
  NoRowsLeft,

  // The site file. Its paths and the database's reasons are UTF-8.
  SiteNotASiteFile,    // %1 the path
  SiteNewerSchema,     // %1 the path, %2 the file's schema version, %3 this program's
  SiteOlderReadOnly,   // %1 the path, %2 the file's schema version, %3 this program's
  SiteLocked,          // %1 the path
  SiteReadOnly,        // part why (one of the three below)
  SiteAskedReadOnly,   // opened read-only on purpose
  SiteFileReadOnly,    // %1 the path
  SiteFolderReadOnly,  // %1 the folder
  SiteNotWritten,      // %1 the database's reason
  SiteExists,          // %1 the path
  SiteNotFound,        // %1 the path
  SiteCutShortReadOnly,  // %1 the path: a write cut short that this program may not roll back
  SiteNotRead,           // %1 the path, %2 the database's reason
  SiteNotOpened,       // %1 the path, %2 the reason
  // A door list's file (its other faults are a plan file's).
  DoorsEmpty,           // %1 the columns
  DoorsNoRows,
  DoorsColumnsNotUsed,  // %1 the columns left out, %2 the columns a door list reads
  DoorsMacTwice,        // %1 MAC, %2 line

  // A plan's rows beside the devices that answered.
  DhcpToUse,
  DhcpStays,
  ModelWithoutServer,  // %1 model
  IpPlannedForLine,    // %1 address, %2 the other lines; `count` how many
  NotFound,
  MacSpellings,  // %1 the spellings

  // How a plan's row ended.
  NotSentStopped,
  NotSentAddressHeld,  // %1 the address, %2 the line of the row whose device holds it
  NotSentUnsent,
  NotSent,  // part why
  RescanNotSent,
  NoAnswerWithin,     // %1 the time
  RescanShows,        // %1 the values
  RescanNoAnswer,     // %1 the time
  RescanOtherHosts,   // %1 the hosts
  AnswersContradict,  // %1 answered "applied", %2 refused; part its failure text
  RescanContradicts,  // %1 announced the values sent, %2 other values: %3
  AlreadyAsPlanned,
  Skipped,   // the row's problems (parts), joined by "; "
  RowReady,  // a row to send, before the run
  RowSending,
  RowConfirmed,
  // A row in the reports: its status, its answer, whether it is confirmed.
  RowApplied,
  RowRefused,
  RowSkipped,
  RowNotConfirmed,
  RowNotReached,
  RowNoAnswer,
  RowYes,
  RowNo,

  // How one change ended (set's report, the window's Set Network).
  ChangeConfirmed,
  ChangeNoAnswer,        // %1 MAC, part the answer time
  RescanShowsOtherwise,  // %1 MAC, %2 its sender, part what it shows
  RescanSilent,          // part the rescan's time
  RescanOthersOnly,      // %1 MAC, %2 the other hosts
  // A record's settings in one line: %1 IP, %2 mask, %3 gateway, %4 server, %5 port.
  SettingsDhcp,
  SettingsStatic,
  Seconds,  // "%1 s"

  // The lines of a plan's rows with problems, as a summary names them.
  ProblemOnLine,     // %1 the lines ("4, 17, 33"); `count` how many
  ProblemLinesMore,  // %1 the first lines, %2 how many more

  // Recording into the site file.
  SiteWriteFailed,  // the site file could not be written, no reason known
  NotRecorded,     // part what happened, part why the site file does not hold it
  // A plan's door or location cell (under InColumn).
  NotVisibleText,  // %1 cell
  TextTooLong,     // %1 cell, %2 the limit in characters
};

// A message and its values. `args` are shown as they are (addresses, MACs,
// a device's model off the wire: never translated), `count` is the number
// a plural form follows, and `parts` are messages inside this one, after
// the args in placeholder order (or, under a socket failure, its lines).
struct Message {
  Message() = default;
  Message(MessageId messageId, std::vector<std::string> values = {}, std::optional<long long> number = {},
          std::vector<Message> inner = {})
      : id(messageId), args(std::move(values)), count(number), parts(std::move(inner)) {}

  MessageId id = MessageId::Blanks;
  std::vector<std::string> args;
  std::optional<long long> count;
  std::vector<Message> parts;

  friend bool operator==(const Message&, const Message&) = default;
};

// The words of a message, as UTF-8, where the core writes a file that
// holds them (the plan run's report): the program passes its texts in.
using MessageWords = std::function<std::string(const Message&)>;

}  // namespace tarnwick

#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/NetworkCard.h"
#include "net/DeviceRecords.h"
#include "net/WireText.h"

namespace tarnwick::cli {

// The record forms are shared with the window (net/DeviceRecords.h).
using tarnwick::FoundDevice;
using tarnwick::JsonString;
using tarnwick::Reach;
using tarnwick::ReachOf;
using tarnwick::Record;
using tarnwick::RecordField;
using tarnwick::SortByIpAddress;
using tarnwick::Visible;

enum class ScanFormat { Table, Json, Csv };

// The value of --format: table (also when empty), json or csv; nullopt for
// anything else.
std::optional<ScanFormat> ReadScanFormat(const QString& text);

// One column of a table for the terminal.
struct Column {
  QString title;
  QStringList cells;  // one per row
};

// Aligned columns, two blanks apart, no blanks at the end of a line; the
// titles first, then `rows` rows. Columns are counted as a terminal shows
// them: a Hangul or other wide character takes two.
QString AlignedTable(const std::vector<Column>& columns, int rows);

// How many terminal columns a text takes (wide characters two, combining
// marks none), and the text padded with blanks to `width` of them.
qsizetype DisplayWidth(const QString& text);
QString PadToWidth(const QString& text, qsizetype width);

// Name of a packet code: CMD_SCAN ... REPLY_ROUTER_ERROR, else "UNKNOWN".
QString CodeName(std::uint8_t code);

// The three output forms of `scan`. Table and JSON end with a newline;
// CSV lines end with CRLF as RFC 4180 asks. An empty table is empty.
// CSV has no escape of its own for control characters: its fields carry a
// device's bytes as they are (made SpreadsheetSafe), except `forTerminal`,
// where they are shown as Visible() shows them (the table does that always,
// JSON escapes them).
// Each device also gets the card whose subnet holds its announced address
// and whether it is reachable (ReachOf over `cards`); these come last, so
// the columns before them stay where scripts expect them.
QString FormatDevices(const std::vector<FoundDevice>& devices, ScanFormat format, std::span<const NetworkCard> cards,
                      bool forTerminal = false);

// The record's fields in wire order, for `listen`. The password field is
// never shown, only whether it is empty ("" or "(hidden)").
Record PacketFields(const DevicePacket& packet);

// "address:port" of a datagram's sender, an IPv4-mapped address as IPv4.
QString SenderText(const QHostAddress& sender, quint16 port);

// The line `listen` prints for one datagram, newline included: a JSON
// object (`jsonLines`) or a table line. A datagram that is not a whole
// record shows its length and its first 128 bytes in hex.
QString DatagramLine(const QByteArray& datagram, const QString& sender, const QString& time, bool jsonLines);

}  // namespace tarnwick::cli

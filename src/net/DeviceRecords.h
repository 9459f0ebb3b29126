#pragma once

#include <QString>
#include <span>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/NetworkCard.h"

namespace tarnwick {

// Devices as records for files and scripts: the fields, their order and
// their escaping, shared by `tarnwick-cli scan --format json|csv` and the
// window's Save List As, so both write the same thing.

// One device as a scan found it: its newest announcement and who sent it.
struct FoundDevice {
  DevicePacket packet;
  QString source;  // dotted IPv4 text of the sender
};

// A text for a terminal line, as VisibleText shows it: control characters
// (C0, DEL, C1), the no-break space, the soft hyphen and the backslash are
// shown as \xNN, so a device cannot move the cursor, hide part of a line or
// make two different MACs look the same.
QString Visible(const QString& text);

// A CSV cell for a file: one that begins with = + - @, tab or CR gets a
// leading apostrophe, so a spreadsheet shows it as text instead of running
// it as a formula. Other cells are returned as they are.
QString SpreadsheetSafe(const QString& text);

// A JSON string literal, quotes included (RFC 8259 escaping).
QString JsonString(const QString& text);

// One RFC 4180 field: quoted when it holds a comma, quote, CR or LF, or
// starts or ends with a blank; quotes inside are doubled.
QString CsvField(const QString& text);

// Numeric order of the IP address (10.0.0.9 before 10.0.0.10). Addresses
// that are not plain dotted quads come after all others, in byte order;
// equal addresses are ordered by MAC text, then by sender.
void SortByIpAddress(std::vector<FoundDevice>& devices);

// Whether this computer can reach a device at the address it announced:
// one of `cards` (every usable card) holds the address in its subnet.
// Unknown when no card is known.
enum class Reach { Unknown, Yes, No };
Reach ReachOf(const FoundDevice& device, std::span<const NetworkCard> cards, const NetworkCard** holder = nullptr);

// "yes", "no" or "unknown", as the terminal table shows it.
QString ReachText(Reach reach);

// JSON: an array of objects, one per device, each with the fields mac, ip,
// ipType, subnetMask, gateway, serverIp, serverPort, httpPort, model,
// modelSuffix, modelName, source, interface and reachable, in that order;
// "[]" when there are none; ends with a newline.
// CSV: a header line of those names, then a line per device, each ending in
// CRLF as RFC 4180 asks. CSV has no escape of its own for control
// characters: its fields carry a device's bytes as they are (made
// SpreadsheetSafe), except `forTerminal`, where they are shown as Visible()
// shows them (JSON escapes them).
// The card whose subnet holds each device's announced address and whether
// it is reachable come from ReachOf over `cards` (every usable card).
enum class RecordFormat { Json, Csv };
QString FormatDeviceRecords(const std::vector<FoundDevice>& devices, RecordFormat format,
                            std::span<const NetworkCard> cards, bool forTerminal = false);

}  // namespace tarnwick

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
  // The system's index of the card the announcement came in by; 0 unknown.
  int interfaceIndex = 0;
};

// A text for a terminal line, as VisibleText shows it: control characters
// (C0, DEL, C1), the no-break space, the soft hyphen and the backslash are
// shown as \xNN, so a device cannot move the cursor, hide part of a line or
// make two different MACs look the same.
QString Visible(const QString& text);

// A JSON string literal, quotes included (RFC 8259 escaping).
QString JsonString(const QString& text);

// Records for JSON and CSV, the one writer of both for every program.
// A field's name is its JSON key and its CSV column title; its value is
// its CSV cell and, in JSON, a string, unless `json` is set: then that is
// written as it is (a number, true, null).
struct RecordField {
  QString name;
  QString value;
  QString json = {};
};
using Record = std::vector<RecordField>;

// A field whose value is a number in JSON as well.
RecordField NumberField(const QString& name, qint64 value);

// {"name": value, ...} on one line.
QString JsonObject(const Record& record);

// A JSON array of the records, one object a line; "[]" when there are
// none; ends with a newline.
QString JsonArray(const std::vector<Record>& records);

// CSV: a header line of the names of `columns`, then a line per record,
// each ending in CRLF as RFC 4180 asks. CSV has no escape of its own for
// control characters: its cells carry the values as they are, made
// spreadsheet-safe (core/protocol/CsvField.h), except `forTerminal`, where
// they are shown as Visible() shows them.
QString CsvTable(const Record& columns, const std::vector<Record>& records, bool forTerminal = false);

// One device's record: the fields FormatDeviceRecords writes for it.
Record DeviceRecord(const FoundDevice& device, std::span<const NetworkCard> cards);

// Numeric order of the IP address (10.0.0.9 before 10.0.0.10). Addresses
// that are not plain dotted quads come after all others, in byte order;
// equal addresses are ordered by MAC text, then by sender.
void SortByIpAddress(std::vector<FoundDevice>& devices);

// Whether this computer can reach a device at the address it announced:
// the card it answered on holds the address in its subnet (CardReaching;
// any of `cards`, every usable card, where that card is not known).
// Unknown when no card is known.
enum class Reach { Unknown, Yes, No };
Reach ReachOf(const FoundDevice& device, std::span<const NetworkCard> cards, const NetworkCard** holder = nullptr);

// The card the interface field names: the one its announcement came in by,
// else the one whose subnet holds the device's address; empty when neither
// is known.
std::string ShownCardName(const FoundDevice& device, std::span<const NetworkCard> cards);

// "yes", "no" or "unknown", as the terminal table shows it.
QString ReachText(Reach reach);

// JSON: an array of objects, one per device, each with the fields mac, ip,
// ipType, subnetMask, gateway, serverIp, serverPort, httpPort, model,
// modelSuffix, modelName, source, interface and reachable, in that order;
// "[]" when there are none; ends with a newline.
// CSV: a header line of those names, then a line per device, as CsvTable
// writes it (`forTerminal` likewise; JSON escapes control characters).
// The card each device answered on (ShownCardName) and whether it is
// reachable there (ReachOf over `cards`, every usable card); null when
// neither is known.
enum class RecordFormat { Json, Csv };
QString FormatDeviceRecords(const std::vector<FoundDevice>& devices, RecordFormat format,
                            std::span<const NetworkCard> cards, bool forTerminal = false);

}  // namespace tarnwick

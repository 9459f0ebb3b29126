#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/change/WantedSettings.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/Message.h"

namespace tarnwick {

// A commissioning plan: a CSV file that gives many devices their addresses
// in one run. The header row names the columns, in any order and any letter
// case:
//
//   mac,ipType,ip,mask,gateway,serverIp,serverPort
//
// Every column must be there, once; mask may be called subnetMask, as a
// device list saved by the programs calls it, so a saved list is a plan.
// Two more columns may be there, once each, and are never required: door
// and location, the panel's place, which the site file takes when the row
// is applied. Their cells are text (UTF-8), blanks around removed, an
// empty one gives nothing; a cell with characters that do not show
// (control characters, bytes that are not UTF-8) or longer than
// kMaxPlanTextLength characters is an error of its row.
// Other columns are left out, and named once (PlanParse::note). A row
// names one device by its MAC
// address (six pairs of hex digits separated by colons or by dashes, any
// letter case); an empty cell keeps the device's current value. ipType is
// DHCP or STATIC in any letter case. Addresses follow the command line's
// rule (four numbers 0 to 255, no leading zeros); serverPort is 0 to 65535.
// Blanks and tabs around a cell's value are not part of it.
//
// The file is RFC 4180 CSV: fields may be quoted ("..."), a quote inside a
// quoted field is doubled, lines end with CRLF or LF, lines without any
// character are skipped. UTF-8 with or without a byte order mark. A file
// whose header has semicolons and no comma (a spreadsheet's CSV where the
// comma is the decimal sign) is read with ';' between the fields.
inline constexpr std::size_t kPlanColumnCount = 7;
inline constexpr const char* kPlanColumns[kPlanColumnCount] = {"mac",     "ipType",   "ip",        "mask",
                                                               "gateway", "serverIp", "serverPort"};
inline constexpr std::size_t kPlanTextColumnCount = 2;
inline constexpr const char* kPlanTextColumns[kPlanTextColumnCount] = {"door", "location"};
inline constexpr std::size_t kMaxPlanTextLength = 200;
// A plan holds at most this many rows, the device list's own bound.
inline constexpr std::size_t kMaxPlanRows = 100000;
// A plan for a whole site is a few kilobytes; a file larger than this is
// the wrong file, and is not read further (a plan, a report of the rows left).
inline constexpr std::size_t kMaxPlanBytes = 16 * 1024 * 1024;
inline constexpr bool PlanFileTooLarge(std::size_t bytes) { return bytes > kMaxPlanBytes; }

// What one row asks of its device. An empty value keeps the device's own.
struct PlanRow : WantedSettings {
  int line = 0;        // the file line the row starts on, from 1
  std::string mac;     // as written, blanks around it removed
  std::string macKey;  // the same MAC as "00:1A:2B:00:00:05" (see MacKey)
  // The panel's door and location; empty: not given (no such column, or
  // an empty cell).
  std::optional<std::string> door;
  std::optional<std::string> location;

  friend bool operator==(const PlanRow&, const PlanRow&) = default;
};

// One thing wrong in a plan file and the line it is on (0: the file as a
// whole, e.g. an empty file).
struct PlanError {
  int line = 0;
  Message message;

  friend bool operator==(const PlanError&, const PlanError&) = default;
};

struct PlanParse {
  std::vector<PlanRow> rows;      // every good row, in file order
  std::vector<PlanError> errors;  // in file order; empty: the plan can be used
  std::optional<Message> note;    // the columns left out, if any
  char separator = ',';           // what the fields were read as separated by
  bool ok() const { return errors.empty(); }
};

// Reads a plan file's bytes. Every error is collected at once, not only the
// first: the header's, then each row's (cell count, MAC, ipType, addresses,
// port, a MAC planned twice), the rows read even when the header lacks a
// column. A plan with errors has no use; with no rows at all it is an error
// too.
PlanParse ParsePlan(std::string_view text);

// Reads a report of a plan run (PlanReportCsv) as a plan of the rows it
// does not mark applied, to run them again: the plan's columns and the
// status column are read by the plan's rules, the report's other columns
// are passed over. A report whose every row was applied has no rows left
// (an error, as a plan without rows).
PlanParse ParseRowsLeft(std::string_view report);

// A MAC address in the plan's spelling rule as one comparable text: upper
// case, colons ("00-1a-2b-00-00-05" gives "00:1A:2B:00:00:05"). Empty when
// the text is not six pairs of hex digits separated by all colons or all
// dashes.
std::optional<std::string> MacKey(std::string_view text);

// Why a text cell (a door, a location) cannot be taken: NotVisibleText or
// TextTooLong, with the cell quoted; nothing when it can.
std::optional<Message> PlanTextFault(std::string_view text);

// The CSV rules of every file Tarnwick reads (a plan, a report to run again,
// a door list), as described above: the byte order mark, the separator the
// first line shows, RFC 4180 quoting; records without any text are left out.
struct CsvRecord {
  int line = 0;  // the file line the record starts on, from 1
  std::vector<std::string> fields;
};
struct CsvFile {
  std::vector<CsvRecord> records;  // the header first
  std::vector<PlanError> errors;   // quoting faults; their records are left out
  char separator = ',';
};
CsvFile ReadCsvFile(std::string_view text);
// A cell without the blanks and tabs around it.
std::string_view TrimmedCell(std::string_view cell);
// Column names match in any letter case.
bool SameColumnName(std::string_view a, std::string_view b);

// A cell's text as an error message quotes it: printable ASCII as it is,
// any other byte as \xNN, at most 40 characters and then "...".
std::string QuotedCell(std::string_view cell);

}  // namespace tarnwick

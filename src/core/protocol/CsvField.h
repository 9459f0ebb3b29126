#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

// The CSV rules of every file Tarnwick writes (the device list, the cards,
// the plan report). They look only at ASCII characters, so a cell may be
// UTF-8 or single bytes alike.

// A cell a spreadsheet would run as a formula (it begins with = + - @, a
// tab or a carriage return) gets a leading apostrophe, so it shows as text.
// Other cells are returned as they are.
std::string SpreadsheetSafe(std::string_view cell);

// One RFC 4180 field: quoted when it holds a comma, a semicolon, a tab, a
// quote, CR or LF (the separators and line ends of every reader), or starts
// or ends with a blank; quotes inside are doubled.
std::string CsvField(std::string_view cell);

// How a line's cells are written: made SpreadsheetSafe first (a file a
// spreadsheet opens), or as they are (a terminal, where they are shown
// escaped already and a leading apostrophe would only be in the way).
enum class CsvCells { SpreadsheetSafe, AsTheyAre };

// One CSV line of every file Tarnwick writes: each cell by CsvField, joined
// by commas, ended by CRLF as RFC 4180 asks.
std::string CsvLine(std::span<const std::string> cells, CsvCells rule = CsvCells::SpreadsheetSafe);

}  // namespace tarnwick

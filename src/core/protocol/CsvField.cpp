#include "core/protocol/CsvField.h"

namespace tarnwick {

std::string SpreadsheetSafe(std::string_view cell) {
  constexpr std::string_view kFormulaStarts = "=+-@\t\r";
  if (!cell.empty() && kFormulaStarts.find(cell.front()) != std::string_view::npos) {
    // Appended, not "'" + text: g++ 12 at -O3 warns (-Wrestrict) falsely
    // about the insert at the front that the operator makes.
    std::string safe(1, '\'');
    safe.append(cell);
    return safe;
  }
  return std::string(cell);
}

std::string CsvField(std::string_view cell) {
  // A semicolon or a tab is a separator to readers set up for them (the
  // plan reader takes ';' too): quoted, what follows it stays in the cell,
  // and a formula after it stays text.
  const bool bQuote = cell.find_first_of(",;\t\"\r\n") != std::string_view::npos ||
                      (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!bQuote) return std::string(cell);
  std::string quoted = "\"";
  for (const char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(std::span<const std::string> cells, CsvCells rule) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(rule == CsvCells::SpreadsheetSafe ? SpreadsheetSafe(cells[i]) : cells[i]);
  }
  return line + "\r\n";
}

}  // namespace tarnwick

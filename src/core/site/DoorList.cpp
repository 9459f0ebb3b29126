#include "core/site/DoorList.h"

#include <algorithm>
#include <array>
#include <map>

namespace tarnwick {

namespace {

constexpr std::size_t kDoorColumnCount = 4;
constexpr const char* kDoorColumns[kDoorColumnCount] = {"mac", "door", "location", "notes"};
constexpr std::size_t kMacColumn = 0;
constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
using DoorPositions = std::array<std::size_t, kDoorColumnCount>;

std::string DoorColumnList() {
  std::string list;
  for (const char* name : kDoorColumns) list += (list.empty() ? "" : ",") + std::string(name);
  return list;
}

std::size_t DoorColumnOf(std::string_view name) {
  for (std::size_t column = 0; column < kDoorColumnCount; ++column) {
    if (SameColumnName(name, kDoorColumns[column])) return column;
  }
  return kMissing;
}

// The header's columns; the faults of a column twice or the MAC missing
// into `parse.errors`, the names of columns beyond the list's into the note.
DoorPositions ReadDoorHeader(const CsvRecord& header, DoorParse& parse) {
  DoorPositions positions;
  positions.fill(kMissing);
  std::string unused;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string_view name = TrimmedCell(header.fields[i]);
    const std::size_t column = DoorColumnOf(name);
    if (column == kMissing) {
      unused += (unused.empty() ? "'" : ", '") + QuotedCell(name) + "'";
    } else if (positions[column] != kMissing) {
      parse.errors.push_back({header.line,
                              {MessageId::ColumnTwice,
                               {kDoorColumns[column], std::to_string(positions[column] + 1), std::to_string(i + 1)}}});
    } else {
      positions[column] = i;
    }
  }
  if (positions[kMacColumn] == kMissing) {
    parse.errors.push_back({header.line, {MessageId::ColumnMissing, {kDoorColumns[kMacColumn], DoorColumnList()}}});
  }
  if (!unused.empty()) parse.note = Message{MessageId::DoorsColumnsNotUsed, {unused, DoorColumnList()}};
  return positions;
}

// One row into `row`; false with its fault added when its MAC is not usable.
bool ReadDoorRow(const CsvRecord& record, const DoorPositions& positions, DoorRow& row,
                 std::vector<PlanError>& errors) {
  row.line = record.line;
  const std::string_view mac = TrimmedCell(record.fields[positions[kMacColumn]]);
  const auto fail = [&](MessageId fault, std::vector<std::string> values) {
    errors.push_back(
        {record.line, {MessageId::InColumn, {kDoorColumns[kMacColumn]}, {}, {Message{fault, std::move(values)}}}});
    return false;
  };
  if (mac.empty()) return fail(MessageId::MacMissing, {});
  const auto key = MacKey(mac);
  if (!key) return fail(MessageId::NotAMac, {QuotedCell(mac)});
  row.mac = *key;
  std::optional<std::string>* texts[] = {nullptr, &row.door, &row.location, &row.notes};
  for (std::size_t column = 1; column < kDoorColumnCount; ++column) {
    if (positions[column] != kMissing) *texts[column] = std::string(TrimmedCell(record.fields[positions[column]]));
  }
  return true;
}

}  // namespace

DoorParse ParseDoorList(std::string_view text) {
  DoorParse parse;
  CsvFile file = ReadCsvFile(text);
  parse.errors = std::move(file.errors);
  if (file.records.empty()) {
    if (parse.errors.empty()) parse.errors.push_back({0, {MessageId::DoorsEmpty, {DoorColumnList()}}});
    return parse;
  }
  const CsvRecord& header = file.records.front();
  const DoorPositions positions = ReadDoorHeader(header, parse);
  if (positions[kMacColumn] == kMissing) return parse;
  std::map<std::string, int> firstLineOfMac;
  for (std::size_t i = 1; i < file.records.size(); ++i) {
    const CsvRecord& record = file.records[i];
    if (record.fields.size() != header.fields.size()) {
      parse.errors.push_back({record.line,
                              {MessageId::CellCount,
                               {std::to_string(record.fields.size()), std::to_string(header.fields.size())}}});
      continue;
    }
    DoorRow row;
    if (!ReadDoorRow(record, positions, row, parse.errors)) continue;
    const auto [known, bNew] = firstLineOfMac.emplace(row.mac, row.line);
    if (!bNew) {
      parse.errors.push_back({row.line, {MessageId::DoorsMacTwice, {row.mac, std::to_string(known->second)}}});
      continue;
    }
    parse.rows.push_back(std::move(row));
  }
  if (parse.rows.empty() && parse.errors.empty()) parse.errors.push_back({header.line, {MessageId::DoorsNoRows}});
  std::stable_sort(parse.errors.begin(), parse.errors.end(),
                   [](const PlanError& a, const PlanError& b) { return a.line < b.line; });
  return parse;
}

}  // namespace tarnwick

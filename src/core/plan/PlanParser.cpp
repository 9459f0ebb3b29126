#include "core/plan/PlanParser.h"

#include "core/plan/PlanReport.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/PortOption.h"
#include "core/protocol/VisibleText.h"

#include <algorithm>
#include <array>
#include <map>

namespace tarnwick {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kQuotedCellLimit = 40;

// RFC 4180, strictly: a quote may only open a field or, doubled, stand in
// a quoted one; after a closing quote only a comma or the line's end may
// follow. A record with such a fault is reported and left out.
class CsvReader {
 public:
  CsvReader(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

  void Read(std::vector<CsvRecord>& records, std::vector<PlanError>& errors) {
    int line = 1;
    Start(line);
    for (std::size_t i = 0; i < m_text.size(); ++i) {
      const char c = m_text[i];
      if (m_bInQuotes) {
        if (c == '"' && i + 1 < m_text.size() && m_text[i + 1] == '"') {
          m_field += '"';
          ++i;
        } else if (c == '"') {
          m_bInQuotes = false;
          m_bAfterQuote = true;
        } else {
          if (c == '\n') ++line;
          m_field += c;
        }
        continue;
      }
      if (c == m_separator) {
        m_fields.push_back(std::move(m_field));
        m_field.clear();
        m_bAfterQuote = false;
        continue;
      }
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n') ++i;
        Finish(records, errors);
        Start(++line);
        continue;
      }
      if (m_bAfterQuote) {
        Fault(errors, MessageId::QuoteAfterClosingQuote);
      } else if (c == '"' && m_field.empty()) {
        m_bInQuotes = true;
        continue;
      } else if (c == '"') {
        Fault(errors, MessageId::QuoteInsideField);
      }
      m_field += c;
    }
    if (m_bInQuotes) {
      Fault(errors, MessageId::QuoteNotClosed);
    }
    Finish(records, errors);
  }

 private:
  void Start(int line) {
    m_nLine = line;
    m_fields.clear();
    m_field.clear();
    m_bInQuotes = false;
    m_bAfterQuote = false;
    m_bFault = false;
  }

  void Fault(std::vector<PlanError>& errors, MessageId message) {
    if (!m_bFault) errors.push_back({m_nLine, {message}});
    m_bFault = true;
  }

  void Finish(std::vector<CsvRecord>& records, std::vector<PlanError>&) {
    m_fields.push_back(std::move(m_field));
    m_field.clear();
    if (!m_bFault) records.push_back({m_nLine, std::move(m_fields)});
    m_fields.clear();
  }

  std::string_view m_text;
  char m_separator = ',';
  int m_nLine = 1;
  std::vector<std::string> m_fields;
  std::string m_field;
  bool m_bInQuotes = false;
  bool m_bAfterQuote = false;
  bool m_bFault = false;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Spreadsheets write a row left empty as a line of commas.
bool IsBlankRecord(const CsvRecord& record) {
  for (const std::string& field : record.fields) {
    if (!Trimmed(field).empty()) return false;
  }
  return true;
}

std::string ColumnList() {
  std::string list;
  for (const char* name : kPlanColumns) {
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

// Where each plan column is in the file: kPlanColumnCount positions, then
// the kPlanTextColumnCount text columns; kMissing for a column the header
// lacks.
constexpr std::size_t kAllColumnCount = kPlanColumnCount + kPlanTextColumnCount;
using ColumnPositions = std::array<std::size_t, kAllColumnCount>;
constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

const char* ColumnName(std::size_t column) {
  return column < kPlanColumnCount ? kPlanColumns[column] : kPlanTextColumns[column - kPlanColumnCount];
}

// Every column a plan reads, for the note of those it left out.
std::string ReadColumnList() {
  std::string list = ColumnList();
  for (const char* name : kPlanTextColumns) list += std::string(",") + name;
  return list;
}

// Another name a column goes by: a device list saved by the programs.
constexpr struct {
  const char* name;
  std::size_t column;
} kColumnAliases[] = {{"subnetMask", 3}};

std::size_t ColumnOf(std::string_view name) {
  for (std::size_t column = 0; column < kAllColumnCount; ++column) {
    if (SameIgnoringCase(name, ColumnName(column))) return column;
  }
  for (const auto& alias : kColumnAliases) {
    if (SameIgnoringCase(name, alias.name)) return alias.column;
  }
  return kMissing;
}

// The header's columns into `positions`; the errors of the columns it
// lacks or has twice into `errors`, the names of those it has beyond the
// plan's into `unused`.
void ReadHeader(const CsvRecord& header, ColumnPositions& positions, std::vector<PlanError>& errors,
                std::vector<std::string>& unused) {
  positions.fill(kMissing);
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string_view name = Trimmed(header.fields[i]);
    const std::size_t column = ColumnOf(name);
    if (column == kMissing) {
      unused.push_back("'" + QuotedCell(name) + "'");
    } else if (positions[column] != kMissing) {
      errors.push_back({header.line,
                        {MessageId::ColumnTwice,
                         {ColumnName(column), std::to_string(positions[column] + 1), std::to_string(i + 1)}}});
    } else {
      positions[column] = i;
    }
  }
  for (std::size_t column = 0; column < kPlanColumnCount; ++column) {
    if (positions[column] == kMissing) {
      errors.push_back({header.line, {MessageId::ColumnMissing, {kPlanColumns[column], ColumnList()}}});
    }
  }
}

// Where a report has its status column; kMissing when it has none.
constexpr const char* kStatusName = "status";
std::size_t StatusColumn(const CsvRecord& header) {
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    if (SameIgnoringCase(Trimmed(header.fields[i]), kStatusName)) return i;
  }
  return kMissing;
}

// ';' when the file's first line with text has semicolons and no comma.
char SeparatorOf(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (!Trimmed(line).empty() && Trimmed(line) != "\r") {
      return line.find(',') == std::string_view::npos && line.find(';') != std::string_view::npos ? ';' : ',';
    }
    start = end + 1;
  }
  return ',';
}

// Reads one row's cells into `row`; false with the errors added when a
// cell is not usable.
bool ReadRow(const CsvRecord& record, const ColumnPositions& positions, PlanRow& row, std::vector<PlanError>& errors) {
  const std::size_t before = errors.size();
  // A column the header lacks reads as empty; the header's error names it.
  const auto cell = [&](std::size_t column) {
    return positions[column] == kMissing ? std::string_view() : Trimmed(record.fields[positions[column]]);
  };
  const auto fail = [&](std::size_t column, MessageId fault, std::string_view value = {}) {
    Message message{fault};
    if (!value.empty()) message.args.push_back(QuotedCell(value));
    errors.push_back({record.line, {MessageId::InColumn, {ColumnName(column)}, {}, {std::move(message)}}});
  };
  row.line = record.line;

  const std::string_view mac = cell(0);
  if (positions[0] == kMissing) {
    // The header's error says it; a row without its MAC names no device.
  } else if (mac.empty()) {
    fail(0, MessageId::MacMissing);
  } else if (auto key = MacKey(mac)) {
    row.mac = std::string(mac);
    row.macKey = *key;
  } else {
    fail(0, MessageId::NotAMac, mac);
  }

  const std::string_view ipType = cell(1);
  if (const auto mode = ReadIpModePlanText(ipType)) {
    row.bStatic = *mode == IpMode::Static;
  } else if (!ipType.empty()) {
    fail(1, MessageId::NotAnAddressingMode, ipType);
  }

  std::optional<Octets>* addresses[] = {&row.ipAddress, &row.subnetMask, &row.gateway, &row.serverIp};
  constexpr std::size_t kAddressColumns[] = {2, 3, 4, 5};
  for (std::size_t i = 0; i < std::size(kAddressColumns); ++i) {
    const std::string_view text = cell(kAddressColumns[i]);
    if (text.empty()) continue;
    *addresses[i] = ParseDottedQuadNoLeadingZeros(text);
    if (!*addresses[i]) {
      fail(kAddressColumns[i], MessageId::NotAnIpv4Address, text);
    }
  }

  const std::string_view port = cell(6);
  if (!port.empty()) {
    row.serverPort = ParsePortOption(port, 0);
    if (!row.serverPort) fail(6, MessageId::NotAPort, port);
  }

  std::optional<std::string>* texts[] = {&row.door, &row.location};
  for (std::size_t i = 0; i < kPlanTextColumnCount; ++i) {
    const std::size_t column = kPlanColumnCount + i;
    const std::string_view text = cell(column);
    if (text.empty()) continue;
    if (std::optional<Message> fault = PlanTextFault(text)) {
      errors.push_back({record.line, {MessageId::InColumn, {ColumnName(column)}, {}, {std::move(*fault)}}});
    } else {
      *texts[i] = std::string(text);
    }
  }
  return errors.size() == before;
}

}  // namespace

std::optional<std::string> MacKey(std::string_view text) {
  if (text.size() != 17) return std::nullopt;
  const char separator = text[2];
  if (separator != ':' && separator != '-') return std::nullopt;
  std::string key;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i % 3 == 2) {
      if (c != separator) return std::nullopt;
      key += ':';
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
      key += c;
    } else if (c >= 'a' && c <= 'f') {
      key += static_cast<char>(c - 'a' + 'A');
    } else {
      return std::nullopt;
    }
  }
  return key;
}

namespace {

// The length of the UTF-8 sequence at `text[i]` that is a character that
// shows (no control character: C0, DEL, C1), or 0 for one that does not
// or is not UTF-8 (cut short, overlong, a surrogate, beyond U+10FFFF).
std::size_t VisibleCharacterAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code <= 0x9F) return 0;  // C1 controls
  return length;
}

}  // namespace

std::optional<Message> PlanTextFault(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    const std::size_t length = VisibleCharacterAt(text, i);
    if (length == 0) return Message{MessageId::NotVisibleText, {QuotedCell(text)}};
    i += length;
  }
  if (characters > kMaxPlanTextLength) {
    return Message{MessageId::TextTooLong, {QuotedCell(text), std::to_string(kMaxPlanTextLength)}};
  }
  return std::nullopt;
}

std::string QuotedCell(std::string_view cell) {
  if (cell.size() > kQuotedCellLimit) return VisibleAscii(cell.substr(0, kQuotedCellLimit)) + "...";
  return VisibleAscii(cell);
}

namespace {

// A plan, or with `bReport` a report of a run and its rows not applied.
PlanParse Parse(std::string_view text, bool bReport) {
  PlanParse plan;
  CsvFile table = ReadCsvFile(text);
  plan.separator = table.separator;
  plan.errors = std::move(table.errors);
  std::vector<CsvRecord>& records = table.records;
  if (records.empty()) {
    if (plan.errors.empty()) {
      plan.errors.push_back({0, {MessageId::PlanEmpty, {ColumnList()}}});
    }
    return plan;
  }
  ColumnPositions positions{};
  std::vector<std::string> unused;
  const std::size_t headerErrors = plan.errors.size();
  ReadHeader(records.front(), positions, plan.errors, unused);
  // A header without a single plan column is no header (a data row, a
  // file of something else): its rows are not worth a fault each.
  if (plan.errors.size() - headerErrors == kPlanColumnCount) return plan;
  const std::size_t status = bReport ? StatusColumn(records.front()) : kMissing;
  if (bReport && status == kMissing) {
    plan.errors.push_back(
        {records.front().line, {MessageId::ColumnMissing, {kStatusName, ColumnList() + "," + kStatusName}}});
    return plan;
  }
  // A report's other columns are its own, not a plan's left out.
  if (!unused.empty() && !bReport) {
    std::string names;
    for (const std::string& name : unused) names += (names.empty() ? "" : ", ") + name;
    plan.note = Message{MessageId::ColumnsNotUsed, {names, ReadColumnList()}};
  }
  const std::size_t cells = records.front().fields.size();

  std::map<std::string, int> firstLineOfMac;
  bool bApplied = false;  // a report row left out because it was applied
  for (std::size_t i = 1; i < records.size(); ++i) {
    const CsvRecord& record = records[i];
    if (record.fields.size() != cells) {
      plan.errors.push_back(
          {record.line, {MessageId::CellCount, {std::to_string(record.fields.size()), std::to_string(cells)}}});
      continue;
    }
    if (bReport && Trimmed(record.fields[status]) == kStatusApplied) {
      bApplied = true;
      continue;
    }
    PlanRow row;
    if (!ReadRow(record, positions, row, plan.errors)) continue;
    const auto [known, inserted] = firstLineOfMac.emplace(row.macKey, row.line);
    if (!inserted) {
      plan.errors.push_back({row.line, {MessageId::MacPlannedTwice, {row.macKey, std::to_string(known->second)}}});
      continue;
    }
    if (plan.rows.size() == kMaxPlanRows) {
      plan.errors.push_back({row.line, {MessageId::TooManyRows, {std::to_string(kMaxPlanRows)}}});
      break;
    }
    plan.rows.push_back(std::move(row));
  }
  if (plan.rows.empty() && plan.errors.empty()) {
    plan.errors.push_back({records.front().line, {bApplied ? MessageId::NoRowsLeft : MessageId::NoRows}});
  }
  std::stable_sort(plan.errors.begin(), plan.errors.end(),
                   [](const PlanError& a, const PlanError& b) { return a.line < b.line; });
  return plan;
}

}  // namespace

CsvFile ReadCsvFile(std::string_view text) {
  CsvFile table;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  table.separator = SeparatorOf(text);
  CsvReader(text, table.separator).Read(table.records, table.errors);
  std::erase_if(table.records, IsBlankRecord);
  return table;
}

std::string_view TrimmedCell(std::string_view cell) { return Trimmed(cell); }

bool SameColumnName(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }

PlanParse ParsePlan(std::string_view text) { return Parse(text, false); }

PlanParse ParseRowsLeft(std::string_view report) { return Parse(report, true); }

}  // namespace tarnwick

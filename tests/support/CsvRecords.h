#pragma once
// An RFC 4180 reader for what the programs write: fields may be quoted,
// quotes inside are doubled, every record ends with CRLF. Header-only;
// include as "support/CsvRecords.h".

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnwick::test {

// The records of `text`; `wellFormed` is false when a record does not end
// with CRLF, a bare LF stands outside quotes, or a quote is left open.
inline std::vector<QStringList> CsvRecords(const QString& text, bool& wellFormed) {
  std::vector<QStringList> records;
  QStringList record;
  QString field;
  bool inQuotes = false;
  wellFormed = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (inQuotes) {
      if (ch != QLatin1Char('"')) {
        field += ch;
      } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        field += ch;
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (ch == QLatin1Char('"') && field.isEmpty()) {
      inQuotes = true;
    } else if (ch == QLatin1Char(',')) {
      record << field;
      field.clear();
    } else if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      record << field;
      field.clear();
      records.push_back(record);
      record.clear();
      ++i;
    } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
      wellFormed = false;
    } else {
      field += ch;
    }
  }
  if (!field.isEmpty() || !record.isEmpty() || inQuotes) wellFormed = false;
  return records;
}

}  // namespace tarnwick::test

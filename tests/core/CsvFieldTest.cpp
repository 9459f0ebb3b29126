#include "core/protocol/CsvField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

struct CellCase {
  std::string in;
  std::string field;      // CsvField
  std::string safeField;  // CsvField(SpreadsheetSafe)
};

// RFC 4180 quoting only where a reader needs it; a cell that a spreadsheet
// would run as a formula starts with an apostrophe, before it is quoted.
TEST(CsvFieldTest, QuotedOnlyWhenNeededAndFormulasDefused) {
  const CellCase cases[] = {
      {"", "", ""},
      {"10.0.0.1", "10.0.0.1", "10.0.0.1"},
      {"a b", "a b", "a b"},
      {"gw,1", "\"gw,1\"", "\"gw,1\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"a\rb", "\"a\rb\"", "\"a\rb\""},
      {"line\nend", "\"line\nend\"", "\"line\nend\""},
      {" lead", "\" lead\"", "\" lead\""},
      {"trail ", "\"trail \"", "\"trail \""},
      {std::string("a\x01", 2), std::string("a\x01", 2), std::string("a\x01", 2)},
      {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 passes as it is
      {"=SUM(A1)", "=SUM(A1)", "'=SUM(A1)"},
      {"+1", "+1", "'+1"},
      {"-1", "-1", "'-1"},
      {"@x", "@x", "'@x"},
      {"\tx", "\"\tx\"", "\"'\tx\""},
      {"\rx", "\"\rx\"", "\"'\rx\""},
      {"=A1,B1", "\"=A1,B1\"", "\"'=A1,B1\""},
      {"a=b", "a=b", "a=b"},
      {" =1", "\" =1\"", "\" =1\""},  // a blank first: not a formula
      // A semicolon or a tab separates cells for some readers: what follows
      // it, a formula too, stays inside the quoted cell.
      {";=cmd|' /C calc'!A0", "\";=cmd|' /C calc'!A0\"", "\";=cmd|' /C calc'!A0\""},
      {"a;b", "\"a;b\"", "\"a;b\""},
      {"a\t=1", "\"a\t=1\"", "\"a\t=1\""},
      {"x\t", "\"x\t\"", "\"x\t\""},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(CsvField(c.in), c.field) << '"' << c.in << '"';
    EXPECT_EQ(CsvField(SpreadsheetSafe(c.in)), c.safeField) << '"' << c.in << '"';
  }
}

// A line: its cells by the rules above, commas between them, CRLF after.
TEST(CsvFieldTest, LineJoinsCellsAndEndsInCrLf) {
  struct LineCase {
    std::vector<std::string> cells;
    std::string safe;       // CsvCells::SpreadsheetSafe
    std::string asTheyAre;  // CsvCells::AsTheyAre
  };
  const LineCase cases[] = {
      {{}, "\r\n", "\r\n"},
      {{""}, "\r\n", "\r\n"},
      {{"", ""}, ",\r\n", ",\r\n"},
      {{"mac", "ipType", "ip"}, "mac,ipType,ip\r\n", "mac,ipType,ip\r\n"},
      {{"a,b", "=1+2", "x"}, "\"a,b\",'=1+2,x\r\n", "\"a,b\",=1+2,x\r\n"},
      {{"say \"hi\"", "-3"}, "\"say \"\"hi\"\"\",'-3\r\n", "\"say \"\"hi\"\"\",-3\r\n"},
      {{"line\nbreak"}, "\"line\nbreak\"\r\n", "\"line\nbreak\"\r\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.safe);
    EXPECT_EQ(CsvLine(c.cells), c.safe);
    EXPECT_EQ(CsvLine(c.cells, CsvCells::AsTheyAre), c.asTheyAre);
  }
}

}  // namespace
}  // namespace tarnwick

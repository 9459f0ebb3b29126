#include "core/protocol/CsvField.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tarnwick

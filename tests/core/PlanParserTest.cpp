#include "core/plan/PlanParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

const std::string kHeader = "mac,ipType,ip,mask,gateway,serverIp,serverPort\n";

TEST(PlanParserTest, ReadsEveryCellAndKeepsEmptyOnesEmpty) {
  const PlanParse plan = ParsePlan(kHeader +
                                   "00:1A:2B:00:00:05,STATIC,10.20.0.5,255.255.0.0,10.20.0.1,10.20.0.250,20100\n"
                                   "00-1a-2b-00-00-06,dhcp,,,,,\n"
                                   "00:1a:2B:00:00:07,,10.20.0.7,,,,0\n");
  ASSERT_TRUE(plan.ok()) << Describe(plan.errors.front().message);
  ASSERT_EQ(plan.rows.size(), 3u);

  const PlanRow& full = plan.rows[0];
  EXPECT_EQ(full.line, 2);
  EXPECT_EQ(full.mac, "00:1A:2B:00:00:05");
  EXPECT_EQ(full.macKey, "00:1A:2B:00:00:05");
  EXPECT_EQ(full.bStatic, true);
  EXPECT_EQ(full.ipAddress, (Octets{10, 20, 0, 5}));
  EXPECT_EQ(full.subnetMask, (Octets{255, 255, 0, 0}));
  EXPECT_EQ(full.gateway, (Octets{10, 20, 0, 1}));
  EXPECT_EQ(full.serverIp, (Octets{10, 20, 0, 250}));
  EXPECT_EQ(full.serverPort, 20100);

  const PlanRow& dhcp = plan.rows[1];
  EXPECT_EQ(dhcp.mac, "00-1a-2b-00-00-06") << "the plan's own spelling is kept";
  EXPECT_EQ(dhcp.macKey, "00:1A:2B:00:00:06");
  EXPECT_EQ(dhcp.bStatic, false);
  EXPECT_FALSE(dhcp.ipAddress || dhcp.subnetMask || dhcp.gateway || dhcp.serverIp || dhcp.serverPort);

  const PlanRow& keepMode = plan.rows[2];
  EXPECT_FALSE(keepMode.bStatic.has_value());
  EXPECT_EQ(keepMode.ipAddress, (Octets{10, 20, 0, 7}));
  EXPECT_EQ(keepMode.serverPort, 0) << "port 0 is a value, not an empty cell";
}

// The same plan written the ways spreadsheets and editors write it.
struct SpellingCase {
  // Becomes part of the test's name after its blanks are replaced, so two cases must still differ
  // once that is done.
  const char* name;
  std::string text;
  // GoogleTest finds this by argument-dependent lookup and prints the short name in place of the
  // raw bytes of the whole parameter.
  friend void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }
};

class PlanSpellingTest : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(PlanSpellingTest, GivesTheSameRows) {
  const PlanParse reference = ParsePlan(kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n");
  ASSERT_TRUE(reference.ok());
  const PlanParse plan = ParsePlan(GetParam().text);
  ASSERT_TRUE(plan.ok()) << plan.errors.front().line << ": " << Describe(plan.errors.front().message);
  ASSERT_EQ(plan.rows.size(), 1u);
  PlanRow row = plan.rows[0];
  row.line = reference.rows[0].line;
  row.mac = reference.rows[0].mac;
  EXPECT_EQ(row, reference.rows[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlanSpellingTest,
    ::testing::Values(
        SpellingCase{"crlf",
                     "mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n"
                     "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\r\n"},
        SpellingCase{"bom", "\xEF\xBB\xBF" + kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n"},
        SpellingCase{"no final line end", kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,"},
        SpellingCase{"quoted cells",
                     "\"mac\",\"ipType\",ip,mask,gateway,serverIp,serverPort\n"
                     "\"00:1A:2B:00:00:05\",\"static\",\"10.0.0.5\",\"255.0.0.0\",\"\",,\n"},
        SpellingCase{
            "columns in another order and letter case",
            "IP,MAC,serverport,Mask,GATEWAY,serverIP,iptype\n10.0.0.5,00:1A:2B:00:00:05,,255.0.0.0,,,Static\n"},
        SpellingCase{"blanks around cells",
                     " mac , ipType,ip,mask,gateway,serverIp,serverPort\n"
                     " 00:1A:2B:00:00:05 ,\tSTATIC , 10.0.0.5,255.0.0.0 ,,,\n"},
        SpellingCase{"blank lines and empty spreadsheet rows",
                     "\n" + kHeader + "\n,,,,,,\n00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n\n ,, ,,,,\n"},
        SpellingCase{"dashes in lower case", kHeader + "00-1a-2b-00-00-05,STATIC,10.0.0.5,255.0.0.0,,,\n"}),
    [](const ::testing::TestParamInfo<SpellingCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A fault as the operator is told it: its line and its message.
struct ShownError {
  int line = 0;
  Message message;
  friend bool operator==(const ShownError&, const ShownError&) = default;
  friend void PrintTo(const ShownError& e, std::ostream* os) { *os << e.line << ": " << Describe(e.message); }
};

std::vector<ShownError> Shown(const std::vector<PlanError>& errors) {
  std::vector<ShownError> shown;
  for (const PlanError& error : errors) shown.push_back({error.line, error.message});
  return shown;
}

const char* const kColumns = "mac,ipType,ip,mask,gateway,serverIp,serverPort";

Message Missing(const char* column) { return {MessageId::ColumnMissing, {column, kColumns}}; }

// "column <column>: <fault>", the fault about the cell as shown.
Message InColumn(const char* column, MessageId fault, const std::string& cell) {
  return {MessageId::InColumn, {column}, {}, {Message{fault, {cell}}}};
}

// Every fault a plan file can have, with the line and message it gives.
struct ErrorCase {
  // Shown in failure output only. The test's own name is made from the case's index, so these
  // texts may hold colons and commas, and a case put in the middle renumbers those after it.
  const char* name;
  std::string text;
  // In the order the parser reports them: the header's faults first, then the rows from top to
  // bottom, and within a row in the order of its columns.
  std::vector<ShownError> errors;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class PlanErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PlanErrorTest, IsReportedWithItsLine) {
  const PlanParse plan = ParsePlan(GetParam().text);
  EXPECT_FALSE(plan.ok());
  // The whole list is compared, so a follow-on fault fails the case as well. A row with the wrong
  // number of cells, for example, must give its cell count and nothing about the cells.
  EXPECT_EQ(Shown(plan.errors), GetParam().errors);
}

const std::string kRow5 = "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, PlanErrorTest,
    ::testing::Values(
        ErrorCase{"empty file", "", {{0, {MessageId::PlanEmpty, {kColumns}}}}},
        ErrorCase{"only blank lines and a mark", "\xEF\xBB\xBF\r\n\n,,,\n", {{0, {MessageId::PlanEmpty, {kColumns}}}}},
        ErrorCase{"header alone", kHeader, {{1, {MessageId::NoRows}}}},
        ErrorCase{"missing column",
                  "mac,ipType,ip,mask,serverIp,serverPort\n00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,\n",
                  {{1, Missing("gateway")}}},
        ErrorCase{
            "duplicate column",
            "mac,ipType,ip,mask,gateway,serverIp,serverPort,IP\n00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,,\n",
            {{1, {MessageId::ColumnTwice, {"ip", "3", "8"}}}}},
        ErrorCase{"a data row where the header belongs: only the missing columns, not a fault per row",
                  kRow5 + "00:1A:2B:00:00:06,DHCP,,,,,\n",
                  {{1, Missing("mac")},
                   {1, Missing("ipType")},
                   {1, Missing("ip")},
                   {1, Missing("mask")},
                   {1, Missing("gateway")},
                   {1, Missing("serverIp")},
                   {1, Missing("serverPort")}}},
        ErrorCase{
            "a missing column and bad rows, all at once",
            "mac,ipType,ip,mask,serverIp,serverPort\n00:1A:2B:00:00:05,fixed,,,,\n00:1A:2B:00:00:06,,10.0.0.256,,,\n",
            {{1, Missing("gateway")},
             {2, InColumn("ipType", MessageId::NotAnAddressingMode, "fixed")},
             {3, InColumn("ip", MessageId::NotAnIpv4Address, "10.0.0.256")}}},
        ErrorCase{"without its mac column no row is read, and none is a fault of its own",
                  "ipType,ip,mask,gateway,serverIp,serverPort\nDHCP,,,,,\n",
                  {{1, Missing("mac")}}},
        ErrorCase{"mask and subnetMask are one column",
                  "mac,ipType,ip,mask,gateway,serverIp,serverPort,subnetMask\n00:1A:2B:00:00:05,,,,,,,\n",
                  {{1, {MessageId::ColumnTwice, {"mask", "4", "8"}}}}},
        ErrorCase{"semicolons: the cells are counted by them",
                  "mac;ipType;ip;mask;gateway;serverIp;serverPort\n00:1A:2B:00:00:05;DHCP;;;;\n",
                  {{2, {MessageId::CellCount, {"6", "7"}}}}},
        ErrorCase{"too few and too many cells",
                  kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5\n00:1A:2B:00:00:06,,,,,,,\n",
                  {{2, {MessageId::CellCount, {"3", "7"}}}, {3, {MessageId::CellCount, {"8", "7"}}}}},
        ErrorCase{"bad MACs",
                  kHeader + ",DHCP,,,,,\n00:1A:2B:00:00,DHCP,,,,,\n00:1A:2B-00:00:05,DHCP,,,,,\n"
                            "00:1G:2B:00:00:05,DHCP,,,,,\n001A2B000005,DHCP,,,,,\n",
                  {{2, {MessageId::InColumn, {"mac"}, {}, {Message{MessageId::MacMissing}}}},
                   {3, InColumn("mac", MessageId::NotAMac, "00:1A:2B:00:00")},
                   {4, InColumn("mac", MessageId::NotAMac, "00:1A:2B-00:00:05")},
                   {5, InColumn("mac", MessageId::NotAMac, "00:1G:2B:00:00:05")},
                   {6, InColumn("mac", MessageId::NotAMac, "001A2B000005")}}},
        ErrorCase{"bad addressing mode",
                  kHeader + "00:1A:2B:00:00:05,fixed,,,,,\n00:1A:2B:00:00:06,1,,,,,\n",
                  {{2, InColumn("ipType", MessageId::NotAnAddressingMode, "fixed")},
                   {3, InColumn("ipType", MessageId::NotAnAddressingMode, "1")}}},
        ErrorCase{"bad addresses, one per column and several in a row",
                  kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.256,255.255.0,10.0.0.01,10.0.0.x,\n",
                  {{2, InColumn("ip", MessageId::NotAnIpv4Address, "10.0.0.256")},
                   {2, InColumn("mask", MessageId::NotAnIpv4Address, "255.255.0")},
                   {2, InColumn("gateway", MessageId::NotAnIpv4Address, "10.0.0.01")},
                   {2, InColumn("serverIp", MessageId::NotAnIpv4Address, "10.0.0.x")}}},
        ErrorCase{"bad ports",
                  kHeader + "00:1A:2B:00:00:05,,,,,,65536\n00:1A:2B:00:00:06,,,,,,-1\n"
                            "00:1A:2B:00:00:07,,,,,,20 000\n",
                  {{2, InColumn("serverPort", MessageId::NotAPort, "65536")},
                   {3, InColumn("serverPort", MessageId::NotAPort, "-1")},
                   {4, InColumn("serverPort", MessageId::NotAPort, "20 000")}}},
        ErrorCase{"the same MAC twice in other spellings",
                  kHeader + kRow5 + "00:1A:2B:00:00:06,DHCP,,,,,\n00-1a-2b-00-00-05,DHCP,,,,,\n",
                  {{4, {MessageId::MacPlannedTwice, {"00:1A:2B:00:00:05", "2"}}}}},
        ErrorCase{"unclosed quote, counted from where the field began",
                  kHeader + kRow5 + "\"00:1A:2B:00:00:06,DHCP,,,,,\n00:1A:2B:00:00:07,DHCP,,,,,\n",
                  {{3, {MessageId::QuoteNotClosed}}}},
        ErrorCase{"quote in the middle of a field and text after a closing quote",
                  kHeader + "00:1A:2B:00:00:05,DH\"CP,,,,,\n\"00:1A:2B:00:00:06\"x,DHCP,,,,,\n" + kRow5,
                  {{2, {MessageId::QuoteInsideField}}, {3, {MessageId::QuoteAfterClosingQuote}}}},
        ErrorCase{"line numbers count the lines inside a quoted cell",
                  kHeader + "\"00:1A:2B:00:00:05\n\",DHCP,,,,,\n00:1A:2B:00:00:06,x,,,,,\n",
                  {{2, InColumn("mac", MessageId::NotAMac, "00:1A:2B:00:00:05\\x0A")},
                   {4, InColumn("ipType", MessageId::NotAnAddressingMode, "x")}}},
        ErrorCase{
            "control bytes and long cells are quoted safely",
            kHeader + "00:1A:2B:00:00:05,\x1B[2J\xC3\xA9,,,,,\n00:1A:2B:00:00:06," + std::string(50, 'S') + ",,,,,\n",
            {{2, InColumn("ipType", MessageId::NotAnAddressingMode, "\\x1B[2J\\xC3\\xA9")},
             {3, InColumn("ipType", MessageId::NotAnAddressingMode, std::string(40, 'S') + "...")}}},
        ErrorCase{"a door or location that does not show, or is too long",
                  "mac,ipType,ip,mask,gateway,serverIp,serverPort,door,location\n"
                  "00:1A:2B:00:00:01,,,,,,,\"D-1\r\n\",\n"
                  "00:1A:2B:00:00:02,,,,,,,D-2,\xC3\n"
                  "00:1A:2B:00:00:03,,,,,,,D\xC2\x85" "3,\n"
                  "00:1A:2B:00:00:04,,,,,,,\xE0\x80\xAF,\n"
                  "00:1A:2B:00:00:05,,,,,,,\xED\xA0\x80,\n"
                  "00:1A:2B:00:00:06,,,,,,,D\x7F" "6,\n"
                  "00:1A:2B:00:00:07,,,,,,," +
                      std::string(201, 'x') + ",\n00:1A:2B:00:00:08,,,,,,," + std::string(200, 'x') + ",\n",
                  {{2, InColumn("door", MessageId::NotVisibleText, "D-1\\x0D\\x0A")},
                   {4, InColumn("location", MessageId::NotVisibleText, "\\xC3")},
                   {5, InColumn("door", MessageId::NotVisibleText, "D\\xC2\\x853")},
                   {6, InColumn("door", MessageId::NotVisibleText, "\\xE0\\x80\\xAF")},
                   {7, InColumn("door", MessageId::NotVisibleText, "\\xED\\xA0\\x80")},
                   {8, InColumn("door", MessageId::NotVisibleText, "D\\x7F6")},
                   {9,
                    {MessageId::InColumn,
                     {"door"},
                     {},
                     {Message{MessageId::TextTooLong, {std::string(40, 'x') + "...", "200"}}}}}}},
        ErrorCase{"a door column twice",
                  "mac,ipType,ip,mask,gateway,serverIp,serverPort,door,Door\n00:1A:2B:00:00:05,,,,,,,D-1,D-2\n",
                  {{1, {MessageId::ColumnTwice, {"door", "8", "9"}}}}}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return "case" + std::to_string(info.index); });

// Columns beside the plan's are left out and named once, so a saved
// device list (which calls the mask subnetMask) is a plan as it is.
TEST(PlanParserTest, ColumnsBesideThePlansAreLeftOutAndNamed) {
  const PlanParse plan = ParsePlan(
      "mac,ip,ipType,subnetMask,gateway,serverIp,serverPort,httpPort,model,,Site Note\n"
      "00:1A:2B:00:00:05,10.0.0.5,static,255.0.0.0,10.0.0.1,10.0.0.2,20000,80,4,,cabinet 3\n");
  ASSERT_TRUE(plan.ok()) << ::testing::PrintToString(Shown(plan.errors));
  ASSERT_EQ(plan.rows.size(), 1u);
  EXPECT_TRUE(plan.rows[0].bStatic.value_or(false));
  EXPECT_EQ(plan.rows[0].subnetMask, ParseDottedQuadNoLeadingZeros("255.0.0.0"));
  EXPECT_EQ(plan.rows[0].serverPort, 20000);
  ASSERT_TRUE(plan.note.has_value());
  EXPECT_EQ(*plan.note, Message(MessageId::ColumnsNotUsed,
                                {"'httpPort', 'model', '', 'Site Note'", std::string(kColumns) + ",door,location"}))
      << "the columns a plan reads, the optional ones among them";
  EXPECT_FALSE(ParsePlan(kHeader + kRow5).note.has_value());
}

// The panel's place: door and location are read where the plan has them,
// in any letter case and order, text as written (UTF-8, blanks around
// removed, quoted with its commas); never required, never "not used".
TEST(PlanParserTest, DoorAndLocationAreReadWhenThePlanHasThem) {
  const PlanParse plan = ParsePlan(
      "Location;MAC;ipType;ip;mask;gateway;serverIp;serverPort;DOOR\n"
      "\"North Wing; 2nd floor\";00:1A:2B:00:00:05;;;;;;; 214 \n"
      ";00:1A:2B:00:00:06;;;;;;;\xEB\xB6\x81\xEC\xAA\xBD \xEB\xAC\xB8 3\n"
      "  ;00:1A:2B:00:00:07;;;;;;;\n");
  ASSERT_TRUE(plan.ok()) << ::testing::PrintToString(Shown(plan.errors));
  EXPECT_FALSE(plan.note.has_value()) << "door and location are a plan's columns";
  ASSERT_EQ(plan.rows.size(), 3u);
  EXPECT_EQ(plan.rows[0].door, "214");
  EXPECT_EQ(plan.rows[0].location, "North Wing; 2nd floor");
  EXPECT_EQ(plan.rows[1].door, "\xEB\xB6\x81\xEC\xAA\xBD \xEB\xAC\xB8 3") << "Korean text as it is";
  EXPECT_EQ(plan.rows[1].location, std::nullopt) << "an empty cell gives nothing";
  EXPECT_EQ(plan.rows[2].door, std::nullopt);
  EXPECT_EQ(plan.rows[2].location, std::nullopt);

  const PlanParse without = ParsePlan(kHeader + kRow5);
  ASSERT_TRUE(without.ok());
  EXPECT_EQ(without.rows[0].door, std::nullopt);
  EXPECT_EQ(without.rows[0].location, std::nullopt);
  const PlanParse alone = ParsePlan("door,location\nD-1,hall\n");
  EXPECT_FALSE(alone.ok()) << "the place alone is no plan";
}

// A spreadsheet where the comma is the decimal sign writes semicolons.
TEST(PlanParserTest, ASemicolonFileIsReadLikeACommaFile) {
  const PlanParse commas = ParsePlan(kHeader + kRow5 + "\"00:1A:2B:00:00:06\",DHCP,,,,,\n");
  const PlanParse semicolons = ParsePlan(
      "\r\nmac;ipType;ip;mask;gateway;serverIp;serverPort\r\n"
      "00:1A:2B:00:00:05;STATIC;10.0.0.5;255.0.0.0;;;\r\n\"00:1A:2B:00:00:06\";DHCP;;;;;\r\n");
  ASSERT_TRUE(semicolons.ok()) << ::testing::PrintToString(Shown(semicolons.errors));
  EXPECT_EQ(semicolons.separator, ';');
  EXPECT_EQ(commas.separator, ',');
  ASSERT_EQ(semicolons.rows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    PlanRow row = semicolons.rows[i];
    row.line = commas.rows[i].line;
    EXPECT_EQ(row, commas.rows[i]);
  }
  // A comma in the header line: a comma file, whatever its cells hold.
  EXPECT_EQ(ParsePlan("mac,ipType,ip,mask,gateway,serverIp,serverPort;x\n").separator, ',');
}

TEST(PlanParserTest, GoodRowsAreKeptBesideBadOnes) {
  // The operator fixes every line at once: each is reported, and the rows
  // that were good are there to show what the others would have done.
  const PlanParse plan = ParsePlan(kHeader + kRow5 + "00:1A:2B:00:00:06,maybe,,,,,\n00:1A:2B:00:00:07,DHCP,,,,,\n");
  ASSERT_EQ(plan.errors.size(), 1u);
  EXPECT_EQ(plan.errors[0].line, 3);
  ASSERT_EQ(plan.rows.size(), 2u);
  EXPECT_EQ(plan.rows[0].line, 2);
  EXPECT_EQ(plan.rows[1].line, 4);
}

TEST(PlanParserTest, QuotedCellsMayHoldCommasQuotesAndLineEnds) {
  // Such a cell is no good value here, but it must not split the row.
  const PlanParse plan = ParsePlan(kHeader + "00:1A:2B:00:00:05,\"a,\"\"b\"\"\r\nc\",,,,,\n");
  ASSERT_EQ(plan.errors.size(), 1u);
  EXPECT_EQ(Shown(plan.errors)[0],
            (ShownError{2, InColumn("ipType", MessageId::NotAnAddressingMode, "a,\"b\"\\x0D\\x0Ac")}));
}

// MacKey returns no value for text it refuses, so the caller must test the result before using it.
TEST(PlanParserTest, MacKeyAcceptsOnlySixHexPairsWithOneKindOfSeparator) {
  EXPECT_EQ(MacKey("00:1a:2B:cD:eF:09"), "00:1A:2B:CD:EF:09");
  EXPECT_EQ(MacKey("00-1A-2B-CD-EF-09"), "00:1A:2B:CD:EF:09");
  // Several of these have the right length of 17 characters, so a length check alone would let
  // them through: the dots, the mixed separators, the letter g and the leading blank. MacKey trims
  // nothing itself, although ParsePlan accepts blanks around a cell.
  for (const char* bad : {"", "00:1A:2B:CD:EF", "00:1A:2B:CD:EF:09:", "00:1A:2B:CD:EF:0", "00.1A.2B.CD.EF.09",
                          "00:1A-2B:CD:EF:09", "0g:1A:2B:CD:EF:09", " 00:1A:2B:CD:EF:0"}) {
    EXPECT_FALSE(MacKey(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace tarnwick

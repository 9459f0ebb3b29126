#include "core/plan/PlanParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "support/EnglishMessages.h"

namespace tarnwick {
namespace {

const std::string kHeader = "mac,ipType,ip,mask,gateway,serverIp,serverPort\n";

TEST(PlanParserTest, ReadsEveryCellAndKeepsEmptyOnesEmpty) {
  const PlanParse plan = ParsePlan(kHeader +
                                   "00:1A:2B:00:00:05,STATIC,10.20.0.5,255.255.0.0,10.20.0.1,10.20.0.250,20100\n"
                                   "00-1a-2b-00-00-06,dhcp,,,,,\n"
                                   "00:1a:2B:00:00:07,,10.20.0.7,,,,0\n");
  ASSERT_TRUE(plan.ok()) << EnglishText(plan.errors.front().message);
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
  const char* name;
  std::string text;
  friend void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }
};

class PlanSpellingTest : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(PlanSpellingTest, GivesTheSameRows) {
  const PlanParse reference = ParsePlan(kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n");
  ASSERT_TRUE(reference.ok());
  const PlanParse plan = ParsePlan(GetParam().text);
  ASSERT_TRUE(plan.ok()) << plan.errors.front().line << ": " << EnglishText(plan.errors.front().message);
  ASSERT_EQ(plan.rows.size(), 1u);
  PlanRow row = plan.rows[0];
  row.line = reference.rows[0].line;
  row.mac = reference.rows[0].mac;
  EXPECT_EQ(row, reference.rows[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlanSpellingTest,
    ::testing::Values(
        SpellingCase{"crlf", "mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n"
                             "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\r\n"},
        SpellingCase{"bom", "\xEF\xBB\xBF" + kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n"},
        SpellingCase{"no final line end", kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,"},
        SpellingCase{"quoted cells", "\"mac\",\"ipType\",ip,mask,gateway,serverIp,serverPort\n"
                                     "\"00:1A:2B:00:00:05\",\"static\",\"10.0.0.5\",\"255.0.0.0\",\"\",,\n"},
        SpellingCase{"columns in another order and letter case",
                     "IP,MAC,serverport,Mask,GATEWAY,serverIP,iptype\n10.0.0.5,00:1A:2B:00:00:05,,255.0.0.0,,,Static\n"},
        SpellingCase{"blanks around cells", " mac , ipType,ip,mask,gateway,serverIp,serverPort\n"
                                            " 00:1A:2B:00:00:05 ,\tSTATIC , 10.0.0.5,255.0.0.0 ,,,\n"},
        SpellingCase{"blank lines and empty spreadsheet rows",
                     "\n" + kHeader + "\n,,,,,,\n00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n\n ,, ,,,,\n"},
        SpellingCase{"dashes in lower case", kHeader + "00-1a-2b-00-00-05,STATIC,10.0.0.5,255.0.0.0,,,\n"}),
    [](const ::testing::TestParamInfo<SpellingCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A fault as the operator reads it: its line and its English.
struct ShownError {
  int line = 0;
  std::string message;
  friend bool operator==(const ShownError&, const ShownError&) = default;
  friend void PrintTo(const ShownError& e, std::ostream* os) { *os << e.line << ": " << e.message; }
};

std::vector<ShownError> Shown(const std::vector<PlanError>& errors) {
  std::vector<ShownError> shown;
  for (const PlanError& error : errors) shown.push_back({error.line, EnglishText(error.message)});
  return shown;
}

// Every fault a plan file can have, with the line and message it gives.
struct ErrorCase {
  const char* name;
  std::string text;
  std::vector<ShownError> errors;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class PlanErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PlanErrorTest, IsReportedWithItsLine) {
  const PlanParse plan = ParsePlan(GetParam().text);
  EXPECT_FALSE(plan.ok());
  EXPECT_EQ(Shown(plan.errors), GetParam().errors);
}

const std::string kRow5 = "00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, PlanErrorTest,
    ::testing::Values(
        ErrorCase{"empty file", "", {{0, "the plan is empty: it needs the header row "
                                         "mac,ipType,ip,mask,gateway,serverIp,serverPort and a row for each device"}}},
        ErrorCase{"only blank lines and a mark", "\xEF\xBB\xBF\r\n\n,,,\n",
                  {{0, "the plan is empty: it needs the header row "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort and a row for each device"}}},
        ErrorCase{"header alone", kHeader, {{1, "the plan has a header but no rows"}}},
        ErrorCase{"missing column", "mac,ipType,ip,mask,serverIp,serverPort\n00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,\n",
                  {{1, "the column 'gateway' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"}}},
        ErrorCase{"duplicate column", "mac,ipType,ip,mask,gateway,serverIp,serverPort,IP\n00:1A:2B:00:00:05,STATIC,10.0.0.5,255.0.0.0,,,,\n",
                  {{1, "the column 'ip' is in the header twice (cells 3 and 8)"}}},
        ErrorCase{"a data row where the header belongs: only the missing columns, not a fault per row",
                  kRow5 + "00:1A:2B:00:00:06,DHCP,,,,,\n",
                  {{1, "the column 'mac' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"},
                   {1, "the column 'ipType' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"},
                   {1, "the column 'ip' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"},
                   {1, "the column 'mask' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"},
                   {1, "the column 'gateway' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"},
                   {1, "the column 'serverIp' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"},
                   {1, "the column 'serverPort' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"}}},
        ErrorCase{"a missing column and bad rows, all at once",
                  "mac,ipType,ip,mask,serverIp,serverPort\n00:1A:2B:00:00:05,fixed,,,,\n00:1A:2B:00:00:06,,10.0.0.256,,,\n",
                  {{1, "the column 'gateway' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"},
                   {2, "column ipType: 'fixed' is not an addressing mode (DHCP or STATIC, or empty to keep the "
                       "device's own)"},
                   {3, "column ip: '10.0.0.256' is not an IPv4 address (four numbers 0 to 255 separated by dots, "
                       "without leading zeros)"}}},
        ErrorCase{"without its mac column no row is read, and none is a fault of its own",
                  "ipType,ip,mask,gateway,serverIp,serverPort\nDHCP,,,,,\n",
                  {{1, "the column 'mac' is missing from the header (it needs "
                       "mac,ipType,ip,mask,gateway,serverIp,serverPort)"}}},
        ErrorCase{"mask and subnetMask are one column",
                  "mac,ipType,ip,mask,gateway,serverIp,serverPort,subnetMask\n00:1A:2B:00:00:05,,,,,,,\n",
                  {{1, "the column 'mask' is in the header twice (cells 4 and 8)"}}},
        ErrorCase{"semicolons: the cells are counted by them",
                  "mac;ipType;ip;mask;gateway;serverIp;serverPort\n00:1A:2B:00:00:05;DHCP;;;;\n",
                  {{2, "6 cells where the header has 7"}}},
        ErrorCase{"too few and too many cells",
                  kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.5\n00:1A:2B:00:00:06,,,,,,,\n",
                  {{2, "3 cells where the header has 7"}, {3, "8 cells where the header has 7"}}},
        ErrorCase{"bad MACs",
                  kHeader + ",DHCP,,,,,\n00:1A:2B:00:00,DHCP,,,,,\n00:1A:2B-00:00:05,DHCP,,,,,\n"
                            "00:1G:2B:00:00:05,DHCP,,,,,\n001A2B000005,DHCP,,,,,\n",
                  {{2, "column mac: the MAC address is missing"},
                   {3, "column mac: '00:1A:2B:00:00' is not a MAC address (six pairs of hex digits separated by "
                       "colons or dashes, e.g. 00:1A:2B:00:00:05)"},
                   {4, "column mac: '00:1A:2B-00:00:05' is not a MAC address (six pairs of hex digits separated "
                       "by colons or dashes, e.g. 00:1A:2B:00:00:05)"},
                   {5, "column mac: '00:1G:2B:00:00:05' is not a MAC address (six pairs of hex digits separated "
                       "by colons or dashes, e.g. 00:1A:2B:00:00:05)"},
                   {6, "column mac: '001A2B000005' is not a MAC address (six pairs of hex digits separated by "
                       "colons or dashes, e.g. 00:1A:2B:00:00:05)"}}},
        ErrorCase{"bad addressing mode", kHeader + "00:1A:2B:00:00:05,fixed,,,,,\n00:1A:2B:00:00:06,1,,,,,\n",
                  {{2, "column ipType: 'fixed' is not an addressing mode (DHCP or STATIC, or empty to keep the "
                       "device's own)"},
                   {3, "column ipType: '1' is not an addressing mode (DHCP or STATIC, or empty to keep the "
                       "device's own)"}}},
        ErrorCase{"bad addresses, one per column and several in a row",
                  kHeader + "00:1A:2B:00:00:05,STATIC,10.0.0.256,255.255.0,10.0.0.01,10.0.0.x,\n",
                  {{2, "column ip: '10.0.0.256' is not an IPv4 address (four numbers 0 to 255 separated by dots, "
                       "without leading zeros)"},
                   {2, "column mask: '255.255.0' is not an IPv4 address (four numbers 0 to 255 separated by dots, "
                       "without leading zeros)"},
                   {2, "column gateway: '10.0.0.01' is not an IPv4 address (four numbers 0 to 255 separated by "
                       "dots, without leading zeros)"},
                   {2, "column serverIp: '10.0.0.x' is not an IPv4 address (four numbers 0 to 255 separated by "
                       "dots, without leading zeros)"}}},
        ErrorCase{"bad ports", kHeader + "00:1A:2B:00:00:05,,,,,,65536\n00:1A:2B:00:00:06,,,,,,-1\n"
                                         "00:1A:2B:00:00:07,,,,,,20 000\n",
                  {{2, "column serverPort: '65536' is not a port number (a whole number 0 to 65535)"},
                   {3, "column serverPort: '-1' is not a port number (a whole number 0 to 65535)"},
                   {4, "column serverPort: '20 000' is not a port number (a whole number 0 to 65535)"}}},
        ErrorCase{"the same MAC twice in other spellings",
                  kHeader + kRow5 + "00:1A:2B:00:00:06,DHCP,,,,,\n00-1a-2b-00-00-05,DHCP,,,,,\n",
                  {{4, "the MAC address 00:1A:2B:00:00:05 is planned in line 2 already"}}},
        ErrorCase{"unclosed quote, counted from where the field began",
                  kHeader + kRow5 + "\"00:1A:2B:00:00:06,DHCP,,,,,\n00:1A:2B:00:00:07,DHCP,,,,,\n",
                  {{3, "a quoted field is not closed before the end of the file"}}},
        ErrorCase{"quote in the middle of a field and text after a closing quote",
                  kHeader + "00:1A:2B:00:00:05,DH\"CP,,,,,\n\"00:1A:2B:00:00:06\"x,DHCP,,,,,\n" + kRow5,
                  {{2, "a quote inside a field that does not begin with one (quote the whole field and double the "
                       "quote)"},
                   {3, "after a closing quote only a comma or the end of the line may follow"}}},
        ErrorCase{"line numbers count the lines inside a quoted cell",
                  kHeader + "\"00:1A:2B:00:00:05\n\",DHCP,,,,,\n00:1A:2B:00:00:06,x,,,,,\n",
                  {{2, "column mac: '00:1A:2B:00:00:05\\x0A' is not a MAC address (six pairs of hex digits "
                       "separated by colons or dashes, e.g. 00:1A:2B:00:00:05)"},
                   {4, "column ipType: 'x' is not an addressing mode (DHCP or STATIC, or empty to keep the "
                       "device's own)"}}},
        ErrorCase{"control bytes and long cells are quoted safely",
                  kHeader + "00:1A:2B:00:00:05,\x1B[2J\xC3\xA9,,,,,\n00:1A:2B:00:00:06," + std::string(50, 'S') +
                      ",,,,,\n",
                  {{2, "column ipType: '\\x1B[2J\\xC3\\xA9' is not an addressing mode (DHCP or STATIC, or empty to "
                       "keep the device's own)"},
                   {3, "column ipType: '" + std::string(40, 'S') +
                           "...' is not an addressing mode (DHCP or STATIC, or empty to keep the device's own)"}}}),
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
  EXPECT_EQ(EnglishText(*plan.note),
            "columns not used: 'httpPort', 'model', '', 'Site Note' (a plan reads "
            "mac,ipType,ip,mask,gateway,serverIp,serverPort)");
  EXPECT_FALSE(ParsePlan(kHeader + kRow5).note.has_value());
}

// A spreadsheet where the comma is the decimal sign writes semicolons.
TEST(PlanParserTest, ASemicolonFileIsReadLikeACommaFile) {
  const PlanParse commas = ParsePlan(kHeader + kRow5 + "\"00:1A:2B:00:00:06\",DHCP,,,,,\n");
  const PlanParse semicolons =
      ParsePlan("\r\nmac;ipType;ip;mask;gateway;serverIp;serverPort\r\n"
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
            (ShownError{2, "column ipType: 'a,\"b\"\\x0D\\x0Ac' is not an addressing mode (DHCP or STATIC, or empty "
                          "to keep the device's own)"}));
}

TEST(PlanParserTest, MacKeyAcceptsOnlySixHexPairsWithOneKindOfSeparator) {
  EXPECT_EQ(MacKey("00:1a:2B:cD:eF:09"), "00:1A:2B:CD:EF:09");
  EXPECT_EQ(MacKey("00-1A-2B-CD-EF-09"), "00:1A:2B:CD:EF:09");
  for (const char* bad : {"", "00:1A:2B:CD:EF", "00:1A:2B:CD:EF:09:", "00:1A:2B:CD:EF:0", "00.1A.2B.CD.EF.09",
                          "00:1A-2B:CD:EF:09", "0g:1A:2B:CD:EF:09", " 00:1A:2B:CD:EF:0"}) {
    EXPECT_FALSE(MacKey(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace tarnwick

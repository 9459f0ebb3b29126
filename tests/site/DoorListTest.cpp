#include "core/site/DoorList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

TEST(DoorListTest, ReadsEveryColumnInAnyOrderAndLetterCase) {
  const DoorParse parse = ParseDoorList(
      "Notes,DOOR,mac,Location\n"
      "\"checked, ok\",214,00-1a-2b-00-00-05,North Wing 2nd floor\n"
      " spare , 215 ,00:1A:2B:00:00:06,\n");
  ASSERT_TRUE(parse.ok()) << Describe(parse.errors.front().message);
  EXPECT_FALSE(parse.note);
  ASSERT_EQ(parse.rows.size(), 2u);
  EXPECT_EQ(parse.rows[0].line, 2);
  EXPECT_EQ(parse.rows[0].mac, "00:1A:2B:00:00:05") << "read by the plan's MAC rule";
  EXPECT_EQ(parse.rows[0].door, "214");
  EXPECT_EQ(parse.rows[0].location, "North Wing 2nd floor");
  EXPECT_EQ(parse.rows[0].notes, "checked, ok");
  EXPECT_EQ(parse.rows[1].door, "215") << "blanks around a cell are not part of it";
  EXPECT_EQ(parse.rows[1].notes, "spare");
  EXPECT_EQ(parse.rows[1].location, "") << "an empty cell is a value: the location is cleared";
}

TEST(DoorListTest, AColumnTheFileLacksGivesNothingAndUnknownOnesAreNamed) {
  const DoorParse parse = ParseDoorList("mac;door;colour;Room\n00:1A:2B:00:00:05;214;red;2.14\n");
  ASSERT_TRUE(parse.ok()) << Describe(parse.errors.front().message);
  ASSERT_EQ(parse.rows.size(), 1u);
  EXPECT_EQ(parse.rows[0].door, "214") << "a header with ';' and no ',' is read with ';', as a plan is";
  EXPECT_FALSE(parse.rows[0].location.has_value());
  EXPECT_FALSE(parse.rows[0].notes.has_value());
  ASSERT_TRUE(parse.note);
  EXPECT_EQ(*parse.note, (Message{MessageId::DoorsColumnsNotUsed, {"'colour', 'Room'", "mac,door,location,notes"}}));
}

// Every fault of a file, each with its line; any fault and no row counts.
struct FaultCase {
  const char* name;
  std::string text;
  std::vector<PlanError> errors;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class DoorListFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DoorListFaultTest, NamesEachFaultWithItsLine) {
  const DoorParse parse = ParseDoorList(GetParam().text);
  EXPECT_FALSE(parse.ok());
  EXPECT_EQ(parse.errors, GetParam().errors);
}

Message InMac(MessageId fault, std::vector<std::string> values = {}) {
  return {MessageId::InColumn, {"mac"}, {}, {Message{fault, std::move(values)}}};
}

INSTANTIATE_TEST_SUITE_P(
    Files, DoorListFaultTest,
    ::testing::Values(
        FaultCase{"empty", "", {{0, {MessageId::DoorsEmpty, {"mac,door,location,notes"}}}}},
        FaultCase{"blank lines only", "\n,,\n", {{0, {MessageId::DoorsEmpty, {"mac,door,location,notes"}}}}},
        FaultCase{"header only", "mac,door\n", {{1, {MessageId::DoorsNoRows}}}},
        FaultCase{"no mac column",
                  "door,location\n214,North\n",
                  {{1, {MessageId::ColumnMissing, {"mac", "mac,door,location,notes"}}}}},
        FaultCase{"a column twice",
                  "mac,door,Door\n00:1A:2B:00:00:05,1,2\n",
                  {{1, {MessageId::ColumnTwice, {"door", "2", "3"}}}}},
        FaultCase{"every row fault at once",
                  "mac,door\n"
                  "00:1A:2B:00:00:05,214\n"
                  ",215\n"
                  "00:1A:2B:00:00,216\n"
                  "00:1a:2b:00:00:05,217\n"
                  "00:1A:2B:00:00:09\n"
                  "00:1A:2B:00:00:0A,\"21\"8\"\n",
                  {{3, InMac(MessageId::MacMissing)},
                   {4, InMac(MessageId::NotAMac, {"00:1A:2B:00:00"})},
                   {5, {MessageId::DoorsMacTwice, {"00:1A:2B:00:00:05", "2"}}},
                   {6, {MessageId::CellCount, {"1", "2"}}},
                   {7, {MessageId::QuoteAfterClosingQuote}}}}));

}  // namespace
}  // namespace tarnwick

// Expected and found: which of a site's panels a survey's table found,
// which it did not, and which of its rows the site did not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/scan/DeviceTable.h"
#include "core/site/SiteRoster.h"

namespace tarnwick {
namespace {

DevicePacket Announcement(const std::string& mac) {
  DevicePacket packet;
  InitDevicePacket(packet);
  packet.command = REPLY_DEVICE;
  packet.macAddress.assign(mac);
  packet.ipAddress.assign("10.0.0.1");
  return packet;
}

void Enter(DeviceTable& table, const std::vector<std::string>& macs) {
  std::vector<DevicePacket> run;
  for (const std::string& mac : macs) run.push_back(Announcement(mac));
  table.Enter(run);
}

const std::vector<std::string> kSite = {"00:1A:2B:00:00:01", "00:1A:2B:00:00:02", "00:1A:2B:00:00:03"};

TEST(SiteRoster, AnEmptyTableLeavesEveryKnownPanelNotSeen) {
  SiteRoster roster(kSite);
  DeviceTable table;
  roster.Merge(table);
  EXPECT_EQ(roster.Counts(), (RosterCounts{3, 0, 3, 0}));
  EXPECT_EQ(roster.NotSeen(), (std::vector<int>{0, 1, 2}));
}

// The table's spelling of a MAC is the device's own: lower case and dashes
// still name the site's panel.
TEST(SiteRoster, FoundNotSeenAndNewByTheirMacs) {
  SiteRoster roster(kSite);
  DeviceTable table;
  Enter(table, {"00-1a-2b-00-00-02", "00:1A:2B:00:00:09", "00:1A:2B:00:00:03"});
  roster.Merge(table);
  EXPECT_EQ(roster.Counts(), (RosterCounts{3, 2, 1, 1}));
  EXPECT_EQ(roster.NotSeen(), (std::vector<int>{0}));
  const std::vector<bool> fresh = {false, true, false};
  for (int row = 0; row < table.RowCount(); ++row) {
    EXPECT_EQ(roster.IsNew(table, row), fresh[static_cast<std::size_t>(row)]) << "row " << row;
  }
  EXPECT_EQ(roster.KnownIndex("00:1a:2b:00:00:03"), 2);
  EXPECT_FALSE(roster.KnownIndex("00:1A:2B:00:00:09"));
  EXPECT_FALSE(roster.IsNew(table, 7)) << "no such row";
}

// Rows arrive in batches: each tells which known panels it found, once;
// a repeated announcement of a MAC replaces its row and finds nothing more.
TEST(SiteRoster, RowsAppendedFindTheirPanelsOnce) {
  SiteRoster roster(kSite);
  DeviceTable table;
  roster.Merge(table);
  Enter(table, {"00:1A:2B:00:00:03", "00:1A:2B:00:00:07"});
  EXPECT_EQ(roster.Entered(table, 0, 1), (std::vector<int>{2}));
  Enter(table, {"00:1A:2B:00:00:03", "00:1A:2B:00:00:01"});
  ASSERT_EQ(table.RowCount(), 3);
  EXPECT_EQ(roster.Entered(table, 2, 2), (std::vector<int>{0}));
  EXPECT_EQ(roster.Counts(), (RosterCounts{3, 2, 1, 1}));
  EXPECT_EQ(roster.NotSeen(), (std::vector<int>{1}));
  // The counts from the rows appended equal those of a fresh merge.
  SiteRoster fresh(kSite);
  fresh.Merge(table);
  EXPECT_EQ(fresh.Counts(), roster.Counts());
}

TEST(SiteRoster, AClearedTableStartsTheCountAgain) {
  SiteRoster roster(kSite);
  DeviceTable table;
  Enter(table, {"00:1A:2B:00:00:01", "00:1A:2B:00:00:08"});
  roster.Merge(table);
  table.Clear();
  roster.Clear();
  EXPECT_EQ(roster.Counts(), (RosterCounts{3, 0, 3, 0}));
  EXPECT_EQ(roster.NotSeen().size(), 3U);
}

// A site that lists a panel twice (two spellings) counts it once; a site
// without panels finds none and marks every row new.
TEST(SiteRoster, EdgeSites) {
  SiteRoster twice({"00:1A:2B:00:00:01", "00-1A-2B-00-00-01"});
  EXPECT_EQ(twice.KnownCount(), 1);
  SiteRoster empty;
  DeviceTable table;
  Enter(table, {"00:1A:2B:00:00:01"});
  empty.Merge(table);
  EXPECT_EQ(empty.Counts(), (RosterCounts{0, 0, 0, 1}));
  EXPECT_TRUE(empty.IsNew(table, 0));
}

}  // namespace
}  // namespace tarnwick

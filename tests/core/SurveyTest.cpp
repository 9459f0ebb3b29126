#include "core/scan/Survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/site/SiteRecord.h"
#include "support/FakeSiteRecorder.h"
#include "support/PacketBuilder.h"

namespace tarnwick::testing {
namespace {

using test::PacketBuilder;

const NetworkCard kLab{"lab0", 0xC0A80105u, 24, 3};  // 192.168.1.5/24, index 3

ReceivedPacket From(const DevicePacket& packet, const std::string& sender, int card = kLab.index) {
  return {packet, sender, kDevicePort, card};
}

DevicePacket Panel(const std::string& mac, const std::string& ip) {
  return PacketBuilder::Panel(mac, ip).Model(5).Suffix(2);
}

std::vector<std::string> Macs(const std::vector<SeenPanel>& panels) {
  std::vector<std::string> macs;
  for (const SeenPanel& panel : panels) macs.push_back(panel.mac);
  return macs;
}

class SurveyRecordTest : public ::testing::Test {
 public:
  SurveyRecordTest() {
    survey.SetCards({kLab});
    survey.SetRecorder(&recorder);
  }
  // One cycle: every announcement arrives, then the driver records.
  bool Cycle(const std::vector<ReceivedPacket>& received) {
    survey.Enter(received);
    return survey.RecordSeen();
  }

  Survey survey;
  FakeSiteRecorder recorder;
};

// One call a cycle, however many datagrams came: each panel that answered
// once, in the order it first did, with its newest values, the address
// that announced it and the card it came in by. The next cycle hands over
// every panel that answered in it, changed or not (the site keeps when
// each was last seen), and none that stayed silent.
TEST_F(SurveyRecordTest, EachCycleHandsOverThePanelsThatAnsweredInOneCall) {
  const DevicePacket a = Panel("00:1A:2B:00:00:0A", "192.168.1.10");
  const DevicePacket b = Panel("00-1a-2b-00-00-0b", "192.168.1.11");
  const DevicePacket c = Panel("00:1A:2B:00:00:0C", "192.168.1.12");
  ASSERT_TRUE(Cycle({From(a, "192.168.1.10"), From(b, "192.168.1.11"), From(a, "192.168.1.10"),
                     From(c, "192.168.1.12"), From(b, "192.168.1.11")}));
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(Macs(recorder.seen[0]), (std::vector<std::string>{"00:1A:2B:00:00:0A", "00:1A:2B:00:00:0B",
                                                              "00:1A:2B:00:00:0C"}))
      << "the MAC as the site keys it";
  const SeenPanel& first = recorder.seen[0][0];
  EXPECT_EQ(first.model, 5);
  EXPECT_EQ(first.modelSuffix, 2);
  EXPECT_EQ(first.settings, SettingsOf(a));
  EXPECT_EQ(first.sender, "192.168.1.10");
  EXPECT_EQ(first.card, "lab0");

  DevicePacket moved = c;
  moved.ipAddress.assign("192.168.1.40");
  ASSERT_TRUE(Cycle({From(moved, "192.168.1.40"), From(a, "192.168.1.10")}));
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(Macs(recorder.seen[1]), (std::vector<std::string>{"00:1A:2B:00:00:0C", "00:1A:2B:00:00:0A"}))
      << "B did not answer: not seen again";
  EXPECT_EQ(recorder.seen[1][0].settings.ip, "192.168.1.40");
  EXPECT_EQ(recorder.seen[1][0].sender, "192.168.1.40") << "the newest sender";

  EXPECT_TRUE(Cycle({}));
  EXPECT_EQ(recorder.Calls(FakeSiteRecorder::Call::PanelsSeen), 2) << "a cycle without answers writes nothing";
  EXPECT_EQ(survey.Table().RowCount(), 3) << "the table is the survey's as ever";
}

// A failed write: the survey goes on, the reason is told once, and the
// panels are handed over again with the next cycle's.
TEST_F(SurveyRecordTest, AFailedWriteKeepsThePanelsAndIsToldOnce) {
  const DevicePacket a = Panel("00:1A:2B:00:00:0A", "192.168.1.10");
  const DevicePacket b = Panel("00:1A:2B:00:00:0B", "192.168.1.11");
  recorder.FailOn(FakeSiteRecorder::Call::PanelsSeen, 1);
  EXPECT_FALSE(Cycle({From(a, "192.168.1.10")}));
  EXPECT_EQ(survey.RecordError(), recorder.failure);
  EXPECT_EQ(survey.TakeRecordError(), recorder.failure);
  EXPECT_FALSE(Cycle({From(b, "192.168.1.11")}));
  EXPECT_EQ(survey.TakeRecordError(), std::nullopt) << "a file that stays unwritable is said once";
  EXPECT_EQ(survey.Table().RowCount(), 2);

  recorder.FailOn(FakeSiteRecorder::Call::PanelsSeen, 0);
  ASSERT_TRUE(Cycle({}));
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(Macs(recorder.seen[0]), (std::vector<std::string>{"00:1A:2B:00:00:0A", "00:1A:2B:00:00:0B"}));
  EXPECT_EQ(survey.RecordError(), std::nullopt);

  recorder.FailOn(FakeSiteRecorder::Call::PanelsSeen, 4);
  EXPECT_FALSE(Cycle({From(a, "192.168.1.10")}));
  EXPECT_EQ(survey.TakeRecordError(), recorder.failure) << "failing again after a write is told again";
}

// Only rows count: what the full list refused is no panel of the list;
// without a recorder nothing is remembered for one; Clear forgets.
TEST(SurveyRecordEdgeTest, OnlyRowsTheListTookWhileARecorderIsSet) {
  FakeSiteRecorder recorder;
  Survey survey(2);
  survey.Enter(From(Panel("00:1A:2B:00:00:01", "192.168.1.21"), "192.168.1.21"));
  EXPECT_TRUE(survey.RecordSeen()) << "no recorder: nothing to write";
  survey.SetRecorder(&recorder);
  EXPECT_TRUE(survey.RecordSeen());
  EXPECT_TRUE(recorder.seen.empty()) << "seen before the recorder came";

  survey.Enter(From(Panel("00:1A:2B:00:00:02", "192.168.1.22"), "192.168.1.22"));
  survey.Enter(From(Panel("00:1A:2B:00:00:03", "192.168.1.23"), "192.168.1.23"));
  ASSERT_TRUE(survey.RecordSeen());
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(Macs(recorder.seen[0]), std::vector<std::string>{"00:1A:2B:00:00:02"}) << "03 found the list full";
  EXPECT_EQ(recorder.seen[0][0].card, "") << "no cards: one fixed destination";

  survey.Enter(From(Panel("00:1A:2B:00:00:02", "192.168.1.22"), "192.168.1.22"));
  survey.Clear();
  EXPECT_TRUE(survey.RecordSeen());
  EXPECT_EQ(recorder.seen.size(), 1u) << "the rows went with the list";
}

}  // namespace
}  // namespace tarnwick::testing

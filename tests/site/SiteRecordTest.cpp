#include "core/site/SiteRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarnwick {
namespace {

TEST(SiteRecordTest, ARecordsSettingsAreItsAddressingAndTwoModes) {
  DevicePacket record;
  InitDevicePacket(record);
  record.ipType = 7;  // any byte but 0 is static
  record.ipAddress.assign("10.0.0.5");
  record.subnetMask.assign("255.255.255.0");
  record.gateway.assign("10.0.0.1");
  record.serverIp.assign("10.0.0.250");
  record.serverPort = 20100;
  record.password.assign("hunter2");
  const SiteSettings settings = SettingsOf(record);
  EXPECT_EQ(settings, (SiteSettings{1, "10.0.0.5", "255.255.255.0", "10.0.0.1", "10.0.0.250", 20100}));
  record.ipType = 0;
  EXPECT_EQ(SettingsOf(record).ipType, 0);
}

TEST(SiteRecordTest, ARequestsSettingsLeaveThePasswordOut) {
  const ChangeRequest request{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 9999, "hunter2"};
  EXPECT_EQ(SettingsOf(request), (SiteSettings{1, "10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2", 9999}));
}

TEST(SiteRecordTest, FileWordsAreFixedAndDistinct) {
  const std::set<std::string> outcomes = {
      OutcomeWord(RecordedOutcome::Confirmed), OutcomeWord(RecordedOutcome::NotConfirmed),
      OutcomeWord(RecordedOutcome::Refused),   OutcomeWord(RecordedOutcome::NoAnswer),
      OutcomeWord(RecordedOutcome::NotSent),   OutcomeWord(RecordedOutcome::Conflict)};
  EXPECT_EQ(outcomes,
            (std::set<std::string>{"confirmed", "not confirmed", "refused", "no answer", "not sent", "conflict"}));
  EXPECT_STREQ(SourceWord(ChangeSource::Set), "set");
  EXPECT_STREQ(SourceWord(ChangeSource::Plan), "plan");
  EXPECT_STREQ(SourceWord(ChangeSource::Assign), "assign");
}

}  // namespace
}  // namespace tarnwick

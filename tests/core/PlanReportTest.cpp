#include "core/plan/PlanReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RowOutcomeCases.h"
#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

SurveyedDevice Device(const char* mac, const char* ip) {
  SurveyedDevice d;
  // Has to come before the assignments, since it sets up the whole record and the fields below are
  // then given their values.
  InitDevicePacket(d.record);
  d.record.command = REPLY_DEVICE;
  d.record.macAddress.assign(mac);
  // The report shows 1 as STATIC, which is why Values begins with that word.
  d.record.ipType = 1;
  d.record.ipAddress.assign(ip);
  d.record.subnetMask.assign("255.255.255.0");
  d.record.gateway.assign("192.168.1.1");
  d.record.serverIp.assign("192.168.1.250");
  d.record.serverPort = 20000;
  // Model 4 has its server settings reported. The first test changes one device to model 1 to get
  // empty server cells.
  d.record.model = 4;
  d.sender = ip;
  return d;
}

PlanCheck Check(const std::string& lines, const std::vector<SurveyedDevice>& devices) {
  const PlanParse plan = ParsePlan("mac,ipType,ip,mask,gateway,serverIp,serverPort\n" + lines);
  // EXPECT and not ASSERT, because the fatal form needs a function that returns void.
  EXPECT_TRUE(plan.ok());
  return CheckPlan(plan.rows, devices);
}

// 24 columns: the line, MAC and status, the plan's own six value cells, six before, six after,
// then answer, confirmed and note. The plan's cells keep the names ParsePlan looks for, which lets
// a report be read as a plan.
const char* const kHeaderLine =
    "line,mac,status,ipType,ip,mask,gateway,serverIp,serverPort,"
    "ipTypeBefore,ipBefore,maskBefore,gatewayBefore,serverIpBefore,serverPortBefore,"
    "ipTypeAfter,ipAfter,maskAfter,gatewayAfter,serverIpAfter,serverPortAfter,answer,confirmed,note\r\n";

// A device's six value cells as the report writes them.
std::string Values(const std::string& ip, const std::string& server = "192.168.1.250,20000") {
  // The server argument fills two cells, so it must hold one comma of its own. Passing "," alone
  // gives an empty address and an empty port.
  return "STATIC," + ip + ",255.255.255.0,192.168.1.1," + server;
}
// Five commas make six empty cells, for a device that was not found or was not scanned again.
const std::string kNoValues = ",,,,,";

// The words of the answer and note cells: the programs pass their English;
// here a message's id and values stand for them.
std::string Words(const Message& message) { return Describe(message); }

TEST(PlanReportTest, OneLinePerRowInPlanOrderOneValuePerCell) {
  SurveyedDevice model1 = Device("00:1A:2B:00:00:0A", "192.168.1.20");
  model1.record.model = 1;
  const PlanCheck check = Check(
      "00:1A:2B:00:00:05,,192.168.1.50,,,,\n"
      "00:1a:2b:00:00:06,,192.168.1.51,,,,\n"
      "00:1A:2B:00:00:07,STATIC,10.0.0.7,,,,\n"
      "00:1A:2B:00:00:08,,192.168.1.52,,,,\n"
      "00:1A:2B:00:00:09,,,,,,\n"
      "00:1A:2B:00:00:0A,DHCP,,,,,\n",
      {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.16"),
       Device("00:1A:2B:00:00:08", "192.168.1.18"), Device("00:1A:2B:00:00:09", "192.168.1.19"), model1});
  std::vector<RowOutcome> outcomes(6);
  outcomes[0].state = RowState::Confirmed;
  outcomes[0].answer = REPLY_SET_OK;
  DevicePacket after = *check.changes[0].device;
  after.ipAddress.assign("192.168.1.50");
  outcomes[0].after = after;
  outcomes[1].state = RowState::Refused;
  outcomes[1].answer = REPLY_BAD_PASSWORD;
  outcomes[1].note = Message{MessageId::InvalidPassword};
  outcomes[2].state = RowState::Skipped;
  outcomes[2].note = Message{MessageId::Skipped, {}, {}, {Message{MessageId::NotFound}}};
  outcomes[3].state = RowState::Stopped;
  outcomes[3].note = Message{MessageId::NotSentStopped};
  outcomes[4].state = RowState::Unchanged;
  outcomes[4].note = Message{MessageId::AlreadyAsPlanned};
  outcomes[5].state = RowState::NotConfirmed;
  outcomes[5].answer = REPLY_SET_OK;
  outcomes[5].after = model1.record;

  const std::string refused = Describe(Message{MessageId::InvalidPassword});
  // The answer and confirmed cells are the table's words too.
  const std::string applied = Describe(Message{MessageId::RowApplied});
  const std::string yes = Describe(Message{MessageId::RowYes});
  const std::string no = Describe(Message{MessageId::RowNo});
  EXPECT_EQ(PlanReportCsv(check, outcomes, Words),
            std::string(kHeaderLine) + "2,00:1A:2B:00:00:05,applied,,192.168.1.50,,,,," + Values("192.168.1.15") + "," +
                Values("192.168.1.50") + "," + applied + "," + yes + ",\r\n" +
                "3,00:1a:2b:00:00:06,refused,,192.168.1.51,,,,," + Values("192.168.1.16") + "," + kNoValues + "," +
                refused + "," + no + "," + refused + "\r\n" + "4,00:1A:2B:00:00:07,skipped,STATIC,10.0.0.7,,,,," +
                kNoValues + "," + kNoValues + ",," + no + "," + Describe(*outcomes[2].note) + "\r\n" +
                "5,00:1A:2B:00:00:08,not reached,,192.168.1.52,,,,," + Values("192.168.1.18") + "," + kNoValues +
                ",,," + Describe(*outcomes[3].note) + "\r\n" + "6,00:1A:2B:00:00:09,applied,,,,,,," +
                Values("192.168.1.19") + "," + kNoValues + ",," + yes + "," + Describe(*outcomes[4].note) + "\r\n" +
                // A model without server settings: its server cells stay empty.
                "7,00:1A:2B:00:00:0A,not confirmed,DHCP,,,,,," + Values("192.168.1.20", ",") + "," +
                Values("192.168.1.20", ",") + "," + applied + "," + no + ",\r\n");
}

TEST(PlanReportTest, WithoutARunTheNotesAreTheChecksFindings) {
  const PlanCheck check = Check("00:1A:2B:00:00:05,,192.168.1.15,,,,\n00:1A:2B:00:00:07,DHCP,,,,,\n",
                                {Device("00:1A:2B:00:00:05", "192.168.1.15")});
  const std::string csv = PlanReportCsv(check, {}, Words);
  EXPECT_NE(csv.find(",,,already as planned\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("3,00:1A:2B:00:00:07,not reached,DHCP,,,,,," + kNoValues + "," + kNoValues + ",,," +
                     Describe(Message{MessageId::NotFound}) + "\r\n"),
            std::string::npos)
      << csv;
}

// The report is a plan again: its rows not applied, with the plan's cells.
TEST(PlanReportTest, TheRowsNotAppliedAreReadBackAsAPlan) {
  const std::string planText =
      "mac,ipType,ip,mask,gateway,serverIp,serverPort\n"
      "00:1A:2B:00:00:05,,192.168.1.50,,,,\n"
      "00:1A:2B:00:00:06,STATIC,10.0.0.6,255.0.0.0,10.0.0.1,10.0.0.250,20100\n"
      "00:1A:2B:00:00:07,DHCP,,,,,\n"
      "00:1A:2B:00:00:08,,,,,,\n"
      "00:1A:2B:00:00:09,,192.168.1.59,,,,\n";
  const PlanParse plan = ParsePlan(planText);
  ASSERT_TRUE(plan.ok());
  const PlanCheck check = CheckPlan(plan.rows, {});
  std::vector<RowOutcome> outcomes(5);
  outcomes[0].state = RowState::Confirmed;
  outcomes[1].state = RowState::Refused;
  outcomes[2].state = RowState::Skipped;
  outcomes[3].state = RowState::Stopped;
  outcomes[4].state = RowState::Unchanged;
  const PlanParse left = ParseRowsLeft(PlanReportCsv(check, outcomes, Words));
  ASSERT_TRUE(left.ok()) << Describe(left.errors.empty() ? Message{} : left.errors[0].message);
  ASSERT_EQ(left.rows.size(), 3u);
  for (std::size_t i = 0; i < left.rows.size(); ++i) {
    PlanRow expected = plan.rows[i + 1];
    expected.line = left.rows[i].line;  // the report's own line
    EXPECT_EQ(left.rows[i], expected) << i;
  }

  outcomes[1].state = outcomes[2].state = outcomes[3].state = RowState::Confirmed;
  const PlanParse none = ParseRowsLeft(PlanReportCsv(check, outcomes, Words));
  ASSERT_EQ(none.errors.size(), 1u);
  EXPECT_EQ(none.errors[0].message, Message{MessageId::NoRowsLeft});

  const PlanParse notAReport = ParseRowsLeft(planText);
  ASSERT_EQ(notAReport.errors.size(), 1u);
  EXPECT_EQ(notAReport.errors[0].message,
            Message(MessageId::ColumnMissing, {"status", "mac,ipType,ip,mask,gateway,serverIp,serverPort,status"}));
  EXPECT_EQ(ParsePlan(PlanReportCsv(check, outcomes, Words)).rows.size(), 5u) << "as a plan, every row counts";
}

TEST(PlanReportTest, DeviceBytesAreUtf8AndCellsCannotRunAsFormulas) {
  SurveyedDevice odd = Device("00:1A:2B:00:00:05", "192.168.1.15");
  odd.record.gateway.assign("=1+1\xE9");
  const PlanCheck check = Check("00:1A:2B:00:00:05,DHCP,,,,,\n", {odd});
  std::vector<RowOutcome> outcomes(1);
  outcomes[0].state = RowState::NotConfirmed;
  outcomes[0].answer = REPLY_SET_OK;
  // A note that begins with a value of its own.
  outcomes[0].note = Message{MessageId::OutsideNetworks, {"-\"odd\"", "eth0 10.0.0.5/24"}};
  const auto outside = [](const Message& m) {
    return m.id == MessageId::OutsideNetworks ? m.args[0] + " is outside (" + m.args[1] + ")" : Describe(m);
  };
  const std::string csv = PlanReportCsv(check, outcomes, outside);
  EXPECT_NE(csv.find(",'=1+1\xC3\xA9,"), std::string::npos) << "Latin-1 é as UTF-8, and no formula: " << csv;
  EXPECT_NE(csv.find("," + Describe(Message{MessageId::RowApplied}) + "," + Describe(Message{MessageId::RowNo}) +
                     ",\"'-\"\"odd\"\" is outside (eth0 10.0.0.5/24)"),
            std::string::npos)
      << csv;
}

// The outcome table: every row state once, and what it gives the CSV
// report's status cell (a file format, read back by --only-failed) and the
// run's tally. The words of its messages are checked with the messages'
// English (RowWordsTest).
TEST(RowOutcomeTableTest, EveryStateGivesTheTablesStatusCellAndTally) {
  const std::vector<test::RowOutcomeCase> cases = test::RowOutcomeCases();
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(RowState::Stopped) + 1);
  const PlannedChange change = test::ChangeToSend();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const test::RowOutcomeCase& c = cases[i];
    SCOPED_TRACE(c.status + std::string(" / ") + c.result);
    ASSERT_EQ(static_cast<std::size_t>(c.state), i) << "one case per state, in order";
    const RowOutcome outcome = c.Outcome();
    const RowStateWords& words = WordsOf(c.state);
    EXPECT_EQ(words.state, c.state);
    EXPECT_EQ(StatusText(c.state), c.status);
    EXPECT_EQ(words.bWentWrong, c.bWentWrong);
    EXPECT_EQ(IsApplied(c.state), std::string(c.status) == kStatusApplied);
    const std::string csv = PlanReportCsv(PlanCheck{{change}, {0}}, std::span<const RowOutcome>(&outcome, 1), Words);
    EXPECT_NE(csv.find("\r\n2,00:1A:2B:00:00:01," + std::string(c.status) + ","), std::string::npos) << csv;
  }
}

}  // namespace
}  // namespace tarnwick

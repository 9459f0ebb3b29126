// The handover report: which rows and values its content holds, made from
// a plan run's check and outcomes and from a list of devices, and the PDF
// written and read back.
#include "report/HandoverReport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/RowOutcomeCases.h"
#include "report/HandoverPdf.h"
#include "support/PdfText.h"
#include "tarnwick/Version.h"

namespace tarnwick::report {
namespace {

// Builds device packets, plan checks and run outcomes by hand, turns them into a report and
// compares its cells as text, so no network is involved. Packet and Surveyed make the devices,
// Check parses and checks a plan against them, FourRows adds one outcome per row, and RunReport
// feeds the result to AddPlanRun. The later tests write a report as a PDF and look for the same
// texts in what is read back. Tests share no state; each one builds its own run and report.
DevicePacket Packet(const char* mac, const char* ip, std::uint16_t model = 4, std::uint8_t ipType = 1) {
  DevicePacket p;
  InitDevicePacket(p);
  p.command = REPLY_DEVICE;
  p.macAddress.assign(mac);
  p.ipType = ipType;
  p.ipAddress.assign(ip);
  p.subnetMask.assign("255.255.255.0");
  p.gateway.assign("192.168.1.1");
  p.serverIp.assign("192.168.1.250");
  p.serverPort = 20000;
  p.model = model;
  p.modelSuffix = 1;
  return p;
}

SurveyedDevice Surveyed(const DevicePacket& packet) { return {packet, std::string(packet.ipAddress.view()), {}}; }

PlanCheck Check(const std::string& lines, const std::vector<SurveyedDevice>& devices) {
  const PlanParse plan = ParsePlan("mac,ipType,ip,mask,gateway,serverIp,serverPort\n" + lines);
  EXPECT_TRUE(plan.ok());
  return CheckPlan(plan.rows, devices);
}

// A run of four rows: a model with server settings moved and confirmed, a
// model 1 that refused the password, a MAC no device answered for
// (skipped), and a device the run stopped before.
struct PlanRun {
  PlanCheck check;
  // Matched to the plan rows by position: outcomes[i] tells what became of row i of the check.
  std::vector<RowOutcome> outcomes;
};

PlanRun FourRows() {
  PlanRun run;
  run.check = Check(
      "00:1A:2B:00:00:05,,192.168.1.50,,,10.0.0.250,20100\n"
      "00:1A:2B:00:00:01,DHCP,,,,,\n"
      "00:1A:2B:FF:FF:FF,STATIC,10.0.0.9,,,,\n"
      "00:1A:2B:00:00:07,,192.168.1.57,,,,\n",
      {Surveyed(Packet("00:1A:2B:00:00:05", "192.168.1.15")), Surveyed(Packet("00:1A:2B:00:00:01", "192.168.1.11", 1)),
       Surveyed(Packet("00:1A:2B:00:00:07", "192.168.1.9"))});
  run.outcomes.resize(4);
  run.outcomes[0].state = RowState::Confirmed;
  run.outcomes[0].answer = REPLY_SET_OK;
  DevicePacket after = *run.check.changes[0].device;
  after.ipAddress.assign("192.168.1.50");
  after.serverIp.assign("10.0.0.250");
  after.serverPort = 20100;
  run.outcomes[0].after = after;
  run.outcomes[1].state = RowState::Refused;
  run.outcomes[1].answer = REPLY_BAD_PASSWORD;
  run.outcomes[2].state = RowState::Skipped;
  run.outcomes[3].state = RowState::Stopped;
  return run;
}

HandoverReport RunReport(const PlanRun& run) {
  HandoverReport report;
  report.site = QStringLiteral("North Wing");
  report.date = QDateTime(QDate(2026, 12, 17), QTime(9, 30));
  // The version macro has to be a string literal, since it is joined to the text in front of it at
  // compile time.
  report.program = QStringLiteral("tarnwick-cli " TARNWICK_VERSION);
  report.cards = {QStringLiteral("eth0 192.168.1.5/24")};
  AddPlanRun(report, QStringLiteral("north-wing.csv"), run.check, run.outcomes);
  return report;
}

// Flattens one side of the row's values, so a test can compare all cells in one expectation and a
// failure prints the whole list.
std::vector<QString> Befores(const HandoverRunRow& row) {
  std::vector<QString> values;
  for (const HandoverValue& value : row.values) values.push_back(value.before);
  return values;
}
std::vector<QString> Afters(const HandoverRunRow& row) {
  std::vector<QString> values;
  for (const HandoverValue& value : row.values) values.push_back(value.after);
  return values;
}

TEST(HandoverReportTest, ARunRowPerPlanRowWithItsValuesBeforeAndAfterAnswerAndConfirmation) {
  const HandoverReport report = RunReport(FourRows());
  ASSERT_TRUE(report.HasPlanRun());
  ASSERT_EQ(report.runRows.size(), 4u);
  EXPECT_EQ(report.rowsApplied, 1);

  const HandoverRunRow& moved = report.runRows[0];
  EXPECT_EQ(moved.line, 2);
  EXPECT_EQ(moved.mac, QStringLiteral("00:1A:2B:00:00:05"));
  EXPECT_EQ(moved.status, QStringLiteral("applied"));
  EXPECT_EQ(Befores(moved),
            (std::vector<QString>{"static", "192.168.1.15", "255.255.255.0", "192.168.1.1", "192.168.1.250:20000"}));
  EXPECT_EQ(Afters(moved),
            (std::vector<QString>{"static", "192.168.1.50", "255.255.255.0", "192.168.1.1", "10.0.0.250:20100"}));
  EXPECT_EQ(moved.answer, QStringLiteral("applied"));
  EXPECT_EQ(moved.confirmed, QStringLiteral("yes"));

  // A model 1 has no server settings: its server cells stay empty, although
  // the device announces a server address.
  const HandoverRunRow& refused = report.runRows[1];
  EXPECT_EQ(refused.status, QStringLiteral("refused"));
  EXPECT_EQ(Befores(refused), (std::vector<QString>{"static", "192.168.1.11", "255.255.255.0", "192.168.1.1", ""}));
  EXPECT_EQ(Afters(refused), (std::vector<QString>(kRunValues)));
  EXPECT_EQ(refused.answer, QStringLiteral("Invalid Password!"));
  EXPECT_EQ(refused.confirmed, QStringLiteral("no"));

  const HandoverRunRow& missing = report.runRows[2];
  EXPECT_EQ(missing.status, QStringLiteral("skipped"));
  EXPECT_EQ(Befores(missing), (std::vector<QString>(kRunValues)));
  EXPECT_EQ(missing.answer, QString());

  const HandoverRunRow& stopped = report.runRows[3];
  EXPECT_EQ(stopped.status, QStringLiteral("not reached"));
  EXPECT_EQ(stopped.confirmed, QString());
}

TEST(HandoverReportTest, ThePlansDevicesAreListedOnceWithTheirNewestValuesInAddressOrder) {
  const HandoverReport report = RunReport(FourRows());
  // The MAC no device answered for has no device line.
  ASSERT_EQ(report.devices.size(), 3u);
  // Numeric order puts .9 before .11 and .50; sorted as text, .9 would come last. The moved device
  // is placed by its new address.
  EXPECT_EQ(report.devices[0].address, QStringLiteral("192.168.1.9"));
  EXPECT_EQ(report.devices[1].mac, QStringLiteral("00:1A:2B:00:00:01"));
  EXPECT_EQ(report.devices[1].server, QString());
  // The moved device as the rescan showed it after its change.
  EXPECT_EQ(report.devices[2].mac, QStringLiteral("00:1A:2B:00:00:05"));
  EXPECT_EQ(report.devices[2].address, QStringLiteral("192.168.1.50"));
  EXPECT_EQ(report.devices[2].server, QStringLiteral("10.0.0.250:20100"));
}

TEST(HandoverReportTest, EachOutcomeHasTheStatusAnswerAndConfirmationOfTheCsvReport) {
  struct Case {
    RowState state;
    std::optional<std::uint8_t> answer;
    const char* status;
    const char* answerText;
    const char* confirmed;
  };
  const Case cases[] = {
      {RowState::Confirmed, REPLY_SET_OK, "applied", "applied", "yes"},
      {RowState::Unchanged, std::nullopt, "applied", "", "yes"},
      {RowState::NotConfirmed, REPLY_SET_OK, "not confirmed", "applied", "no"},
      {RowState::Refused, REPLY_PORT_MAPPING_ERROR, "refused", "Port Mapping Error", "no"},
      {RowState::Refused, REPLY_ROUTER_ERROR, "refused", "Router Connect Error!", "no"},
      {RowState::NoAnswer, std::nullopt, "not reached", "no answer", "no"},
      {RowState::NotSent, std::nullopt, "not reached", "", "no"},
      {RowState::Skipped, std::nullopt, "skipped", "", "no"},
      {RowState::Stopped, std::nullopt, "not reached", "", ""},
      {RowState::Waiting, std::nullopt, "not reached", "", ""},
  };
  const PlanCheck check =
      Check("00:1A:2B:00:00:05,,192.168.1.50,,,,\n", {Surveyed(Packet("00:1A:2B:00:00:05", "192.168.1.15"))});
  for (const Case& c : cases) {
    RowOutcome outcome;
    outcome.state = c.state;
    outcome.answer = c.answer;
    HandoverReport report;
    AddPlanRun(report, QStringLiteral("plan.csv"), check, std::span<const RowOutcome>(&outcome, 1));
    ASSERT_EQ(report.runRows.size(), 1u);
    SCOPED_TRACE(c.status + std::string(" / ") + c.answerText);
    EXPECT_EQ(report.runRows[0].status, QString::fromLatin1(c.status));
    EXPECT_EQ(report.runRows[0].answer, QString::fromLatin1(c.answerText));
    EXPECT_EQ(report.runRows[0].confirmed, QString::fromLatin1(c.confirmed));
  }
}

// Every state of the outcome table: the handover report's status, answer
// and confirmed cells are the table's, as the CSV report has them.
TEST(HandoverReportTest, EveryRowStateReadsAsTheOutcomeTableSays) {
  const PlanCheck check{{test::ChangeToSend()}, {0}};
  for (const test::RowOutcomeCase& c : test::RowOutcomeCases()) {
    SCOPED_TRACE(c.result);
    const RowOutcome outcome = c.Outcome();
    HandoverReport report;
    AddPlanRun(report, QStringLiteral("plan.csv"), check, std::span<const RowOutcome>(&outcome, 1));
    ASSERT_EQ(report.runRows.size(), 1u);
    EXPECT_EQ(report.runRows[0].status, QString::fromLatin1(c.status));
    EXPECT_EQ(report.runRows[0].answer, QString::fromLatin1(c.answerCell));
    EXPECT_EQ(report.runRows[0].confirmed, QString::fromLatin1(c.confirmed));
    EXPECT_EQ(report.rowsApplied, IsApplied(c.state) ? 1 : 0);
  }
}

TEST(HandoverReportTest, ACheckWithoutARunListsEveryRowNotReached) {
  const PlanRun run = FourRows();
  HandoverReport report;
  // An empty list of outcomes stands for a plan that was checked but not run; the rows must still
  // appear.
  AddPlanRun(report, QStringLiteral("plan.csv"), run.check, {});
  ASSERT_EQ(report.runRows.size(), 4u);
  for (const HandoverRunRow& row : report.runRows) EXPECT_EQ(row.status, QStringLiteral("not reached"));
  EXPECT_EQ(report.rowsApplied, 0);
  // The devices as the scan before saw them.
  ASSERT_EQ(report.devices.size(), 3u);
  EXPECT_EQ(report.devices[2].address, QStringLiteral("192.168.1.15"));
}

TEST(HandoverReportTest, AListsDevicesInNumericAddressOrderWithModelModeAndServer) {
  DevicePacket dhcp = Packet("00:1A:2B:00:00:02", "10.0.0.10", 0, 0);
  DevicePacket model3 = Packet("00:1A:2B:00:00:03", "10.0.0.9", 3);
  DevicePacket odd = Packet("00:1A:2B:00:00:04", "10.0.0.100");
  odd.modelSuffix = 2;
  odd.serverIp.assign("10.0.0.1\x1b[2J");  // a device's control bytes are shown, never sent to the page as they are
  // Given as .10, .100, .9 and expected as .9, .10, .100. Text order would leave them exactly as
  // given, so the test tells the two apart.
  const std::vector<HandoverDevice> lines = DeviceLines({{dhcp, {}, 0}, {odd, {}, 0}, {model3, {}, 0}});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].address, QStringLiteral("10.0.0.9"));
  EXPECT_EQ(lines[0].server, QString());
  EXPECT_EQ(lines[0].mode, QStringLiteral("static"));
  EXPECT_EQ(lines[1].address, QStringLiteral("10.0.0.10"));
  EXPECT_EQ(lines[1].mode, QStringLiteral("DHCP"));
  EXPECT_EQ(lines[1].server, QStringLiteral("192.168.1.250:20000"));
  // The escape byte comes out as the four visible characters \x1B, and the rest of the text and
  // the port follow unchanged.
  EXPECT_EQ(lines[2].server, QStringLiteral("10.0.0.1\\x1B[2J:20000"));
  EXPECT_FALSE(lines[2].model.isEmpty());
  EXPECT_NE(lines[2].model, lines[1].model);
}

TEST(HandoverReportTest, CardLinesNameTheCardsOrTheOneAddress) {
  // The address is a number with its first part in the highest byte: 0xC0A80105 is C0.A8.01.05,
  // which reads 192.168.1.5. The 24 is the prefix length after the slash.
  NetworkCard eth0{"eth0", 0xC0A80105, 24, 2};
  NetworkCard eth1{"eth1", 0x0A4D0201, 24, 3};
  const std::vector<NetworkCard> cards = {eth0, eth1};
  EXPECT_EQ(CardLines(cards), (QStringList{"eth0 192.168.1.5/24", "eth1 10.77.2.1/24"}));
  // With no cards, the fixed destination is named instead; with neither, the line says "none".
  EXPECT_EQ(CardLines({}, QStringLiteral("127.255.255.255")), QStringList{"requests sent to 127.255.255.255 only"});
  EXPECT_EQ(CardLines({}), QStringList{"none"});
}

// GoogleTest makes a new fixture for each test, so each has its own temporary folder and the fixed
// file name cannot clash. The folder is removed with the fixture.
class HandoverPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so a machine without the text tool
    // reports these tests as skipped, not failed.
    if (!test::HavePdfToText()) GTEST_SKIP() << test::kNoPdfToText;
    ASSERT_TRUE(m_dir.isValid());
  }
  // Returns the PDF's text, or an empty string if it could not be read, in which case the caller's
  // content checks fail too.
  QString Write(const HandoverReport& report) {
    const QString path = m_dir.filePath(QStringLiteral("handover.pdf"));
    QString error;
    EXPECT_TRUE(WriteHandoverPdfFile(report, path, error)) << error.toStdString();
    const std::optional<QString> text = test::PdfText(path);
    EXPECT_TRUE(text.has_value());
    return text.value_or(QString());
  }
  QTemporaryDir m_dir;
};

TEST_F(HandoverPdfTest, ThePdfReadsBackWithTitleBlockRunRowsAndDevices) {
  const QString text = Write(RunReport(FourRows()));
  EXPECT_TRUE(text.contains(QStringLiteral("Handover Report")));
  EXPECT_TRUE(text.contains(QStringLiteral("North Wing")));
  EXPECT_TRUE(text.contains(QStringLiteral("tarnwick-cli " TARNWICK_VERSION)));
  EXPECT_TRUE(text.contains(QStringLiteral("eth0 192.168.1.5/24")));
  EXPECT_TRUE(text.contains(QStringLiteral("north-wing.csv")));
  EXPECT_TRUE(text.contains(QStringLiteral("00:1A:2B:00:00:05")));
  // The value before the run in the row's line; under it the arrow and
  // the value the rescan showed.
  EXPECT_TRUE(text.contains(
      QRegularExpression(QStringLiteral("00:1A:2B:00:00:05 .*192\\.168\\.1\\.15[^\n]*\n[^\n]*→ 192\\.168\\.1\\.50"))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Invalid Password!")));
  EXPECT_TRUE(text.contains(QStringLiteral("Plan run: 1 of 4 rows have their planned values")));
  EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
}

TEST_F(HandoverPdfTest, ALongListRunsOverPagesEachWithItsHeaderRowAndNumber) {
  std::vector<FoundDevice> devices;
  // Device 299 is 0x12B, so its MAC ends in 01:2B and its address is 10.1.1.100. Addresses rise
  // with i, since the last part runs from 1 to 200 before the third goes up, and so device 299 is
  // also last in the sorted list.
  for (int i = 0; i < 300; ++i) {
    const std::string mac = QStringLiteral("00:1A:2B:00:%1:%2")
                                .arg(i >> 8, 2, 16, QLatin1Char('0'))
                                .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
                                .toUpper()
                                .toStdString();
    const std::string ip = "10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1);
    devices.push_back({Packet(mac.c_str(), ip.c_str(), static_cast<std::uint16_t>(i % 8)), {}, 0});
  }
  HandoverReport report;
  report.site = QStringLiteral("Depot");
  report.program = QStringLiteral("tarnwick " TARNWICK_VERSION);
  report.devices = DeviceLines(devices);
  const QString text = Write(report);
  // The text has a form feed after each page; skipping empty parts drops the one behind the last
  // feed, which would count as a page.
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_GT(pages.size(), 1);
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(pages[i].contains(QStringLiteral("MAC Address")));
    // The printed total must equal the number of pages found in the text.
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
  }
  EXPECT_TRUE(text.contains(QStringLiteral("00:1A:2B:00:01:2B")));  // the last device
  EXPECT_TRUE(text.contains(QStringLiteral("Devices (300)")));
}

TEST(HandoverPdfFileTest, AFileThatCannotBeWrittenIsRefusedWithItsReasonAndLeavesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The temporary folder exists but the subfolder does not, so opening the file fails whatever
  // rights the user has.
  const QString path = dir.filePath(QStringLiteral("no-such-folder/handover.pdf"));
  QString error;
  EXPECT_FALSE(WriteHandoverPdfFile(RunReport(FourRows()), path, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(path));
}

// Needs no text tool, so it stands outside the fixture and runs everywhere. The header at the
// start and the end marker at the end show that the output was not cut short.
TEST(HandoverPdfFileTest, ThePdfIsWrittenWholeToADevice) {
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  QString error;
  ASSERT_TRUE(WriteHandoverPdf(RunReport(FourRows()), buffer, error)) << error.toStdString();
  EXPECT_TRUE(buffer.data().startsWith("%PDF-"));
  EXPECT_TRUE(buffer.data().trimmed().endsWith("%%EOF"));
}

}  // namespace
}  // namespace tarnwick::report

// A plan written from the devices as they are: what Save as Plan writes,
// read back as the same plan, and asking nothing of any device.
#include <gtest/gtest.h>

#include "ScanFakes.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanTemplate.h"

namespace tarnwick::testing {
namespace {

TEST(PlanTemplateTest, TheDevicesAsTheyAreMakeAPlanThatChangesNothing) {
  DevicePacket onDhcp = StaticDevice("00:1A:2B:00:00:01", "192.168.1.11");
  onDhcp.ipType = 0;
  DevicePacket fixedServer = StaticDevice("00:1a:2b:00:00:02", "192.168.1.12");
  fixedServer.model = 2;  // no server settings
  DevicePacket noAddress = StaticDevice("00-1A-2B-00-00-03", "192.168.1.13");
  noAddress.gateway.assign("none");
  const std::vector<DevicePacket> devices = {StaticDevice("00:1A:2B:00:00:00", "192.168.1.10"), onDhcp, fixedServer,
                                             noAddress};
  std::vector<PlanRow> rows;
  for (const DevicePacket& device : devices) rows.push_back(CurrentValuesRow(device));

  const std::string written = PlanCsv(rows);
  EXPECT_EQ(written,
            "mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n"
            "00:1A:2B:00:00:00,STATIC,192.168.1.10,255.255.255.0,192.168.1.1,192.168.1.250,20000\r\n"
            "00:1A:2B:00:00:01,DHCP,192.168.1.11,255.255.255.0,192.168.1.1,192.168.1.250,20000\r\n"
            "00:1a:2b:00:00:02,STATIC,192.168.1.12,255.255.255.0,192.168.1.1,,\r\n"
            "00-1A-2B-00-00-03,STATIC,192.168.1.13,255.255.255.0,,192.168.1.250,20000\r\n");

  // Read back: the same rows, and written again the same bytes.
  const PlanParse read = ParsePlan(written);
  ASSERT_TRUE(read.ok());
  EXPECT_FALSE(read.note.has_value());
  ASSERT_EQ(read.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    PlanRow row = read.rows[i];
    EXPECT_EQ(row.line, static_cast<int>(i) + 2);
    row.line = 0;
    EXPECT_EQ(row, rows[i]) << i;
  }
  EXPECT_EQ(PlanCsv(read.rows), written);

  // Checked against the same devices: nothing to send, nothing wrong. (A
  // device whose gateway is no address gets one from Set Network's rules
  // when it is changed, so its row is a change even when left as it is.)
  std::vector<SurveyedDevice> surveyed;
  for (const DevicePacket& device : devices) surveyed.push_back({device, "127.0.0.1", {}});
  const PlanCheck check = CheckPlan(read.rows, surveyed);
  ASSERT_EQ(check.changes.size(), devices.size());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(check.changes[i].ok()) << i;
    EXPECT_TRUE(check.changes[i].bUnchanged) << i;
  }
}

// Rows with a place carry it: the door and location columns come after
// the plan's, and read back as the same rows.
TEST(PlanTemplateTest, RowsWithAPlaceCarryIt) {
  std::vector<PlanRow> rows = {CurrentValuesRow(StaticDevice("00:1A:2B:00:00:00", "192.168.1.10")),
                               CurrentValuesRow(StaticDevice("00:1A:2B:00:00:01", "192.168.1.11"))};
  rows[0].door = "D-214";
  rows[1].location = "North Wing, 2nd floor";
  const std::string written = PlanCsv(rows);
  EXPECT_EQ(written,
            "mac,ipType,ip,mask,gateway,serverIp,serverPort,door,location\r\n"
            "00:1A:2B:00:00:00,STATIC,192.168.1.10,255.255.255.0,192.168.1.1,192.168.1.250,20000,D-214,\r\n"
            "00:1A:2B:00:00:01,STATIC,192.168.1.11,255.255.255.0,192.168.1.1,192.168.1.250,20000,,"
            "\"North Wing, 2nd floor\"\r\n");
  const PlanParse read = ParsePlan(written);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.rows.size(), 2u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    PlanRow row = read.rows[i];
    row.line = 0;
    EXPECT_EQ(row, rows[i]) << i;
  }
}

// A device text a spreadsheet would run is written as text.
TEST(PlanTemplateTest, CellsCannotRunAsFormulas) {
  PlanRow row;
  row.mac = "=HYPERLINK(\"x\")";
  EXPECT_EQ(PlanCsv(std::vector<PlanRow>{row}),
            "mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n\"'=HYPERLINK(\"\"x\"\")\",,,,,,\r\n");
}

}  // namespace
}  // namespace tarnwick::testing

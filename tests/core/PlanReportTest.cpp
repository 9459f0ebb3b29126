#include "core/plan/PlanReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "support/EnglishMessages.h"

namespace tarnwick {
namespace {

SurveyedDevice Device(const char* mac, const char* ip) {
  SurveyedDevice d;
  InitDevicePacket(d.record);
  d.record.command = REPLY_DEVICE;
  d.record.macAddress.assign(mac);
  d.record.ipType = 1;
  d.record.ipAddress.assign(ip);
  d.record.subnetMask.assign("255.255.255.0");
  d.record.gateway.assign("192.168.1.1");
  d.record.serverIp.assign("192.168.1.250");
  d.record.serverPort = 20000;
  d.record.model = 4;
  d.sender = ip;
  return d;
}

PlanCheck Check(const std::string& lines, const std::vector<SurveyedDevice>& devices) {
  const PlanParse plan = ParsePlan("mac,ipType,ip,mask,gateway,serverIp,serverPort\n" + lines);
  EXPECT_TRUE(plan.ok());
  return CheckPlan(plan.rows, devices);
}

const char* const kHeaderLine = "line,mac,before,planned,after,answer,confirmed,note\r\n";

TEST(PlanReportTest, OneLinePerRowInPlanOrderWithWhatBecameOfIt) {
  const PlanCheck check = Check("00:1A:2B:00:00:05,,192.168.1.50,,,,\n"
                                "00:1a:2b:00:00:06,,192.168.1.51,,,,\n"
                                "00:1A:2B:00:00:07,STATIC,10.0.0.7,,,,\n"
                                "00:1A:2B:00:00:08,,192.168.1.52,,,,\n"
                                "00:1A:2B:00:00:09,,,,,,\n",
                                {Device("00:1A:2B:00:00:05", "192.168.1.15"), Device("00:1A:2B:00:00:06", "192.168.1.16"),
                                 Device("00:1A:2B:00:00:08", "192.168.1.18"), Device("00:1A:2B:00:00:09", "192.168.1.19")});
  std::vector<RowOutcome> outcomes(5);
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

  const std::string before15 = "\"static, IP 192.168.1.15, mask 255.255.255.0, gateway 192.168.1.1, server "
                               "192.168.1.250 port 20000\"";
  EXPECT_EQ(PlanReportCsv(check, outcomes),
            std::string(kHeaderLine) +
                "2,00:1A:2B:00:00:05," + before15 +
                ",\"static, IP 192.168.1.50, mask 255.255.255.0, gateway 192.168.1.1, server 192.168.1.250 port "
                "20000\",\"static, IP 192.168.1.50, mask 255.255.255.0, gateway 192.168.1.1, server 192.168.1.250 "
                "port 20000\",applied,yes,\r\n"
                "3,00:1a:2b:00:00:06,\"static, IP 192.168.1.16, mask 255.255.255.0, gateway 192.168.1.1, server "
                "192.168.1.250 port 20000\",\"static, IP 192.168.1.51, mask 255.255.255.0, gateway 192.168.1.1, "
                "server 192.168.1.250 port 20000\",,Invalid Password!,no,Invalid Password!\r\n"
                "4,00:1A:2B:00:00:07,,\"static, IP 10.0.0.7\",,,no,skipped: not found: no device with this MAC "
                "address answered the scan\r\n"
                "5,00:1A:2B:00:00:08,\"static, IP 192.168.1.18, mask 255.255.255.0, gateway 192.168.1.1, server "
                "192.168.1.250 port 20000\",\"static, IP 192.168.1.52, mask 255.255.255.0, gateway 192.168.1.1, "
                "server 192.168.1.250 port 20000\",,,,not sent: the run stopped before this row\r\n"
                "6,00:1A:2B:00:00:09,\"static, IP 192.168.1.19, mask 255.255.255.0, gateway 192.168.1.1, server "
                "192.168.1.250 port 20000\",\"static, IP 192.168.1.19, mask 255.255.255.0, gateway 192.168.1.1, "
                "server 192.168.1.250 port 20000\",,,yes,already as planned: nothing sent\r\n");
}

TEST(PlanReportTest, WithoutARunTheNotesAreTheChecksFindings) {
  const PlanCheck check = Check("00:1A:2B:00:00:05,,192.168.1.15,,,,\n00:1A:2B:00:00:07,DHCP,,,,,\n",
                                {Device("00:1A:2B:00:00:05", "192.168.1.15")});
  const std::string csv = PlanReportCsv(check, {});
  EXPECT_NE(csv.find(",,,,already as planned\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("3,00:1A:2B:00:00:07,,DHCP,,,,not found: no device with this MAC address answered the "
                     "scan\r\n"),
            std::string::npos)
      << csv;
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
  const std::string csv = PlanReportCsv(check, outcomes);
  EXPECT_NE(csv.find("gateway =1+1\xC3\xA9,"), std::string::npos) << "Latin-1 é as UTF-8: " << csv;
  EXPECT_NE(csv.find(",applied,no,\"'-\"\"odd\"\" is outside this computer's networks (eth0 10.0.0.5/24)"),
            std::string::npos)
      << csv;
}

}  // namespace
}  // namespace tarnwick

#include "cli/DeviceScanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InProcessCli.h"
#include "cli/TransportSession.h"
#include "support/FakeSiteRecorder.h"
#include "support/FakeTransport.h"
#include "support/PacketBuilder.h"

namespace tarnwick::test {
namespace {

using testing::FakeSiteRecorder;

// tarnwick-cli's scan hands the panels it saw to the site file once, when
// it ends, however often each answered; a write that fails leaves the scan
// as it was and is told once.
TEST(DeviceScannerRecordTest, AScanRecordsItsPanelsOnceAtItsEnd) {
  CapturedConsole console;
  auto transport = std::make_unique<FakeTransport>();
  transport->answersToScans = {PacketBuilder::Panel("00:1A:2B:00:00:01", "192.168.1.21"),
                               PacketBuilder::Panel("00:1a:2b:00:00:02", "192.168.1.22")};
  cli::TransportSession session(std::move(transport), console);
  ASSERT_TRUE(session.Open());
  FakeSiteRecorder recorder;
  cli::DeviceScanner scanner(session);
  scanner.SetRecorder(&recorder);
  ASSERT_TRUE(scanner.Run(0.1));
  ASSERT_EQ(recorder.seen.size(), 1u);
  ASSERT_EQ(recorder.seen[0].size(), 2u);
  EXPECT_EQ(recorder.seen[0][0].mac, "00:1A:2B:00:00:01");
  EXPECT_EQ(recorder.seen[0][1].mac, "00:1A:2B:00:00:02");
  EXPECT_EQ(recorder.seen[0][1].settings.ip, "192.168.1.22");
  EXPECT_EQ(scanner.TakeRecordError(), std::nullopt);

  recorder.FailOn(FakeSiteRecorder::Call::PanelsSeen, 2);
  ASSERT_TRUE(scanner.Run(0.1)) << "the scan itself succeeds";
  EXPECT_EQ(scanner.Devices().size(), 2u);
  EXPECT_EQ(scanner.TakeRecordError(), recorder.failure);
  EXPECT_EQ(scanner.TakeRecordError(), std::nullopt);
}

}  // namespace
}  // namespace tarnwick::test

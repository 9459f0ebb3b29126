// Keep Scanning in the main window, on the offscreen platform with a fake
// transport whose devices the test switches off, readdresses and brings
// back: the Last Seen column, offline rows greyed and kept, marks until the
// next Scan, and the pause while a row is selected. The window runs on the
// test's time: cycles pass only as the test moves it on, so what must not
// happen is shown not to happen however long the time.
#include <gtest/gtest.h>

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/protocol/PacketCodec.h"
#include "core/scan/KeepScanning.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/WatchControls.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/listview/ListColumns.h"
#include "sim/SimDevices.h"
#include "support/EventLoop.h"
#include "support/FakeClock.h"

namespace tarnwick {
namespace {

using test::WaitFor;

using std::chrono::milliseconds;

// Short cycles: a tick every 100 ms, a cycle of three.
constexpr int kIntervalMs = 300;
constexpr milliseconds kTick{kIntervalMs / 3};
// Enough of the test's time for anything that is to happen.
constexpr milliseconds kLong{60 * kIntervalMs};

class WatchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    MessageBoxes::ClearShown();
    m_devices = sim::MakeDevices(4, {4});
    auto transport = std::make_unique<test::FakeTransport>();
    transport->answersToScans = m_devices;
    m_fake = transport.get();
    auto clock = std::make_unique<test::FakeClock>();
    auto timers = std::make_unique<test::FakeTimers>(*clock, [](int) {});
    m_timers = timers.get();
    CTarnwickDlg::Parts parts{std::move(transport), {}, kIntervalMs};
    parts.clock = std::move(clock);
    parts.timer = std::move(timers);
    m_dlg = std::make_unique<CTarnwickDlg>(std::move(parts));
    m_timers->SetOnTick([w = m_dlg.get()](int id) { w->OnTimer(id); });
    m_dlg->resize(900, 600);
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    // Access keys reach an active window only.
    m_dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    ASSERT_TRUE(WaitFor([&] { return Rows() == 4; })) << Rows();
  }
  void TearDown() override {
    m_dlg.reset();
    MessageBoxes::SetTestMode(false);
  }

  // Moves the test's time on a tick at a time, each tick's answers let in,
  // until `done` holds (true) or `limit` has passed (false).
  bool Within(milliseconds limit, const std::function<bool()>& done) {
    for (milliseconds passed{0}; !done(); passed += kTick) {
      if (passed >= limit) return false;
      m_timers->AdvanceBy(kTick);
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    return true;
  }
  void Pass(milliseconds time) {
    Within(time, [] { return false; });
  }

  int Rows() const { return m_dlg->DeviceModel().rowCount(); }
  QPushButton& KeepScanning() const { return *m_dlg->findChild<QPushButton*>(QStringLiteral("keepScanningButton")); }
  QString StateLine() const {
    const auto* label = m_dlg->findChild<QLabel*>(QStringLiteral("scanStateLabel"));
    return label->isVisible() ? label->text() : QString();
  }
  // A cell of the device's row, in any role.
  QVariant Data(const DevicePacket& device, int column, int role = Qt::DisplayRole) const {
    const int row = m_dlg->Controller().Table().FindRow(device.macAddress.view());
    if (row < 0) return {};
    return m_dlg->DeviceModel().index(row, column).data(role);
  }
  QString Tip(const DevicePacket& device) const { return Data(device, kColumnIp, Qt::ToolTipRole).toString(); }
  bool Greyed(const DevicePacket& device) const { return Data(device, kColumnIp, Qt::ForegroundRole).isValid(); }
  bool Bold(const DevicePacket& device) const {
    const QVariant font = Data(device, kColumnMac, Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
  }
  int ScanRequestsSent() const {
    return static_cast<int>(std::count_if(m_fake->sentPackets.begin(), m_fake->sentPackets.end(),
                                          [](const DevicePacket& p) { return p.command == CMD_SCAN; }));
  }
  void Answering(std::vector<DevicePacket> devices) { m_fake->answersToScans = std::move(devices); }
  void ClickRow(int shownRow) {
    CTarnwickListCtrl& list = m_dlg->DeviceList();
    const QRect rect = list.visualRect(m_dlg->Model().index(shownRow, kColumnIp));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
  }
  void ClickBesideTheRows() {
    CTarnwickListCtrl& list = m_dlg->DeviceList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, list.viewport()->height() - 5));
  }

  std::vector<DevicePacket> m_devices;
  test::FakeTransport* m_fake = nullptr;
  test::FakeTimers* m_timers = nullptr;
  std::unique_ptr<CTarnwickDlg> m_dlg;
};

TEST_F(WatchWindowTest, SilentDevicesGreyOfflineAndComeBackMarkedUntilTheNextScan) {
  CTarnwickListCtrl& list = m_dlg->DeviceList();
  EXPECT_TRUE(list.isColumnHidden(kColumnLastSeen));
  EXPECT_TRUE(KeepScanning().isCheckable());
  QTest::mouseClick(&KeepScanning(), Qt::LeftButton);
  ASSERT_TRUE(KeepScanning().isChecked());
  EXPECT_FALSE(list.isColumnHidden(kColumnLastSeen));
  EXPECT_TRUE(StateLine().startsWith(QStringLiteral("Keeping watch: cycle 1, next in 1 s \u2014 4 devices, 0 offline")))
      << StateLine().toStdString();
  for (const DevicePacket& device : m_devices) {
    EXPECT_TRUE(
        Data(device, kColumnLastSeen).toString().contains(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d"))))
        << Data(device, kColumnLastSeen).toString().toStdString();
  }

  // Two panels lose power: greyed after three cycles, still in the list.
  const DevicePacket off1 = m_devices[1];
  const DevicePacket off2 = m_devices[2];
  Answering({m_devices[0], m_devices[3]});
  ASSERT_TRUE(Within(kLong, [&] { return Greyed(off1) && Greyed(off2); }));
  const int cycleOffline = m_dlg->Watching().Watch().State().cycle;
  EXPECT_GE(cycleOffline, 1 + SiteWatch::kOfflineCycles);
  EXPECT_EQ(Rows(), 4);
  EXPECT_FALSE(Greyed(m_devices[0]));
  const QString lastSeen = Data(off1, kColumnLastSeen).toString();
  EXPECT_TRUE(Tip(off1).contains(QStringLiteral("Offline: no answer since ") + lastSeen)) << Tip(off1).toStdString();
  ASSERT_TRUE(Within(kLong, [&] { return StateLine().endsWith(QStringLiteral("4 devices, 2 offline")); }))
      << StateLine().toStdString();
  // An offline row never goes by itself.
  Pass(kLong);
  EXPECT_EQ(Rows(), 4);
  EXPECT_TRUE(Greyed(off1));
  EXPECT_EQ(Data(off1, kColumnLastSeen).toString(), lastSeen);

  // One comes back, the other after a new address; a new panel appears.
  DevicePacket moved = off2;
  moved.ipAddress.assign("192.168.77.7");
  DevicePacket fresh = sim::MakeDevices(5, {4})[4];
  Answering({m_devices[0], off1, moved, m_devices[3], fresh});
  ASSERT_TRUE(Within(kLong, [&] { return !Greyed(off1) && !Greyed(off2) && Rows() == 5; }));
  EXPECT_TRUE(Bold(off1));
  EXPECT_EQ(Tip(off1), QStringLiteral("Back after being offline"));
  EXPECT_TRUE(Bold(moved));
  EXPECT_EQ(Data(moved, kColumnIp).toString(), QStringLiteral("192.168.77.7"));
  ASSERT_TRUE(Within(kLong, [&] { return Bold(fresh); }));
  EXPECT_EQ(Tip(fresh), QStringLiteral("Appeared since the watch began"));
  EXPECT_FALSE(Bold(m_devices[0]));
  EXPECT_TRUE(Tip(m_devices[0]).isEmpty());

  // An address change of a device that never went away.
  const QString oldIp = Data(m_devices[3], kColumnIp).toString();
  DevicePacket readdressed = m_devices[3];
  readdressed.ipAddress.assign("192.168.77.8");
  Answering({m_devices[0], off1, moved, readdressed, fresh});
  ASSERT_TRUE(Within(kLong, [&] { return Bold(readdressed); }));
  EXPECT_EQ(Tip(readdressed), QStringLiteral("Changed from ") + oldIp);

  // Scan: the watch ends, the marks go, the list starts afresh.
  Answering({m_devices[0], off1});
  QTest::mouseClick(m_dlg->findChild<QPushButton*>(QStringLiteral("scanButton")), Qt::LeftButton);
  EXPECT_FALSE(KeepScanning().isChecked());
  ASSERT_TRUE(WaitFor([&] { return Rows() == 2; }));
  EXPECT_FALSE(Bold(off1));
  EXPECT_TRUE(Tip(off1).isEmpty());
  EXPECT_FALSE(StateLine().startsWith(QStringLiteral("Keeping watch")));
  // Only the single scan's own requests: two more, 5.5 s apart.
  const int sent = ScanRequestsSent();
  m_timers->AdvanceBy(std::chrono::hours(1));
  EXPECT_EQ(ScanRequestsSent(), sent + 2);
}

TEST_F(WatchWindowTest, ASelectedRowPausesTheWatchUntilItIsLetGo) {
  QTest::mouseClick(&KeepScanning(), Qt::LeftButton);
  ASSERT_TRUE(Within(kLong, [&] { return m_dlg->Watching().Watch().State().cycle >= 2; }));
  ClickRow(0);
  const std::string picked = m_dlg->Controller().SelectedDeviceMac();
  ASSERT_FALSE(picked.empty());
  ASSERT_TRUE(Within(kLong, [&] {
    return StateLine().startsWith(QStringLiteral("Keeping watch paused (a device is selected)"));
  })) << StateLine().toStdString();

  // Nothing goes out and nobody goes offline while the operator reads the row.
  Answering({m_devices[0]});
  const int sent = ScanRequestsSent();
  Pass(kLong);
  EXPECT_EQ(ScanRequestsSent(), sent);
  for (const DevicePacket& device : m_devices) EXPECT_FALSE(Greyed(device));
  EXPECT_EQ(m_dlg->Controller().SelectedDeviceMac(), picked);
  EXPECT_EQ(m_dlg->DeviceList().SelectedRow(), 0);
  EXPECT_TRUE(KeepScanning().isChecked());

  // Let go: the watch goes on, and the silent devices go offline in time.
  ClickBesideTheRows();
  ASSERT_EQ(m_dlg->Controller().SelectedDeviceMac(), "");
  ASSERT_TRUE(Within(kLong, [&] { return StateLine().startsWith(QStringLiteral("Keeping watch: cycle")); }));
  EXPECT_GT(ScanRequestsSent(), sent);
  ASSERT_TRUE(Within(kLong, [&] { return Greyed(m_devices[1]) && Greyed(m_devices[2]) && Greyed(m_devices[3]); }));
  EXPECT_FALSE(Greyed(m_devices[0]));
}

TEST_F(WatchWindowTest, SwitchedOffTheListKeepsWhatTheWatchSawAndTheWindowRestsAfterClosing) {
  // A click on a row ends the opening scan's refresh, as always: from here
  // on every request is the watch's.
  ClickRow(0);
  ClickBesideTheRows();
  ASSERT_FALSE(m_timers->IsActive(SCAN_TIMER_ID));
  QTest::mouseClick(&KeepScanning(), Qt::LeftButton);
  Answering({m_devices[0], m_devices[1], m_devices[2]});
  ASSERT_TRUE(Within(kLong, [&] { return Greyed(m_devices[3]); }));
  QTest::mouseClick(&KeepScanning(), Qt::LeftButton);
  EXPECT_FALSE(KeepScanning().isChecked());
  EXPECT_FALSE(StateLine().startsWith(QStringLiteral("Keeping watch")));
  const int sent = ScanRequestsSent();
  Pass(kLong);
  EXPECT_EQ(ScanRequestsSent(), sent);
  EXPECT_TRUE(Greyed(m_devices[3]));
  EXPECT_EQ(Rows(), 4);

  // Switched on again (by its access key), the watch goes on from what it
  // knew; closing the window ends it.
  QTest::keyClick(m_dlg.get(), Qt::Key_K, Qt::AltModifier);
  ASSERT_TRUE(WaitFor([&] { return KeepScanning().isChecked(); }));
  EXPECT_GT(ScanRequestsSent(), sent);
  EXPECT_TRUE(Greyed(m_devices[3]));
  // A click by the access key still on its way when the window closes
  // starts nothing.
  QTest::keyClick(m_dlg.get(), Qt::Key_K, Qt::AltModifier);
  QTest::keyClick(m_dlg.get(), Qt::Key_K, Qt::AltModifier);
  m_dlg->close();
  EXPECT_FALSE(KeepScanning().isChecked());
  const int closed = ScanRequestsSent();
  Pass(kLong);
  EXPECT_EQ(ScanRequestsSent(), closed);
  EXPECT_FALSE(KeepScanning().isChecked());
}

// A flood of made-up MACs beyond the full list: a count on the state line,
// no row, no mark, nobody offline. A second host announcing a panel's MAC
// marks that row, as the list marks two senders.
TEST_F(WatchWindowTest, AFullListCountsNewMacsAndASecondHostMarksTheRow) {
  m_dlg->Controller().Table().SetRowLimit(4);
  QTest::mouseClick(&KeepScanning(), Qt::LeftButton);
  ASSERT_TRUE(KeepScanning().isChecked());
  std::vector<DevicePacket> flood = m_devices;
  for (int i = 10; i < 30; ++i) {
    DevicePacket made = m_devices[0];
    made.macAddress.assign("02:00:00:00:01:" + std::to_string(i));
    flood.push_back(made);
  }
  Answering(flood);
  m_fake->Deliver({m_devices[1]}, "192.168.1.66");
  const int from = m_dlg->Watching().Watch().State().cycle;
  ASSERT_TRUE(
      Within(kLong, [&] { return m_dlg->Watching().Watch().State().cycle >= from + SiteWatch::kOfflineCycles + 1; }));
  ASSERT_TRUE(Within(kLong, [&] { return StateLine().contains(QStringLiteral("; list full: ")); }))
      << StateLine().toStdString();
  EXPECT_TRUE(StateLine().contains(QStringLiteral("4 devices, 0 offline; list full: "))) << StateLine().toStdString();
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(m_dlg->Watching().Watch().Find("02:00:00:00:01:10"), nullptr);
  EXPECT_TRUE(Tip(m_devices[1]).contains(QStringLiteral("Announced by a second host too: 192.168.1.66")))
      << Tip(m_devices[1]).toStdString();
  EXPECT_TRUE(Bold(m_devices[1]));
  EXPECT_FALSE(Bold(m_devices[2]));
}

}  // namespace
}  // namespace tarnwick

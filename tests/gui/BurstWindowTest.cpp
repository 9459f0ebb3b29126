// A burst into the main window: tarnwick-sim with 5,000 devices answers the
// window's first scan within a 500 ms jitter window (loopback only); the
// list ends with exactly 5,000 rows, one per device.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QUdpSocket>

#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "support/Loopback.h"
#include "support/SimProcess.h"

namespace tarnwick {
namespace {

TEST(BurstWindowTest, FiveThousandDevicesAnsweringWithinHalfASecondGiveFiveThousandRows) {
  MessageBoxes::SetTestMode(true);
  MessageBoxes::ClearShown();
  const quint16 listenPort = test::FreeUdpPort();
  ASSERT_NE(listenPort, 0);
  test::SimProcess sim({QStringLiteral("--devices"), QStringLiteral("5000"), QStringLiteral("--jitter-ms"),
                        QStringLiteral("500"), QStringLiteral("--reply-port"), QString::number(listenPort),
                        QStringLiteral("--quiet")});
  ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();

  const auto shown = test::LoopbackWindow(sim.Port(), listenPort);  // opens the sockets and scans
  CTarnwickDlg& window = *shown;
  window.show();
  ASSERT_TRUE(window.Transport().IsOpen());

  // Until every device is in, then a little longer: nothing may follow.
  QDeadlineTimer deadline(60000);
  while (window.Model().rowCount() < 5000 && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QDeadlineTimer settle(700);
  while (!settle.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);

  const DeviceTable& table = window.Controller().Table();
  EXPECT_EQ(window.Model().rowCount(), 5000);
  ASSERT_EQ(table.RowCount(), 5000);
  QSet<QString> macs;
  for (int row = 0; row < table.RowCount(); ++row) {
    macs.insert(QString::fromStdString(table.Row(row).macAddress.str()));
  }
  EXPECT_EQ(macs.size(), 5000);
  EXPECT_EQ(test::Udp(window).DroppedDatagrams(), 0u);
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();
}

}  // namespace
}  // namespace tarnwick

// The window on a computer with two network cards, each wired to a device
// network of its own (the two-subnet network lab): it finds every device of
// both networks with the protocol's real addresses, knows each row's card,
// marks a device outside both subnets, and changes a device on the second
// network by that network's card alone. The outer test re-executes this program inside the lab; the
// inner case refuses to run anywhere else.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QTest>
#include <QUdpSocket>
#include <memory>

#include "core/protocol/PacketCodec.h"
#include "core/scan/ScanController.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "net/UdpTransport.h"
#include "support/NetLab.h"
#include "support/SimProcess.h"

namespace tarnwick {
namespace {

TEST(NetLabWindow, FindsEveryDeviceOnBothCardsAndChangesOneOnTheSecond) {
  RUN_IN_LAB("NetLabWindowInside.DISABLED_TwoCards", test::LabMode::TwoSubnets);
}

// A simulator on device network `net` ("a" or "b"), as a lab's panels are.
std::unique_ptr<test::SimProcess> LabSim(const char* net, int devices, const char* firstIp, int firstIndex) {
  return std::make_unique<test::SimProcess>(
      test::SimProcess::Through{
          {QStringLiteral(TARNWICK_NETLAB), QStringLiteral("--device"), QString::fromLatin1(net)}},
      QStringList{QStringLiteral("--allow-remote"), QStringLiteral("--listen"), QStringLiteral("0.0.0.0"),
                  QStringLiteral("--port"), QStringLiteral("9000"), QStringLiteral("--devices"),
                  QString::number(devices), QStringLiteral("--first-ip"), QString::fromLatin1(firstIp),
                  QStringLiteral("--first-index"), QString::number(firstIndex)});
}

QString Status(const CTarnwickDlg& window) { return window.findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); }

TEST(NetLabWindowInside, DISABLED_TwoCards) {
  ASSERT_TRUE(test::InsideTwoSubnetLab()) << "refusing to broadcast outside the two-subnet network lab";
  // Network a: three panels in its subnet and one with a factory address
  // outside both; network b: two panels.
  std::vector<std::unique_ptr<test::SimProcess>> sims;
  sims.push_back(LabSim("a", 3, "10.77.1.10", 0));
  sims.push_back(LabSim("a", 1, "192.168.0.100", 10));
  sims.push_back(LabSim("b", 2, "10.77.2.10", 20));
  for (const auto& sim : sims) ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();

  // The protocol's own addresses: requests by every card.
  CTarnwickDlg window(CTarnwickDlg::Parts{std::make_unique<UdpTransport>(), {}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Model().rowCount() == 6; }, 5000))
      << "rows: " << window.Model().rowCount();

  const QComboBox& cards = window.CardChoice();
  ASSERT_EQ(cards.count(), 3);
  EXPECT_EQ(cards.itemText(0), QStringLiteral("All network cards"));
  QStringList items{cards.itemText(1), cards.itemText(2)};
  items.sort();
  EXPECT_EQ(items, (QStringList{QStringLiteral("twa \u2014 10.77.1.1/24"), QStringLiteral("twb \u2014 10.77.2.1/24")}));

  const ScanController& c = window.Controller();
  const DeviceTableModel& model = window.DeviceModel();
  int rowB = -1;
  for (int row = 0; row < c.Table().RowCount(); ++row) {
    const std::string ip = c.Table().Row(row).ipAddress.str();
    const NetworkCard* card = c.DeviceCard(c.Table().Row(row).macAddress.view());
    const bool marked = !model.data(model.index(row, kColumnNo), Qt::DecorationRole).value<QIcon>().isNull();
    SCOPED_TRACE(ip);
    if (ip == "192.168.0.100") {
      EXPECT_EQ(card, nullptr);
      EXPECT_TRUE(marked);
      // It sits on network a: its answer came in by twa, and the list says so.
      EXPECT_EQ(model.data(model.index(row, kColumnInterface)).toString(), QStringLiteral("twa"));
      EXPECT_EQ(model.data(model.index(row, kColumnIp), Qt::ToolTipRole).toString(),
                QStringLiteral("192.168.0.100 is outside the network of the card it answered on (twa 10.77.1.1/24") +
                    QStringLiteral("): its web page will not open until its address is changed with Set Network"));
      continue;
    }
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, ip.rfind("10.77.1.", 0) == 0 ? "twa" : "twb");
    EXPECT_FALSE(marked);
    if (ip == "10.77.2.11") rowB = row;
  }
  ASSERT_GE(rowB, 0);

  // The end of the scan, without waiting for its two refresh ticks.
  window.Controller().OnTimer(SCAN_TIMER_ID);
  window.Controller().OnTimer(SCAN_TIMER_ID);
  EXPECT_EQ(Status(window), QStringLiteral("    Scan done: 6 devices on 2 network cards"));

  // A change of a device on network b: its answer comes back by twb, the
  // window scans again and the device's row shows its new address.
  const std::string mac = c.Table().Row(rowB).macAddress.str();
  window.Controller().OnClickDeviceList(mac);
  // The request carries the password: it goes by twb alone, and a static
  // address is judged by twb's network.
  EXPECT_EQ(CardsText(c.RequestCards()), "twb 10.77.2.1/24");
  ASSERT_TRUE(window.Controller().SendSetNetworkRequest(
      ChangeRequest{1, "10.77.2.60", "255.255.255.0", "10.77.2.1", "10.77.2.1", 20000, "1234"}));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const int row = c.Table().FindRow(mac);
        return row >= 0 && c.Table().Row(row).ipAddress.str() == "10.77.2.60";
      },
      5000))
      << "status: " << Status(window).toStdString();
  ASSERT_NE(c.DeviceCard(mac), nullptr);
  EXPECT_EQ(c.DeviceCard(mac)->name, "twb");
  EXPECT_TRUE(sims[2]->WaitForOutput(QStringLiteral("settings applied")));
  // Network a never heard the change: a scan sent to its simulators now,
  // from twa, travels after anything sent there before, and once one of
  // them logs it no change request is before it. (One of the two takes a
  // datagram sent to the port they share; each takes every broadcast.)
  QUdpSocket probe;
  ASSERT_TRUE(probe.bind(QHostAddress(QStringLiteral("10.77.1.1")), 0));
  const EncodeResult scan = EncodePacket(BuildScanRequest());
  const QByteArray scanBytes(reinterpret_cast<const char*>(scan.bytes.data()),
                             static_cast<qsizetype>(scan.bytes.size()));
  ASSERT_EQ(probe.writeDatagram(scanBytes, QHostAddress(QStringLiteral("10.77.1.2")), kDevicePort), scanBytes.size());
  const QString mark = QStringLiteral("scan from 10.77.1.1:%1:").arg(probe.localPort());
  QString logA;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (int i : {0, 1}) {
          const QString log = sims[static_cast<std::size_t>(i)]->Stdout();
          if (log.contains(mark)) logA = log;
        }
        return !logA.isEmpty();
      },
      5000));
  EXPECT_FALSE(logA.contains(QStringLiteral("change request from"))) << logA.toStdString();
  std::cout << "lab: window found " << c.Table().RowCount() << " devices by " << cards.count() - 1 << " cards; " << mac
            << " changed to 10.77.2.60 on twb\n";
}

}  // namespace
}  // namespace tarnwick

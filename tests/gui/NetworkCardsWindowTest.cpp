// The window on a computer with several network cards (a fake transport
// lists them): the card choice beside Scan, remembered between runs and
// read again at every Scan; rows outside every card's subnet marked; the
// status line at the end of a scan.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/protocol/DottedQuad.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/WindowSettings.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "sim/SimDevices.h"

namespace tarnwick {
namespace {

constexpr std::uint32_t Ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return AddressValue({a, b, c, d});
}

std::vector<NetworkCard> TwoCards() {
  return {{"eth0", Ip(10, 0, 0, 5), 24, 2}, {"eth0", Ip(192, 168, 1, 5), 24, 2}, {"wlan0", Ip(172, 16, 4, 20), 22, 3}};
}

QStringList Items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

QString Status(const CTarnwickDlg& window) { return window.findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); }

class NetworkCardsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenWindowSettings()->remove(QLatin1String(kSettingNetworkCard)); }
  void TearDown() override { OpenWindowSettings()->remove(QLatin1String(kSettingNetworkCard)); }
};

TEST_F(NetworkCardsWindowTest, TheChoiceListsEveryCardAndIsRememberedForTheNextRun) {
  test::FakeTransport* fake = nullptr;
  auto window = test::FakeCardsWindow(fake, TwoCards());
  QComboBox& combo = window->CardChoice();
  EXPECT_TRUE(combo.isEnabled());
  EXPECT_EQ(Items(combo),
            (QStringList{QStringLiteral("All network cards"), QStringLiteral("eth0 \u2014 10.0.0.5/24, 192.168.1.5/24"),
                         QStringLiteral("wlan0 \u2014 172.16.4.20/22")}));
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_TRUE(fake->choice.empty());

  // A device found by all cards; then the operator picks wlan0 with the
  // keyboard: each choice scans again, as Scan does, and the list starts
  // empty, so no row is left from the cards no longer asked.
  fake->Deliver({sim::MakeDevice(0, {0})});
  ASSERT_EQ(window->Model().rowCount(), 1);
  const int cardReads = fake->cardReads;
  const std::size_t sent = fake->sent.size();
  combo.setFocus();
  QTest::keyClick(&combo, Qt::Key_Down);
  EXPECT_EQ(window->Model().rowCount(), 0);
  EXPECT_EQ(fake->sent.size(), sent + 1);
  EXPECT_EQ(fake->sentPackets.back().command, CMD_SCAN);
  EXPECT_EQ(fake->choice, (std::vector<std::string>{"eth0"}));
  QTest::keyClick(&combo, Qt::Key_Down);
  EXPECT_EQ(fake->sent.size(), sent + 2);
  EXPECT_EQ(fake->cardReads, cardReads + 2);
  EXPECT_EQ(combo.currentText(), QStringLiteral("wlan0 \u2014 172.16.4.20/22"));
  EXPECT_EQ(fake->choice, (std::vector<std::string>{"wlan0"}));
  EXPECT_EQ(window->Controller().SendingCards().size(), 1u);
  EXPECT_TRUE(window->IsRefreshTimerActive());
  window.reset();

  // The next run starts on it.
  auto again = test::FakeCardsWindow(fake, TwoCards());
  EXPECT_EQ(again->CardChoice().currentText(), QStringLiteral("wlan0 \u2014 172.16.4.20/22"));
  EXPECT_EQ(fake->choice, (std::vector<std::string>{"wlan0"}));
  again.reset();

  // A run without that card scans on all, and keeps the remembered choice
  // for when the card is back.
  auto without = test::FakeCardsWindow(fake, {TwoCards()[0]});
  EXPECT_EQ(without->CardChoice().currentIndex(), 0);
  EXPECT_TRUE(fake->choice.empty());
  EXPECT_EQ(OpenWindowSettings()->value(QLatin1String(kSettingNetworkCard)).toString(), QStringLiteral("wlan0"));
}

TEST_F(NetworkCardsWindowTest, ScanReadsTheCardsAgainAndKeepsTheChoice) {
  test::FakeTransport* fake = nullptr;
  auto window = test::FakeCardsWindow(fake, TwoCards());
  QComboBox& combo = window->CardChoice();
  QTest::keyClick(&combo, Qt::Key_Down);  // eth0
  ASSERT_EQ(fake->choice, (std::vector<std::string>{"eth0"}));

  // A VPN with a broadcast-capable card starts; the next Scan lists it.
  fake->cards.push_back({"tap0", Ip(10, 8, 0, 2), 24, 9});
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("scanButton")), Qt::LeftButton);
  ASSERT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.itemText(3), QStringLiteral("tap0 \u2014 10.8.0.2/24"));
  EXPECT_EQ(combo.currentText(), QStringLiteral("eth0 \u2014 10.0.0.5/24, 192.168.1.5/24"));
  EXPECT_EQ(fake->choice, (std::vector<std::string>{"eth0"}));

  // The chosen card is unplugged: the next Scan goes out by all cards.
  fake->cards = {{"wlan0", Ip(172, 16, 4, 20), 22, 3}};
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("scanButton")), Qt::LeftButton);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_TRUE(fake->choice.empty());
}

TEST_F(NetworkCardsWindowTest, AGivenAddressLeavesNothingToChoose) {
  test::FakeTransport* fake = nullptr;
  auto window = test::FakeWindow(fake);  // one fixed destination
  EXPECT_FALSE(window->CardChoice().isEnabled());
  EXPECT_EQ(window->CardChoice().toolTip(),
            QStringLiteral("Requests go to the address given on the command line (--broadcast)."));
}

TEST_F(NetworkCardsWindowTest, ARowOutsideEveryCardIsMarkedAndSaysWhy) {
  DevicePacket inside = sim::MakeDevice(0, {0});  // 192.168.1.10
  DevicePacket outside = sim::MakeDevice(1, {0});
  outside.ipAddress.assign("192.168.0.100");
  test::FakeTransport* fake = nullptr;
  std::vector<std::string> opened;
  auto window = test::FakeCardsWindow(fake, {{"eth0", Ip(10, 0, 0, 5), 24, 2}, {"eth0", Ip(192, 168, 1, 5), 24, 2}},
                                      {inside, outside}, [&](const std::string& url) {
                                        opened.push_back(url);
                                        return true;
                                      });
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Model().rowCount() == 2; }, 5000));
  const DeviceFilterModel& model = window->Model();
  EXPECT_TRUE(model.data(model.index(0, kColumnNo), Qt::DecorationRole).isNull());
  EXPECT_TRUE(model.data(model.index(0, kColumnIp), Qt::ToolTipRole).isNull());
  EXPECT_FALSE(model.data(model.index(1, kColumnNo), Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_TRUE(model.data(model.index(1, kColumnIp), Qt::DecorationRole).isNull()) << "the first column only";
  const QString why = QStringLiteral(
      "192.168.0.100 is outside this computer's networks (eth0 10.0.0.5/24, eth0 192.168.1.5/24): its web "
      "page will not open until its address is changed with Set Network");
  EXPECT_EQ(model.data(model.index(1, kColumnModel), Qt::ToolTipRole).toString(), why);

  // A double click still tries the page, and the status line says why it may fail.
  window->Controller().OnDblClickDeviceList(window->Controller().Table().Row(1).macAddress.str());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://192.168.0.100:80");
  EXPECT_EQ(Status(*window), QStringLiteral("    ") + why);
}

TEST_F(NetworkCardsWindowTest, TheStatusLineCountsDevicesAndCardsAtTheEnd) {
  test::FakeTransport* fake = nullptr;
  auto window = test::FakeCardsWindow(fake, TwoCards(), {sim::MakeDevice(0, {0}), sim::MakeDevice(1, {0})});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Model().rowCount() == 2; }, 5000));
  // The scan's two refresh ticks, without waiting 11 seconds for them.
  window->Controller().OnTimer(SCAN_TIMER_ID);
  window->Controller().OnTimer(SCAN_TIMER_ID);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Status(*window).startsWith(QStringLiteral("    Scan done")); }, 5000));
  EXPECT_EQ(Status(*window), QStringLiteral("    Scan done: 2 devices on 2 network cards"));
}

}  // namespace
}  // namespace tarnwick

// How the main window places what it shows: where the list stays while
// answers arrive, the window's first size on a small screen, and column
// widths that show the longest expected texts whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/WindowSettings.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "support/Wine.h"

namespace tarnwick {
namespace {

DevicePacket Device(int i) {
  DevicePacket p;
  p.command = REPLY_DEVICE;
  char mac[18];
  std::snprintf(mac, sizeof mac, "00:1A:2B:00:%02X:%02X", (i >> 8) & 0xFF, i & 0xFF);
  p.macAddress.assign(mac);
  p.ipAddress.assign("10.0." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250));
  p.subnetMask.assign("255.255.0.0");
  p.model = static_cast<std::uint16_t>(i % 8);
  return p;
}

class WindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageBoxes::SetTestMode(true); }
  void TearDown() override {
    m_window.reset();
    MessageBoxes::SetTestMode(false);
  }

  // A window on a fake transport: nobody answers its scans, the test
  // hands it the answers.
  void OpenWindow() {
    m_window = test::FakeWindow(m_fake);
    m_window->resize(900, 600);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  }

  // Devices [first, first + count) answer, as one batch from the transport.
  void Answer(int first, int count) {
    std::vector<DevicePacket> batch;
    for (int i = first; i < first + count; ++i) batch.push_back(Device(i));
    m_fake->Deliver(batch);
    QApplication::processEvents();
  }

  CTarnwickListCtrl& List() const { return m_window->DeviceList(); }
  DeviceFilterModel& Model() const { return m_window->Model(); }
  QString TopMac() const { return List().indexAt(QPoint(1, 1)).siblingAtColumn(kColumnMac).data().toString(); }

  test::FakeTransport* m_fake = nullptr;
  std::unique_ptr<CTarnwickDlg> m_window;
};

// While the operator reads rows further up, new answers must not throw the
// view to the bottom, whether they are appended or sorted in above; once
// the operator is back at the last row, the view follows the new rows.
TEST_F(WindowLayoutTest, ListFollowsNewRowsOnlyWhileTheLastRowIsShown) {
  OpenWindow();
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted by IP, descending" : "in arrival order");
    m_window->Controller().OnScan();
    if (sorted) {
      m_window->Controller().OnColumnClickDeviceList(kColumnIp);
      m_window->Controller().OnColumnClickDeviceList(kColumnIp);
    }
    Answer(0, 300);
    ASSERT_EQ(Model().rowCount(), 300);
    EXPECT_TRUE(List().IsLastRowVisible());

    List().scrollTo(Model().index(120, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    const QString top = TopMac();
    ASSERT_FALSE(top.isEmpty());
    ASSERT_FALSE(List().IsLastRowVisible());
    for (int wave = 0; wave < 3; ++wave) {
      Answer(300 + wave * 200, 200);
      EXPECT_EQ(TopMac(), top) << "after wave " << wave;
      EXPECT_FALSE(List().IsLastRowVisible());
    }
    // Answers that only refresh known rows leave the view alone too.
    Answer(0, 50);
    EXPECT_EQ(TopMac(), top);

    List().scrollToBottom();
    QApplication::processEvents();
    ASSERT_TRUE(List().IsLastRowVisible());
    Answer(900, 200);
    EXPECT_EQ(Model().rowCount(), 1100);
    EXPECT_TRUE(List().IsLastRowVisible());
  }
}

// A large desktop font (or scale factor) on a small screen: the first size
// stays within the screen, so Exit can be reached; the columns keep their
// widths and the list scrolls sideways instead.
TEST_F(WindowLayoutTest, FirstSizeNeverExceedsTheScreen) {
  if (test::RunningUnderWine()) {
    GTEST_SKIP() << "Wine's fonts at 40 px are wider than Linux's: the window's row of buttons alone needs about "
                    "1500 px of the 800 px offscreen screen";
  }
  const QFont previous = QApplication::font();
  QFont large = previous;
  large.setPixelSize(40);
  QApplication::setFont(large);
  test::FakeTransport* fake = nullptr;
  auto window = test::FakeWindow(fake);
  QApplication::setFont(previous);
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_LE(window->width(), screen.width());
  EXPECT_LE(window->height(), screen.height());
  const CTarnwickListCtrl& list = window->DeviceList();
  const QFontMetrics metrics(list.font());
  EXPECT_GE(list.horizontalHeader()->sectionSize(kColumnMac),
            metrics.horizontalAdvance(QStringLiteral("00:1A:2B:00:00:0A")));
  EXPECT_GT(list.horizontalHeader()->length(), window->width());
}

// With nothing remembered, the window opens as wide as its columns need and
// three fifths of the screen high, within the screen.
TEST(FirstWindowSizeTest, FollowsTheScreen) {
  const QSize designed(768, 376);
  const struct {
    int needed;
    QSize room;
    QSize first;
  } cases[] = {
      {700, {1920, 1040}, {768, 624}},                                   // a large screen: more rows
      {700, {2560, 1400}, {768, 840}}, {900, {1920, 1040}, {900, 624}},  // the columns' width
      {700, {1280, 560}, {768, 376}},                                    // never below the designed size
      {900, {800, 560}, {800, 376}},                                     // never beyond the room: the list scrolls
      {700, {640, 300}, {640, 300}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.room.width()) + "x" + std::to_string(k.room.height()));
    EXPECT_EQ(FirstWindowSize(designed, k.needed, k.room), k.first);
  }
}

// A column shown from the header's menu widens the window by what the list
// then lacks, as far as the screen has room.
TEST_F(WindowLayoutTest, ShownColumnsWidenTheWindowWhileTheScreenHasRoom) {
  OpenWindow();
  const QRect room = m_window->screen()->availableGeometry();
  m_window->move(room.topLeft());
  m_window->resize(500, 400);
  QApplication::processEvents();
  const QHeaderView& header = *List().horizontalHeader();
  ASSERT_GT(header.length(), List().viewport()->width()) << "the six columns fill 500 px";
  const int before = m_window->width();
  m_window->ShowColumn(kColumnSubnetMask, true);
  EXPECT_EQ(m_window->width(), before + header.sectionSize(kColumnSubnetMask));

  // Nearly as wide as the screen, further right: as wide as it has room
  // for, moved left to stay on it.
  const int frame = m_window->frameGeometry().width() - m_window->width();
  m_window->move(room.left() + 40, room.top());
  m_window->resize(room.width() - frame - 60, 400);
  QApplication::processEvents();
  m_window->ShowColumn(kColumnGateway, true);
  m_window->ShowColumn(kColumnInterface, true);
  EXPECT_EQ(m_window->width(), room.width() - frame);
  EXPECT_TRUE(room.contains(m_window->frameGeometry()));
}

// A column that fits beside the others leaves the width alone.
TEST_F(WindowLayoutTest, AColumnThatFitsLeavesTheWidthAlone) {
  if (test::RunningUnderWine()) {
    GTEST_SKIP() << "Wine's fonts are wider than Linux's: on its 800 px offscreen screen the six columns alone "
                    "are wider than the window, so no column fits beside them";
  }
  OpenWindow();
  const QRect room = m_window->screen()->availableGeometry();
  const int frame = m_window->frameGeometry().width() - m_window->width();
  m_window->move(room.topLeft());
  m_window->resize(room.width() - frame, 400);
  QApplication::processEvents();
  const QHeaderView& header = *List().horizontalHeader();
  ASSERT_LT(header.length() + header.sectionSize(kColumnWebPort), List().viewport()->width());
  const int wide = m_window->width();
  m_window->ShowColumn(kColumnWebPort, true);
  EXPECT_EQ(m_window->width(), wide);
}

// The first width of each column shows its longest expected text whole:
// five-digit row numbers, the longest model name with a five-digit suffix.
TEST_F(WindowLayoutTest, ColumnsFitTheirLongestExpectedText) {
  OpenWindow();
  const CTarnwickListCtrl& list = List();
  const QFontMetrics metrics(list.font());
  const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
  const struct {
    int column;
    std::string text;
  } cases[] = {
      {kColumnNo, RowNumberText(9999)},     {kColumnNo, RowNumberText(99998)},   {kColumnMac, "00:1A:2B:DD:DD:DD"},
      {kColumnIp, "255.255.255.255"},       {kColumnModel, ModelText(7, 65535)}, {kColumnModel, ModelText(6, 12345)},
      {kColumnServerIp, "255.255.255.255"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_GE(list.horizontalHeader()->sectionSize(k.column),
              metrics.horizontalAdvance(QString::fromStdString(k.text)) + margins);
  }
}

}  // namespace
}  // namespace tarnwick

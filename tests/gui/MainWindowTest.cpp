// The main window on the offscreen platform, with real UDP on loopback:
// start-up state, closing, rows from tarnwick-sim, selection, sorting,
// browser start, the model's consistency and the about box.
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>

#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/listview/HeaderGeometry.h"
#include "net/MessageText.h"
#include "sim/SimDevices.h"
#include "support/AccessKeys.h"
#include "support/EventLoop.h"
#include "support/Loopback.h"
#include "support/ProcessText.h"
#include "tarnwick/Version.h"

namespace tarnwick {
namespace {

using test::FreeUdpPort;
using test::WaitFor;

// The texts of the rows tarnwick-sim announces for its first five devices.
const char* const kSimRows[5][6] = {
    {"  1", "00:1A:2B:00:00:00", "192.168.1.10", "DHCP", "Fennick2", ""},
    {"  2", "00:1A:2B:00:00:01", "192.168.1.11", "Static", "Dovrel-1", ""},
    {"  3", "00:1A:2B:00:00:02", "192.168.1.12", "Static", "Kestin-1", ""},
    {"  4", "00:1A:2B:00:00:03", "192.168.1.13", "DHCP", "Morvath-1", ""},
    {"  5", "00:1A:2B:00:00:04", "192.168.1.14", "Static", "Kestin Client-1", "192.168.1.250"},
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageBoxes::SetTestMode(true); }
  void TearDown() override {
    m_dlg.reset();
    MessageBoxes::SetTestMode(false);
  }

  // A window whose requests go to 127.0.0.1 on `devicePort`.
  void OpenWindow(quint16 devicePort, quint16 listenPort) {
    m_dlg = test::ShowLoopbackWindow(devicePort, listenPort);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
  }

  // A window on a fake transport whose devices answer every scan with the
  // records tarnwick-sim announces for its first `devices` panels; waits
  // for every row. `openWebPage` stands for the browser.
  void OpenWindowWithDevices(int devices, std::function<bool(const std::string&)> openWebPage = {}) {
    m_dlg = test::FakeWindow(m_fake, sim::MakeDevices(devices, {0, 1, 2, 3, 4, 5, 6, 7}), std::move(openWebPage));
    m_dlg->resize(900, 600);
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == devices; }))
        << "rows: " << Model().rowCount() << " status: " << Status().toStdString();
  }

  QString Status() const { return m_dlg->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); }
  QLabel& StateLineLabel() const { return *m_dlg->findChild<QLabel*>(QStringLiteral("scanStateLabel")); }
  QString StateLine() const { return StateLineLabel().text(); }
  // The device the window's logic holds as selected.
  QString Mac() const { return QString::fromStdString(m_dlg->Controller().SelectedDeviceMac()); }
  QPushButton* Button(const char* name) const { return m_dlg->findChild<QPushButton*>(QLatin1String(name)); }
  DeviceFilterModel& Model() const { return m_dlg->Model(); }
  CTarnwickListCtrl& List() const { return m_dlg->DeviceList(); }
  CTarnwickHeaderCtrl& Header() const { return List().Header(); }
  QString Cell(int row, int column) const { return Model().index(row, column).data().toString(); }

  void ClickRow(int row) {
    const QRect rect = List().visualRect(Model().index(row, kColumnIp));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
  }
  void CtrlClickRow(int row) {
    const QRect rect = List().visualRect(Model().index(row, kColumnIp));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
  }
  void ClickBesideRows() {
    const QPoint below(10, List().viewport()->height() - 5);
    ASSERT_FALSE(List().indexAt(below).isValid()) << "the list is too full to click beside the rows";
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, below);
  }
  void ClickHeader(int section) {
    const QPoint pos(Header().sectionViewportPosition(section) + Header().sectionSize(section) / 2,
                     Header().height() / 2);
    QTest::mouseClick(Header().viewport(), Qt::LeftButton, {}, pos);
  }
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < Model().rowCount(); ++row) texts << Cell(row, column);
    return texts;
  }

  // A column right of the window's edge (wider fonts) is scrolled into
  // view before the header is looked at.
  void ScrollColumnIntoView(int section) {
    if (Model().rowCount() > 0) List().scrollTo(Model().index(0, section), QAbstractItemView::EnsureVisible);
  }

  // Whether the header shows the arrow on `section`: a light pixel that no
  // other line covers (the middle of the base pointing up, the start of the
  // light flank pointing down).
  bool HeaderShowsArrowOn(int section, bool ascending) {
    ScrollColumnIntoView(section);
    const QImage image = Header().grab().toImage();
    const int left = Header().sectionViewportPosition(section);
    const HeaderRect item{left, 0, left + Header().sectionSize(section), Header().height()};
    const auto lines = HeaderArrowLines(item, ascending);
    const QPoint probe = ascending ? QPoint((lines[1].from.x + lines[1].to.x) / 2, lines[1].from.y)
                                   : QPoint(lines[0].from.x, lines[0].from.y);
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(QPoint(qRound(probe.x() * dpr), qRound(probe.y() * dpr))) ==
           Header().palette().color(QPalette::Light);
  }

  // Whether `section` carries Qt's own sort indicator, pointing as the
  // sort goes, and is drawn by Qt (not owner-drawn).
  bool HeaderShowsQtIndicatorOn(int section, bool ascending) {
    return Header().isSortIndicatorShown() && Header().sortIndicatorSection() == section &&
           Header().sortIndicatorOrder() == (ascending ? Qt::AscendingOrder : Qt::DescendingOrder) &&
           !Header().IsOwnerDrawn(section);
  }

  test::FakeTransport* m_fake = nullptr;
  std::unique_ptr<CTarnwickDlg> m_dlg;
};

TEST_F(MainWindowTest, StartsEmptyScanningWithSetNetworkDisabled) {
  const quint16 nobody = FreeUdpPort();
  OpenWindow(nobody, FreeUdpPort());
  EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("Vantor Tarnwick"));
  EXPECT_EQ(Model().rowCount(), 0);
  EXPECT_FALSE(Button("setNetworkButton")->isEnabled());
  EXPECT_TRUE(Button("scanButton")->isEnabled());
  EXPECT_EQ(Status(), QStringLiteral("    Scan Start..."));
  EXPECT_TRUE(m_dlg->IsRefreshTimerActive());
  EXPECT_TRUE(m_dlg->Transport().IsOpen());
  EXPECT_EQ(test::WithoutAccessKey(Button("exitButton")->text()), QStringLiteral("Exit"));
  EXPECT_EQ(test::WithoutAccessKey(Button("setNetworkButton")->text()), QStringLiteral("Set Network"));
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();

  const QStringList titles{"No", "MAC Address", "IP Address", "IP Type", "Device Model", "Server IP"};
  // The described widths at least, wider where the list's font needs it so
  // that a whole MAC address or dotted quad stays readable.
  const int widths[] = {30, 120, 100, 80, 130, 100};
  const QString widest[] = {"  99",   "00:1A:2B:00:00:0A",  "192.168.100.200",
                            "Static", "Morvath Elevator-3", "192.168.100.200"};
  const QFontMetrics metrics(m_dlg->findChild<QTableView*>()->font());
  for (int c = 0; c < kDefaultColumnCount; ++c) {
    EXPECT_EQ(Model().headerData(c, Qt::Horizontal).toString(), titles[c]);
    EXPECT_FALSE(List().isColumnHidden(c)) << c;
    EXPECT_GE(Header().sectionSize(c), widths[c]) << c;
    EXPECT_GT(Header().sectionSize(c), metrics.horizontalAdvance(widest[c])) << c;
  }
}

// Another program holds the listen port: one box that names the port and
// the program, a status line that says no answers can come and a state
// line that says why, no send on closed sockets at the refresh ticks, and
// Scan tries again once the port is free.
TEST_F(MainWindowTest, BusyListenPortIsReportedOnceAndScanTriesAgain) {
  MessageBoxes::ClearShown();
  auto holder = std::make_unique<QUdpSocket>();
  ASSERT_TRUE(holder->bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  const quint16 port = holder->localPort();
  QUdpSocket device;
  ASSERT_TRUE(device.bind(test::LoopbackAddress(), 0));
  OpenWindow(device.localPort(), port);
  EXPECT_EQ(
      MessageBoxes::Shown(),
      QStringList{
          QStringLiteral("bind() Failure! : %1\n%2").arg(test::PortHeldCode()).arg(test::HeldByThisProgram(port))});
  EXPECT_EQ(Status(), QStringLiteral("    No answers can be received. Press Scan to try again."));
  EXPECT_EQ(StateLine(), QStringLiteral("Not scanning: ") + test::HeldByThisProgram(port));
  EXPECT_TRUE(StateLineLabel().isVisibleTo(m_dlg.get()));
  EXPECT_EQ(StateLineLabel().toolTip(), StateLine());
  EXPECT_FALSE(m_dlg->IsRefreshTimerActive());
  EXPECT_FALSE(m_dlg->Transport().IsOpen());

  QTest::mouseClick(Button("scanButton"), Qt::LeftButton);  // still held
  EXPECT_EQ(MessageBoxes::Shown().size(), 2);
  EXPECT_FALSE(device.hasPendingDatagrams());

  holder.reset();
  QTest::mouseClick(Button("scanButton"), Qt::LeftButton);
  EXPECT_EQ(MessageBoxes::Shown().size(), 2);
  EXPECT_TRUE(m_dlg->Transport().IsOpen());
  EXPECT_TRUE(m_dlg->IsRefreshTimerActive());
  EXPECT_EQ(Status(), QStringLiteral("    Scan Start..."));
  EXPECT_FALSE(StateLine().contains(QStringLiteral("Not scanning"))) << StateLine().toStdString();
  EXPECT_TRUE(WaitFor([&] { return device.hasPendingDatagrams(); }, 2000));
}

// tarnwick-cli watch started beside the window: it is told at once that the
// window (this test program) holds the answer port, ends with a status of
// its own, and takes none of the window's answers.
TEST_F(MainWindowTest, ACliBesideTheWindowIsToldTheWindowHoldsTheAnswerPort) {
  QUdpSocket device;
  ASSERT_TRUE(device.bind(test::LoopbackAddress(), 0));
  OpenWindow(device.localPort(), 0);
  const quint16 port = test::Udp(*m_dlg).BoundListenPort();
  ASSERT_NE(port, 0);
  QProcess cli;
  cli.start(QStringLiteral(TARNWICK_CLI_BIN),
            {QStringLiteral("watch"), QStringLiteral("--interval"), QStringLiteral("5"), QStringLiteral("--for"),
             QStringLiteral("10"), QStringLiteral("--broadcast"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
             QString::number(device.localPort()), QStringLiteral("--listen-port"), QString::number(port)});
  cli.closeWriteChannel();
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 12);
  const QString err = test::ProcessText(cli.readAllStandardError());
  EXPECT_EQ(err, QStringLiteral("tarnwick-cli: bind() Failure! : %1 (%2)\n")
                     .arg(test::PortHeldCode())
                     .arg(test::HeldByThisProgram(port)));
  EXPECT_TRUE(m_dlg->Transport().IsOpen());
}

TEST_F(MainWindowTest, EnterNeverClosesTheWindow) {
  OpenWindow(FreeUdpPort(), FreeUdpPort());
  QWidget* targets[] = {Button("scanButton"), Button("exitButton"), &List(), m_dlg.get()};
  for (QWidget* target : targets) {
    target->setFocus();
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(target, key);
      // A close the key asked for later would be an event queued by now.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      ASSERT_TRUE(m_dlg->isVisible()) << target->objectName().toStdString();
      ASSERT_TRUE(m_dlg->Transport().IsOpen()) << target->objectName().toStdString();
    }
  }
  EXPECT_EQ(m_dlg->result(), 0);
}

TEST_F(MainWindowTest, EscapeClosesAndClosesTheSockets) {
  OpenWindow(FreeUdpPort(), FreeUdpPort());
  ASSERT_TRUE(m_dlg->Transport().IsOpen());
  ASSERT_TRUE(m_dlg->IsRefreshTimerActive());
  QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(m_dlg->isVisible());
  EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
  EXPECT_FALSE(m_dlg->Transport().IsOpen());
  // No refresh ticks on the closed sockets of a window that still exists.
  EXPECT_FALSE(m_dlg->IsRefreshTimerActive());
}

TEST_F(MainWindowTest, ExitClosesWithOkAndTheSecondCloseIsHarmless) {
  OpenWindow(FreeUdpPort(), FreeUdpPort());
  ASSERT_TRUE(m_dlg->IsRefreshTimerActive());
  QTest::mouseClick(Button("exitButton"), Qt::LeftButton);
  EXPECT_FALSE(m_dlg->isVisible());
  EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
  EXPECT_FALSE(m_dlg->Transport().IsOpen());
  EXPECT_FALSE(m_dlg->IsRefreshTimerActive());
  m_dlg.reset();  // closes once more
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();
}

TEST_F(MainWindowTest, RowsFromTheSimulatorShowTheDescribedTexts) {
  OpenWindowWithDevices(5);
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < kDefaultColumnCount; ++column) {
      EXPECT_EQ(Cell(row, column), QString::fromLatin1(kSimRows[row][column])) << row << "," << column;
      EXPECT_EQ(Model().index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                Qt::Alignment(Qt::AlignCenter));
    }
  }
  EXPECT_TRUE(WaitFor([&] { return Status() == QStringLiteral("    Scan 5 Items"); })) << Status().toStdString();
}

TEST_F(MainWindowTest, ClickOnRowSelectsStopsRefreshAndEnablesSetNetwork) {
  OpenWindowWithDevices(5);
  ASSERT_TRUE(m_dlg->IsRefreshTimerActive());
  ClickRow(2);
  EXPECT_EQ(Mac(), QStringLiteral("00:1A:2B:00:00:02"));
  EXPECT_FALSE(m_dlg->IsRefreshTimerActive());
  EXPECT_TRUE(Button("setNetworkButton")->isEnabled());
  EXPECT_EQ(List().SelectedRow(), 2);

  ClickBesideRows();
  EXPECT_FALSE(Button("setNetworkButton")->isEnabled());
  EXPECT_EQ(List().SelectedRow(), -1);
  EXPECT_EQ(Mac(), QString());  // nothing is selected any more
  EXPECT_FALSE(m_dlg->IsRefreshTimerActive());

  // Scan starts over: list and MAC field emptied, button disabled, timer on.
  ClickRow(1);
  QTest::mouseClick(Button("scanButton"), Qt::LeftButton);
  EXPECT_EQ(Mac(), QString());
  EXPECT_FALSE(Button("setNetworkButton")->isEnabled());
  EXPECT_TRUE(m_dlg->IsRefreshTimerActive());
  EXPECT_TRUE(WaitFor([&] { return Model().rowCount() == 5; }));
}

// The window's scan on its own timer: three requests 5.5 s apart, then
// none however long the window stays open. The test moves the time on.
TEST_F(MainWindowTest, TheScanSendsThreeRequestsFiveAndAHalfSecondsApart) {
  using std::chrono::milliseconds;
  test::FakeTimers* timers = nullptr;
  m_dlg = test::FakeTimeWindow(m_fake, timers, sim::MakeDevices(5, {0, 1, 2, 3, 4, 5, 6, 7}));
  m_dlg->show();
  ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == 5; }));
  const auto scans = [&] {
    return std::count_if(m_fake->sentPackets.begin(), m_fake->sentPackets.end(),
                         [](const DevicePacket& p) { return p.command == CMD_SCAN; });
  };
  EXPECT_EQ(scans(), 1);
  EXPECT_EQ(timers->Interval(SCAN_TIMER_ID), milliseconds(5500));
  timers->AdvanceBy(milliseconds(5499));
  EXPECT_EQ(scans(), 1);
  timers->AdvanceBy(milliseconds(1));
  EXPECT_EQ(scans(), 2);
  EXPECT_EQ(StateLine(), QStringLiteral("Scanning (request 2 of 3)\u2026 5 devices"));
  timers->AdvanceBy(milliseconds(5500));
  EXPECT_EQ(scans(), 3);
  EXPECT_EQ(Status(), QStringLiteral("    Scan done: 5 devices"));
  EXPECT_FALSE(timers->IsActive(SCAN_TIMER_ID));
  timers->AdvanceBy(std::chrono::hours(1));
  EXPECT_EQ(scans(), 3);
  EXPECT_EQ(Model().rowCount(), 5);
}

// Ctrl+click on the selected row takes the selection away (single
// selection); Set Network must not stay enabled for a row that is gone.
TEST_F(MainWindowTest, CtrlClickOnTheSelectedRowDisablesSetNetwork) {
  OpenWindowWithDevices(3);
  ClickRow(1);
  ASSERT_TRUE(Button("setNetworkButton")->isEnabled());
  CtrlClickRow(1);
  EXPECT_EQ(List().SelectedRow(), -1);
  EXPECT_FALSE(Button("setNetworkButton")->isEnabled());

  // Ctrl+click on another row still selects that row.
  CtrlClickRow(2);
  EXPECT_EQ(List().SelectedRow(), 2);
  EXPECT_EQ(Mac(), QStringLiteral("00:1A:2B:00:00:02"));
  EXPECT_TRUE(Button("setNetworkButton")->isEnabled());
}

// However the selection went, Set Network with no selected row opens
// nothing and ends up disabled.
TEST_F(MainWindowTest, SetNetworkWithoutSelectedRowDisablesItself) {
  OpenWindowWithDevices(3);
  ClickRow(0);
  List().clearSelection();
  ASSERT_EQ(List().SelectedRow(), -1);
  ASSERT_TRUE(Button("setNetworkButton")->isEnabled());
  QTest::mouseClick(Button("setNetworkButton"), Qt::LeftButton);
  EXPECT_FALSE(Button("setNetworkButton")->isEnabled());
}

// A row selected with the keyboard acts exactly as a click on it: the MAC
// field names it, the refresh stops and Set Network is enabled; taking the
// selection away disables Set Network again.
TEST_F(MainWindowTest, KeyboardSelectionActsAsAClick) {
  OpenWindowWithDevices(5);
  List().setFocus();
  auto* refresh = m_dlg->findChild<QTimer*>(QStringLiteral("refreshTimer"));
  ASSERT_NE(refresh, nullptr);
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;
  };
  const Step steps[] = {
      {Qt::Key_Home, {}, 0}, {Qt::Key_Down, {}, 1},     {Qt::Key_End, {}, 4},
      {Qt::Key_Home, {}, 0}, {Qt::Key_PageDown, {}, 4}, {Qt::Key_Up, {}, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
    refresh->start();  // as if still scanning: the key must stop it
    QTest::keyClick(&List(), step.key, step.modifiers);
    EXPECT_EQ(List().SelectedRow(), step.row);
    EXPECT_TRUE(Button("setNetworkButton")->isEnabled());
    EXPECT_EQ(Mac(), Cell(step.row, kColumnMac));
    EXPECT_FALSE(m_dlg->IsRefreshTimerActive());
  }
  // A click beside the rows takes the selection away; keys then select again.
  ClickBesideRows();
  EXPECT_FALSE(Button("setNetworkButton")->isEnabled());
  QTest::keyClick(&List(), Qt::Key_Down);
  EXPECT_GE(List().SelectedRow(), 0);
  EXPECT_TRUE(Button("setNetworkButton")->isEnabled());
}

TEST_F(MainWindowTest, HeaderClicksSortRenumberAndMoveTheArrow) {
  OpenWindowWithDevices(5);
  const QStringList macs = Column(kColumnMac);
  QStringList reversed(macs.rbegin(), macs.rend());
  const QStringList numbers{"  1", "  2", "  3", "  4", "  5"};
  EXPECT_FALSE(Header().IsOwnerDrawn(kColumnMac));

  // The selected device stays selected wherever the sort puts it.
  ClickRow(0);
  const QString selectedMac = Mac();

  struct Step {
    int section;
    bool ascending;
    QStringList macs;
  };
  const Step steps[] = {
      {kColumnMac, true, macs}, {kColumnMac, false, reversed}, {kColumnMac, true, macs},
      {kColumnIp, true, macs},  {kColumnIp, false, reversed},
  };
  for (const Step& step : steps) {
    ClickHeader(step.section);
    int column = -2;
    bool ascending = false;
    m_dlg->Controller().Table().GetSortState(column, ascending);
    EXPECT_EQ(column, step.section);
    EXPECT_EQ(ascending, step.ascending);
    EXPECT_EQ(Column(kColumnMac), step.macs) << step.section << (step.ascending ? " up" : " down");
    EXPECT_EQ(Column(kColumnNo), numbers);
    EXPECT_EQ(Header().SortColumn(), step.section);
    EXPECT_TRUE(HeaderShowsArrowOn(step.section, step.ascending));
    const int other = step.section == kColumnMac ? kColumnIp : kColumnMac;
    EXPECT_FALSE(HeaderShowsArrowOn(other, true) || HeaderShowsArrowOn(other, false));
    EXPECT_EQ(Cell(List().SelectedRow(), kColumnMac), selectedMac);
    EXPECT_EQ(Mac(), selectedMac);
  }
  EXPECT_TRUE(Header().IsOwnerDrawn(kColumnMac));
  EXPECT_TRUE(Header().IsOwnerDrawn(kColumnIp));

  // Every other column sorts too, by its shown text (the models here:
  // Dovrel-1, Fennick2, Kestin Client-1, Kestin-1, Morvath-1), with Qt's
  // own sort indicator and the rows renumbered.
  ClickHeader(kColumnModel);
  EXPECT_EQ(Column(kColumnModel), (QStringList{"Dovrel-1", "Fennick2", "Kestin Client-1", "Kestin-1", "Morvath-1"}));
  EXPECT_EQ(Column(kColumnNo), numbers);
  EXPECT_EQ(Header().SortColumn(), kColumnModel);
  EXPECT_TRUE(HeaderShowsQtIndicatorOn(kColumnModel, true));
  EXPECT_FALSE(HeaderShowsArrowOn(kColumnIp, true) || HeaderShowsArrowOn(kColumnIp, false));
  EXPECT_EQ(Mac(), selectedMac);
  ClickHeader(kColumnModel);
  EXPECT_EQ(Column(kColumnModel).first(), QStringLiteral("Morvath-1"));
  EXPECT_TRUE(HeaderShowsQtIndicatorOn(kColumnModel, false));
  // Back on a key column, Qt's indicator goes and the drawn arrow comes back.
  ClickHeader(kColumnIp);
  EXPECT_FALSE(Header().isSortIndicatorShown());
  EXPECT_TRUE(HeaderShowsArrowOn(kColumnIp, true));
  ClickHeader(kColumnModel);
  ClickHeader(kColumnModel);

  // Scan: the rows come back in the stored order.
  QTest::mouseClick(Button("scanButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == 5; }));
  EXPECT_EQ(Column(kColumnModel).first(), QStringLiteral("Morvath-1"));
  EXPECT_EQ(Header().SortColumn(), kColumnModel);
}

TEST_F(MainWindowTest, DoubleClickOpensTheDevicesWebPage) {
  std::vector<std::string> urls;
  bool browserStarts = true;
  OpenWindowWithDevices(5, [&](const std::string& url) {
    urls.push_back(url);
    return browserStarts;
  });
  const QRect rect = List().visualRect(Model().index(3, kColumnMac));
  QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, rect.center());
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "http://192.168.1.13:8080");

  const QPoint below(10, List().viewport()->height() - 5);
  QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(urls.size(), 1u);

  // No browser: the status line says so.
  browserStarts = false;
  QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(Status(), QStringLiteral("    Cannot open http://192.168.1.13:8080: no web browser could be started."));
}

// Counts the processes let go (deleteLater) while it lives: the window does
// that for xdg-open once it has heard how it ended, and not before.
struct ProcessEndsHeard : QObject {
  int count = 0;
  ProcessEndsHeard() { QCoreApplication::instance()->installEventFilter(this); }
  ~ProcessEndsHeard() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DeferredDelete && qobject_cast<QProcess*>(watched) != nullptr) ++count;
    return false;
  }
};

// Without a browser of the test's own, the desktop's is started: on Linux
// by xdg-open, whose exit status tells whether a browser could be started
// (Debian's exits 3 with "no method available"). The status line says so
// and names the address; where xdg-open is missing, Qt's own start, which
// has no browser on the offscreen platform either.
TEST_F(MainWindowTest, DoubleClickSaysSoWhenTheDesktopCannotStartABrowser) {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
  GTEST_SKIP() << "xdg-open is how free desktops start a browser; elsewhere Qt's openUrl answers itself";
#else
  const struct {
    const char* name;
    const char* exit;  // nullptr: no xdg-open at all
    bool says;
  } cases[] = {{"no method available", "3", true}, {"browser started", "0", false}, {"no xdg-open", nullptr, true}};
  // PATH comes back whatever way the test ends, and the password goes.
  const struct PathKept {
    QByteArray path = qgetenv("PATH");
    ~PathKept() {
      qputenv("PATH", path);
      qunsetenv("TARNWICK_PASSWORD");
    }
  } kept;
  qputenv("TARNWICK_PASSWORD", "for the cli");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString opened = bin.filePath(QStringLiteral("opened"));
    if (k.exit != nullptr) {
      QFile script(bin.filePath(QStringLiteral("xdg-open")));
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      // The second line: the device password, should the browser get it.
      script.write(
          QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\necho \"${TARNWICK_PASSWORD-none}\" >> '%1'\nexit %2\n")
              .arg(opened, QLatin1String(k.exit))
              .toUtf8());
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(bin.path()));
    OpenWindowWithDevices(5);
    const QRect rect = List().visualRect(Model().index(3, kColumnMac));
    const QString before = Status();
    const ProcessEndsHeard ends;
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, rect.center());
    const QString failed = QStringLiteral("    Cannot open http://192.168.1.13:8080: no web browser could be started.");
    if (k.exit != nullptr) {
      // The window goes on while xdg-open runs; it has its address.
      // The shell makes the file before echo writes it: wait for its line.
      QByteArray lines;
      ASSERT_TRUE(WaitFor([&] {
        QFile got(opened);
        lines = got.open(QIODevice::ReadOnly) ? got.readAll() : QByteArray();
        return lines.count('\n') == 2;
      })) << lines.constData();
      // A password left for tarnwick-cli in the environment stays out of
      // the browser's.
      EXPECT_EQ(lines, QByteArray("http://192.168.1.13:8080\nnone\n"));
    }
    if (k.says) {
      EXPECT_TRUE(WaitFor([&] { return Status() == failed; })) << Status().toStdString();
    } else {
      // Once xdg-open's end is heard, the window lets its process go.
      EXPECT_TRUE(WaitFor([&] { return ends.count > 0; }));
      EXPECT_EQ(Status(), before);
    }
    m_dlg.reset();
  }
#endif
}

// A MAC that two hosts answer for is marked on its row: a warning sign on
// the MAC cell and a tooltip naming both; Set Network on it asks first,
// in DHCP mode too. Device bytes that would not show as themselves are
// written as \xNN in the cells.
TEST_F(MainWindowTest, AMacClaimedByTwoHostsIsMarkedAndAskedAbout) {
  m_dlg = test::FakeWindow(m_fake);
  m_dlg->show();
  DevicePacket device = sim::MakeDevice(0, {0});
  m_fake->Deliver({device}, "192.168.1.10");
  DevicePacket odd = sim::MakeDevice(1, {0});
  odd.macAddress.assign(std::string("00:1A:2B:\x1b\xa0", 11));
  m_fake->Deliver({device, odd}, "192.168.1.66");
  ASSERT_EQ(Model().rowCount(), 2);
  const QModelIndex mac = Model().index(0, kColumnMac);
  const QString tip = mac.data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tip.contains(QStringLiteral("192.168.1.10 and 192.168.1.66"))) << tip.toStdString();
  EXPECT_EQ(Model().index(0, kColumnIp).data(Qt::ToolTipRole).toString(), tip);
  EXPECT_FALSE(mac.data(Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_TRUE(Model().index(1, kColumnMac).data(Qt::ToolTipRole).isNull());  // one host only
  EXPECT_EQ(Cell(1, kColumnMac), QStringLiteral("00:1A:2B:\\x1B\\xA0"));

  ClickRow(0);
  QTest::mouseClick(Button("setNetworkButton"), Qt::LeftButton);
  auto* dialog = m_dlg->findChild<QDialog*>(QStringLiteral("CDlgAutoSet"));
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QLineEdit*>(QStringLiteral("m_editPassword"))->setText(QStringLiteral("1234"));
  const std::size_t sentBefore = m_fake->sent.size();
  MessageBoxes::ClearShown();
  MessageBoxes::QueueAnswer(false);
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("m_btnOk")), Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(MessageBoxes::Shown().size(), 1);
  EXPECT_TRUE(
      MessageBoxes::Shown()[0].contains(QStringLiteral("announced by two hosts, 192.168.1.10 and 192.168.1.66")))
      << MessageBoxes::Shown()[0].toStdString();
  EXPECT_TRUE(MessageBoxes::Shown()[0].endsWith(QStringLiteral("Send anyway?")));
  EXPECT_EQ(m_fake->sent.size(), sentBefore);
  EXPECT_TRUE(dialog->isVisible());
  dialog->reject();
}

TEST_F(MainWindowTest, ModelStaysConsistentThroughScanSortAndRescan) {
  QStringList problems;
  static QStringList* sink = nullptr;
  sink = &problems;
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                                                              const QString& text) {
    if (type != QtDebugMsg && context.category != nullptr && QByteArray(context.category).startsWith("qt.modeltest")) {
      sink->append(text);
    }
  });
  {
    m_dlg = test::FakeWindow(m_fake, sim::MakeDevices(12, {0, 1, 2, 3, 4, 5, 6, 7}));
    QAbstractItemModelTester tester(&Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    m_dlg->show();
    ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == 12; }));
    ClickHeader(kColumnIp);
    ClickHeader(kColumnIp);
    QTest::mouseClick(Button("scanButton"), Qt::LeftButton);
    EXPECT_EQ(Model().rowCount(), 0);
    // Sorted descending by IP while the rows come in again.
    ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == 12; }));
    EXPECT_EQ(Cell(0, kColumnIp), QStringLiteral("192.168.1.21"));
    EXPECT_EQ(Cell(0, kColumnNo), QStringLiteral("  1"));
    EXPECT_EQ(Cell(11, kColumnIp), QStringLiteral("192.168.1.10"));
    // The same through the filter: rows that arrive, sort and change while
    // only some are shown, and a filter typed, changed and emptied.
    const auto kestins = [this] {
      QStringList ips;
      const DeviceTableModel& devices = m_dlg->DeviceModel();
      for (int row = 0; row < devices.rowCount(); ++row) {
        if (devices.CellString(row, kColumnModel).contains(QStringLiteral("kestin"), Qt::CaseInsensitive)) {
          ips << devices.CellString(row, kColumnIp);
        }
      }
      return ips;
    };
    m_dlg->Filter().setText(QStringLiteral("kestin"));
    ASSERT_FALSE(kestins().isEmpty());
    EXPECT_EQ(Column(kColumnIp), kestins());
    QTest::mouseClick(Button("scanButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return m_dlg->DeviceModel().rowCount() == 12; }));
    EXPECT_EQ(Column(kColumnIp), kestins());
    ClickHeader(kColumnIp);
    EXPECT_EQ(Column(kColumnIp), kestins());
    m_dlg->Filter().setText(QStringLiteral("192.168.1.1"));
    EXPECT_EQ(Model().rowCount(), 10);  // .10 to .19
    m_dlg->Filter().clear();
    EXPECT_EQ(Model().rowCount(), 12);
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// The about box opens window-modal over `window`; this reports what it
// shows and closes it with its button.
struct AboutProbe {
  QString title;
  QStringList labels;
  bool seen = false;

  void Check(QWidget& window) {
    QDialog* about = nullptr;
    for (QDialog* dialog : window.findChildren<QDialog*>(QStringLiteral("aboutDialog"))) {
      if (dialog->isVisible()) about = dialog;  // closed ones are deleted later
    }
    if (about == nullptr) return;
    seen = true;
    EXPECT_TRUE(about->isModal());
    title = about->windowTitle();
    for (QLabel* label : about->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) labels << label->text();
    }
    auto* ok = about->findChild<QPushButton*>(QStringLiteral("aboutOkButton"));
    ASSERT_NE(ok, nullptr);
    // The toolkit's standard text (English here), not a fixed text that
    // needs a Korean font to show.
    EXPECT_EQ(QString(ok->text()).remove(QLatin1Char('&')), QStringLiteral("OK"));
    ok->click();
    EXPECT_FALSE(about->isVisible());
  }
};

// The model shows what each row carries, with no controller behind it: the
// card a row is judged by and whether it lies outside this computer's
// networks were settled when the row was entered; painting asks nothing.
TEST(DeviceTableModelTest, ShowsEachRowsCardAndOutsideMarkFromTheRowAlone) {
  DeviceTable table;
  DeviceTableModel model(table);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  table.SetObserver(&model);
  table.SetCards({{"eth0", 0x0A000005, 24, 2}});  // 10.0.0.5/24
  std::vector<DevicePacket> devices = sim::MakeDevices(2, {0});
  devices[0].ipAddress.assign("10.0.0.7");
  devices[1].ipAddress.assign("192.168.9.7");
  const std::vector<DevicePacket> rows = {devices[0], devices[1], devices[1]};
  const std::vector<std::string> senders = {"10.0.0.7", "192.168.9.7", "192.168.9.8"};
  const std::vector<std::string> arrivals = {"eth0", "eth0", "eth0"};
  const std::vector<int> cards = {2, 2, 2};
  table.Enter(rows, senders, arrivals, cards);
  ASSERT_EQ(model.rowCount(), 2);
  const QModelIndex in = model.index(table.FindRow(devices[0].macAddress.view()), kColumnNo);
  const QModelIndex out = model.index(table.FindRow(devices[1].macAddress.view()), kColumnNo);
  EXPECT_TRUE(model.data(in, Qt::DecorationRole).isNull());
  EXPECT_TRUE(model.data(in, Qt::ToolTipRole).isNull());
  EXPECT_EQ(model.CellString(in.row(), kColumnInterface), QStringLiteral("eth0"));
  EXPECT_FALSE(model.data(out, Qt::DecorationRole).isNull());
  const QString tip = model.data(out, Qt::ToolTipRole).toString();
  // The conflict first, then why it may not be reached: the table's words.
  const QStringList lines = tip.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << tip.toStdString();
  EXPECT_EQ(lines[0], MessageText(ConflictMessage(devices[1].macAddress.str(), "192.168.9.7", "192.168.9.8")));
  EXPECT_EQ(lines[1], MessageText(*table.OutsideMessage(out.row())));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("192.168.9.7"))) << tip.toStdString();
  table.SetObserver(nullptr);
}

TEST_F(MainWindowTest, AboutBoxFromTheContextMenuAndF1) {
  OpenWindow(FreeUdpPort(), FreeUdpPort());
  m_dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));

  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), m_dlg->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(m_dlg.get(), &event);
  auto* menu = m_dlg->findChild<QMenu*>(QStringLiteral("systemMenu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 2000));
  auto* item = m_dlg->findChild<QAction*>(QStringLiteral("aboutAction"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Tarnwick(&A)..."));
  EXPECT_EQ(menu->actions().last(), item);

  AboutProbe fromMenu;
  item->trigger();
  menu->close();
  fromMenu.Check(*m_dlg);
  EXPECT_TRUE(fromMenu.seen);
  EXPECT_EQ(fromMenu.title, QStringLiteral("Tarnwick Information"));
  EXPECT_TRUE(fromMenu.labels.contains(QStringLiteral("Tarnwick 1.00 for IP Camera")));
  EXPECT_TRUE(fromMenu.labels.filter(QStringLiteral(TARNWICK_VERSION)).size() == 1)
      << fromMenu.labels.join('|').toStdString();

  m_dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
  AboutProbe fromF1;
  QTest::keyClick(m_dlg.get(), Qt::Key_F1);
  fromF1.Check(*m_dlg);
  EXPECT_TRUE(fromF1.seen);
  EXPECT_EQ(fromF1.title, QStringLiteral("Tarnwick Information"));
  EXPECT_TRUE(m_dlg->isVisible());
}

}  // namespace
}  // namespace tarnwick

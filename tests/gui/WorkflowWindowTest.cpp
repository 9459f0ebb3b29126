// The installer's workflow around the device list, on the offscreen
// platform with a fake transport: the filter, the row's context menu and
// the clipboard, sorting on every column, columns shown on demand, the
// scan's state, what is remembered between runs, and Set Network naming
// its device, offering refused values again and selecting the changed one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/plan/PlanTemplate.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/PacketCodec.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/WindowSettings.h"
#include "gui/common/MessageBoxes.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/config/CDlgDeviceInfo.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "net/DeviceRecords.h"
#include "sim/SimDevices.h"
#include "support/EventLoop.h"
#include "support/Loopback.h"
#include "support/ProcessText.h"
#include "support/SimProcess.h"
#include "tarnwick/Version.h"

namespace tarnwick {
namespace {

using test::WaitFor;

const std::vector<std::uint16_t> kAllModels{0, 1, 2, 3, 4, 5, 6, 7};

template <typename W>
W* Find(const QWidget* parent, const char* name) {
  W* widget = parent->findChild<W*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

class WorkflowWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    MessageBoxes::ClearShown();
  }
  void TearDown() override {
    m_dlg.reset();
    MessageBoxes::SetTestMode(false);
  }

  // A window whose devices answer every scan with `answers`; waits for them.
  void Open(std::vector<DevicePacket> answers, std::vector<NetworkCard> cards = {}) {
    const int rows = static_cast<int>(answers.size());
    m_dlg = cards.empty() ? test::FakeWindow(m_fake, std::move(answers),
                                             [this](const std::string& url) {
                                               m_urls.push_back(url);
                                               return true;
                                             })
                          : test::FakeCardsWindow(m_fake, std::move(cards), std::move(answers));
    if (!m_bKeepSize) m_dlg->resize(900, 600);
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    // Shortcuts (Ctrl+F, Ctrl+C) reach an active window only.
    m_dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == rows; })) << Model().rowCount();
  }
  void OpenWithSimDevices(int count) { Open(sim::MakeDevices(count, kAllModels)); }

  DeviceFilterModel& Model() const { return m_dlg->Model(); }
  CTarnwickListCtrl& List() const { return m_dlg->DeviceList(); }
  CTarnwickHeaderCtrl& Header() const { return List().Header(); }
  QLineEdit& Filter() const { return m_dlg->Filter(); }
  QString Cell(int row, int column) const { return Model().index(row, column).data().toString(); }
  QString Label(const char* name) const {
    auto* label = m_dlg->findChild<QLabel*>(QLatin1String(name));
    return label != nullptr && label->isVisible() ? label->text() : QString();
  }
  QString Status() const { return Label("statusLabel"); }
  QPushButton* Button(const char* name) const { return m_dlg->findChild<QPushButton*>(QLatin1String(name)); }
  QAction* Action(const char* name) const { return m_dlg->findChild<QAction*>(QLatin1String(name)); }

  // The MACs of the rows the list shows, top to bottom.
  QStringList ShownMacs() const {
    QStringList macs;
    for (int row = 0; row < Model().rowCount(); ++row) macs << Cell(row, kColumnMac);
    return macs;
  }
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < Model().rowCount(); ++row) texts << Cell(row, column);
    return texts;
  }

  void TypeFilter(const QString& text) {
    Filter().setFocus();
    Filter().selectAll();
    QTest::keyClick(&Filter(), Qt::Key_Backspace);
    QTest::keyClicks(&Filter(), text);
  }
  void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton) {
    const QRect rect = List().visualRect(Model().index(row, kColumnIp));
    ASSERT_TRUE(rect.isValid()) << "row " << row << " is not shown";
    QTest::mouseClick(List().viewport(), button, {}, rect.center());
  }
  void ClickHeader(int section) {
    if (Model().rowCount() > 0) List().scrollTo(Model().index(0, section));
    const QPoint pos(Header().sectionViewportPosition(section) + Header().sectionSize(section) / 2,
                     Header().height() / 2);
    QTest::mouseClick(Header().viewport(), Qt::LeftButton, {}, pos);
  }
  // A right click on the row, as the operator opens its menu.
  QMenu& OpenRowMenu(int row) {
    ClickRow(row, Qt::RightButton);
    const QRect rect = List().visualRect(Model().index(row, kColumnIp));
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), List().viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(List().viewport(), &event);
    return m_dlg->ContextMenu();
  }

  template <typename Dialog>
  Dialog* OpenDialog(const char* name) {
    Dialog* found = nullptr;
    for (Dialog* dialog : m_dlg->findChildren<Dialog*>(QLatin1String(name))) {
      if (dialog->isVisible()) found = dialog;
    }
    return found;
  }

  test::FakeTransport* m_fake = nullptr;
  std::unique_ptr<CTarnwickDlg> m_dlg;
  std::vector<std::string> m_urls;
  bool m_bKeepSize = false;  // leave the window at the size it starts with
};

// --- The filter ------------------------------------------------------------------

TEST_F(WorkflowWindowTest, FilterShowsOnlyMatchingRowsAndCountsThem) {
  OpenWithSimDevices(12);
  EXPECT_EQ(Filter().placeholderText(), QStringLiteral("Filter by MAC, IP, model or server (Ctrl+F)"));
  EXPECT_EQ(Label("shownLabel"), QString());
  struct Case {
    const char* text;
    QStringList macs;  // the shown rows' MACs, last two digits
  };
  const Case cases[] = {
      {"kestin", {"02", "04", "06", "0A"}},  // model names, any letter case
      {"00:1a:2b:00:00:0", {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B"}},
      {"0b", {"0B"}},                      // MAC, case-insensitive
      {"192.168.1.15", {"05"}},            // IP address
      {".250", {"04", "05", "06", "07"}},  // server address (models 4 to 7 show one)
      {"  morvath elevator ", {"07"}},     // blanks around are not part of it
      {"nothing like it", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    TypeFilter(QString::fromLatin1(k.text));
    QStringList expected;
    for (const QString& tail : k.macs) expected << QStringLiteral("00:1A:2B:00:00:") + tail;
    EXPECT_EQ(ShownMacs(), expected);
    EXPECT_EQ(m_dlg->ShownRowCount(), expected.size());
    EXPECT_EQ(Label("shownLabel"), QStringLiteral("%1 of 12 shown").arg(expected.size()));
    // The table keeps every device; the status line keeps its own text.
    EXPECT_EQ(m_dlg->Controller().Table().RowCount(), 12);
    EXPECT_EQ(Status(), QStringLiteral("    Scan 12 Items"));
  }
  // Escape empties it (and does not end the window).
  QTest::keyClick(&Filter(), Qt::Key_Escape);
  EXPECT_TRUE(Filter().text().isEmpty());
  EXPECT_TRUE(m_dlg->isVisible());
  EXPECT_EQ(ShownMacs().size(), 12);
  EXPECT_EQ(Label("shownLabel"), QString());
}

TEST_F(WorkflowWindowTest, FilterFollowsRowsThatArriveAndCtrlFFindsIt) {
  OpenWithSimDevices(3);
  List().setFocus();
  QTest::keyClick(&List(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Filter().hasFocus());
  QTest::keyClicks(&Filter(), QStringLiteral("Kestin"));
  EXPECT_EQ(ShownMacs(), QStringList{QStringLiteral("00:1A:2B:00:00:02")});
  // New answers: those that match are shown, the others counted.
  m_fake->Deliver(sim::MakeDevices(7, kAllModels));
  EXPECT_EQ(ShownMacs(), (QStringList{"00:1A:2B:00:00:02", "00:1A:2B:00:00:04", "00:1A:2B:00:00:06"}));
  EXPECT_EQ(Label("shownLabel"), QStringLiteral("3 of 7 shown"));
  // A device that changes its values moves in or out of view.
  DevicePacket renamed = sim::MakeDevice(0, {4});
  m_fake->Deliver({renamed});
  EXPECT_EQ(ShownMacs().first(), QStringLiteral("00:1A:2B:00:00:00"));
  // Sorted, the shown rows follow their devices.
  ClickHeader(kColumnMac);
  ClickHeader(kColumnMac);
  EXPECT_EQ(ShownMacs(),
            (QStringList{"00:1A:2B:00:00:06", "00:1A:2B:00:00:04", "00:1A:2B:00:00:02", "00:1A:2B:00:00:00"}));
  // The filter is cleared with its button's key too; then every row shows.
  Filter().clear();
  EXPECT_EQ(ShownMacs().size(), 7);
}

// Typing or clearing the filter keeps the row being worked on in view.
TEST_F(WorkflowWindowTest, FilterKeepsTheSelectedRowInView) {
  OpenWithSimDevices(400);
  TypeFilter(QStringLiteral("kestin elevator"));  // every eighth row, 6 to 398
  ASSERT_EQ(ShownMacs().size(), 50);
  List().scrollTo(Model().index(49, kColumnMac));  // the device of row 398
  ClickRow(49);
  ASSERT_EQ(List().SelectedRow(), 49);
  const QString mac = Cell(49, kColumnMac);
  List().scrollToTop();
  Filter().setFocus();
  QTest::keyClick(&Filter(), Qt::Key_Escape);
  EXPECT_EQ(ShownMacs().size(), 400);
  const int selected = List().SelectedRow();
  EXPECT_EQ(selected, 398);
  EXPECT_EQ(Cell(selected, kColumnMac), mac);
  EXPECT_TRUE(List().viewport()->rect().contains(List().visualRect(Model().index(selected, kColumnMac)).center()));
}

// Typing a filter shows its matches from the first, wherever the list was
// scrolled; emptying it keeps the row being read at the top.
TEST_F(WorkflowWindowTest, TypedFilterShowsItsFirstRow) {
  OpenWithSimDevices(400);
  const auto topRow = [&] { return List().indexAt(QPoint(1, 1)).row(); };
  for (const bool fromBottom : {true, false}) {
    SCOPED_TRACE(fromBottom ? "scrolled to the end" : "scrolled to the middle");
    Filter().clear();
    if (fromBottom) {
      List().scrollToBottom();
    } else {
      List().scrollTo(Model().index(200, kColumnMac), QAbstractItemView::PositionAtTop);
    }
    ASSERT_GT(topRow(), 0);
    TypeFilter(QStringLiteral("kestin elevator"));  // every eighth row, 6 to 398
    ASSERT_EQ(ShownMacs().size(), 50);
    EXPECT_EQ(topRow(), 0);
  }
  List().scrollTo(Model().index(30, kColumnMac), QAbstractItemView::PositionAtTop);
  const QString read = Cell(topRow(), kColumnMac);
  Filter().setFocus();
  QTest::keyClick(&Filter(), Qt::Key_Escape);
  ASSERT_EQ(ShownMacs().size(), 400);
  EXPECT_EQ(Cell(topRow(), kColumnMac), read);
}

// Set Network, the keyboard and the double click act on the shown rows;
// a filter that hides the selected row takes the selection away.
TEST_F(WorkflowWindowTest, ActionsWorkOnTheShownRows) {
  OpenWithSimDevices(8);
  TypeFilter(QStringLiteral("morvath"));
  ASSERT_EQ(ShownMacs(), (QStringList{"00:1A:2B:00:00:03", "00:1A:2B:00:00:05", "00:1A:2B:00:00:07"}));
  List().setFocus();
  QTest::keyClick(&List(), Qt::Key_Home);
  EXPECT_EQ(m_dlg->Controller().SelectedDeviceMac(), "00:1A:2B:00:00:03");
  QTest::keyClick(&List(), Qt::Key_Down);
  EXPECT_EQ(m_dlg->Controller().SelectedDeviceMac(), "00:1A:2B:00:00:05");
  QTest::keyClick(&List(), Qt::Key_End);
  EXPECT_EQ(m_dlg->Controller().SelectedDeviceMac(), "00:1A:2B:00:00:07");
  EXPECT_TRUE(Button("setNetworkButton")->isEnabled());

  QTest::mouseDClick(List().viewport(), Qt::LeftButton, {},
                     List().visualRect(Model().index(1, kColumnMac)).center());  // ...:05
  EXPECT_EQ(m_urls, std::vector<std::string>{"http://192.168.1.15:80"});

  ClickRow(0);  // ...:03
  QTest::mouseClick(Button("setNetworkButton"), Qt::LeftButton);
  auto* dialog = OpenDialog<CDlgAutoSet>("CDlgAutoSet");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("m_staticDevice"))
                  ->text()
                  .contains(QStringLiteral("00:1A:2B:00:00:03")));
  dialog->reject();

  // The selected row goes out of view: nothing stays selected.
  TypeFilter(QStringLiteral("kestin"));
  EXPECT_EQ(List().SelectedRow(), -1);
  EXPECT_EQ(m_dlg->Controller().SelectedDeviceMac(), "");
  EXPECT_FALSE(Button("setNetworkButton")->isEnabled());
}

// --- The row's context menu ----------------------------------------------------------

TEST_F(WorkflowWindowTest, RowMenuCopiesOpensAndShowsTheRow) {
  OpenWithSimDevices(6);
  QClipboard* clipboard = QGuiApplication::clipboard();
  QMenu& menu = OpenRowMenu(4);
  ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }, 2000));
  EXPECT_EQ(List().SelectedRow(), 4);
  EXPECT_EQ(m_dlg->Controller().SelectedDeviceMac(), "00:1A:2B:00:00:04");
  QStringList texts;
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  EXPECT_EQ(texts,
            (QStringList{"Copy &MAC Address", "Copy &IP Address", "&Copy Row", "Open &Web Page", "&Set Network\u2026",
                         "Device &Details", "Assi&gn Addresses...", "Save &List As\u2026", "Save as Pla&n\u2026",
                         "Save &Handover Report\u2026", "Apply &Plan...", "Tarnwick(&A)..."}));
  // Everything but what needs several rows.
  for (QAction* action : menu.actions()) {
    EXPECT_EQ(action->isEnabled(), action->objectName() != QLatin1String("assignAddressesAction"))
        << action->text().toStdString();
  }
  menu.close();

  struct Case {
    const char* action;
    QString copied;
  };
  const Case cases[] = {
      {"copyMacAction", QStringLiteral("00:1A:2B:00:00:04")},
      {"copyIpAction", QStringLiteral("192.168.1.14")},
      // The values alone, without the blanks the list pads the row number with.
      {"copyRowAction", QStringLiteral("5\t00:1A:2B:00:00:04\t192.168.1.14\tStatic\tKestin Client-1\t192.168.1.250")},
  };
  for (const Case& k : cases) {
    clipboard->clear();
    Action(k.action)->trigger();
    EXPECT_EQ(clipboard->text(), k.copied) << k.action;
  }
  // Ctrl+C in the list copies the row as its columns are shown: a column
  // shown later comes in too, a hidden one goes.
  m_dlg->ShowColumn(kColumnGateway, true);
  m_dlg->ShowColumn(kColumnIpType, false);
  List().setFocus();
  clipboard->clear();
  QTest::keyClick(&List(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(),
            QStringLiteral("5\t00:1A:2B:00:00:04\t192.168.1.14\tKestin Client-1\t192.168.1.250\t192.168.1.1"));
  // In the filter, Ctrl+C copies the filter's text as usual.
  Filter().setText(QStringLiteral("kes"));
  Filter().setFocus();
  Filter().selectAll();
  QTest::keyClick(&Filter(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("kes"));

  Action("openWebPageAction")->trigger();
  EXPECT_EQ(m_urls, std::vector<std::string>{"http://192.168.1.14:80"});

  Action("detailsAction")->trigger();
  auto* details = OpenDialog<CDlgDeviceInfo>("CDlgDeviceInfo");
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->findChild<QLineEdit*>(QStringLiteral("m_editMacAddress"))->text(),
            QStringLiteral("00:1A:2B:00:00:04"));
  EXPECT_EQ(details->findChild<CIpAddressEdit*>(QStringLiteral("m_ipAddress"))->AddressText(),
            QStringLiteral("192.168.1.14"));
  details->accept();
  // Only looking: no rescan, the row stays selected.
  EXPECT_EQ(m_dlg->Controller().Table().RowCount(), 6);
  EXPECT_EQ(Cell(List().SelectedRow(), kColumnMac), QStringLiteral("00:1A:2B:00:00:04"));

  Action("setNetworkAction")->trigger();
  auto* dialog = OpenDialog<CDlgAutoSet>("CDlgAutoSet");
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
}

TEST_F(WorkflowWindowTest, MenuWithoutASelectedRowOffersOnlyTheAboutItemAndSaving) {
  OpenWithSimDevices(2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), m_dlg->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(m_dlg.get(), &event);
  QMenu& menu = m_dlg->ContextMenu();
  ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }, 2000));
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    const bool always = action->objectName() == QStringLiteral("aboutAction") ||
                        action->objectName() == QStringLiteral("saveListAction") ||
                        action->objectName() == QStringLiteral("savePlanAction") ||
                        action->objectName() == QStringLiteral("saveHandoverAction") ||
                        action->objectName() == QStringLiteral("applyPlanAction");
    EXPECT_EQ(action->isEnabled(), always) << action->text().toStdString();
  }
  menu.close();
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  List().setFocus();
  QTest::keyClick(&List(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// --- Sorting and columns -----------------------------------------------------------------

// Each column sorts from its header, ascending then descending, the rows
// renumbered; the further columns once shown.
TEST_F(WorkflowWindowTest, EveryColumnSortsFromItsHeader) {
  std::vector<DevicePacket> devices;
  const char* ips[] = {"10.0.0.9", "10.0.0.10", "9.0.0.200", "10.0.0.100"};
  const std::uint16_t models[] = {4, 1, 6, 5};
  const char* servers[] = {"10.0.0.20", "10.0.0.3", "10.0.0.100", "10.0.0.3"};
  const char* masks[] = {"255.255.255.0", "255.255.0.0", "255.255.255.128", "255.0.0.0"};
  const std::uint16_t ports[] = {9000, 20000, 700, 20001};
  const std::uint16_t http[] = {80, 8080, 443, 81};
  for (int i = 0; i < 4; ++i) {
    DevicePacket p = sim::MakeDevice(i, {models[i]});
    p.ipAddress.assign(ips[i]);
    p.serverIp.assign(servers[i]);
    p.subnetMask.assign(masks[i]);
    p.gateway.assign(std::string(ips[i]).substr(0, std::string(ips[i]).rfind('.')) + ".1");
    p.serverPort = ports[i];
    p.httpPort = http[i];
    devices.push_back(p);
  }
  Open(devices);
  for (int column = 0; column < kColumnCount; ++column) m_dlg->ShowColumn(column, true);
  struct Case {
    int column;
    QStringList ascending;
  };
  // No: the order the devices answered in, then its reverse.
  const QStringList arrival{"00:1A:2B:00:00:00", "00:1A:2B:00:00:01", "00:1A:2B:00:00:02", "00:1A:2B:00:00:03"};
  ClickHeader(kColumnMac);
  ClickHeader(kColumnMac);
  ClickHeader(kColumnNo);
  EXPECT_EQ(Column(kColumnMac), arrival);
  ClickHeader(kColumnNo);
  EXPECT_EQ(Column(kColumnMac), QStringList(arrival.rbegin(), arrival.rend()));
  EXPECT_EQ(Column(kColumnNo), (QStringList{"  1", "  2", "  3", "  4"}));
  const Case cases[] = {
      {kColumnMac, arrival},
      {kColumnIp, {"10.0.0.10", "10.0.0.100", "10.0.0.9", "9.0.0.200"}},  // the text's bytes
      {kColumnIpType, {"DHCP", "DHCP", "Static", "Static"}},
      {kColumnModel, {"Dovrel-2", "Kestin Client-1", "Kestin Elevator-3", "Morvath Client-4"}},
      {kColumnServerIp, {"10.0.0.3", "10.0.0.20", "10.0.0.100", ""}},  // numbers; none last
      {kColumnSubnetMask, {"255.0.0.0", "255.255.0.0", "255.255.255.0", "255.255.255.128"}},
      {kColumnGateway, {"9.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1"}},
      {kColumnServerPort, {"", "700", "9000", "20001"}},
      {kColumnWebPort, {"80", "81", "443", "8080"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.column);
    ClickHeader(k.column);
    EXPECT_EQ(Column(k.column), k.ascending);
    EXPECT_EQ(Header().SortColumn(), k.column);
    EXPECT_TRUE(Header().SortAscending());
    ClickHeader(k.column);
    EXPECT_EQ(Column(k.column), QStringList(k.ascending.rbegin(), k.ascending.rend()));
    EXPECT_FALSE(Header().SortAscending());
    EXPECT_EQ(Column(kColumnNo), (QStringList{"  1", "  2", "  3", "  4"}));
  }
}

TEST_F(WorkflowWindowTest, HeaderMenuShowsAndHidesColumns) {
  const std::vector<NetworkCard> cards{{"eth7", AddressValue({192, 168, 1, 5}), 24, 2}};
  std::vector<DevicePacket> devices = sim::MakeDevices(2, {4});
  devices[1].ipAddress.assign("9.9.9.9");
  Open(devices, cards);
  QHeaderView& header = Header();
  for (int column = 0; column < kColumnCount; ++column) {
    EXPECT_EQ(header.isSectionHidden(column), column >= kDefaultColumnCount) << column;
  }
  QMenu& menu = m_dlg->ColumnMenu();
  QStringList titles;
  for (QAction* action : menu.actions()) {
    if (action->isCheckable() && action->objectName().startsWith(QStringLiteral("showColumn")))
      titles << action->text();
  }
  EXPECT_EQ(titles, (QStringList{"No", "MAC Address", "IP Address", "IP Type", "Device Model", "Server IP",
                                 "Subnet Mask", "Gateway", "Server Port", "Web Port", "Interface", "Last Seen"}));
  EXPECT_FALSE(Action("showColumn1")->isEnabled());  // the MAC always shows

  Action("showColumn10")->toggle();
  Action("showColumn8")->toggle();
  Action("showColumn3")->toggle();
  EXPECT_FALSE(header.isSectionHidden(kColumnInterface));
  EXPECT_FALSE(header.isSectionHidden(kColumnServerPort));
  EXPECT_TRUE(header.isSectionHidden(kColumnIpType));
  EXPECT_GT(header.sectionSize(kColumnInterface), 20);
  EXPECT_EQ(Cell(0, kColumnInterface), QStringLiteral("eth7"));
  EXPECT_EQ(Cell(1, kColumnInterface), QString());  // in no card's subnet
  EXPECT_EQ(Cell(0, kColumnServerPort), QStringLiteral("20000"));

  // Sort IP Address by number, from the same menu.
  ClickHeader(kColumnIp);
  EXPECT_EQ(Column(kColumnIp), (QStringList{"192.168.1.10", "9.9.9.9"}));
  Action("numericIpAction")->toggle();
  EXPECT_EQ(Column(kColumnIp), (QStringList{"9.9.9.9", "192.168.1.10"}));
  ClickHeader(kColumnIp);
  EXPECT_EQ(Column(kColumnIp), (QStringList{"192.168.1.10", "9.9.9.9"}));

  Action("defaultColumnsAction")->trigger();
  for (int column = 0; column < kColumnCount; ++column) {
    EXPECT_EQ(header.isSectionHidden(column), column >= kDefaultColumnCount) << column;
  }
}

// --- The scan's state ----------------------------------------------------------------

TEST_F(WorkflowWindowTest, StateLineFollowsTheScanBesideTheDescribedTexts) {
  OpenWithSimDevices(37);
  EXPECT_EQ(Label("scanStateLabel"), QStringLiteral("Scanning (request 1 of 3)\u2026 37 devices"));
  EXPECT_EQ(Status(), QStringLiteral("    Scan 37 Items"));
  m_dlg->Controller().OnTimer(SCAN_TIMER_ID);  // the first refresh tick
  EXPECT_EQ(Label("scanStateLabel"), QStringLiteral("Scanning (request 2 of 3)\u2026 37 devices"));
  m_dlg->Controller().OnTimer(SCAN_TIMER_ID);
  // The status line says it already: the state is not repeated beside it.
  EXPECT_EQ(Status(), QStringLiteral("    Scan done: 37 devices"));
  EXPECT_EQ(Label("scanStateLabel"), QString());
  // Late answers to the last request: the status line counts them as it does during the scan.
  ASSERT_TRUE(WaitFor([&] { return Status() == QStringLiteral("    Scan 37 Items"); }));
  EXPECT_EQ(Label("scanStateLabel"), QStringLiteral("Scan done: 37 devices"));

  // Nobody answers: "Scan End" keeps its place on the status line.
  m_fake->answersToScans.clear();
  QTest::mouseClick(Button("scanButton"), Qt::LeftButton);
  EXPECT_EQ(Status(), QStringLiteral("    Scan Start..."));
  EXPECT_EQ(Label("scanStateLabel"), QStringLiteral("Scanning (request 1 of 3)\u2026 0 devices"));
  m_dlg->Controller().OnTimer(SCAN_TIMER_ID);
  m_dlg->Controller().OnTimer(SCAN_TIMER_ID);
  EXPECT_TRUE(Status().startsWith(QStringLiteral("    Scan End - no device answered."))) << Status().toStdString();
  EXPECT_EQ(Label("scanStateLabel"), QStringLiteral("Scan done: no device answered"));
  // Longer than the line: the whole hint is on the pointer.
  EXPECT_EQ(m_dlg->findChild<QLabel*>(QStringLiteral("statusLabel"))->toolTip(), Status().trimmed());

  // A selected row stops the scan part way.
  m_fake->answersToScans = sim::MakeDevices(1, kAllModels);
  QTest::mouseClick(Button("scanButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == 1; }));
  EXPECT_EQ(Label("scanStateLabel"), QStringLiteral("Scanning (request 1 of 3)\u2026 1 device"));
  ClickRow(0);
  EXPECT_EQ(Label("scanStateLabel"), QStringLiteral("Scan stopped (a device is selected): 1 device"));
}

// --- Remembered between runs -------------------------------------------------------

TEST_F(WorkflowWindowTest, SizeColumnsAndSortAreRememberedButNotTheFilter) {
  OpenWithSimDevices(4);
  const QRect screen = m_dlg->screen()->availableGeometry();
  const QRect placed(screen.left() + 40, screen.top() + 30, 700, 450);
  m_dlg->setGeometry(placed);
  Header().resizeSection(kColumnModel, 211);
  m_dlg->ShowColumn(kColumnWebPort, true);
  m_dlg->ShowColumn(kColumnIpType, false);
  ClickHeader(kColumnWebPort);
  ClickHeader(kColumnWebPort);
  Action("numericIpAction")->toggle();
  TypeFilter(QStringLiteral("kestin"));
  QTest::mouseClick(Button("exitButton"), Qt::LeftButton);
  const QRect closedAt = m_dlg->geometry();
  m_dlg.reset();

  m_bKeepSize = true;
  OpenWithSimDevices(4);
  EXPECT_EQ(m_dlg->geometry().size(), closedAt.size());
  EXPECT_EQ(m_dlg->geometry().topLeft(), closedAt.topLeft());
  EXPECT_EQ(Header().sectionSize(kColumnModel), 211);
  EXPECT_FALSE(Header().isSectionHidden(kColumnWebPort));
  EXPECT_TRUE(Header().isSectionHidden(kColumnIpType));
  EXPECT_TRUE(Header().isSectionHidden(kColumnGateway));
  EXPECT_EQ(Header().SortColumn(), kColumnWebPort);
  EXPECT_FALSE(Header().SortAscending());
  EXPECT_EQ(Column(kColumnWebPort), (QStringList{"8080", "80", "80", "80"}));
  EXPECT_TRUE(m_dlg->Controller().Table().NumericIpOrder());
  EXPECT_TRUE(Filter().text().isEmpty());
  EXPECT_EQ(ShownMacs().size(), 4);
}

// Widths and shown columns as earlier versions saved them (by column
// number) are read once; from then on the header's own state is kept.
TEST_F(WorkflowWindowTest, ColumnSettingsOfEarlierVersionsAreReadOnce) {
  {
    const auto settings = OpenWindowSettings();
    settings->remove(QLatin1String(kSettingHeaderState));
    QStringList widths;
    for (int column = 0; column < kColumnCount; ++column) widths << QStringLiteral("0");
    widths[kColumnModel] = QStringLiteral("233");
    settings->setValue(QLatin1String(kSettingColumnWidths), widths);
    // The MAC column was left out by mistake: it is shown all the same.
    settings->setValue(QLatin1String(kSettingShownColumns), QStringList{"0", "2", "4", "9"});
  }
  const auto expectColumns = [this] {
    EXPECT_EQ(Header().sectionSize(kColumnModel), 233);
    EXPECT_FALSE(Header().isSectionHidden(kColumnMac));
    EXPECT_FALSE(Header().isSectionHidden(kColumnWebPort));
    EXPECT_TRUE(Header().isSectionHidden(kColumnIpType));
    EXPECT_TRUE(Header().isSectionHidden(kColumnServerIp));
  };
  OpenWithSimDevices(2);
  expectColumns();
  QTest::mouseClick(Button("exitButton"), Qt::LeftButton);
  m_dlg.reset();
  {
    const auto settings = OpenWindowSettings();
    EXPECT_FALSE(settings->contains(QLatin1String(kSettingColumnWidths)));
    EXPECT_FALSE(settings->contains(QLatin1String(kSettingShownColumns)));
    EXPECT_FALSE(settings->value(QLatin1String(kSettingHeaderState)).toByteArray().isEmpty());
  }
  OpenWithSimDevices(2);
  expectColumns();
}

TEST_F(WorkflowWindowTest, AWindowRememberedOffTheScreenComesBackOnIt) {
  OpenWithSimDevices(1);
  const QRect screen = m_dlg->screen()->availableGeometry();
  m_dlg->move(screen.right() + 3000, screen.bottom() + 3000);
  QTest::mouseClick(Button("exitButton"), Qt::LeftButton);
  m_dlg.reset();
  m_bKeepSize = true;
  OpenWithSimDevices(1);
  EXPECT_TRUE(screen.intersects(m_dlg->frameGeometry())) << m_dlg->x() << "," << m_dlg->y();
}

// --- Set Network --------------------------------------------------------------------

TEST_F(WorkflowWindowTest, SetNetworkNamesItsDeviceOffersRefusedValuesAndSelectsTheChangedDevice) {
  OpenWithSimDevices(6);
  ClickRow(4);
  const auto openSetNetwork = [&]() -> CDlgAutoSet* {
    QTest::mouseClick(Button("setNetworkButton"), Qt::LeftButton);
    return OpenDialog<CDlgAutoSet>("CDlgAutoSet");
  };
  CDlgAutoSet* dialog = openSetNetwork();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Find<QLabel>(dialog, "m_staticDevice")->text(),
            QStringLiteral("Device 00:1A:2B:00:00:04 (Kestin Client-1) at 192.168.1.14"));
  EXPECT_FALSE(Find<QLabel>(dialog, "m_staticTypedNote")->isVisible());

  // STATIC with new values and a wrong password: the device refuses.
  Find<QRadioButton>(dialog, "m_radioStatic")->click();
  Find<CIpAddressEdit>(dialog, "m_ipAddress")->SetAddress(Octets{192, 168, 1, 77});
  Find<CIpAddressEdit>(dialog, "m_ipServer")->SetAddress(Octets{192, 168, 1, 251});
  Find<QLineEdit>(dialog, "m_editServerPort")->setText(QStringLiteral("20100"));
  QTest::keyClicks(Find<QLineEdit>(dialog, "m_editPassword"), QStringLiteral("wrong"));
  QTest::mouseClick(Find<QPushButton>(dialog, "m_btnOk"), Qt::LeftButton);
  ASSERT_FALSE(dialog->isVisible());
  ASSERT_EQ(m_fake->sentPackets.back().command, CMD_SET_NETWORK);
  DevicePacket refused;
  refused.command = REPLY_BAD_PASSWORD;
  m_fake->Deliver({refused});  // from the address that announced it
  EXPECT_EQ(Status(), QStringLiteral("    Invalid Password!"));
  EXPECT_EQ(MessageBoxes::Shown(), QStringList{QStringLiteral("Invalid Password!")});
  QCoreApplication::processEvents();  // the box closes

  // Set Network on the same device starts from the values sent, not the
  // password, and says why; the device's own values are a click away.
  ClickRow(4);
  dialog = openSetNetwork();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Find<QRadioButton>(dialog, "m_radioStatic")->isChecked());
  EXPECT_EQ(Find<CIpAddressEdit>(dialog, "m_ipAddress")->AddressText(), QStringLiteral("192.168.1.77"));
  EXPECT_EQ(Find<CIpAddressEdit>(dialog, "m_ipServer")->AddressText(), QStringLiteral("192.168.1.251"));
  EXPECT_EQ(Find<QLineEdit>(dialog, "m_editServerPort")->text(), QStringLiteral("20100"));
  EXPECT_TRUE(Find<QLineEdit>(dialog, "m_editPassword")->text().isEmpty());
  EXPECT_TRUE(Find<QLabel>(dialog, "m_staticTypedNote")->isVisible());
  EXPECT_TRUE(Find<QLabel>(dialog, "m_staticTypedNote")->text().contains(QStringLiteral("Invalid Password!")));
  QTest::mouseClick(Find<QPushButton>(dialog, "m_btnDeviceValues"), Qt::LeftButton);
  EXPECT_EQ(Find<CIpAddressEdit>(dialog, "m_ipAddress")->AddressText(), QStringLiteral("192.168.1.14"));
  EXPECT_EQ(Find<QLineEdit>(dialog, "m_editServerPort")->text(), QStringLiteral("20000"));
  EXPECT_FALSE(Find<QLabel>(dialog, "m_staticTypedNote")->isVisible());
  dialog->reject();

  // Another device starts from its own values.
  ClickRow(5);
  dialog = openSetNetwork();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Find<QLabel>(dialog, "m_staticTypedNote")->isVisible());
  EXPECT_EQ(Find<CIpAddressEdit>(dialog, "m_ipAddress")->AddressText(), QStringLiteral("192.168.1.15"));
  dialog->reject();

  // This time the device takes them, and announces them from then on: the
  // change's rescan confirms them, the list's rescan runs to its end, then
  // the device's row is selected and the status line names it.
  ClickRow(4);
  dialog = openSetNetwork();
  ASSERT_NE(dialog, nullptr);
  QTest::keyClicks(Find<QLineEdit>(dialog, "m_editPassword"), QStringLiteral("right"));
  QTest::mouseClick(Find<QPushButton>(dialog, "m_btnOk"), Qt::LeftButton);
  const DevicePacket request = m_fake->sentPackets.back();
  ASSERT_EQ(request.command, CMD_SET_NETWORK);
  for (DevicePacket& device : m_fake->answersToScans) {
    if (device.macAddress.view() == request.macAddress.view()) test::TakeChange(device, request);
  }
  DevicePacket applied;
  applied.command = REPLY_SET_OK;
  m_fake->Deliver({applied});
  ASSERT_TRUE(WaitFor([&] { return !m_dlg->Controller().ChangeRunning() && Model().rowCount() == 6; }));
  EXPECT_EQ(List().SelectedRow(), -1);  // the rescan goes on first
  m_dlg->Controller().OnTimer(SCAN_TIMER_ID);
  m_dlg->Controller().OnTimer(SCAN_TIMER_ID);
  // Its new address sorts it one row down.
  EXPECT_EQ(List().SelectedRow(), 5);
  EXPECT_EQ(m_dlg->Controller().SelectedDeviceMac(), "00:1A:2B:00:00:04");
  EXPECT_TRUE(Button("setNetworkButton")->isEnabled());
  EXPECT_EQ(Status(), QStringLiteral("    Settings applied to 00:1A:2B:00:00:04"));

  // Set Network on it now starts from the device's values again.
  dialog = openSetNetwork();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Find<QLabel>(dialog, "m_staticTypedNote")->isVisible());
  dialog->reject();
}

// --- Save List As --------------------------------------------------------------------

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// tarnwick-cli scan against the simulator; its standard output.
QByteArray CliScan(const test::SimProcess& sim, quint16 listenPort, const char* format) {
  QProcess cli;
  cli.start(QStringLiteral(TARNWICK_CLI_BIN),
            {QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1.5"), QStringLiteral("--broadcast"),
             QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(sim.Port()),
             QStringLiteral("--listen-port"), QString::number(listenPort), QStringLiteral("--format"),
             QLatin1String(format)});
  cli.closeWriteChannel();
  EXPECT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  return cli.readAllStandardOutput();  // the bytes as made, on every system
}

// The window's saved list and tarnwick-cli's scan of the same simulated
// panels over loopback: the CSV byte for byte, the JSON's devices equal to
// the CLI's array (the same text, even).
TEST_F(WorkflowWindowTest, SavedListMatchesTheCliScanOfTheSameDevices) {
  const quint16 listenPort = test::FreeUdpPort();
  ASSERT_NE(listenPort, 0);
  test::SimProcess sim({QStringLiteral("--devices"), QStringLiteral("14"), QStringLiteral("--reply-port"),
                        QString::number(listenPort), QStringLiteral("--quiet")});
  ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString csvPath = folder.filePath(QStringLiteral("list.csv"));
  const QString jsonPath = folder.filePath(QStringLiteral("list.json"));
  {
    m_dlg = test::ShowLoopbackWindow(sim.Port(), listenPort);
    ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == 14; })) << Model().rowCount();
    ClickHeader(kColumnModel);  // the list's order is not the file's
    ASSERT_TRUE(m_dlg->ExportList(csvPath, CTarnwickDlg::ListFormat::Csv));
    EXPECT_EQ(Status(), QStringLiteral("    14 devices saved to %1").arg(QDir::toNativeSeparators(csvPath)));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(m_dlg->ExportList(jsonPath, CTarnwickDlg::ListFormat::Json));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    m_dlg.reset();  // frees the listen port for the CLI

    const QJsonDocument saved = QJsonDocument::fromJson(ReadFile(jsonPath));
    ASSERT_TRUE(saved.isObject());
    const QJsonObject object = saved.object();
    EXPECT_EQ(object.value(QStringLiteral("program")).toString(), QStringLiteral("tarnwick"));
    EXPECT_EQ(object.value(QStringLiteral("version")).toString(), QStringLiteral(TARNWICK_VERSION));
    // The one time form of every program: to the millisecond, with the offset.
    const QString dateText = object.value(QStringLiteral("date")).toString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"))
            .match(dateText)
            .hasMatch())
        << dateText.toStdString();
    const QDateTime date = QDateTime::fromString(dateText, Qt::ISODateWithMs);
    EXPECT_TRUE(date.isValid() && date >= before && date <= after)
        << object.value(QStringLiteral("date")).toString().toStdString();
    EXPECT_TRUE(object.value(QStringLiteral("interfaces")).toArray().isEmpty());  // one fixed address: no card
  }
  const QByteArray cliCsv = CliScan(sim, listenPort, "csv");
  const QByteArray cliJson = CliScan(sim, listenPort, "json");
  EXPECT_EQ(ReadFile(csvPath), cliCsv);
  EXPECT_EQ(cliCsv.count("\r\n"), 15);
  const QJsonArray cliDevices = QJsonDocument::fromJson(cliJson).array();
  ASSERT_EQ(cliDevices.size(), 14);
  EXPECT_EQ(QJsonDocument::fromJson(ReadFile(jsonPath)).object().value(QStringLiteral("devices")).toArray(),
            cliDevices);
  EXPECT_TRUE(ReadFile(jsonPath).contains(cliJson.trimmed()));
}

// The list as it is shown: a filter leaves its hidden rows out. The file
// dialog's type decides the format; the cards the requests went out by
// are named.
TEST_F(WorkflowWindowTest, SaveListAsWritesTheShownRowsInTheChosenType) {
  const std::vector<NetworkCard> cards{{"eth7", AddressValue({192, 168, 1, 5}), 24, 2},
                                       {"wlan0", AddressValue({10, 0, 0, 7}), 8, 3}};
  Open(sim::MakeDevices(8, kAllModels), cards);
  TypeFilter(QStringLiteral("kestin"));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());

  QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::ControlModifier);
  auto* dialog = OpenDialog<QFileDialog>("saveListDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameFilters(), (QStringList{"CSV files (*.csv)", "JSON files (*.json)"}));
  // The operator picks the file type with the keyboard.
  auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  types->setFocus();
  QTest::keyClick(types, Qt::Key_Down);
  ASSERT_EQ(dialog->selectedNameFilter(), QStringLiteral("JSON files (*.json)"));
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("json"));
  dialog->setDirectory(folder.path());
  dialog->selectFile(QStringLiteral("site"));
  static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  const QString path = folder.filePath(QStringLiteral("site.json"));
  ASSERT_TRUE(QFile::exists(path)) << QDir(folder.path()).entryList().join(' ').toStdString() << " status "
                                   << Status().toStdString() << " visible " << dialog->isVisible();
  const QJsonObject object = QJsonDocument::fromJson(ReadFile(path)).object();
  QStringList macs;
  for (const QJsonValue& device : object.value(QStringLiteral("devices")).toArray()) {
    macs << device.toObject().value(QStringLiteral("mac")).toString();
    EXPECT_EQ(device.toObject().value(QStringLiteral("interface")).toString(), QStringLiteral("eth7"));
    EXPECT_TRUE(device.toObject().value(QStringLiteral("reachable")).toBool());
  }
  EXPECT_EQ(macs, (QStringList{"00:1A:2B:00:00:02", "00:1A:2B:00:00:04", "00:1A:2B:00:00:06"}));
  const QJsonArray interfaces = object.value(QStringLiteral("interfaces")).toArray();
  ASSERT_EQ(interfaces.size(), 2);
  EXPECT_EQ(interfaces[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("eth7"));
  EXPECT_EQ(interfaces[1].toObject().value(QStringLiteral("address")).toString(), QStringLiteral("10.0.0.7/8"));
  EXPECT_EQ(Status(), QStringLiteral("    3 devices saved to %1").arg(QDir::toNativeSeparators(path)));

  // A name typed with a suffix is written as that suffix says.
  QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::ControlModifier);
  dialog = OpenDialog<QFileDialog>("saveListDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("CSV files (*.csv)"));
  dialog->setDirectory(folder.path());
  dialog->selectFile(QStringLiteral("named.json"));
  static_cast<QDialog*>(dialog)->accept();
  EXPECT_TRUE(QJsonDocument::fromJson(ReadFile(folder.filePath(QStringLiteral("named.json")))).isObject());

  // CSV by default; the same records tarnwick-cli writes.
  Filter().clear();
  const QString csvPath = folder.filePath(QStringLiteral("all.csv"));
  ASSERT_TRUE(m_dlg->ExportList(csvPath, CTarnwickDlg::ListFormat::Csv));
  std::vector<FoundDevice> devices;
  for (const DevicePacket& p : sim::MakeDevices(8, kAllModels)) devices.push_back({p, QStringLiteral("192.168.1.10")});
  EXPECT_EQ(QString::fromUtf8(ReadFile(csvPath)), FormatDeviceRecords(devices, RecordFormat::Csv, cards));
}

// Save as Plan writes the shown rows as a plan with the values they have
// now, in the list file's order, ready to be edited and applied.
TEST_F(WorkflowWindowTest, SaveAsPlanWritesTheShownRowsAsAPlan) {
  Open(sim::MakeDevices(8, kAllModels));
  TypeFilter(QStringLiteral("kestin"));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto* item = m_dlg->findChild<QAction*>(QStringLiteral("savePlanAction"));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(m_dlg->ContextMenu().actions().contains(item));
  item->trigger();
  auto* dialog = OpenDialog<QFileDialog>("savePlanDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameFilters(), QStringList{"CSV files (*.csv)"});
  dialog->setDirectory(folder.path());
  dialog->selectFile(QStringLiteral("site-plan"));
  static_cast<QDialog*>(dialog)->accept();
  const QString path = folder.filePath(QStringLiteral("site-plan.csv"));
  ASSERT_TRUE(QFile::exists(path)) << QDir(folder.path()).entryList().join(' ').toStdString();

  std::vector<PlanRow> rows;
  for (const DevicePacket& p : sim::MakeDevices(8, kAllModels)) {
    if (QString::fromStdString(ModelText(p.model, p.modelSuffix)).contains(QStringLiteral("Kestin"))) {
      rows.push_back(CurrentValuesRow(p));
    }
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(ReadFile(path).toStdString(), PlanCsv(rows));
  EXPECT_EQ(Status(), QStringLiteral("    3 devices saved as a plan to %1").arg(QDir::toNativeSeparators(path)));
}

TEST_F(WorkflowWindowTest, AListThatCannotBeSavedIsSaidSo) {
  OpenWithSimDevices(2);
  const QString path = QStringLiteral("/nonexistent-folder-of-tarnwick/list.csv");
  EXPECT_FALSE(m_dlg->ExportList(path, CTarnwickDlg::ListFormat::Csv));
  ASSERT_EQ(MessageBoxes::Shown().size(), 1);
  EXPECT_TRUE(MessageBoxes::Shown()[0].startsWith(QStringLiteral("The list could not be saved to ") +
                                                  QDir::toNativeSeparators(path)))
      << MessageBoxes::Shown()[0].toStdString();
  EXPECT_EQ(Status(), QStringLiteral("    Scan 2 Items"));
}

}  // namespace
}  // namespace tarnwick

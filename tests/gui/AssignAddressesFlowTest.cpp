// Several rows of the main window picked with the mouse and the keyboard,
// and "Assign Addresses..." on them: the range's preview with the plan
// check's verdicts, the plan written by Save as Plan, and the run through
// the plan dialog, end to end on the offscreen platform with real UDP on
// loopback against tarnwick-sim.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "gui/plan/CDlgAssignAddresses.h"
#include "support/EventLoop.h"
#include "support/Loopback.h"
#include "support/PdfText.h"
#include "support/SimProcess.h"
#include "support/Widgets.h"

namespace tarnwick {
namespace {

using test::Child;
using test::FreeUdpPort;
using test::OpenDialog;
using test::SimProcess;
using test::WaitFor;

class AssignAddressesFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    ASSERT_TRUE(m_dir.isValid());
  }
  void TearDown() override {
    m_window.reset();
    MessageBoxes::SetTestMode(false);
  }

  void Open(int devices) {
    const quint16 listenPort = FreeUdpPort();
    ASSERT_NE(listenPort, 0);
    m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--devices"), QString::number(devices),
                                                     QStringLiteral("--reply-port"), QString::number(listenPort)});
    ASSERT_TRUE(m_sim->Started()) << m_sim->Error().toStdString();
    auto clock = std::make_unique<test::FakeClock>();
    m_clock = clock.get();
    m_window = test::ShowLoopbackWindow(m_sim->Port(), listenPort, std::move(clock));
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    ASSERT_TRUE(WaitFor([&] { return m_window->Model().rowCount() == devices; }));
  }

  CTarnwickListCtrl& List() const { return m_window->DeviceList(); }
  void Click(int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect rect = List().visualRect(m_window->Model().index(row, kColumnIp));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, modifiers, rect.center());
  }
  QString Mac(int row) const { return m_window->Model().index(row, kColumnMac).data().toString(); }
  std::vector<std::string> SelectedMacs() const { return m_window->Controller().SelectedDeviceMacs(); }
  QAction* Action(const char* name) const { return m_window->findChild<QAction*>(QLatin1String(name)); }
  bool SetNetworkEnabled() const {
    return m_window->findChild<QPushButton*>(QStringLiteral("setNetworkButton"))->isEnabled();
  }

  static void TypeAddress(CDlgAssignAddresses& dialog, const char* box, const QString& address) {
    ASSERT_TRUE(Child<CIpAddressEdit>(dialog, box)->SetAddressText(address));
  }
  static QString Cell(CDlgAssignAddresses& dialog, int row, int column) {
    QTableWidgetItem* item = Child<QTableWidget>(dialog, "assignTable")->item(row, column);
    return item != nullptr ? item->text() : QString();
  }

  QTemporaryDir m_dir;
  std::unique_ptr<SimProcess> m_sim;
  std::unique_ptr<CTarnwickDlg> m_window;
  test::FakeClock* m_clock = nullptr;  // the window's
};

// Ctrl/Shift-click, Shift+arrows and Ctrl+A pick several rows; the list
// rests under them as under one, and one device's actions are off.
TEST_F(AssignAddressesFlowTest, SeveralRowsArePickedAndHoldTheList) {
  Open(12);
  m_window->Controller().SortDeviceList(kColumnMac, true);
  Click(2);
  ASSERT_TRUE(SetNetworkEnabled());
  Click(4, Qt::ShiftModifier);
  EXPECT_EQ(List().SelectedRows(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(SelectedMacs().size(), 3u);
  EXPECT_FALSE(SetNetworkEnabled());
  EXPECT_FALSE(m_window->IsRefreshTimerActive());
  Click(3, Qt::ControlModifier);
  EXPECT_EQ(SelectedMacs(), (std::vector<std::string>{Mac(2).toStdString(), Mac(4).toStdString()}));
  EXPECT_FALSE(SetNetworkEnabled());
  m_window->CopyRow();
  EXPECT_FALSE(Action("setNetworkAction")->isEnabled());
  EXPECT_FALSE(Action("detailsAction")->isEnabled());
  EXPECT_FALSE(Action("openWebPageAction")->isEnabled());
  EXPECT_TRUE(Action("assignAddressesAction")->isEnabled());
  EXPECT_TRUE(Action("copyRowAction")->isEnabled());
  // Copy Row: a line per selected row.
  const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains(Mac(2))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(Mac(4))) << lines[1].toStdString();

  // Ctrl+click takes one of two away: one device again, Set Network back.
  Click(2, Qt::ControlModifier);
  EXPECT_EQ(SelectedMacs(), std::vector<std::string>{Mac(4).toStdString()});
  EXPECT_EQ(m_window->Controller().SelectedDeviceMac(), Mac(4).toStdString());
  EXPECT_TRUE(SetNetworkEnabled());
  EXPECT_FALSE(Action("assignAddressesAction")->isEnabled());

  // Shift+Down and back up with Shift+Up: several, then one again.
  Click(4);
  List().setFocus();
  QTest::keyClick(&List(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(SelectedMacs().size(), 2u);
  EXPECT_FALSE(SetNetworkEnabled());
  QTest::keyClick(&List(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(SelectedMacs(), std::vector<std::string>{Mac(4).toStdString()});
  EXPECT_TRUE(SetNetworkEnabled());

  // Ctrl+A: the rows the filter shows, no more.
  QTest::keyClicks(&m_window->Filter(), QStringLiteral("192.168.1.1"));
  const int shown = m_window->Model().rowCount();
  ASSERT_GT(shown, 1);
  ASSERT_LT(shown, 12);
  List().setFocus();
  QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(SelectedMacs().size(), static_cast<std::size_t>(shown));
  EXPECT_FALSE(SetNetworkEnabled());
  // A narrower filter keeps the rows it still shows selected.
  QTest::keyClicks(&m_window->Filter(), QStringLiteral("9"));
  ASSERT_EQ(m_window->Model().rowCount(), 1);
  EXPECT_EQ(SelectedMacs(), std::vector<std::string>{Mac(0).toStdString()});
  EXPECT_TRUE(SetNetworkEnabled());

  // While several rows are selected, a device that comes up is not entered.
  m_window->Filter().clear();
  Click(0);
  Click(1, Qt::ShiftModifier);
  const int rows = m_window->Controller().Table().RowCount();
  const quint64 heard = test::Udp(*m_window).ReceivedDatagrams();
  m_window->Controller().SendScanRequest();
  // Every device answered, and the answers went to the list (the
  // transport hands them over from the event loop).
  ASSERT_TRUE(WaitFor([&] { return test::Udp(*m_window).ReceivedDatagrams() == heard + 12; }));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(m_window->Controller().Table().RowCount(), rows);
  EXPECT_EQ(SelectedMacs().size(), 2u);
}

// Three of twelve rows, the range's preview with an address another device
// announces, the plan saved, then applied through the plan dialog: after
// its confirming scan the devices have their new addresses.
TEST_F(AssignAddressesFlowTest, ARangeIsPreviewedSavedAndApplied) {
  Open(12);
  // Newest MAC first, so that list order and MAC order differ.
  m_window->Controller().SortDeviceList(kColumnMac, false);
  Click(3);                       // device 8
  Click(5, Qt::ControlModifier);  // device 6
  Click(8, Qt::ControlModifier);  // device 3
  ASSERT_EQ(SelectedMacs(), (std::vector<std::string>{"00:1A:2B:00:00:08", "00:1A:2B:00:00:06", "00:1A:2B:00:00:03"}));
  EXPECT_FALSE(SetNetworkEnabled());
  Action("assignAddressesAction")->trigger();
  CDlgAssignAddresses* dialog = OpenDialog<CDlgAssignAddresses>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  const QRect screen = dialog->screen()->availableGeometry();
  EXPECT_LE(dialog->width(), screen.width());
  EXPECT_LE(dialog->height(), screen.height());

  // A screen reader finds the boxes by their labels.
  EXPECT_EQ(Child<CIpAddressEdit>(*dialog, "startAddress")->accessibleName(), QStringLiteral("Start address"));
  EXPECT_EQ(Child<CIpAddressEdit>(*dialog, "serverAddress")->Field(0)->accessibleName(),
            QStringLiteral("Server address, part 1 of 4"));
  EXPECT_EQ(Child<QLineEdit>(*dialog, "serverPort")->accessibleName(), QStringLiteral("Server port"));
  EXPECT_EQ(Child<QTableWidget>(*dialog, "assignTable")->accessibleName(), QStringLiteral("Addresses to assign"));

  // .20 and .21 are announced by devices 10 and 11, which are not selected.
  TypeAddress(*dialog, "startAddress", QStringLiteral("192.168.1.20"));
  TypeAddress(*dialog, "subnetMask", QStringLiteral("255.255.255.0"));
  TypeAddress(*dialog, "serverAddress", QStringLiteral("192.168.1.240"));
  Child<QLineEdit>(*dialog, "serverPort")->setText(QStringLiteral("20100"));
  auto* table = Child<QTableWidget>(*dialog, "assignTable");
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(Cell(*dialog, 0, 0), QStringLiteral("00:1A:2B:00:00:08"));
  EXPECT_EQ(Cell(*dialog, 0, 2), QStringLiteral("192.168.1.18"));
  EXPECT_EQ(Cell(*dialog, 0, 3), QStringLiteral("192.168.1.20"));
  EXPECT_EQ(Cell(*dialog, 0, 4),
            QStringLiteral("The IP address 192.168.1.20 is already announced by the device "
                           "00:1A:2B:00:00:0A; two devices on one address cannot both be reached."));
  EXPECT_EQ(Cell(*dialog, 2, 3), QStringLiteral("192.168.1.22"));
  EXPECT_EQ(Cell(*dialog, 2, 4), QStringLiteral("ready"));
  auto* apply = Child<QPushButton>(*dialog, "assignApplyButton");
  auto* save = Child<QPushButton>(*dialog, "assignSaveButton");
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(Child<QLabel>(*dialog, "rangeStatus")->text(),
            QStringLiteral("Addresses 192.168.1.20 to 192.168.1.22. Rows with problems: 2. Nothing can be applied "
                           "until they are solved."));

  // Past the subnet's end: no rows, and why.
  TypeAddress(*dialog, "startAddress", QStringLiteral("192.168.1.253"));
  EXPECT_EQ(Child<QLabel>(*dialog, "rangeStatus")->text(),
            QStringLiteral("Only 2 of 3 addresses fit between the start address and the end of 192.168.1.0/24."));
  EXPECT_EQ(Cell(*dialog, 0, 3), QString());
  EXPECT_FALSE(apply->isEnabled());

  // A free range, in MAC order.
  TypeAddress(*dialog, "startAddress", QStringLiteral("192.168.1.100"));
  auto* order = Child<QComboBox>(*dialog, "assignOrder");
  order->setCurrentIndex(1);
  EXPECT_EQ(Cell(*dialog, 0, 0), QStringLiteral("00:1A:2B:00:00:03"));
  EXPECT_EQ(Cell(*dialog, 0, 3), QStringLiteral("192.168.1.100"));
  EXPECT_EQ(Cell(*dialog, 2, 0), QStringLiteral("00:1A:2B:00:00:08"));
  EXPECT_EQ(Cell(*dialog, 2, 3), QStringLiteral("192.168.1.102"));
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Cell(*dialog, row, 4), QStringLiteral("ready")) << row;
  EXPECT_EQ(Child<QLabel>(*dialog, "rangeStatus")->text(), QStringLiteral("Addresses 192.168.1.100 to 192.168.1.102."));
  ASSERT_TRUE(apply->isEnabled());

  // Save as Plan: model 3 has no server settings, so its row keeps its own.
  const QString planPath = m_dir.filePath(QStringLiteral("range.csv"));
  QTest::mouseClick(save, Qt::LeftButton);
  QFileDialog* files = OpenDialog<QFileDialog>("saveAssignedPlanDialog");
  ASSERT_NE(files, nullptr);
  files->selectFile(planPath);
  static_cast<QDialog*>(files)->accept();
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(planPath); }));
  QFile plan(planPath);
  ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
  EXPECT_EQ(plan.readAll(),
            QByteArray("mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n"
                       "00:1A:2B:00:00:03,STATIC,192.168.1.100,255.255.255.0,,,\r\n"
                       "00:1A:2B:00:00:06,STATIC,192.168.1.101,255.255.255.0,,192.168.1.240,20100\r\n"
                       "00:1A:2B:00:00:08,STATIC,192.168.1.102,255.255.255.0,,192.168.1.240,20100\r\n"));
  EXPECT_TRUE(dialog->isVisible()) << "saving leaves the dialog open";

  // Apply: the plan dialog on these rows, its scan, the password, the run.
  const QPointer<CDlgAssignAddresses> assign(dialog);
  QTest::mouseClick(apply, Qt::LeftButton);
  CDlgApplyPlan* run = OpenDialog<CDlgApplyPlan>();
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(assign.isNull() || !assign->isVisible());
  // Its scan ends on the window's clock, once the twelve have answered.
  ASSERT_TRUE(WaitFor([&] { return run->Runner()->DevicesAnswered() == 12; }));
  test::EndPlanScan(*run, *m_clock);
  ASSERT_EQ(run->Runner()->CurrentPhase(), PlanRunner::Phase::Checked);
  auto* planTable = Child<QTableWidget>(*run, "planTable");
  ASSERT_EQ(planTable->rowCount(), 3);
  EXPECT_EQ(planTable->item(0, 1)->text(), QStringLiteral("00:1A:2B:00:00:03"));
  auto* password = Child<QLineEdit>(*run, "planPassword");
  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("1234"));
  QTest::mouseClick(Child<QPushButton>(*run, "applyButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return run->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }, 20000));
  for (int row = 0; row < 3; ++row) {
    // Problems / Result: the last column, after one per value.
    EXPECT_EQ(planTable->item(row, planTable->columnCount() - 1)->text(),
              QStringLiteral("applied, confirmed by a rescan"))
        << row;
  }

  // Its handover report holds the run, named after where the rows came from.
  const QString pdf = m_dir.filePath(QStringLiteral("assigned.pdf"));
  QTest::mouseClick(Child<QPushButton>(*run, "saveHandoverButton"), Qt::LeftButton);
  auto* site = OpenDialog<QInputDialog>("siteNameDialog");
  ASSERT_NE(site, nullptr);
  site->setTextValue(QStringLiteral("Depot 4"));
  site->accept();
  QFileDialog* handover = OpenDialog<QFileDialog>("handoverFileDialog");
  ASSERT_NE(handover, nullptr);
  handover->selectFile(pdf);
  static_cast<QDialog*>(handover)->accept();
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }));
  if (test::HavePdfToText()) {
    const std::optional<QString> text = test::PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Assign Addresses (3 devices)"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("Plan run: 3 of 3 rows have their planned values")))
        << text->toStdString();
  }
  QTest::mouseClick(Child<QPushButton>(*run, "cancelButton"), Qt::LeftButton);
  // The window scans anew and shows the new addresses.
  ASSERT_TRUE(WaitFor(
      [&] {
        const DeviceTable& list = m_window->Controller().Table();
        const auto at = [&list](const char* mac) {
          const int row = list.FindRow(mac);
          return row >= 0 ? list.Row(row).ipAddress.str() : std::string();
        };
        return list.RowCount() == 12 && at("00:1A:2B:00:00:03") == "192.168.1.100" &&
               at("00:1A:2B:00:00:06") == "192.168.1.101" && at("00:1A:2B:00:00:08") == "192.168.1.102";
      },
      15000));
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();
}

}  // namespace
}  // namespace tarnwick

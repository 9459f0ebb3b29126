// The plan dialog opened from the main window, end to end on the offscreen
// platform with real UDP on loopback against tarnwick-sim: the file chosen
// in the file dialog, the plan beside the devices with its problems, the
// password, the run with its progress, Cancel, and the report saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/RowOutcomeCases.h"
#include "core/ScanFakes.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "gui/plan/HandoverSave.h"
#include "net/MessageText.h"
#include "support/CsvRecords.h"
#include "support/EventLoop.h"
#include "support/FileKinds.h"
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
using namespace std::chrono_literals;

const QString kHeader = QStringLiteral("mac,ipType,ip,mask,gateway,serverIp,serverPort\n");

// Picks `path` in the file dialog as a person would, and accepts it.
void ChooseFile(const char* dialogName, const QString& path) {
  QFileDialog* files = OpenDialog<QFileDialog>(dialogName);
  ASSERT_NE(files, nullptr) << dialogName;
  EXPECT_TRUE(files->isModal() || files->windowModality() != Qt::NonModal);
  files->selectFile(path);
  static_cast<QDialog*>(files)->accept();  // the Open or Save button
}

class ApplyPlanFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    ASSERT_TRUE(m_dir.isValid());
  }
  void TearDown() override {
    m_window.reset();
    MessageBoxes::SetTestMode(false);
  }

  // The window next to `devices` simulated panels; device 2 has a password
  // of its own.
  void Open(int devices, QStringList extra = {}) {
    QFile passwords(m_dir.filePath(QStringLiteral("device-passwords")));
    ASSERT_TRUE(passwords.open(QIODevice::WriteOnly));
    passwords.write("00:1A:2B:00:00:02=only2pw\n");
    passwords.close();
    const quint16 listenPort = FreeUdpPort();
    ASSERT_NE(listenPort, 0);
    m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--devices"), QString::number(devices),
                                                     QStringLiteral("--reply-port"), QString::number(listenPort),
                                                     QStringLiteral("--device-passwords"), passwords.fileName()} +
                                         extra);
    ASSERT_TRUE(m_sim->Started()) << m_sim->Error().toStdString();
    // The window and its plan dialogs run on the test's clock: the scan
    // before a run ends when the test moves it on, not after three seconds
    // of waiting.
    auto clock = std::make_unique<testing::FakeClock>();
    m_clock = clock.get();
    m_window = test::ShowLoopbackWindow(m_sim->Port(), listenPort, std::move(clock));
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    ASSERT_TRUE(WaitFor([&] { return m_window->Model().rowCount() == devices; }));
    m_devices = devices;
  }

  // The scan before a run: once every simulated panel has answered it, it
  // still lasts its time, and ends with the check when the clock passes it.
  void ScanEnds(CDlgApplyPlan& dialog) {
    ASSERT_NE(dialog.Runner(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialog.Runner()->DevicesAnswered() == m_devices; }));
    // What the dialog's poll timer does on each tick, done here at once.
    m_clock->Advance(2999ms);
    dialog.Run()->Poll();
    ASSERT_EQ(dialog.Runner()->CurrentPhase(), PlanRunner::Phase::Surveying) << "the scan lasts its time";
    m_clock->Advance(1ms);
    dialog.Run()->Poll();
    ASSERT_EQ(dialog.Runner()->CurrentPhase(), PlanRunner::Phase::Checked);
  }

  QString WritePlan(const QString& text) {
    QFile file(m_dir.filePath(QStringLiteral("site.csv")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return file.fileName();
  }

  // Ctrl+P, the file, and the plan dialog that opens on it.
  CDlgApplyPlan* OpenPlan(const QString& path) {
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    ChooseFile("planFileDialog", path);
    return OpenDialog<CDlgApplyPlan>();
  }

  // The table's columns: Line, MAC Address, one per value, Problems / Result.
  enum Column { kLine, kMac, kMode, kIp, kMask, kGateway, kServer, kPort, kResult, kColumns };

  static QString Cell(CDlgApplyPlan& dialog, int row, int column) {
    QTableWidgetItem* item = Child<QTableWidget>(dialog, "planTable")->item(row, column);
    return item != nullptr ? item->text() : QString();
  }
  static QString Result(CDlgApplyPlan& dialog, int row) { return Cell(dialog, row, kResult); }

  // Rows the table shows now.
  static std::vector<int> ShownRows(CDlgApplyPlan& dialog) {
    auto* table = Child<QTableWidget>(dialog, "planTable");
    std::vector<int> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
      if (!table->isRowHidden(row)) rows.push_back(row);
    }
    return rows;
  }

  int ChangeRequests() { return static_cast<int>(m_sim->Stdout().count(QStringLiteral("change request from"))); }

  // The question on a refused password, answered with `button` after
  // `password` is typed in its box.
  static void ChooseRefused(CDlgApplyPlan& dialog, const char* button, const QString& password = {}) {
    ASSERT_TRUE(WaitFor([&] { return dialog.Runner()->CurrentPhase() == PlanRunner::Phase::PasswordRefused; }));
    QDialog* question = OpenDialog<QDialog>("passwordRefusedDialog");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->screen()->availableGeometry().contains(question->frameGeometry()));
    EXPECT_EQ(dialog.Runner()->CurrentPhase(), PlanRunner::Phase::PasswordRefused) << "nothing goes on meanwhile";
    QTest::keyClicks(Child<QLineEdit>(*question, "refusedPassword"), password);
    QTest::mouseClick(Child<QPushButton>(*question, button), Qt::LeftButton);
  }

  void Type(CDlgApplyPlan& dialog, const QString& text) {
    auto* password = Child<QLineEdit>(dialog, "planPassword");
    password->setFocus();
    QTest::keyClicks(password, text);
  }

  testing::FakeClock* m_clock = nullptr;  // the window's
  int m_devices = 0;
  QTemporaryDir m_dir;
  std::unique_ptr<SimProcess> m_sim;
  std::unique_ptr<CTarnwickDlg> m_window;
};

TEST_F(ApplyPlanFlowTest, ThePlanIsCheckedAppliedWithProgressAndItsReportSaved) {
  Open(6);
  const QString plan =
      WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:00,STATIC,10.20.1.10,255.255.0.0,10.20.0.1,10.20.0.250,20100\n"
                                         "00:1A:2B:00:00:01,STATIC,10.20.1.11,255.255.0.0,10.20.0.1,,\n"
                                         "00:1A:2B:00:00:02,STATIC,10.20.1.12,255.255.0.0,10.20.0.1,,\n"
                                         "00:1A:2B:00:00:04,DHCP,,,,,\n"
                                         "00:1A:2B:FF:FF:FF,STATIC,10.20.1.99,255.255.0.0,10.20.0.1,,\n"
                                         "00:1A:2B:00:00:05,,192.168.1.13,,,,\n"));
  const QAction* action = m_window->findChild<QAction*>(QStringLiteral("applyPlanAction"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  CDlgApplyPlan* dialog = OpenPlan(plan);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);

  // While the dialog is open the list rests: its datagrams go to the plan.
  ASSERT_NE(dialog->Runner(), nullptr);
  EXPECT_EQ(m_window->Controller().PacketConsumer(), dialog->Run());
  EXPECT_FALSE(m_window->IsRefreshTimerActive());
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(), QStringLiteral("Scanning for the plan's devices..."));
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));

  // The plan beside the devices, with the problems found.
  auto* table = Child<QTableWidget>(*dialog, "planTable");
  ASSERT_EQ(table->rowCount(), 6);
  ASSERT_EQ(table->columnCount(), kColumns);
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("2"));
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("00:1A:2B:00:00:00"));
  // Each value whole in its column: the device's, and under it the
  // planned one where the row changes it.
  const struct {
    int row;
    int column;
    const char16_t* text;
  } cells[] = {
      {0, kMode, u"DHCP\n\u2192 static"},
      {0, kIp, u"192.168.1.10\n\u2192 10.20.1.10"},
      {0, kMask, u"255.255.255.0\n\u2192 255.255.0.0"},
      {0, kGateway, u"192.168.1.1\n\u2192 10.20.0.1"},
      {0, kServer, u"192.168.1.250\n\u2192 10.20.0.250"},
      {0, kPort, u"20000\n\u2192 20100"},
      {1, kIp, u"192.168.1.11\n\u2192 10.20.1.11"},
      {1, kMode, u"static"},  // kept: the value alone
      {4, kMode, u"(not found)\n\u2192 static"},
      {4, kIp, u"\u2192 10.20.1.99"},
      {4, kMask, u"\u2192 255.255.0.0"},
      {4, kGateway, u"\u2192 10.20.0.1"},
      {4, kServer, u""},  // an empty cell of the plan keeps the device's value
      {5, kIp, u"192.168.1.15\n\u2192 192.168.1.13"},
  };
  for (const auto& cell : cells) {
    EXPECT_EQ(Cell(*dialog, cell.row, cell.column), QString::fromUtf16(cell.text)) << cell.row << "," << cell.column;
  }
  // Whole, not cut short: each value column is as wide as its widest line,
  // and the rows as high as their two lines.
  const QFontMetrics metrics(table->font());
  EXPECT_GE(table->columnWidth(kServer), metrics.horizontalAdvance(QStringLiteral("192.168.1.250")));
  EXPECT_GE(table->rowHeight(0), 2 * metrics.lineSpacing());
  EXPECT_EQ(Result(*dialog, 0), QStringLiteral("ready"));
  EXPECT_EQ(Result(*dialog, 4), QStringLiteral("not found: no device with this MAC address answered the scan"));
  EXPECT_EQ(Result(*dialog, 5),
            QStringLiteral("The IP address 192.168.1.13 is already announced by the device "
                           "00:1A:2B:00:00:03; two devices on one address cannot both be reached."));
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(),
            QStringLiteral("Rows: 6. To change: 4, already as planned: 0, with problems: 2. Problems on lines 6, 7. "
                           "Rows with problems stop the run: correct the plan, or skip them."));
  // Only the rows with problems, and all of them again.
  auto* problemsOnly = Child<QCheckBox>(*dialog, "problemsOnly");
  QTest::mouseClick(problemsOnly, Qt::LeftButton);
  EXPECT_EQ(ShownRows(*dialog), (std::vector<int>{4, 5}));
  QTest::mouseClick(problemsOnly, Qt::LeftButton);
  EXPECT_EQ(ShownRows(*dialog), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  auto* apply = Child<QPushButton>(*dialog, "applyButton");
  EXPECT_FALSE(apply->isEnabled());
  QTest::mouseClick(Child<QCheckBox>(*dialog, "skipProblems"), Qt::LeftButton);
  EXPECT_TRUE(apply->isEnabled());

  // The password, once, and the run.
  auto* password = Child<QLineEdit>(*dialog, "planPassword");
  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("1234"));
  QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_TRUE(password->text().isEmpty()) << "the box is emptied as the run starts";
  EXPECT_FALSE(apply->isEnabled());
  auto* progress = Child<QProgressBar>(*dialog, "planProgress");
  EXPECT_EQ(progress->maximum(), 6);
  EXPECT_EQ(Child<QPushButton>(*dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
  // Device 2 has a password of its own: the run waits, and skips it.
  ChooseRefused(*dialog, "skipDeviceButton");
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }));
  EXPECT_EQ(progress->value(), 6);
  EXPECT_EQ(Result(*dialog, 0), QStringLiteral("applied, confirmed by a rescan"));
  EXPECT_EQ(Result(*dialog, 1), QStringLiteral("applied, confirmed by a rescan"));
  EXPECT_EQ(Result(*dialog, 2), QStringLiteral("Invalid Password!"));
  EXPECT_EQ(Result(*dialog, 3), QStringLiteral("applied, confirmed by a rescan"));
  EXPECT_EQ(Result(*dialog, 4),
            QStringLiteral("skipped: not found: no device with this MAC address answered the scan"));
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(),
            QStringLiteral("Done: 3 of 6 rows have their planned values. Problems on lines 4, 6, 7."));
  // After the run the rows with problems are those that did not go well.
  QTest::mouseClick(problemsOnly, Qt::LeftButton);
  EXPECT_EQ(ShownRows(*dialog), (std::vector<int>{2, 4, 5}));
  QTest::mouseClick(problemsOnly, Qt::LeftButton);
  EXPECT_EQ(Child<QPushButton>(*dialog, "cancelButton")->text(), QStringLiteral("Close"));

  // The report, through the file dialog.
  const QString reportPath = m_dir.filePath(QStringLiteral("done.csv"));
  QTest::mouseClick(Child<QPushButton>(*dialog, "saveReportButton"), Qt::LeftButton);
  ChooseFile("reportFileDialog", reportPath);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(reportPath); }));
  QFile report(reportPath);
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  bool wellFormed = false;
  const std::vector<QStringList> records = test::CsvRecords(QString::fromUtf8(report.readAll()), wellFormed);
  EXPECT_TRUE(wellFormed);
  ASSERT_EQ(records.size(), 7u);
  ASSERT_EQ(records[0].size(), 24);
  EXPECT_EQ(records[0][2], QStringLiteral("status"));
  EXPECT_EQ(records[0].mid(21).join(QLatin1Char(',')), QStringLiteral("answer,confirmed,note"));
  EXPECT_EQ(records[1][2], QStringLiteral("applied"));
  EXPECT_EQ(records[1][21], QStringLiteral("applied"));
  EXPECT_EQ(records[1][22], QStringLiteral("yes"));
  EXPECT_EQ(records[3][2], QStringLiteral("refused"));
  EXPECT_EQ(records[3][21], QStringLiteral("Invalid Password!"));
  EXPECT_EQ(records[3][22], QStringLiteral("no"));
  EXPECT_EQ(records[5][2], QStringLiteral("skipped"));
  EXPECT_EQ(records[5][22], QStringLiteral("no"));
  EXPECT_TRUE(Child<QLabel>(*dialog, "planStatus")->text().startsWith(QStringLiteral("Report saved to ")));
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();

  // Closed: the datagrams go back to the list, which is scanned anew.
  const QPointer<CDlgApplyPlan> closing(dialog);
  QTest::mouseClick(Child<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }, 5000)) << "the dialog goes when it closes";
  EXPECT_EQ(m_window->Controller().PacketConsumer(), nullptr);
  EXPECT_TRUE(m_window->IsRefreshTimerActive());
  ASSERT_TRUE(WaitFor([&] {
    const DeviceTable& list = m_window->Controller().Table();
    const int row = list.FindRow("00:1A:2B:00:00:00");
    return list.RowCount() == 6 && row >= 0 && list.Row(row).ipAddress.view() == "10.20.1.10";
  }));
  m_sim->Stop();
  EXPECT_EQ(ChangeRequests(), 4);
  EXPECT_FALSE(m_sim->Stdout().contains(QStringLiteral("only2pw")));
}

// Cancel while a slow panel is awaited: that panel's change ends, nothing
// more is sent, the dialog stays until the run is over.
TEST_F(ApplyPlanFlowTest, CancelStopsAfterTheDeviceUnderWay) {
  Open(4, {QStringLiteral("--answer-delay-ms"), QStringLiteral("400")});
  CDlgApplyPlan* dialog = OpenPlan(WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:01,DHCP,,,,,\n"
                                                                      "00:1A:2B:00:00:02,,192.168.1.52,,,,\n"
                                                                      "00:1A:2B:00:00:00,STATIC,192.168.1.50,,,,\n")));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  auto* password = Child<QLineEdit>(*dialog, "planPassword");
  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("1234"));
  QTest::mouseClick(Child<QPushButton>(*dialog, "applyButton"), Qt::LeftButton);
  ASSERT_EQ(dialog->Runner()->CurrentPhase(), PlanRunner::Phase::Applying);
  EXPECT_EQ(Result(*dialog, 0), QStringLiteral("sending..."));

  QTest::keyClick(dialog, Qt::Key_Escape);  // as Cancel: stop after the device under way
  auto* cancel = Child<QPushButton>(*dialog, "cancelButton");
  EXPECT_EQ(cancel->text(), QStringLiteral("Stopping..."));
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(), QStringLiteral("Stopping after the device under way..."));
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Result(*dialog, 0), QStringLiteral("applied, confirmed by a rescan"));
  EXPECT_EQ(Result(*dialog, 1), QStringLiteral("not sent: the run stopped"));
  EXPECT_EQ(Result(*dialog, 2), QStringLiteral("not sent: the run stopped"));
  // The bar shows how far the run got, not the rows the stop left out.
  EXPECT_EQ(Child<QProgressBar>(*dialog, "planProgress")->value(), 1);
  EXPECT_EQ(Child<QProgressBar>(*dialog, "planProgress")->text(), QStringLiteral("1 of 3 rows"));
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(),
            QStringLiteral("Stopped: 1 of 3 rows have their planned values."));
  EXPECT_EQ(cancel->text(), QStringLiteral("Close"));
  dialog->reject();
  m_sim->Stop();
  EXPECT_EQ(ChangeRequests(), 1);
}

// Device 1 is to take the address device 0 gives up; every device answers
// "Port Mapping Error", so device 0 keeps it and device 1 is not sent: the
// dialog says why, in red, as for any row not applied.
TEST_F(ApplyPlanFlowTest, ARowWhoseAddressIsStillHeldIsNotSentAndSaysWhy) {
  Open(2, {QStringLiteral("--set-answer"), QStringLiteral("port-mapping")});
  CDlgApplyPlan* dialog = OpenPlan(WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:00,STATIC,192.168.1.50,,,,\n"
                                                                      "00:1A:2B:00:00:01,STATIC,192.168.1.10,,,,\n")));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  Type(*dialog, QStringLiteral("1234"));
  QTest::mouseClick(Child<QPushButton>(*dialog, "applyButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }));
  EXPECT_EQ(Result(*dialog, 0), QStringLiteral("Port Mapping Error"));
  EXPECT_EQ(Result(*dialog, 1), QStringLiteral("not sent: 192.168.1.10 is still held by the device of line 2, whose "
                                               "change did not end confirmed; run the rows left once it has moved"));
  QTableWidgetItem* held = Child<QTableWidget>(*dialog, "planTable")->item(1, kResult);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->foreground().color(), QColor(Qt::red));
  EXPECT_TRUE(Child<QPushButton>(*dialog, "rowsLeftButton")->isEnabled());
  dialog->reject();
  m_sim->Stop();
  EXPECT_EQ(ChangeRequests(), 1);
}

// The batch safety rules in the window: an empty password is asked about
// once; the first "Invalid Password!" rests the run and asks (stop, then
// retype, then skip); "Apply the Rows Left" runs exactly the rows not applied.
TEST_F(ApplyPlanFlowTest, ABatchCannotRunAway) {
  Open(4);
  CDlgApplyPlan* dialog = OpenPlan(WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:00,STATIC,192.168.1.60,,,,\n"
                                                                      "00:1A:2B:00:00:01,STATIC,192.168.1.61,,,,\n"
                                                                      "00:1A:2B:00:00:02,STATIC,192.168.1.62,,,,\n"
                                                                      "00:1A:2B:00:00:03,STATIC,192.168.1.63,,,,\n")));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  auto* apply = Child<QPushButton>(*dialog, "applyButton");
  auto* rowsLeft = Child<QPushButton>(*dialog, "rowsLeftButton");
  EXPECT_FALSE(rowsLeft->isEnabled());
  ASSERT_TRUE(apply->isEnabled()) << Child<QLabel>(*dialog, "planStatus")->text().toStdString();

  // An empty password: one question for the run; No sends nothing.
  MessageBoxes::QueueAnswer(false);
  QTest::mouseClick(apply, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(MessageBoxes::Shown(), QStringList{QStringLiteral("Send an empty password to 4 devices?")});
  EXPECT_EQ(dialog->Runner()->CurrentPhase(), PlanRunner::Phase::Checked);

  // A typo: the first refusal rests the run; Stop ends it there.
  Type(*dialog, QStringLiteral("typo"));
  QTest::mouseClick(apply, Qt::LeftButton);
  ChooseRefused(*dialog, "stopButton");
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }));
  EXPECT_EQ(Result(*dialog, 0), QStringLiteral("Invalid Password!"));
  EXPECT_EQ(Result(*dialog, 3), QStringLiteral("not sent: the run stopped"));
  EXPECT_EQ(ChangeRequests(), 1);

  // The rows left are all four; the right password, retyped for device 2
  // (a password of its own), which then goes to device 3 and is skipped there.
  ASSERT_TRUE(rowsLeft->isEnabled());
  QTest::mouseClick(rowsLeft, Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  EXPECT_EQ(Child<QTableWidget>(*dialog, "planTable")->rowCount(), 4);
  Type(*dialog, QStringLiteral("1234"));
  QTest::mouseClick(apply, Qt::LeftButton);
  ChooseRefused(*dialog, "retypeButton", QStringLiteral("only2pw"));
  ChooseRefused(*dialog, "skipDeviceButton");
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }));
  for (int row : {0, 1, 2}) EXPECT_EQ(Result(*dialog, row), QStringLiteral("applied, confirmed by a rescan")) << row;
  EXPECT_EQ(Result(*dialog, 3), QStringLiteral("Invalid Password!"));
  EXPECT_EQ(ChangeRequests(), 1 + 2 + 2 + 1);

  // Only device 3 is left.
  QTest::mouseClick(rowsLeft, Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  auto* table = Child<QTableWidget>(*dialog, "planTable");
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("00:1A:2B:00:00:03"));

  // The report is the whole plan's: the rows the earlier runs applied keep
  // their outcome, the row left keeps its refusal until this run gets to it.
  const QString reportPath = m_dir.filePath(QStringLiteral("whole.csv"));
  QString error;
  ASSERT_TRUE(dialog->WriteReport(reportPath, error)) << error.toStdString();
  QFile report(reportPath);
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  bool wellFormed = false;
  const std::vector<QStringList> records = test::CsvRecords(QString::fromUtf8(report.readAll()), wellFormed);
  EXPECT_TRUE(wellFormed);
  ASSERT_EQ(records.size(), 5u);
  for (int line : {1, 2, 3}) {
    EXPECT_EQ(records[static_cast<std::size_t>(line)][2], QStringLiteral("applied")) << line;
    EXPECT_EQ(records[static_cast<std::size_t>(line)][22], QStringLiteral("yes")) << line;
  }
  EXPECT_EQ(records[4][1], QStringLiteral("00:1A:2B:00:00:03"));
  EXPECT_EQ(records[4][2], QStringLiteral("refused"));
  EXPECT_EQ(records[4][21], QStringLiteral("Invalid Password!"));
  dialog->reject();
  m_sim->Stop();
  EXPECT_FALSE(m_sim->Stdout().contains(QStringLiteral("only2pw")));
}

// The window goes (the session ends, SIGTERM) while a file dialog is open
// inside the plan dialog: each dialog goes once, the nested one with the
// plan dialog.
TEST_F(ApplyPlanFlowTest, TheWindowGoesWhileADialogIsOpenInThePlanDialog) {
  Open(1);
  CDlgApplyPlan* dialog = OpenPlan(WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:00,STATIC,192.168.1.60,,,,\n")));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  QTest::mouseClick(Child<QPushButton>(*dialog, "saveReportButton"), Qt::LeftButton);
  QFileDialog* files = OpenDialog<QFileDialog>("reportFileDialog");
  ASSERT_NE(files, nullptr);
  const QPointer<QDialog> plan(dialog);
  const QPointer<QDialog> nested(files);
  m_window.reset();
  EXPECT_TRUE(plan.isNull());
  EXPECT_TRUE(nested.isNull());
}

// Keys in the plan dialog: Tab leaves the table in one step; Enter in the
// table starts nothing; Enter in the password box applies.
TEST_F(ApplyPlanFlowTest, EnterInThePasswordBoxAppliesAndTabLeavesTheTable) {
  Open(2);
  CDlgApplyPlan* dialog = OpenPlan(WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:00,STATIC,192.168.1.70,,,,\n"
                                                                      "00:1A:2B:00:00:01,STATIC,192.168.1.71,,,,\n")));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  auto* table = Child<QTableWidget>(*dialog, "planTable");
  auto* password = Child<QLineEdit>(*dialog, "planPassword");
  ASSERT_TRUE(Child<QPushButton>(*dialog, "applyButton")->isEnabled());

  table->setFocus();
  table->setCurrentCell(0, kIp);
  ASSERT_EQ(QApplication::focusWidget(), table);
  QTest::keyClick(table, Qt::Key_Return);
  QTest::keyClick(table, Qt::Key_Enter);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->Runner()->CurrentPhase(), PlanRunner::Phase::Checked) << "Enter in the table starts nothing";
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();
  EXPECT_TRUE(dialog->isVisible());

  // From the table one Tab reaches the next control (the skip box is off
  // without problems): the password box.
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), password);
  QTest::keyClick(password, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), table);
  QTest::keyClick(table, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), Child<QCheckBox>(*dialog, "problemsOnly"));

  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("1234"));
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_TRUE(password->text().isEmpty()) << "the box is emptied as the run starts";
  EXPECT_NE(dialog->Runner()->CurrentPhase(), PlanRunner::Phase::Checked);
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }));
  for (int row : {0, 1}) EXPECT_EQ(Result(*dialog, row), QStringLiteral("applied, confirmed by a rescan")) << row;
  // Enter in the emptied box after the run starts nothing more.
  QTest::keyClick(password, Qt::Key_Return);
  dialog->reject();
  m_sim->Stop();
  EXPECT_EQ(ChangeRequests(), 2);
}

// A plan with faults shows them by line and goes no further: no scan, the
// list keeps its datagrams, nothing can be applied.
TEST_F(ApplyPlanFlowTest, APlanWithFaultsShowsThemAndScansNothing) {
  Open(2);
  CDlgApplyPlan* dialog = OpenPlan(WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:00,sometimes,,,,,\n"
                                                                      "00:1A:2B:00:00:01,STATIC,10.1.1\n")));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Runner(), nullptr);
  EXPECT_EQ(m_window->Controller().PacketConsumer(), nullptr);
  auto* table = Child<QTableWidget>(*dialog, "planTable");
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("2"));
  EXPECT_EQ(table->item(0, kResult)->text(),
            QStringLiteral("column ipType: 'sometimes' is not an addressing mode (DHCP or "
                           "STATIC, or empty to keep the device's own)"));
  EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("3"));
  EXPECT_EQ(table->item(1, kResult)->text(), QStringLiteral("3 cells where the header has 7"));
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(),
            QStringLiteral("Faults in the plan: 2. Correct the file and open it again; nothing was sent."));
  for (const char* name : {"applyButton", "scanAgainButton", "saveReportButton", "planPassword"}) {
    EXPECT_FALSE(Child<QWidget>(*dialog, name)->isEnabled()) << name;
  }
  const QPointer<CDlgApplyPlan> closing(dialog);
  QTest::mouseClick(Child<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return closing.isNull(); }, 5000));
}

// A plan that is not a regular file is refused as it is opened: a named
// pipe without a writer would hold the window up for ever. Nothing is
// scanned. (The CLI's tests go through the other kinds the shared reader
// refuses.)
TEST_F(ApplyPlanFlowTest, APlanThatIsNotARegularFileIsRefusedAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps named pipes under \\\\.\\pipe\\, where the file dialog cannot pick one (the CLI's "
                  "tests read one through the same reader)";
#endif
  Open(1);
  QString pipe;
  ASSERT_TRUE(test::MakeNamedPipe(m_dir.path(), pipe));
  CDlgApplyPlan* dialog = OpenPlan(pipe);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Runner(), nullptr);
  EXPECT_EQ(m_window->Controller().PacketConsumer(), nullptr);
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(),
            QStringLiteral("The plan cannot be read: a named pipe, not a regular file"));
  EXPECT_FALSE(Child<QWidget>(*dialog, "applyButton")->isEnabled());
  const QPointer<CDlgApplyPlan> closing(dialog);
  QTest::mouseClick(Child<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return closing.isNull(); }, 5000));
}

// Save Handover Report after a run: the site's name is asked the first
// time for the plan and remembered for it, the PDF holds the run's rows,
// and the main window's menu makes one of the list with a name of its own.
TEST_F(ApplyPlanFlowTest, TheHandoverReportAsksTheSiteOncePerPlanAndHoldsTheRun) {
  Open(4, {QStringLiteral("--password"), QStringLiteral("1234")});
  const QString plan =
      WritePlan(kHeader + QStringLiteral("00:1A:2B:00:00:00,STATIC,10.20.1.10,255.255.0.0,10.20.0.1,,\n"
                                         "00:1A:2B:00:00:01,STATIC,10.20.1.11,255.255.0.0,10.20.0.1,,\n"));
  CDlgApplyPlan* dialog = OpenPlan(plan);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ScanEnds(*dialog));
  auto* handover = Child<QPushButton>(*dialog, "saveHandoverButton");
  EXPECT_TRUE(handover->isEnabled()) << "after the check, as Save Report";
  Type(*dialog, QStringLiteral("1234"));
  QTest::mouseClick(Child<QPushButton>(*dialog, "applyButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done; }));
  EXPECT_TRUE(handover->isEnabled());

  QTest::mouseClick(handover, Qt::LeftButton);
  auto* site = OpenDialog<QInputDialog>("siteNameDialog");
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->textValue(), QStringLiteral("site")) << "the plan file's name is offered";
  site->setTextValue(QStringLiteral("  Depot 4 "));
  site->accept();
  const QString first = m_dir.filePath(QStringLiteral("first.pdf"));
  ChooseFile("handoverFileDialog", first);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(first); }));
  EXPECT_EQ(Child<QLabel>(*dialog, "planStatus")->text(),
            QStringLiteral("Handover report saved to ") + QDir::toNativeSeparators(first));
  EXPECT_EQ(HandoverSave::RememberedSite(plan), QStringLiteral("Depot 4"));

  // The second report of the same plan goes straight to the file dialog.
  QTest::mouseClick(handover, Qt::LeftButton);
  QFileDialog* files = OpenDialog<QFileDialog>("handoverFileDialog");
  ASSERT_NE(files, nullptr);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(widget->isVisible() && widget->objectName() == QStringLiteral("siteNameDialog"));
  }
  static_cast<QDialog*>(files)->reject();
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();

  const QString kSentTo = QStringLiteral("requests sent to %1 only").arg(test::LoopbackAddress().toString());
  if (test::HavePdfToText()) {
    const std::optional<QString> text = test::PdfText(first);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Depot 4"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("site.csv")));
    EXPECT_TRUE(text->contains(QStringLiteral("Plan run: 2 of 2 rows have their planned values")));
    EXPECT_TRUE(text->contains(QRegularExpression(QStringLiteral("00:1A:2B:00:00:01 .*applied .*yes"))));
    // The window sends to one loopback address, not by cards: said so.
    EXPECT_TRUE(text->contains(kSentTo)) << text->toStdString();
  }

  const QPointer<CDlgApplyPlan> closing(dialog);
  QTest::mouseClick(Child<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }, 5000));
  // The list as the rescan after the dialog shows it.
  ASSERT_TRUE(WaitFor([&] {
    const DeviceTable& table = m_window->Controller().Table();
    const int row = table.FindRow("00:1A:2B:00:00:01");
    return table.RowCount() == 4 && row >= 0 && table.Row(row).ipAddress.view() == "10.20.1.11";
  }));

  // The list's report: a name of its own, the devices, no plan part.
  auto* item = m_window->findChild<QAction*>(QStringLiteral("saveHandoverAction"));
  ASSERT_NE(item, nullptr);
  item->trigger();
  site = OpenDialog<QInputDialog>("siteNameDialog");
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->textValue(), QString());
  site->setTextValue(QStringLiteral("Depot 4, the list"));
  site->accept();
  const QString list = m_dir.filePath(QStringLiteral("list.pdf"));
  ChooseFile("handoverFileDialog", list);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(list); }));
  EXPECT_EQ(HandoverSave::RememberedSite(plan), QStringLiteral("Depot 4")) << "the plan keeps its own";
  if (test::HavePdfToText()) {
    const std::optional<QString> text = test::PdfText(list);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Depot 4, the list")));
    EXPECT_TRUE(text->contains(QStringLiteral("Devices (4)")));
    EXPECT_FALSE(text->contains(QStringLiteral("Plan run")));
    EXPECT_TRUE(text->contains(kSentTo)) << text->toStdString();
  }
}

// Every state of the outcome table as the result column shows it: the
// core's result, two of them in the column's short form; before a run a
// row with problems shows them.
TEST(ApplyPlanResultTest, EveryRowStateReadsAsTheOutcomeTableSays) {
  const PlannedChange change = test::ChangeToSend();
  for (const test::RowOutcomeCase& c : test::RowOutcomeCases()) {
    SCOPED_TRACE(c.result);
    const QString expected = c.state == RowState::Unchanged ? QStringLiteral("already as planned")
                             : c.state == RowState::Stopped ? QStringLiteral("not sent: the run stopped")
                                                            : QString::fromLatin1(c.result);
    EXPECT_EQ(CDlgApplyPlan::ResultText(change, c.Outcome()), expected);
  }
  PlannedChange problem = change;
  problem.problems = {test::SkippedProblem(), Message{MessageId::DhcpToUse}};
  EXPECT_EQ(
      CDlgApplyPlan::ResultText(problem, RowOutcome{}),
      QString::fromStdString(EnglishMessageText(problem.problems[0]) + "; " + EnglishMessageText(problem.problems[1])));
  PlannedChange unchanged = change;
  unchanged.bUnchanged = true;
  EXPECT_EQ(CDlgApplyPlan::ResultText(unchanged, RowOutcome{}), QStringLiteral("already as planned"));
}

}  // namespace
}  // namespace tarnwick

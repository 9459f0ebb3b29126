// What the window does with a site file open lands in its journal: Set
// Network and a plan run, end to end against tarnwick-sim on loopback, the
// file read back through a fresh SiteFile.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/ListColumns.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "gui/plan/CDlgAssignAddresses.h"
#include "gui/site/CDlgSiteHistory.h"
#include "gui/site/SiteControls.h"
#include "gui/site/SiteSession.h"
#include "site/SiteFile.h"
#include "support/EventLoop.h"
#include "support/FakeClock.h"
#include "support/Loopback.h"
#include "support/SimProcess.h"
#include "support/Widgets.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using test::Child;
using test::WaitFor;

const SiteIdentity kMaker{QStringLiteral("Maker"), QStringLiteral("bench")};
const QString kOperator = QStringLiteral("Ana Operator");
const QString kHeader = QStringLiteral("mac,ipType,ip,mask,gateway,serverIp,serverPort,door\n");

class SiteRecordingFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    MessageBoxes::ClearShown();
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("depot.tarnwick"));
    Message error{};
    ASSERT_NE(SiteFile::Create(m_path, QStringLiteral("Depot 4"), kMaker, &error), nullptr);
    SiteControls::RememberOperator(m_path, kOperator);
  }
  void TearDown() override {
    m_window.reset();
    MessageBoxes::SetTestMode(false);
  }

  // The window next to `devices` simulated panels (password 1234), the
  // site file open; `clock` as for ShowLoopbackWindow.
  void Open(int devices, std::unique_ptr<IClock> clock = nullptr) {
    const quint16 listenPort = test::FreeUdpPort();
    ASSERT_NE(listenPort, 0);
    m_sim = std::make_unique<test::SimProcess>(QStringList{QStringLiteral("--devices"), QString::number(devices),
                                                           QStringLiteral("--reply-port"), QString::number(listenPort),
                                                           QStringLiteral("--password"), QStringLiteral("1234")});
    ASSERT_TRUE(m_sim->Started()) << m_sim->Error().toStdString();
    m_window = test::ShowLoopbackWindow(m_sim->Port(), listenPort, std::move(clock));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    ASSERT_TRUE(m_window->OpenSite(m_path)) << MessageBoxes::Shown().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(WaitFor([&] { return m_window->Model().rowCount() == devices; }));
  }

  std::unique_ptr<SiteFile> Stored() const {
    Message error{};
    return SiteFile::Open(m_path, kMaker, &error, true);
  }
  std::vector<JournalEntry> Entries(JournalKind kind) const {
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : Stored()->Journal()) {
      if (entry.kind == kind) found.push_back(entry);
    }
    return found;
  }
  QString Cell(int row, int column) const { return m_window->Model().index(row, column).data().toString(); }
  int RowOf(const QString& mac) const {
    for (int row = 0; row < m_window->Model().rowCount(); ++row) {
      if (Cell(row, kColumnMac) == mac) return row;
    }
    return -1;
  }

  QTemporaryDir m_dir;
  QString m_path;
  std::unique_ptr<test::SimProcess> m_sim;
  std::unique_ptr<CTarnwickDlg> m_window;
};

// Set Network on a panel with the site open: the change is in the journal
// with the values before and after, the panel's answer, the rescan's
// confirmation and the operator; the scans recorded the panels they saw.
TEST_F(SiteRecordingFlowTest, SetNetworkLandsInTheJournal) {
  Open(4);
  const QString mac = QStringLiteral("00:1A:2B:00:00:00");
  const int row = RowOf(mac);
  ASSERT_GE(row, 0);
  CTarnwickListCtrl& list = m_window->DeviceList();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualRect(m_window->Model().index(row, kColumnIp)).center());
  ASSERT_TRUE(Child<QPushButton>(*m_window, "setNetworkButton")->isEnabled());

  // The dialog opens from the event loop: it is met from a timer.
  bool filled = false;
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = test::OpenDialog<CDlgAutoSet>();
    if (dialog == nullptr || filled) return;
    filled = true;
    QTest::mouseClick(Child<QRadioButton>(*dialog, "m_radioStatic"), Qt::LeftButton);
    Child<CIpAddressEdit>(*dialog, "m_ipAddress")->SetAddressText(QStringLiteral("192.168.1.77"));
    QLineEdit* password = Child<QLineEdit>(*dialog, "m_editPassword");
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("1234"));
    QTest::mouseClick(Child<QPushButton>(*dialog, "m_btnOk"), Qt::LeftButton);
  });
  driver.start();
  QTest::mouseClick(Child<QPushButton>(*m_window, "setNetworkButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return filled; }));
  driver.stop();
  ASSERT_TRUE(m_sim->WaitForOutput(QStringLiteral("for 00:1A:2B:00:00:00: answered 22 (settings applied)")))
      << m_sim->Stdout().toStdString();

  std::optional<JournalEntry> change;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<JournalEntry> changes = Entries(JournalKind::Change);
    if (!changes.empty() && changes.back().confirmed.value_or(false)) change = changes.back();
    return change.has_value();
  })) << "no confirmed change in the journal; boxes: "
      << MessageBoxes::Shown().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(change->mac, mac);
  EXPECT_EQ(change->operatorName, kOperator);
  ASSERT_TRUE(change->before);
  EXPECT_EQ(change->before->ip, "192.168.1.10");
  ASSERT_TRUE(change->after);
  EXPECT_EQ(change->after->ip, "192.168.1.77");
  EXPECT_EQ(change->after->ipType, 1);
  EXPECT_EQ(change->answer, 22);
  EXPECT_FALSE(change->run) << "one device's change belongs to no run";
  EXPECT_TRUE(Stored()->Verify().ok());

  // The scans recorded the panels they saw, with the new address.
  ASSERT_TRUE(WaitFor([&] {
    const std::optional<SitePanel> panel = Stored()->Panel(mac);
    return panel && panel->settings && panel->settings->ip == "192.168.1.77";
  }));
  EXPECT_EQ(Stored()->Panels().size(), 4U);

  // History… of that panel shows the change as the journal has it.
  const QRect rect = list.visualRect(m_window->Model().index(RowOf(mac), kColumnIp));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
  m_window->ContextMenu().findChild<QAction*>(QStringLiteral("historyAction"))->trigger();
  auto* history = test::OpenDialog<CDlgSiteHistory>("siteHistoryDialog");
  ASSERT_NE(history, nullptr);
  const QTreeWidget& entries = history->Entries();
  ASSERT_GE(entries.topLevelItemCount(), 1);
  const QTreeWidgetItem* shown = entries.topLevelItem(entries.topLevelItemCount() - 1);
  EXPECT_EQ(shown->text(1), kOperator);
  EXPECT_EQ(shown->text(2), QStringLiteral("Change"));
  EXPECT_EQ(shown->text(3), QStringLiteral("22"));
  EXPECT_EQ(shown->text(4), QStringLiteral("Yes"));
  EXPECT_TRUE(shown->text(5).contains(QStringLiteral("192.168.1.10"))) << shown->text(5).toStdString();
  EXPECT_TRUE(shown->text(6).contains(QStringLiteral("192.168.1.77"))) << shown->text(6).toStdString();
  history->reject();
}

// A plan applied with the site open is one run (its start and end) with a
// change entry per row, in that run; the plan's door goes to the panel, and the
// handover report takes the site's name without asking for one.
TEST_F(SiteRecordingFlowTest, APlanRunIsRecordedWithItsRows) {
  auto clock = std::make_unique<test::FakeClock>();
  test::FakeClock* time = clock.get();
  Open(3, std::move(clock));
  QFile plan(m_dir.filePath(QStringLiteral("floor2.csv")));
  ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
  plan.write((kHeader + QStringLiteral("00:1A:2B:00:00:01,STATIC,10.20.1.11,255.255.0.0,10.20.0.1,,,North 211\n"
                                       "00:1A:2B:00:00:02,STATIC,10.20.1.12,255.255.0.0,10.20.0.1,,,North 212\n"))
                 .toUtf8());
  plan.close();
  m_window->OpenPlan(plan.fileName());
  auto* dialog = test::OpenDialog<CDlgApplyPlan>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->Runner(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return dialog->Runner()->DevicesAnswered() == 3; }));
  time->Advance(3s);
  dialog->Run()->Poll();
  ASSERT_EQ(dialog->Runner()->CurrentPhase(), PlanRunner::Phase::Checked);
  auto* password = Child<QLineEdit>(*dialog, "planPassword");
  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("1234"));
  QTest::mouseClick(Child<QPushButton>(*dialog, "applyButton"), Qt::LeftButton);
  // Each row's rescan runs on the test's clock: moved on while the run goes.
  ASSERT_TRUE(WaitFor([&] {
    time->Advance(100ms);
    return dialog->Runner()->CurrentPhase() == PlanRunner::Phase::Done;
  })) << MessageBoxes::Shown().join(QLatin1Char('|')).toStdString();

  // The run's start and its end, under one number.
  const std::vector<JournalEntry> runs = Entries(JournalKind::Run);
  ASSERT_EQ(runs.size(), 2U);
  ASSERT_TRUE(runs.front().run);
  EXPECT_EQ(runs.back().run, runs.front().run);
  EXPECT_EQ(runs.front().outcome, QStringLiteral("started"));
  EXPECT_EQ(runs.back().outcome, QStringLiteral("ended"));
  EXPECT_TRUE(runs.front().details.contains(QStringLiteral("floor2.csv"))) << runs.front().details.toStdString();
  // Each row as its device answered "applied", then as its rescan confirmed it.
  const std::vector<JournalEntry> changes = Entries(JournalKind::Change);
  ASSERT_EQ(changes.size(), 4U);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const JournalEntry& change = changes[i];
    EXPECT_EQ(change.run, runs.front().run);
    EXPECT_EQ(change.mac, changes[i - i % 2].mac);
    EXPECT_EQ(change.outcome, i % 2 == 0 ? QStringLiteral("applied") : QStringLiteral("confirmed"));
    EXPECT_EQ(change.confirmed, i % 2 == 0 ? std::nullopt : std::optional<bool>(true)) << change.mac.toStdString();
    EXPECT_EQ(change.operatorName, kOperator);
  }
  EXPECT_EQ(Stored()->Panel(QStringLiteral("00:1A:2B:00:00:02"))->door, QStringLiteral("North 212"));

  QTest::mouseClick(Child<QPushButton>(*dialog, "saveHandoverButton"), Qt::LeftButton);
  auto* files = test::OpenDialog<QFileDialog>("handoverFileDialog");
  ASSERT_NE(files, nullptr) << "the site's name is known: nothing is asked first";
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(widget->objectName() == QStringLiteral("siteNameDialog") && widget->isVisible());
  }
  files->reject();
  dialog->reject();
}

// Assign Addresses with the site open: its run is recorded as an assigned
// range (no plan file), with a change entry per row in that run.
TEST_F(SiteRecordingFlowTest, AnAssignedRangeIsRecordedAsOne) {
  auto clock = std::make_unique<test::FakeClock>();
  test::FakeClock* time = clock.get();
  Open(4, std::move(clock));
  CTarnwickListCtrl& list = m_window->DeviceList();
  const auto click = [&](const QString& mac, Qt::KeyboardModifiers modifiers) {
    const QRect rect = list.visualRect(m_window->Model().index(RowOf(mac), kColumnIp));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
  };
  click(QStringLiteral("00:1A:2B:00:00:01"), {});
  click(QStringLiteral("00:1A:2B:00:00:03"), Qt::ControlModifier);
  ASSERT_EQ(m_window->Controller().SelectedDeviceMacs().size(), 2U);
  m_window->findChild<QAction*>(QStringLiteral("assignAddressesAction"))->trigger();
  auto* assign = test::OpenDialog<CDlgAssignAddresses>();
  ASSERT_NE(assign, nullptr);
  ASSERT_TRUE(Child<CIpAddressEdit>(*assign, "startAddress")->SetAddressText(QStringLiteral("192.168.1.100")));
  ASSERT_TRUE(Child<CIpAddressEdit>(*assign, "subnetMask")->SetAddressText(QStringLiteral("255.255.255.0")));
  auto* apply = Child<QPushButton>(*assign, "assignApplyButton");
  ASSERT_TRUE(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  auto* run = test::OpenDialog<CDlgApplyPlan>();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(WaitFor([&] { return run->Runner()->DevicesAnswered() == 4; }));
  test::EndPlanScan(*run, *time);
  ASSERT_EQ(run->Runner()->CurrentPhase(), PlanRunner::Phase::Checked);
  auto* password = Child<QLineEdit>(*run, "planPassword");
  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("1234"));
  QTest::mouseClick(Child<QPushButton>(*run, "applyButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] {
    time->Advance(100ms);
    return run->Runner()->CurrentPhase() == PlanRunner::Phase::Done;
  }));

  const std::vector<JournalEntry> runs = Entries(JournalKind::Run);
  ASSERT_EQ(runs.size(), 2U) << "its start and its end";
  EXPECT_TRUE(runs.front().details.contains(QStringLiteral("assign"))) << runs.front().details.toStdString();
  const std::vector<JournalEntry> changes = Entries(JournalKind::Change);
  ASSERT_EQ(changes.size(), 4U) << "each row as applied and as confirmed";
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].run, runs.front().run);
    EXPECT_EQ(changes[i].confirmed, i % 2 == 0 ? std::nullopt : std::optional<bool>(true));
  }
  run->reject();
}

}  // namespace
}  // namespace tarnwick

// The main window with a site file open: the Site menu, the Door and
// Location columns typed in place, expected and found, a panel's history,
// and the site file of the command line. Real SQLite files in a temporary
// folder, made and read back through SiteFile; the panels answer on the
// fake transport.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickApp.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/GuiTexts.h"
#include "gui/common/MessageBoxes.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/listview/ListColumns.h"
#include "gui/site/CDlgSiteHistory.h"
#include "gui/site/SiteControls.h"
#include "gui/site/SiteSession.h"
#include "sim/SimDevices.h"
#include "site/SiteFile.h"
#include "support/EventLoop.h"
#include "support/FakeClock.h"
#include "support/Widgets.h"

namespace tarnwick {
namespace {

using test::WaitFor;

// The simulator's first panels: 00:1A:2B:00:00:00 at 192.168.1.10, ...
QString SimMac(int index) { return QStringLiteral("00:1A:2B:00:00:%1").arg(index, 2, 10, QLatin1Char('0')); }

const SiteIdentity kMaker{QStringLiteral("Maker"), QStringLiteral("bench")};
const QString kOperator = QStringLiteral("Ana Operator");

class SiteWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    MessageBoxes::ClearShown();
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("north-wing.tarnwick"));
  }
  void TearDown() override {
    m_dlg.reset();
    MessageBoxes::SetTestMode(false);
  }

  // A site "North Wing" that knows the simulator's panels 0 to 3 by their
  // doors, all seen yesterday at noon; the operator of this file is
  // remembered, so opening it asks nothing.
  void MakeSite(int panels = 4) {
    Message error{};
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(12, 0), Qt::LocalTime);
    auto site =
        SiteFile::Create(m_path, QStringLiteral("North Wing"), kMaker, &error, [yesterday] { return yesterday; });
    ASSERT_NE(site, nullptr);
    std::vector<DoorRow> doors;
    std::vector<SeenPanel> seen;
    const std::vector<DevicePacket> records = sim::MakeDevices(panels, {0, 1, 2, 3});
    for (int i = 0; i < panels; ++i) {
      DoorRow row;
      row.line = i + 2;
      row.mac = SimMac(i).toStdString();
      row.door = QStringLiteral("Door 10%1").arg(i + 1).toStdString();
      row.location = QStringLiteral("Floor %1").arg(i % 2 + 1).toStdString();
      doors.push_back(row);
      SeenPanel panel;
      panel.mac = row.mac;
      panel.model = records[static_cast<std::size_t>(i)].model;
      panel.settings = SettingsOf(records[static_cast<std::size_t>(i)]);
      seen.push_back(panel);
    }
    ASSERT_TRUE(site->ImportDoors(doors, QStringLiteral("doors.csv")));
    ASSERT_TRUE(site->PanelsSeen(seen));
    SiteControls::RememberOperator(m_path, kOperator);
  }

  // A window whose scans are answered by the simulator's first `answering`
  // panels, numbered from `first`.
  void OpenWindow(int answering, int first = 0, std::function<bool(const std::string&)> openWebPage = {}) {
    std::vector<DevicePacket> answers = sim::MakeDevices(first + answering, {0, 1, 2, 3});
    answers.erase(answers.begin(), answers.begin() + first);
    m_dlg = test::FakeWindow(m_fake, std::move(answers), std::move(openWebPage));
    m_dlg->resize(1200, 600);
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
  }

  // Opens the site and waits until the list holds `rows` rows.
  void OpenSite(int rows) {
    ASSERT_TRUE(m_dlg->OpenSite(m_path)) << MessageBoxes::Shown().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(WaitFor([&] { return Model().rowCount() == rows && Devices().TableRowCount() > 0; }))
        << "rows: " << Model().rowCount();
  }

  DeviceFilterModel& Model() const { return m_dlg->Model(); }
  DeviceTableModel& Devices() const { return m_dlg->DeviceModel(); }
  CTarnwickListCtrl& List() const { return m_dlg->DeviceList(); }
  QString Cell(int row, int column) const { return Model().index(row, column).data().toString(); }
  QString Found() const { return m_dlg->findChild<QLabel*>(QStringLiteral("siteFoundLabel"))->text(); }
  bool FoundShown() const {
    return m_dlg->findChild<QLabel*>(QStringLiteral("siteFoundLabel"))->isVisibleTo(m_dlg.get());
  }
  QAction* RowAction(const char* name) const { return m_dlg->ContextMenu().findChild<QAction*>(QLatin1String(name)); }
  // The shown row of the panel `mac`, or -1.
  int RowOf(const QString& mac) const {
    for (int row = 0; row < Model().rowCount(); ++row) {
      if (Cell(row, kColumnMac) == mac) return row;
    }
    return -1;
  }
  void ClickCell(int row, int column) {
    List().scrollTo(Model().index(row, column));
    const QRect rect = List().visualRect(Model().index(row, column));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
  }
  void DoubleClickCell(int row, int column) {
    List().scrollTo(Model().index(row, column));
    const QPoint at = List().visualRect(Model().index(row, column)).center();
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, at);
  }
  // The cell open for typing: types `text` over it and presses Enter.
  void TypeIntoEditor(int row, int column, const QString& text) {
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      editor = List().indexWidget(Model().index(row, column));
      return editor != nullptr;
    })) << "no cell opened for typing";
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !List().IsEditing(); }));
  }
  // Set Network on the panel `mac` with its own values: the dialog's OK
  // sends the request, which no one answers yet.
  void SendChange(const QString& mac) {
    ClickCell(RowOf(mac), kColumnIp);
    QTest::mouseClick(test::Child<QPushButton>(*m_dlg, "setNetworkButton"), Qt::LeftButton);
    auto* dialog = test::OpenDialog<CDlgAutoSet>("CDlgAutoSet");
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(test::Child<QLineEdit>(*dialog, "m_editPassword"), QStringLiteral("1234"));
    QTest::mouseClick(test::Child<QPushButton>(*dialog, "m_btnOk"), Qt::LeftButton);
  }
  std::optional<SitePanel> StoredPanel(const QString& mac) const {
    Message error{};
    auto site = SiteFile::Open(m_path, kMaker, &error, true);
    if (!site) return std::nullopt;
    return site->Panel(mac);
  }
  std::vector<JournalEntry> StoredJournal(const QString& mac) const {
    Message error{};
    auto site = SiteFile::Open(m_path, kMaker, &error, true);
    return site ? site->Journal(mac) : std::vector<JournalEntry>{};
  }

  QTemporaryDir m_dir;
  QString m_path;
  test::FakeTransport* m_fake = nullptr;
  std::unique_ptr<CTarnwickDlg> m_dlg;
};

// Three of the site's four panels answer, and one the site never saw: the
// list shows the three with their doors, the missing one greyed with the
// time it was last seen after them, the stranger marked new; the state
// line counts them, and the title names the site.
TEST_F(SiteWindowTest, ExpectedAndFound) {
  MakeSite();
  OpenWindow(4, 1);  // panels 1, 2, 3 and 4; panel 0 stays away
  OpenSite(5);
  EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("North Wing – ") + texts::MainCaption());
  EXPECT_FALSE(List().isColumnHidden(kColumnDoor));
  EXPECT_FALSE(List().isColumnHidden(kColumnLocation));
  EXPECT_TRUE(FoundShown());
  EXPECT_EQ(Found(), QStringLiteral("3 of 4 found, 1 new"));

  const int found = RowOf(SimMac(2));
  ASSERT_GE(found, 0);
  EXPECT_EQ(Cell(found, kColumnDoor), QStringLiteral("Door 103"));
  EXPECT_EQ(Cell(found, kColumnLocation), QStringLiteral("Floor 1"));
  EXPECT_FALSE(Model().index(found, kColumnMac).data(Qt::ForegroundRole).isValid());

  const int missing = RowOf(SimMac(0));
  ASSERT_EQ(missing, 4) << "the panels not seen come after the survey's rows";
  EXPECT_TRUE(Devices().IsNotSeen(missing));
  EXPECT_EQ(Cell(missing, kColumnDoor), QStringLiteral("Door 101"));
  EXPECT_EQ(Cell(missing, kColumnIp), QStringLiteral("192.168.1.10")) << "its values as last seen";
  EXPECT_EQ(Cell(missing, kColumnNo), QString()) << "not numbered with the scan's rows";
  EXPECT_EQ(Model().index(missing, kColumnMac).data(Qt::ForegroundRole).value<QBrush>(),
            QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
  const QString yesterday =
      QDateTime(QDate::currentDate().addDays(-1), QTime(12, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  EXPECT_EQ(Cell(missing, kColumnLastSeen), yesterday);
  EXPECT_TRUE(Model().index(missing, kColumnIp).data(Qt::ToolTipRole).toString().contains(yesterday));

  const int stranger = RowOf(SimMac(4));
  ASSERT_GE(stranger, 0);
  EXPECT_EQ(Cell(stranger, kColumnDoor), QString());
  EXPECT_FALSE(Model().index(stranger, kColumnDoor).data(Qt::DecorationRole).isNull()) << "the new mark";
  EXPECT_TRUE(Model().index(found, kColumnDoor).data(Qt::DecorationRole).isNull());
  EXPECT_TRUE(Model().index(stranger, kColumnMac).data(Qt::ToolTipRole).toString().contains(QStringLiteral("New")));

  // Closing the site gives the list and the title back as they were.
  m_dlg->Site().CloseSite();
  EXPECT_EQ(m_dlg->windowTitle(), texts::MainCaption());
  EXPECT_EQ(Model().rowCount(), 4);
  EXPECT_TRUE(List().isColumnHidden(kColumnDoor));
  EXPECT_FALSE(FoundShown());
}

// A panel that did not answer has nothing to talk to: Set Network, its web
// page and its details are disabled for it and say why; a double click on
// it opens nothing.
TEST_F(SiteWindowTest, NotSeenRowsCannotBeTalkedTo) {
  MakeSite();
  std::vector<std::string> opened;
  OpenWindow(3, 1, [&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  OpenSite(4);
  const int missing = RowOf(SimMac(0));
  ASSERT_EQ(missing, 3);
  ClickCell(missing, kColumnIp);
  m_dlg->ContextMenu().popup(m_dlg->mapToGlobal(QPoint(20, 20)));
  for (const char* name : {"setNetworkAction", "openWebPageAction", "detailsAction"}) {
    QAction* action = RowAction(name);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_FALSE(action->isEnabled()) << name;
    EXPECT_TRUE(action->toolTip().contains(QStringLiteral("did not answer"))) << name;
  }
  EXPECT_TRUE(RowAction("historyAction")->isEnabled());
  EXPECT_TRUE(RowAction("editDoorAction")->isEnabled());
  m_dlg->ContextMenu().hide();
  EXPECT_FALSE(m_dlg->findChild<QPushButton*>(QStringLiteral("setNetworkButton"))->isEnabled());
  DoubleClickCell(missing, kColumnIp);
  QApplication::processEvents();
  EXPECT_TRUE(opened.empty());

  // A panel that answered still opens its page on a double click.
  DoubleClickCell(RowOf(SimMac(1)), kColumnIp);
  EXPECT_TRUE(WaitFor([&] { return opened.size() == 1; }));
}

// F2 opens the selected row's door for typing; a double click opens a
// location. What is typed is in the site file (read back through a fresh
// open) and in its journal as an edit by the operator.
TEST_F(SiteWindowTest, DoorAndLocationAreTypedInPlace) {
  MakeSite();
  std::vector<std::string> opened;
  OpenWindow(2, 0, [&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  OpenSite(4);
  const int row = RowOf(SimMac(1));
  ASSERT_GE(row, 0);
  ClickCell(row, kColumnIp);
  QTest::keyClick(&List(), Qt::Key_F2);
  TypeIntoEditor(row, kColumnDoor, QStringLiteral("North 214"));
  EXPECT_EQ(Cell(RowOf(SimMac(1)), kColumnDoor), QStringLiteral("North 214"));

  DoubleClickCell(RowOf(SimMac(1)), kColumnLocation);
  TypeIntoEditor(RowOf(SimMac(1)), kColumnLocation, QStringLiteral("2nd floor"));
  EXPECT_TRUE(opened.empty()) << "a double click on a site cell edits it";

  const std::optional<SitePanel> stored = StoredPanel(SimMac(1));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->door, QStringLiteral("North 214"));
  EXPECT_EQ(stored->location, QStringLiteral("2nd floor"));
  std::vector<JournalEntry> edits;
  for (const JournalEntry& entry : StoredJournal(SimMac(1))) {
    if (entry.kind == JournalKind::Edit) edits.push_back(entry);
  }
  ASSERT_EQ(edits.size(), 2U);
  EXPECT_EQ(edits[0].operatorName, kOperator);
  EXPECT_TRUE(edits[0].details.contains(QStringLiteral("North 214"))) << edits[0].details.toStdString();
  EXPECT_TRUE(edits[0].details.contains(QStringLiteral("Door 102"))) << "the door before";

  // The same text again writes nothing more.
  const std::size_t entries = StoredJournal(SimMac(1)).size();
  ClickCell(RowOf(SimMac(1)), kColumnIp);
  QTest::keyClick(&List(), Qt::Key_F2);
  TypeIntoEditor(RowOf(SimMac(1)), kColumnDoor, QStringLiteral("North 214"));
  EXPECT_EQ(StoredJournal(SimMac(1)).size(), entries);
}

// The filter finds doors and locations, of the panels not seen too.
TEST_F(SiteWindowTest, FilterFindsDoors) {
  MakeSite();
  OpenWindow(2);
  OpenSite(4);
  m_dlg->Filter().setText(QStringLiteral("door 104"));
  ASSERT_EQ(Model().rowCount(), 1);
  EXPECT_EQ(Cell(0, kColumnMac), SimMac(3));
  m_dlg->Filter().setText(QStringLiteral("Floor 2"));
  EXPECT_EQ(Model().rowCount(), 2);
}

// History… shows the panel's journal entries, read-only, and closes.
TEST_F(SiteWindowTest, HistoryListsThePanelsEntries) {
  MakeSite();
  OpenWindow(2);
  OpenSite(4);
  Message error{};
  ASSERT_TRUE(m_dlg->OpenedSite().Edit(SimMac(0), PanelField::Door, QStringLiteral("Lobby"), &error));
  ClickCell(RowOf(SimMac(0)), kColumnIp);
  RowAction("historyAction")->trigger();
  auto* history = test::OpenDialog<CDlgSiteHistory>("siteHistoryDialog");
  ASSERT_NE(history, nullptr);
  // The caption names the panel fully: its door and its MAC.
  EXPECT_EQ(history->windowTitle(), QStringLiteral("History of Lobby (00:1A:2B:00:00:00)"));
  const QTreeWidget& entries = history->Entries();
  const std::vector<JournalEntry> journal = StoredJournal(SimMac(0));
  ASSERT_EQ(entries.topLevelItemCount(), static_cast<int>(journal.size()));
  const QTreeWidgetItem* edit = entries.topLevelItem(entries.topLevelItemCount() - 1);
  EXPECT_EQ(edit->text(1), kOperator);
  EXPECT_EQ(edit->text(2), QStringLiteral("Edit"));
  EXPECT_EQ(edit->text(5), QStringLiteral("Door: Door 101"));
  EXPECT_EQ(edit->text(6), QStringLiteral("Door: Lobby"));
  EXPECT_EQ(entries.editTriggers(), QAbstractItemView::NoEditTriggers);
  const QPointer<CDlgSiteHistory> closing(history);
  QTest::mouseClick(test::Child<QPushButton>(*history, "closeButton"), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return closing.isNull(); })) << "closed and gone";

  // A panel without a door is named by its MAC.
  ASSERT_TRUE(m_dlg->OpenedSite().Edit(SimMac(1), PanelField::Door, QString(), &error));
  ClickCell(RowOf(SimMac(1)), kColumnIp);
  RowAction("historyAction")->trigger();
  history = test::OpenDialog<CDlgSiteHistory>("siteHistoryDialog");
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->windowTitle(), QStringLiteral("History of 00:1A:2B:00:00:01"));
  history->reject();
}

// Keep Scanning records what each cycle saw: a panel that turns up while
// the watch goes on is in the site file once its cycle is over, and the
// list marks it new.
TEST_F(SiteWindowTest, KeepScanningRecordsEachCycle) {
  MakeSite();
  constexpr int kIntervalMs = 300;
  auto transport = std::make_unique<test::FakeTransport>();
  transport->answersToScans = sim::MakeDevices(4, {0, 1, 2, 3});
  m_fake = transport.get();
  auto clock = std::make_unique<test::FakeClock>();
  auto owned = std::make_unique<test::FakeTimers>(*clock, [](int) {});
  test::FakeTimers* timers = owned.get();
  CTarnwickDlg::Parts parts{std::move(transport), {}, kIntervalMs};
  parts.clock = std::move(clock);
  parts.timer = std::move(owned);
  m_dlg = std::make_unique<CTarnwickDlg>(std::move(parts));
  timers->SetOnTick([w = m_dlg.get()](int id) { w->OnTimer(id); });
  m_dlg->show();
  OpenSite(4);
  // The test's time, a tick at a time, until `done` or a minute of it.
  const auto within = [&](const std::function<bool()>& done) {
    for (int tick = 0; tick < 600 && !done(); ++tick) {
      timers->AdvanceBy(std::chrono::milliseconds(100));
      QCoreApplication::processEvents();
    }
    return done();
  };
  ASSERT_TRUE(within([&] { return m_dlg->Controller().State().phase != ScanState::Phase::Running; }));
  m_fake->answersToScans = sim::MakeDevices(5, {0, 1, 2, 3});
  QTest::mouseClick(m_dlg->findChild<QPushButton*>(QStringLiteral("keepScanningButton")), Qt::LeftButton);
  ASSERT_TRUE(within([&] {
    const auto site = SiteFile::Open(m_path, kMaker, nullptr, true);
    return site && site->Panel(SimMac(4)).has_value();
  })) << "the fifth panel was not recorded";
  EXPECT_EQ(Found(), QStringLiteral("4 of 4 found, 1 new"));
}

// A path that is no site file is refused with the site layer's reason, and
// no site is open: title, columns and state line as without one.
TEST_F(SiteWindowTest, ABadFileIsRefusedWithItsReason) {
  const QString csv = m_dir.filePath(QStringLiteral("doors.csv"));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("mac,door\n00:1A:2B:00:00:01,Lobby\n");
  file.close();
  OpenWindow(2);
  EXPECT_FALSE(m_dlg->OpenSite(csv));
  const QStringList shown = MessageBoxes::Shown();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.front().contains(QStringLiteral("could not be opened"))) << shown.front().toStdString();
  EXPECT_TRUE(shown.front().contains(QStringLiteral("doors.csv"))) << shown.front().toStdString();
  EXPECT_GT(shown.front().count(QLatin1Char('\n')), 0) << "the site layer's reason on a line of its own";
  EXPECT_FALSE(m_dlg->OpenedSite().IsOpen());
  EXPECT_EQ(m_dlg->windowTitle(), texts::MainCaption());
  EXPECT_TRUE(List().isColumnHidden(kColumnDoor));
  EXPECT_FALSE(FoundShown());
}

// New Site… asks for the file and the name, then the operator (the login
// name offered); the name is remembered for that file, and the site is in
// the recent files.
TEST_F(SiteWindowTest, NewSiteAsksTheOperatorOnce) {
  OpenWindow(1);
  ASSERT_TRUE(m_dlg->Site().CreateSite(m_path, QStringLiteral("East Gate")))
      << MessageBoxes::Shown().join(QLatin1Char('\n')).toStdString();
  auto* ask = test::OpenDialog<QInputDialog>("operatorDialog");
  ASSERT_NE(ask, nullptr);
  const QString login = DefaultSiteIdentity().operatorName;
  EXPECT_EQ(ask->textValue(), login.isEmpty() ? QDir::home().dirName() : login);
  ask->setTextValue(QStringLiteral("Jin"));
  ask->accept();
  EXPECT_EQ(m_dlg->OpenedSite().File()->Identity().operatorName, QStringLiteral("Jin"));
  EXPECT_EQ(SiteControls::RememberedOperator(m_path), QStringLiteral("Jin"));
  EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("East Gate – ") + texts::MainCaption());
  EXPECT_EQ(SiteControls::RecentFiles().value(0), QFileInfo(m_path).absoluteFilePath());

  // Opened again, it asks nothing and records as Jin.
  m_dlg->Site().CloseSite();
  ASSERT_TRUE(m_dlg->OpenSite(m_path));
  // The question would open at once, as it did for the new file.
  QApplication::processEvents();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(widget->objectName() == QStringLiteral("operatorDialog") && widget->isVisible());
  }
  EXPECT_EQ(m_dlg->OpenedSite().File()->Identity().operatorName, QStringLiteral("Jin"));
}

// New Site… from the menu: the file, the site's name, then who makes it,
// whose name the journal carries from its first entry on.
TEST_F(SiteWindowTest, NewSiteFromTheMenu) {
  OpenWindow(1);
  m_dlg->Site().Menu().findChild<QAction*>(QStringLiteral("newSiteAction"))->trigger();
  auto* files = test::OpenDialog<QFileDialog>("newSiteDialog");
  ASSERT_NE(files, nullptr);
  files->selectFile(m_dir.filePath(QStringLiteral("east-gate")));
  static_cast<QDialog*>(files)->accept();
  auto* name = test::OpenDialog<QInputDialog>("newSiteNameDialog");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->textValue(), QStringLiteral("east-gate")) << "the file's name is offered";
  name->setTextValue(QStringLiteral("East Gate"));
  name->accept();
  auto* who = test::OpenDialog<QInputDialog>("operatorDialog");
  ASSERT_NE(who, nullptr);
  who->setTextValue(QStringLiteral("Jin"));
  who->accept();
  ASSERT_TRUE(WaitFor([&] { return m_dlg->OpenedSite().IsOpen(); }));
  const QString made = m_dir.filePath(QStringLiteral("east-gate.tarnwick"));
  EXPECT_EQ(QFileInfo(m_dlg->OpenedSite().Path()).absoluteFilePath(), QFileInfo(made).absoluteFilePath());
  EXPECT_EQ(m_dlg->OpenedSite().Name(), QStringLiteral("East Gate"));
  EXPECT_EQ(SiteControls::RememberedOperator(made), QStringLiteral("Jin"));
  Message error{};
  const std::vector<JournalEntry> journal = SiteFile::Open(made, kMaker, &error, true)->Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front().kind, JournalKind::Create);
  EXPECT_EQ(journal.front().operatorName, QStringLiteral("Jin"));
}

// A recent site file that is gone is taken off the menu with a message.
TEST_F(SiteWindowTest, AGoneRecentFileIsDropped) {
  MakeSite();
  OpenWindow(1);
  ASSERT_TRUE(m_dlg->OpenSite(m_path));
  m_dlg->Site().CloseSite();
  ASSERT_TRUE(QFile::remove(m_path));
  QMenu* recent = m_dlg->Site().Menu().findChild<QMenu*>(QStringLiteral("recentSitesMenu"));
  ASSERT_NE(recent, nullptr);
  emit recent->aboutToShow();
  QAction* first = recent->findChild<QAction*>(QStringLiteral("recentSite1"));
  ASSERT_NE(first, nullptr);
  first->trigger();
  ASSERT_EQ(MessageBoxes::Shown().size(), 1);
  EXPECT_TRUE(MessageBoxes::Shown().front().contains(QStringLiteral("no longer there")));
  EXPECT_FALSE(SiteControls::RecentFiles().contains(QFileInfo(m_path).absoluteFilePath()));
  EXPECT_FALSE(m_dlg->OpenedSite().IsOpen());
}

// tarnwick --site-file FILE opens the site as the window starts.
TEST_F(SiteWindowTest, SiteFileOfTheCommandLine) {
  const StartOptions options =
      CTarnwickApp::ParseCommandLine({QStringLiteral("tarnwick"), QStringLiteral("--site-file"), m_path});
  ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
  EXPECT_EQ(options.siteFile, m_path);

  MakeSite();
  auto transport = test::EventLoopFakeTransport(sim::MakeDevices(2, {0, 1, 2, 3}));
  CTarnwickDlg::Parts parts{std::move(transport), {}};
  parts.siteFile = options.siteFile;
  m_dlg = std::make_unique<CTarnwickDlg>(std::move(parts));
  m_dlg->show();
  ASSERT_TRUE(WaitFor([&] { return m_dlg->OpenedSite().IsOpen(); }));
  EXPECT_EQ(m_dlg->OpenedSite().Name(), QStringLiteral("North Wing"));
  EXPECT_TRUE(m_dlg->windowTitle().startsWith(QStringLiteral("North Wing")));
  EXPECT_TRUE(WaitFor([&] { return Found() == QStringLiteral("2 of 4 found"); })) << Found().toStdString();
}

// A file that is refused leaves the site that was open as it was: still
// the window's, named in the title, its columns and count shown, and
// still taking edits.
TEST_F(SiteWindowTest, ABadFileLeavesTheOpenSiteOpen) {
  MakeSite();
  OpenWindow(2);
  OpenSite(4);
  const QString title = m_dlg->windowTitle();
  const QString csv = m_dir.filePath(QStringLiteral("doors.csv"));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("mac,door\n00:1A:2B:00:00:01,Lobby\n");
  file.close();
  EXPECT_FALSE(m_dlg->OpenSite(csv));
  ASSERT_EQ(MessageBoxes::Shown().size(), 1);
  EXPECT_TRUE(MessageBoxes::Shown().front().contains(QStringLiteral("could not be opened")));
  ASSERT_TRUE(m_dlg->OpenedSite().IsOpen());
  EXPECT_EQ(m_dlg->OpenedSite().Path(), m_path);
  EXPECT_EQ(m_dlg->windowTitle(), title);
  EXPECT_TRUE(title.startsWith(QStringLiteral("North Wing")));
  EXPECT_FALSE(List().isColumnHidden(kColumnDoor));
  EXPECT_FALSE(List().isColumnHidden(kColumnLocation));
  EXPECT_TRUE(FoundShown());
  EXPECT_EQ(Found(), QStringLiteral("2 of 4 found"));
  Message error{};
  ASSERT_TRUE(m_dlg->OpenedSite().Edit(SimMac(0), PanelField::Door, QStringLiteral("Lobby"), &error));
  ASSERT_TRUE(StoredPanel(SimMac(0)).has_value());
  EXPECT_EQ(StoredPanel(SimMac(0))->door, QStringLiteral("Lobby"));
}

// Set Network's change ends in the journal of the site file that was open
// when it was sent: until it has ended, the Site menu's New, Open, recent
// files and Close are disabled, saying why, and asked all the same they
// leave the site open.
TEST_F(SiteWindowTest, TheSiteStaysWhileAChangeIsUnderWay) {
  MakeSite();
  OpenWindow(4);
  OpenSite(4);
  auto* recent = m_dlg->findChild<QMenu*>(QStringLiteral("recentSitesMenu"));
  ASSERT_NE(recent, nullptr);
  std::vector<QAction*> items;
  for (const char* name : {"newSiteAction", "openSiteAction", "closeSiteAction"}) {
    items.push_back(m_dlg->findChild<QAction*>(QLatin1String(name)));
    ASSERT_NE(items.back(), nullptr) << name;
  }
  items.push_back(recent->menuAction());
  for (QAction* item : items) EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();

  SendChange(SimMac(2));
  ASSERT_TRUE(m_dlg->Controller().ChangeRunning());
  const DevicePacket request = m_fake->sentPackets.back();
  ASSERT_EQ(request.command, CMD_SET_NETWORK);

  const QString why = QStringLiteral("A network change is under way: the site file stays open until it has ended.");
  for (QAction* item : items) {
    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_EQ(item->toolTip(), why) << item->text().toStdString();
  }
  // Asked without the menu, the site stays all the same, and a box says why.
  const QString other = m_dir.filePath(QStringLiteral("other.tarnwick"));
  Message error{};
  ASSERT_NE(SiteFile::Create(other, QStringLiteral("Other"), kMaker, &error), nullptr);
  EXPECT_FALSE(m_dlg->OpenSite(other));
  m_dlg->Site().CloseSite();
  EXPECT_TRUE(m_dlg->OpenedSite().IsOpen());
  EXPECT_EQ(m_dlg->OpenedSite().Path(), m_path);
  EXPECT_EQ(MessageBoxes::Shown(), (QStringList{why, why}));

  // The panel takes the values and announces them: the change ends, in
  // this site's journal, and the menu is whole again.
  for (DevicePacket& device : m_fake->answersToScans) {
    if (device.macAddress.view() == request.macAddress.view()) test::TakeChange(device, request);
  }
  DevicePacket applied;
  applied.command = REPLY_SET_OK;
  m_fake->Deliver({applied});
  ASSERT_TRUE(WaitFor([&] { return !m_dlg->Controller().ChangeRunning(); }));
  std::vector<JournalEntry> changes;
  for (const JournalEntry& entry : StoredJournal(SimMac(2))) {
    if (entry.kind == JournalKind::Change) changes.push_back(entry);
  }
  ASSERT_EQ(changes.size(), 2U) << "applied as the answer came, then confirmed by the rescan";
  EXPECT_EQ(changes.front().answer, std::optional<int>(REPLY_SET_OK));
  EXPECT_FALSE(changes.front().confirmed.has_value());
  EXPECT_EQ(changes.back().answer, std::optional<int>(REPLY_SET_OK));
  EXPECT_TRUE(changes.back().confirmed.value_or(false));
  auto otherSite = SiteFile::Open(other, kMaker, &error, true);
  ASSERT_NE(otherSite, nullptr);
  const std::vector<JournalEntry> otherJournal = otherSite->Journal();
  ASSERT_FALSE(otherJournal.empty()) << "a site file's journal holds its creation at least";
  for (const JournalEntry& entry : otherJournal) EXPECT_NE(entry.kind, JournalKind::Change);
  for (QAction* item : items) EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
  EXPECT_TRUE(m_dlg->Site().OpenSite(other));
  EXPECT_EQ(m_dlg->OpenedSite().Name(), QStringLiteral("Other"));
}

// The window closed while a change is under way: the change's end (sent,
// never answered) is in the site file's journal, written while the file
// was still open.
TEST_F(SiteWindowTest, ClosingTheWindowMidChangeKeepsItsEnd) {
  MakeSite();
  OpenWindow(4);
  OpenSite(4);
  SendChange(SimMac(1));
  ASSERT_TRUE(m_dlg->Controller().ChangeRunning());
  QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
  m_dlg.reset();
  std::vector<JournalEntry> changes;
  for (const JournalEntry& entry : StoredJournal(SimMac(1))) {
    if (entry.kind == JournalKind::Change) changes.push_back(entry);
  }
  ASSERT_EQ(changes.size(), 1U);
  EXPECT_FALSE(changes.front().answer.has_value());
  EXPECT_FALSE(changes.front().confirmed.value_or(false));
}

// Panels that answered since the last record (a scan or a Keep Scanning
// cycle still going) are recorded when the site closes and when the
// window does.
TEST_F(SiteWindowTest, PanelsSeenMidScanAreRecordedOnClose) {
  enum class Ending { CloseSite, CloseWindow, CloseWindowWatching };
  for (const Ending ending : {Ending::CloseSite, Ending::CloseWindow, Ending::CloseWindowWatching}) {
    SCOPED_TRACE(static_cast<int>(ending));
    const bool watching = ending == Ending::CloseWindowWatching;
    QFile::remove(m_path);
    MakeSite();
    test::FakeTimers* timers = nullptr;
    m_dlg = test::FakeTimeWindow(m_fake, timers, sim::MakeDevices(watching ? 4 : 5, {0, 1, 2, 3}));
    m_dlg->show();
    OpenSite(watching ? 4 : 5);
    if (watching) {
      // The scan ends on the test's time; the watch's next cycle sees a
      // fifth panel and goes on.
      for (int tick = 0; tick < 600 && m_dlg->Controller().State().phase == ScanState::Phase::Running; ++tick) {
        timers->AdvanceBy(std::chrono::milliseconds(100));
        QCoreApplication::processEvents();
      }
      ASSERT_NE(m_dlg->Controller().State().phase, ScanState::Phase::Running);
      m_fake->answersToScans = sim::MakeDevices(5, {0, 1, 2, 3});
      QTest::mouseClick(m_dlg->findChild<QPushButton*>(QStringLiteral("keepScanningButton")), Qt::LeftButton);
      ASSERT_TRUE(WaitFor([&] { return RowOf(SimMac(4)) >= 0; }));
    }
    ASSERT_FALSE(StoredPanel(SimMac(4)).has_value()) << "recorded before its time";
    if (ending == Ending::CloseSite) {
      m_dlg->Site().CloseSite();
      ASSERT_FALSE(m_dlg->OpenedSite().IsOpen());
    } else {
      QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
      m_dlg.reset();
    }
    const std::optional<SitePanel> fifth = StoredPanel(SimMac(4));
    ASSERT_TRUE(fifth.has_value()) << "the panel that answered was not recorded";
    ASSERT_TRUE(fifth->lastSeen.has_value());
    EXPECT_EQ(fifth->lastSeen->date(), QDate::currentDate());
    m_dlg.reset();
  }
}

}  // namespace
}  // namespace tarnwick

// The window as a screen reader and a keyboard user meet it, on the
// offscreen platform with a fake transport: every control a person can
// reach has a name in Qt's accessibility tree, the address boxes read as
// "IP Address, part 1 of 4", the status line and the scan state announce
// their changes, each window's access keys are its own, and the Menu key
// opens the row's menu at the selected row.
//
// A screen reader hears of changes through an accessibility bridge; the
// test program carries a bridge of its own (a static plugin, hence
// QT_STATICPLUGIN) that records what reaches it.
#define QT_STATICPLUGIN
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleBridgePlugin>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaEnum>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtPlugin>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/ScanViewAdapter.h"
#include "gui/app/Translations.h"
#include "gui/common/MessageBoxes.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/config/CDlgDeviceInfo.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "sim/SimDevices.h"
#include "support/EventLoop.h"

namespace tarnwick::test {

// What reaches the bridge while one of these lives.
class AccessibilityEvents {
 public:
  AccessibilityEvents() {
    Records().clear();
    Recording() = true;
  }
  ~AccessibilityEvents() { Recording() = false; }
  AccessibilityEvents(const AccessibilityEvents&) = delete;
  AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

  long Count(const QObject* object, QAccessible::Event type) const {
    return std::count_if(Records().begin(), Records().end(),
                         [&](const Record& r) { return r.object == object && r.type == type; });
  }

  static void Add(const QAccessibleEvent& event) {
    if (Recording()) Records().push_back({event.object(), event.type()});
  }

 private:
  struct Record {
    const QObject* object;
    QAccessible::Event type;
  };
  static std::vector<Record>& Records() {
    static std::vector<Record> records;
    return records;
  }
  static bool& Recording() {
    static bool recording = false;
    return recording;
  }
};

class RecordingBridge : public QAccessibleBridge {
 public:
  void setRootObject(QAccessibleInterface*) override {}
  void notifyAccessibilityUpdate(QAccessibleEvent* event) override { AccessibilityEvents::Add(*event); }
};

}  // namespace tarnwick::test

class TarnwickRecordingBridgePlugin : public QAccessibleBridgePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "RecordingBridge.json")

 public:
  // Qt keeps the bridge to the end and never deletes it.
  QAccessibleBridge* create(const QString&) override {
    static tarnwick::test::RecordingBridge bridge;
    return &bridge;
  }
};

Q_IMPORT_PLUGIN(TarnwickRecordingBridgePlugin)

namespace tarnwick {
namespace {

using test::WaitFor;

// The row the dialogs are opened on: 00:1A:2B:00:00:04, a Kestin Client
// with a static address, whose server boxes are in use.
constexpr int kRow = 4;

QString RoleName(QAccessible::Role role) {
  return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

// Role, class and object name: enough to find the control in the code.
QString Describe(QAccessibleInterface& iface) {
  const QObject* object = iface.object();
  if (object == nullptr) return RoleName(iface.role());
  return QStringLiteral("%1 %2 \"%3\"")
      .arg(RoleName(iface.role()), QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

// What a person operates, whether or not it takes the keyboard focus. (A
// table's corner, which Qt's table interface lists as a pane without an
// object, an area or a name, is nothing anyone can reach.)
bool IsControl(QAccessibleInterface& iface) {
  static constexpr QAccessible::Role kControls[] = {
      QAccessible::PushButton,   QAccessible::CheckBox,       QAccessible::RadioButton, QAccessible::ComboBox,
      QAccessible::EditableText, QAccessible::SpinBox,        QAccessible::ProgressBar, QAccessible::Slider,
      QAccessible::Table,        QAccessible::List,           QAccessible::Tree,        QAccessible::ButtonMenu,
      QAccessible::PageTab,      QAccessible::ButtonDropDown, QAccessible::ScrollBar,   QAccessible::ColumnHeader,
      QAccessible::Grip,
  };
  return iface.state().focusable || std::ranges::find(kControls, iface.role()) != std::end(kControls);
}

// Every shown control below `iface` whose name is empty. A table's cells
// are its data and read as what they show: an empty cell is simply empty.
void CollectUnnamed(QAccessibleInterface* iface, QStringList& unnamed) {
  if (iface == nullptr || !iface->isValid()) return;
  if (iface->state().invisible || iface->role() == QAccessible::Cell) return;
  if (IsControl(*iface) && iface->text(QAccessible::Name).trimmed().isEmpty()) unnamed << Describe(*iface);
  for (int i = 0; i < iface->childCount(); ++i) CollectUnnamed(iface->child(i), unnamed);
}

QStringList UnnamedControls(QWidget& window) {
  QStringList unnamed;
  CollectUnnamed(QAccessible::queryAccessibleInterface(&window), unnamed);
  return unnamed;
}

// The access key a caption gives (Alt and the letter), or an empty sequence.
QKeySequence AccessKey(const QString& caption) { return QKeySequence::mnemonic(caption); }

// The captions of a window that should carry access keys: buttons with a
// text (an icon button has none to mark) and labels that lead to a control.
QStringList KeyedCaptions(const QWidget& window) {
  QStringList captions;
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) captions << button->text();
  }
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) captions << label->text();
  }
  return captions;
}

// Group boxes may have a key of their own (it goes to their first control).
QStringList GroupTitles(const QWidget& window) {
  QStringList titles;
  for (const QGroupBox* group : window.findChildren<QGroupBox*>()) titles << group->title();
  return titles;
}

// The captions whose key another caption uses already, and those without one.
struct KeyUse {
  QStringList twice;
  QStringList without;
};
KeyUse CheckKeys(const QStringList& captions, const QStringList& mayHaveKeys = {}) {
  KeyUse use;
  QList<QKeySequence> seen;
  for (const QString& caption : captions + mayHaveKeys) {
    const QKeySequence key = AccessKey(caption);
    if (key.isEmpty()) {
      if (captions.contains(caption)) use.without << caption;
      continue;
    }
    if (seen.contains(key)) use.twice << caption;
    seen << key;
  }
  return use;
}

class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    ASSERT_TRUE(m_dir.isValid());
  }
  void TearDown() override {
    m_dlg.reset();
    MessageBoxes::SetTestMode(false);
  }

  // Twelve devices, the list filled and row kRow selected by a click.
  void Open() {
    auto clock = std::make_unique<test::FakeClock>();
    m_clock = clock.get();
    m_dlg = test::FakeWindow(m_fake, sim::MakeDevices(12, {0, 1, 2, 3, 4, 5, 6, 7}), {}, std::move(clock));
    m_dlg->resize(900, 600);
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    m_dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    ASSERT_TRUE(WaitFor([&] { return m_dlg->Model().rowCount() == 12; }));
    ClickRow(kRow);
    ASSERT_EQ(m_dlg->Controller().SelectedDeviceMac(), "00:1A:2B:00:00:04");
  }
  void ClickRow(int row) {
    CTarnwickListCtrl& list = m_dlg->DeviceList();
    const QRect rect = list.visualRect(m_dlg->Model().index(row, kColumnIp));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
  }

  template <typename Dialog>
  Dialog* Shown(const char* name) {
    Dialog* found = nullptr;
    WaitFor([&] {
      for (Dialog* dialog : m_dlg->findChildren<Dialog*>(QLatin1String(name))) {
        if (dialog->isVisible()) found = dialog;
      }
      return found != nullptr;
    });
    return found;
  }
  CDlgAutoSet* OpenSetNetwork() {
    m_dlg->OnBnClickedSetNetwork();
    return Shown<CDlgAutoSet>("CDlgAutoSet");
  }
  // Access keys reach the active window only.
  static void Activate(QWidget& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(WaitFor([&] { return window.isAncestorOf(QApplication::focusWidget()); }, 2000));
  }
  CDlgDeviceInfo* OpenDeviceInfo() {
    m_dlg->ShowSelectedDetails();
    return Shown<CDlgDeviceInfo>("CDlgDeviceInfo");
  }
  // A plan for two of the devices, checked against their answers.
  CDlgApplyPlan* OpenPlan() {
    QFile file(m_dir.filePath(QStringLiteral("site.csv")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "mac,ipType,ip,mask,gateway,serverIp,serverPort\n"
        "00:1A:2B:00:00:04,STATIC,10.20.1.14,255.255.0.0,10.20.0.1,10.20.0.250,20100\n"
        "00:1A:2B:00:00:05,DHCP,,,,,\n");
    file.close();
    m_dlg->OpenPlan(file.fileName());
    CDlgApplyPlan* plan = Shown<CDlgApplyPlan>("CDlgApplyPlan");
    if (plan != nullptr) {
      EXPECT_TRUE(WaitFor([&] { return plan->Runner()->DevicesAnswered() == 12; }));
      test::EndPlanScan(*plan, *m_clock);
      EXPECT_EQ(plan->Runner()->CurrentPhase(), PlanRunner::Phase::Checked);
    }
    return plan;
  }

  QTemporaryDir m_dir;
  test::FakeTransport* m_fake = nullptr;
  test::FakeClock* m_clock = nullptr;  // the window's
  std::unique_ptr<CTarnwickDlg> m_dlg;
};

// --- Names ----------------------------------------------------------------------------

TEST_F(AccessibilityTest, EveryControlAPersonCanReachHasAName) {
  Open();
  struct Case {
    const char* window;
    std::function<QWidget*()> open;  // the window to walk, opened with its content
  };
  const Case cases[] = {
      {"main window", [this]() -> QWidget* { return m_dlg.get(); }},
      // Typed into the filter (its clear button shows) and small enough
      // for scroll bars.
      {"main window, filtered and scrolling",
       [this]() -> QWidget* {
         m_dlg->Filter().setText(QStringLiteral("00:1A"));
         m_dlg->resize(480, 260);
         QCoreApplication::processEvents();
         return m_dlg.get();
       }},
      {"Set Network", [this]() -> QWidget* { return OpenSetNetwork(); }},
      {"Device Information", [this]() -> QWidget* { return OpenDeviceInfo(); }},
      {"plan dialog", [this]() -> QWidget* { return OpenPlan(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.window);
    QWidget* window = k.open();
    ASSERT_NE(window, nullptr);
    const QStringList unnamed = UnnamedControls(*window);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.size() << " unnamed:\n  "
                                   << unnamed.join(QStringLiteral("\n  ")).toStdString();
    if (window != m_dlg.get()) window->close();
    QCoreApplication::processEvents();
  }
}

// Controls without a caption of their own are named for what they are, not
// for what they hold: the card choice is not "All network cards".
TEST_F(AccessibilityTest, ControlsWithoutACaptionAreNamedForWhatTheyAre) {
  Open();
  m_dlg->Filter().setText(QStringLiteral("00:1A"));
  struct Case {
    const char* object;
    QString name;
  };
  const Case cases[] = {
      {"cardChoice", QStringLiteral("Network card")},
      {"filterEdit", QStringLiteral("Filter")},
      {"deviceList", QStringLiteral("Devices")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.object);
    auto* widget = m_dlg->findChild<QWidget*>(QLatin1String(k.object));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), k.name);
  }
  // What the card choice holds is its value.
  QAccessibleInterface* cards =
      QAccessible::queryAccessibleInterface(m_dlg->findChild<QWidget*>(QStringLiteral("cardChoice")));
  EXPECT_EQ(cards->role(), QAccessible::ComboBox);
  EXPECT_EQ(cards->text(QAccessible::Value), QStringLiteral("All network cards"));
  // The filter's clear button, which Qt puts into the box.
  QAccessibleInterface* filter = QAccessible::queryAccessibleInterface(&m_dlg->Filter());
  QStringList children;
  for (int i = 0; i < filter->childCount(); ++i) children << filter->child(i)->text(QAccessible::Name);
  EXPECT_EQ(children, QStringList{QStringLiteral("Clear the filter")});
}

// An address box reads as its label, each field as its place in it, and
// the dots between the fields are drawn, not elements of their own.
TEST_F(AccessibilityTest, AddressBoxesAreNamedByTheirLabelsAndFieldsByTheirPlace) {
  Open();
  CDlgAutoSet* dialog = OpenSetNetwork();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* box;
    QString name;
  };
  const Case cases[] = {
      {"m_ipAddress", QStringLiteral("IP Address")},
      {"m_ipSubnetMask", QStringLiteral("Subnet Mask")},
      {"m_ipGateway", QStringLiteral("Gateway")},
      {"m_ipServer", QStringLiteral("Server IP")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.box);
    auto* box = dialog->findChild<CIpAddressEdit*>(QLatin1String(k.box));
    ASSERT_NE(box, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_EQ(iface->text(QAccessible::Name), k.name);
    ASSERT_EQ(iface->childCount(), CIpAddressEdit::kFields);
    for (int i = 0; i < CIpAddressEdit::kFields; ++i) {
      QAccessibleInterface* field = iface->child(i);
      EXPECT_EQ(field->object(), box->Field(i));
      EXPECT_EQ(field->role(), QAccessible::EditableText);
      EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("%1, part %2 of 4").arg(k.name).arg(i + 1));
    }
  }
  // The box still shows its dots: the fields stand apart, a dot's width between them.
  auto* box = dialog->findChild<CIpAddressEdit*>(QStringLiteral("m_ipAddress"));
  const int dot = box->fontMetrics().horizontalAdvance(QLatin1Char('.'));
  for (int i = 1; i < CIpAddressEdit::kFields; ++i) {
    EXPECT_GE(box->Field(i)->geometry().left() - box->Field(i - 1)->geometry().right() - 1, dot) << i;
  }
  dialog->reject();
}

// A screen reader reads the status line and the scan's state when they
// change, without the operator moving there.
TEST_F(AccessibilityTest, StatusLineAndScanStateAnnounceTheirChanges) {
  Open();
  QObject* status = m_dlg->findChild<QLabel*>(QStringLiteral("statusLabel"));
  QObject* state = m_dlg->findChild<QLabel*>(QStringLiteral("scanStateLabel"));
  ASSERT_NE(status, nullptr);
  ASSERT_NE(state, nullptr);
  struct Case {
    const char* change;
    std::function<void()> make;
    QObject* announcer;
  };
  const Case cases[] = {
      {"status text", [&] { m_dlg->View().SetStatusText(Message{MessageId::ApplyStart}); }, status},
      {"scan state",
       [&] {
         m_dlg->View().ShowScanState(ScanState{ScanState::Phase::Running, 1, 3, 5, 0});
       },
       state},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    const test::AccessibilityEvents events;
    k.make();
    EXPECT_EQ(events.Count(k.announcer, QAccessible::NameChanged), 1);
    // The same text again is no news.
    const test::AccessibilityEvents again;
    k.make();
    EXPECT_EQ(again.Count(k.announcer, QAccessible::NameChanged), 0);
  }
}

// --- The keyboard ---------------------------------------------------------------------

TEST_F(AccessibilityTest, EachWindowHasItsOwnAccessKeysInEnglishAndKorean) {
  for (const char* locale : {"en_US", "ko_KR"}) {
    SCOPED_TRACE(locale);
    AppTranslations translations;
    if (QLatin1String(locale) != QLatin1String("en_US")) {
      ASSERT_TRUE(translations.Load(QLocale(QLatin1String(locale))));
    }
    Open();
    const KeyUse main = CheckKeys(KeyedCaptions(*m_dlg));
    EXPECT_TRUE(main.twice.isEmpty()) << main.twice.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(main.without.isEmpty()) << main.without.join(QLatin1Char('|')).toStdString();

    QStringList items;
    for (const QAction* action : m_dlg->ContextMenu().actions()) {
      if (!action->isSeparator()) items << action->text();
    }
    const KeyUse menu = CheckKeys(items);
    EXPECT_TRUE(menu.twice.isEmpty()) << menu.twice.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(menu.without.isEmpty()) << menu.without.join(QLatin1Char('|')).toStdString();

    CDlgAutoSet* dialog = OpenSetNetwork();
    ASSERT_NE(dialog, nullptr);
    // OK and Cancel answer Enter and Escape; every other caption has its key.
    QStringList captions = KeyedCaptions(*dialog);
    captions.removeAll(dialog->findChild<QAbstractButton*>(QStringLiteral("m_btnOk"))->text());
    captions.removeAll(dialog->findChild<QAbstractButton*>(QStringLiteral("m_btnCancel"))->text());
    const KeyUse set = CheckKeys(captions, GroupTitles(*dialog));
    EXPECT_TRUE(set.twice.isEmpty()) << set.twice.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(set.without.isEmpty()) << set.without.join(QLatin1Char('|')).toStdString();
    dialog->reject();
    m_dlg.reset();
  }
}

TEST_F(AccessibilityTest, AccessKeysOfSetNetworkGoToTheirControls) {
  Open();
  CDlgAutoSet* dialog = OpenSetNetwork();
  ASSERT_NE(dialog, nullptr);
  Activate(*dialog);
  const auto field = [&](const char* box) { return dialog->findChild<CIpAddressEdit*>(QLatin1String(box))->Field(0); };
  struct Case {
    Qt::Key key;
    QWidget* focus;
  };
  const Case cases[] = {
      {Qt::Key_M, field("m_ipSubnetMask")},
      {Qt::Key_I, field("m_ipAddress")},
      {Qt::Key_G, field("m_ipGateway")},
      {Qt::Key_R, field("m_ipServer")},
      {Qt::Key_O, dialog->findChild<QLineEdit*>(QStringLiteral("m_editServerPort"))},
      {Qt::Key_P, dialog->findChild<QLineEdit*>(QStringLiteral("m_editPassword"))},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
    ASSERT_NE(k.focus, nullptr);
    QTest::keyClick(dialog, k.key, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == k.focus; }, 2000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  }
  // The mode's keys choose it, as a click would: DHCP greys the address boxes.
  auto* dhcp = dialog->findChild<QRadioButton*>(QStringLiteral("m_radioDhcp"));
  QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(WaitFor([&] { return dhcp->isChecked(); }, 2000));
  EXPECT_FALSE(field("m_ipAddress")->isEnabled());
  QTest::keyClick(dialog, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(WaitFor([&] { return !dhcp->isChecked(); }, 2000));
  EXPECT_TRUE(field("m_ipAddress")->isEnabled());
  dialog->reject();
}

TEST_F(AccessibilityTest, AccessKeysOfTheMainWindowPressItsButtons) {
  Open();
  QTest::keyClick(m_dlg.get(), Qt::Key_N, Qt::AltModifier);
  CDlgAutoSet* dialog = Shown<CDlgAutoSet>("CDlgAutoSet");
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  QCoreApplication::processEvents();
  Activate(*m_dlg);
  const auto scans = [&] {
    return std::count_if(m_fake->sentPackets.begin(), m_fake->sentPackets.end(),
                         [](const DevicePacket& p) { return p.command == CMD_SCAN; });
  };
  const auto before = scans();
  QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(WaitFor([&] { return scans() > before; }, 2000));
  QTest::keyClick(m_dlg.get(), Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(WaitFor([&] { return !m_dlg->isVisible(); }, 2000));
}

// The Menu key opens the row's menu at the selected row, wherever the
// mouse pointer is, and brings the row into view first; a right click
// opens it at the pointer.
TEST_F(AccessibilityTest, MenuKeyOpensTheRowMenuAtTheSelectedRow) {
  Open();
  // Low enough that the last rows are out of view while the first are read.
  m_dlg->resize(900, 300);
  CTarnwickListCtrl& list = m_dlg->DeviceList();
  QMenu& menu = m_dlg->ContextMenu();
  const QPoint pointer = m_dlg->mapToGlobal(QPoint(m_dlg->width() - 5, m_dlg->height() - 5));
  struct Case {
    int row;
    bool scrolledAway;  // the list shows its first rows when the key comes
    QWidget* focus;     // the key's widget
  };
  const Case cases[] = {
      {kRow, false, &list},
      {1, false, &list},
      {11, true, &list},
      {2, false, m_dlg->findChild<QWidget*>(QStringLiteral("scanButton"))},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row);
    m_dlg->Filter().clear();
    list.scrollTo(m_dlg->Model().index(k.row, kColumnIp));
    ClickRow(k.row);
    ASSERT_EQ(list.SelectedRow(), k.row);
    if (k.scrolledAway) {
      list.scrollToTop();
      ASSERT_FALSE(list.viewport()->rect().intersects(list.visualRect(m_dlg->Model().index(k.row, kColumnIp))));
    }
    k.focus->setFocus();
    // What the platform hands the focused widget for the Menu key; the
    // position Qt gives may be the pointer's.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, k.focus->mapFromGlobal(pointer), pointer);
    QApplication::sendEvent(k.focus, &key);
    ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }, 2000));
    const QRect row = list.visualRect(m_dlg->Model().index(k.row, kColumnMac));
    const QRect rowOnScreen(list.viewport()->mapToGlobal(row.topLeft()), row.size());
    EXPECT_GE(menu.pos().y(), rowOnScreen.top());
    EXPECT_LE(menu.pos().y(), rowOnScreen.bottom() + 1);
    EXPECT_TRUE(list.viewport()->rect().contains(list.viewport()->mapFromGlobal(menu.pos()))) << menu.pos().x();
    menu.close();
  }
  const QPoint clickAt = list.viewport()->mapToGlobal(QPoint(5, 5));
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), clickAt);
  QApplication::sendEvent(list.viewport(), &click);
  ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }, 2000));
  EXPECT_EQ(menu.pos(), clickAt);
  menu.close();
}

}  // namespace
}  // namespace tarnwick

#include "AccessibilityTest.moc"

// Every dialog of the window opens within the available area of the screen
// it opens on: on the offscreen platform's small screen, with the usual
// font and with a large one (as at a 200 % scale), the plan dialog with
// a site's 300 rows (and Assign Addresses with 300 panels); the password
// box and Close stay within reach.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CAboutDlg.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ScreenFit.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/config/CDlgDeviceInfo.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "gui/plan/CDlgAssignAddresses.h"
#include "net/MessageText.h"
#include "support/EventLoop.h"
#include "support/PacketBuilder.h"

namespace tarnwick {
namespace {

using test::WaitFor;

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

DevicePacket Device(int i) {
  char mac[18];
  std::snprintf(mac, sizeof mac, "00:1A:2B:00:%02X:%02X", (i >> 8) & 0xFF, i & 0xFF);
  return test::PacketBuilder::Blank(REPLY_DEVICE)
      .Mac(mac)
      .Ip("192.168." + std::to_string(1 + i / 200) + "." + std::to_string(10 + i % 200))
      .Mask("255.255.255.0")
      .Gateway("192.168.1.1")
      .ServerIp("192.168.1.250")
      .ServerPort(20000)
      .Model(5);
}

// The pixel size of the application's font, 0 for the platform's own.
class DialogScreenFitTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    m_previousFont = QApplication::font();
    if (GetParam() > 0) {
      QFont large = m_previousFont;
      large.setPixelSize(GetParam());
      QApplication::setFont(large);
    }
    auto clock = std::make_unique<test::FakeClock>();
    m_clock = clock.get();
    m_window = test::FakeWindow(m_fake, {}, {}, std::move(clock));
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_room = m_window->screen()->availableGeometry();
  }
  void TearDown() override {
    m_window.reset();
    QApplication::setFont(m_previousFont);
    MessageBoxes::SetTestMode(false);
  }

  // The dialog shown, its frame inside the screen's available area, and
  // each of `reachable` (its controls) too.
  void ExpectOnScreen(QWidget& dialog, const char* name, std::initializer_list<const char*> reachable = {}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();  // the fit after the dialog's own show handling
    EXPECT_TRUE(m_room.contains(dialog.frameGeometry())) << Text(dialog.frameGeometry()) << " outside " << Text(m_room);
    for (const char* child : reachable) {
      auto* widget = dialog.findChild<QWidget*>(QLatin1String(child));
      ASSERT_NE(widget, nullptr) << child;
      const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
      EXPECT_TRUE(widget->isVisible()) << child;
      EXPECT_TRUE(m_room.contains(global)) << child << " at " << Text(global) << " outside " << Text(m_room);
    }
  }

  QFont m_previousFont;
  test::FakeTransport* m_fake = nullptr;
  test::FakeClock* m_clock = nullptr;  // the window's
  std::unique_ptr<CTarnwickDlg> m_window;
  QRect m_room;
};

TEST_P(DialogScreenFitTest, ThePlanDialogWithASitesRows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile plan(dir.filePath(QStringLiteral("site.csv")));
  ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
  plan.write("mac,ipType,ip,mask,gateway,serverIp,serverPort\n");
  for (int i = 0; i < 300; ++i) {
    plan.write(QStringLiteral("00:1A:2B:00:%1:%2,STATIC,10.20.%3.%4,255.255.0.0,10.20.0.1,10.20.0.250,20100\n")
                   .arg(i >> 8, 2, 16, QLatin1Char('0'))
                   .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
                   .arg(1 + i / 200)
                   .arg(10 + i % 200)
                   .toLatin1());
  }
  plan.close();
  auto* dialog = new CDlgApplyPlan(plan.fileName(), m_window->Controller(), *m_fake, *m_clock, m_window.get());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  ExpectOnScreen(*dialog, "plan dialog, scanning", {"planPassword", "cancelButton", "applyButton"});
  ASSERT_NE(dialog->Runner(), nullptr);
  // No device answers: the scan ends when its time has passed.
  test::EndPlanScan(*dialog, *m_clock);
  ASSERT_EQ(dialog->Runner()->CurrentPhase(), PlanRunner::Phase::Checked);
  ASSERT_EQ(dialog->findChild<QTableWidget*>(QStringLiteral("planTable"))->rowCount(), 300);
  ExpectOnScreen(*dialog, "plan dialog, 300 rows", {"planPassword", "cancelButton", "applyButton"});
  dialog->reject();
}

TEST_P(DialogScreenFitTest, TheWindowsOtherDialogs) {
  auto* setNetwork = new CDlgAutoSet(Device(1), m_window->Controller(), m_window.get());
  setNetwork->setAttribute(Qt::WA_DeleteOnClose);
  setNetwork->open();
  ExpectOnScreen(*setNetwork, "Set Network");
  setNetwork->reject();

  auto* details = new CDlgDeviceInfo({}, m_window.get());
  details->SetPacket(Device(2));
  details->setAttribute(Qt::WA_DeleteOnClose);
  details->open();
  ExpectOnScreen(*details, "Device Information");
  details->reject();

  // Assign Addresses for 300 selected panels.
  std::vector<DevicePacket> selected;
  std::vector<SurveyedDevice> everyone;
  for (int i = 0; i < 300; ++i) {
    selected.push_back(Device(i));
    everyone.push_back({Device(i), Device(i).ipAddress.str(), {}});
  }
  auto* assign = new CDlgAssignAddresses(selected, everyone, {}, m_window.get());
  assign->setAttribute(Qt::WA_DeleteOnClose);
  assign->open();
  ExpectOnScreen(*assign, "Assign Addresses", {"assignApplyButton", "assignCancelButton"});
  assign->reject();

  auto* about = new CAboutDlg(m_window.get());
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->open();
  ExpectOnScreen(*about, "About");
  about->reject();

  // A real box, with one of the longest texts.
  MessageBoxes::SetTestMode(false);
  MessageBoxes::Warn(m_window.get(), MessageText(Message{MessageId::ScanEndNoAnswer, {"9001"}}));
  QMessageBox* box = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    box = m_window->findChild<QMessageBox*>();
    return box != nullptr && box->isVisible();
  }));
  ExpectOnScreen(*box, "message box");
  box->reject();
  MessageBoxes::SetTestMode(true);

  // The file dialog Apply Plan opens with.
  auto* applyPlan = m_window->findChild<QAction*>(QStringLiteral("applyPlanAction"));
  ASSERT_NE(applyPlan, nullptr);
  applyPlan->trigger();
  QFileDialog* files = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    files = m_window->findChild<QFileDialog*>(QStringLiteral("planFileDialog"));
    return files != nullptr && files->isVisible();
  }));
  ExpectOnScreen(*files, "plan file dialog");
  files->reject();
}

INSTANTIATE_TEST_SUITE_P(Fonts, DialogScreenFitTest, ::testing::Values(0, 40),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("UsualFont")
                                                  : "Font" + std::to_string(info.param) + "px";
                         });

// Where a window goes: moved as little as needed and cut to the room.
TEST(FittedFrameTest, MovesAsLittleAsNeededAndCutsToTheRoom) {
  const QRect room(0, 0, 1024, 740);  // a 1024x768 screen less a task bar
  const QMargins frame(4, 28, 4, 4);
  const struct {
    QPoint wanted;
    QSize size;
    QRect fitted;
  } cases[] = {
      {{100, 50}, {600, 400}, {100, 50, 608, 432}},    // fits where it is
      {{-200, -10}, {1120, 560}, {0, 0, 1024, 592}},   // too wide: cut, and moved in
      {{600, 400}, {600, 400}, {416, 308, 608, 432}},  // pushed back from the right and the bottom
      {{0, 0}, {2240, 1120}, {0, 0, 1024, 740}},       // a 200 % scale: the whole room
      {{500, 300}, {200, 100}, {500, 300, 208, 132}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.fitted));
    EXPECT_EQ(FittedFrame(room, frame, c.wanted, c.size), c.fitted);
  }
  const QRect second(1920, 0, 1280, 1024);  // a second screen right of the first
  EXPECT_EQ(FittedFrame(second, frame, {100, 100}, {800, 600}), QRect(1920, 100, 808, 632));
}

}  // namespace
}  // namespace tarnwick

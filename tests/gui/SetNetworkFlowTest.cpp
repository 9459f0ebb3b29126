// The Set Network and Device Information dialogs opened from the main
// window, end to end on the offscreen platform with real UDP on loopback:
// against tarnwick-sim, or against a plain socket standing in for the
// device port when the bytes on the wire matter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/protocol/PacketCodec.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/config/CDlgDeviceInfo.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/config/ConfigTexts.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "net/MessageText.h"
#include "support/EventLoop.h"
#include "support/FakeClock.h"
#include "support/Loopback.h"
#include "support/PacketBuilder.h"
#include "support/SimProcess.h"
#include "support/Widgets.h"

namespace tarnwick {
namespace {

using test::Child;
using test::FreeUdpPort;
using test::LoopbackReceiver;
using test::SimProcess;
using test::WaitFor;

const QString kStatusPrefix(4, QLatin1Char(' '));

// Dialogs open window-modal from the event loop (a click, an answer from
// the network), so a test meets them from a timer: every time a `Dialog`
// is shown, `interact` runs on it. A dialog that `interact` leaves open is
// closed (and the test fails), so no test can hang on one.
template <typename Dialog>
class ModalDriver {
 public:
  explicit ModalDriver(std::function<void(Dialog&)> interact) : m_interact(std::move(interact)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
  }

  int Runs() const { return m_nRuns; }

 private:
  void Poll() {
    if (m_bBusy) return;  // `interact` may wait, and so come back here
    Dialog* dialog = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* candidate = qobject_cast<Dialog*>(widget);
      if (candidate != nullptr && candidate->isVisible()) dialog = candidate;
    }
    if (dialog == nullptr) return;
    ++m_nRuns;
    m_bBusy = true;
    m_interact(*dialog);
    m_bBusy = false;
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog was left open; closing it";
      dialog->reject();
    }
  }

  QTimer m_timer;
  std::function<void(Dialog&)> m_interact;
  int m_nRuns = 0;
  bool m_bBusy = false;
};

QString Address(const QWidget& dialog, const char* name) { return Child<CIpAddressEdit>(dialog, name)->AddressText(); }

void Click(const QWidget& dialog, const char* name) {
  QTest::mouseClick(Child<QAbstractButton>(dialog, name), Qt::LeftButton);
}

void TypePassword(const CDlgAutoSet& dialog, const QString& password) {
  QLineEdit* edit = Child<QLineEdit>(dialog, "m_editPassword");
  edit->setFocus();
  QTest::keyClicks(edit, password);
}

DevicePacket MakeDevice(const char* mac, const char* ip, std::uint8_t command = REPLY_DEVICE) {
  return test::PacketBuilder::Panel(mac, ip)
      .Command(command)
      .Gateway("10.0.0.1")
      .ServerIp("10.0.0.250")
      .ServerPort(7000);
}

QByteArray Bytes(const DevicePacket& packet) {
  const EncodeResult encoded = EncodePacket(packet);
  EXPECT_TRUE(encoded.ok()) << EnglishMessageText(*encoded.error);
  return QByteArray(reinterpret_cast<const char*>(encoded.bytes.data()), static_cast<qsizetype>(encoded.bytes.size()));
}

// The requests among `datagrams` that carry `command`.
std::vector<DevicePacket> WithCommand(const std::vector<test::Datagram>& datagrams, std::uint8_t command) {
  std::vector<DevicePacket> found;
  for (const test::Datagram& d : datagrams) {
    const DecodeResult decoded = DecodePacket(
        {reinterpret_cast<const std::uint8_t*>(d.data.constData()), static_cast<std::size_t>(d.data.size())});
    if (decoded.ok() && decoded.packet.command == command) found.push_back(decoded.packet);
  }
  return found;
}

// The scan's debug lines ("tarnwick.scan.debug=true") while one lives: what
// the window did with a datagram that changed nothing on the screen.
QStringList g_debugLines;
void KeepDebugLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtDebugMsg && context.category != nullptr && QByteArray(context.category) == "tarnwick.scan") {
    g_debugLines << text;
  }
}
struct DebugLinesKept {
  QtMessageHandler previous;
  DebugLinesKept() {
    g_debugLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tarnwick.scan.debug=true"));
    previous = qInstallMessageHandler(KeepDebugLine);
  }
  ~DebugLinesKept() {
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
  }
  DebugLinesKept(const DebugLinesKept&) = delete;
  DebugLinesKept& operator=(const DebugLinesKept&) = delete;
  static bool Seen(const QString& text) { return g_debugLines.join(QLatin1Char('\n')).contains(text); }
};

class SetNetworkFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    MessageBoxes::ClearShown();
  }
  void TearDown() override {
    m_dlg.reset();
    MessageBoxes::SetTestMode(false);
  }

  // With a `clock` the window's scan runs on it (m_clock): no request
  // goes out on a schedule of its own while the test holds time still.
  void OpenWindow(quint16 devicePort, quint16 listenPort, std::unique_ptr<test::FakeClock> clock = nullptr) {
    m_nListenPort = listenPort;
    if (clock) {
      m_clock = clock.get();
      m_dlg = std::make_unique<CTarnwickDlg>(CTarnwickDlg::Parts{
          std::make_unique<UdpTransport>(test::LoopbackEndpoints(devicePort, listenPort)), {}, 0, std::move(clock)});
      m_dlg->resize(900, 600);
      m_dlg->show();
    } else {
      m_dlg = test::ShowLoopbackWindow(devicePort, listenPort);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
  }

  // A window next to tarnwick-sim (8 panels unless `args` say otherwise).
  // Without `waitForRows` the caller waits for what it expects itself.
  void OpenWindowWithSim(QStringList args, int waitForRows = 8) {
    const quint16 listenPort = FreeUdpPort();
    ASSERT_NE(listenPort, 0);
    args << QStringLiteral("--reply-port") << QString::number(listenPort);
    m_sim = std::make_unique<SimProcess>(args);
    ASSERT_TRUE(m_sim->Started()) << m_sim->Error().toStdString();
    OpenWindow(m_sim->Port(), listenPort);
    if (waitForRows > 0) {
      ASSERT_TRUE(WaitFor([&] { return m_dlg->Model().rowCount() == waitForRows; }))
          << "rows: " << m_dlg->Model().rowCount() << " status: " << Status().toStdString();
    }
  }

  // A window whose requests arrive at `m_device`, a plain socket. On
  // Time::Held its scan runs on m_clock, which stands still: every request
  // after the first is one the test's actions sent.
  enum class Time { Steady, Held };
  void OpenWindowWithFakeDevice(Time time = Time::Steady) {
    m_device = std::make_unique<LoopbackReceiver>(0, test::LoopbackAddress());
    ASSERT_TRUE(m_device->IsBound());
    const quint16 listenPort = FreeUdpPort();
    ASSERT_NE(listenPort, 0);
    OpenWindow(m_device->Port(), listenPort, time == Time::Held ? std::make_unique<test::FakeClock>() : nullptr);
    ASSERT_EQ(WithCommand(m_device->Receive(1), CMD_SCAN).size(), 1U) << "the first scan request";
  }

  // Sends a hand-made answer to the window's listening port.
  void Answer(const DevicePacket& packet) const {
    ASSERT_EQ(test::SendRaw(m_nListenPort, Bytes(packet)), static_cast<qint64>(wire::kPacketSize));
  }

  QString Status() const { return Child<QLabel>(*m_dlg, "statusLabel")->text(); }
  QString Mac() const { return QString::fromStdString(m_dlg->Controller().SelectedDeviceMac()); }
  QPushButton* SetNetworkButton() const { return Child<QPushButton>(*m_dlg, "setNetworkButton"); }
  QString Cell(int row, int column) const { return m_dlg->Model().index(row, column).data().toString(); }

  int RowOf(const QString& mac) const {
    for (int row = 0; row < m_dlg->Model().rowCount(); ++row) {
      if (Cell(row, kColumnMac) == mac) return row;
    }
    return -1;
  }

  // Clicks the row of `mac`, as an operator picks a device.
  void SelectDevice(const QString& mac) {
    const int row = RowOf(mac);
    ASSERT_GE(row, 0) << mac.toStdString();
    CTarnwickListCtrl& list = m_dlg->DeviceList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(m_dlg->Model().index(row, kColumnIp)).center());
    ASSERT_EQ(Mac(), mac);
    ASSERT_TRUE(SetNetworkButton()->isEnabled());
  }

  // Opens Set Network with a click; `interact` runs on the open dialog and
  // must close it. Returns whether the dialog opened.
  bool RunSetNetwork(const std::function<void(CDlgAutoSet&)>& interact) {
    ModalDriver<CDlgAutoSet> driver(interact);
    QTest::mouseClick(SetNetworkButton(), Qt::LeftButton);
    WaitFor([&] { return driver.Runs() > 0; }, 2000);
    QCoreApplication::processEvents();  // what the dialog's closing started
    return driver.Runs() == 1;
  }

  int SimLines(const QString& text) { return static_cast<int>(m_sim->Stdout().count(text)); }

  // A window on `panel` (a fake transport, no socket) whose scan and change
  // measure their times on m_clock, which the test moves.
  void OpenWindowWithPanel(std::unique_ptr<test::FakeTransport> panel) {
    auto clock = std::make_unique<test::FakeClock>();
    m_clock = clock.get();
    m_dlg = std::make_unique<CTarnwickDlg>(CTarnwickDlg::Parts{std::move(panel), {}, 0, std::move(clock)});
    m_dlg->resize(900, 600);
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
  }

  // The refresh ticks of the scan after a change, on the window's own
  // timer's behalf: the scan is done after the second.
  void EndTheScan() {
    for (int tick = 0; tick < 2; ++tick) m_dlg->Controller().OnTimer(SCAN_TIMER_ID);
  }

  std::unique_ptr<SimProcess> m_sim;
  std::unique_ptr<LoopbackReceiver> m_device;
  std::unique_ptr<CTarnwickDlg> m_dlg;
  quint16 m_nListenPort = 0;
  test::FakeClock* m_clock = nullptr;  // the window's, when it runs on one
};

// What the dialog shows for three of the simulator's panels.
struct OpeningCase {
  const char* name;
  const char* mac;
  bool dhcp;
  const char* ip;
  const char* gateway;
  bool serverBoxes;
  const char* serverIp;  // text of the blank box is 0.0.0.0
  const char* serverPort;
};

const OpeningCase kOpeningCases[] = {
    {"DhcpFennick2", "00:1A:2B:00:00:00", true, "192.168.1.10", "192.168.1.1", true, "192.168.1.250", "20000"},
    {"StaticDovrel", "00:1A:2B:00:00:01", false, "192.168.1.11", "192.168.1.1", false, "0.0.0.0", ""},
    {"StaticKestinClient", "00:1A:2B:00:00:04", false, "192.168.1.14", "192.168.1.1", true, "192.168.1.250", "20000"},
};

class SetNetworkOpeningTest : public SetNetworkFlowTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(SetNetworkOpeningTest, ShowsTheSelectedDeviceAndCancelSendsNothing) {
  const OpeningCase& c = GetParam();
  OpenWindowWithSim({QStringLiteral("--devices"), QStringLiteral("8")});
  SelectDevice(QLatin1String(c.mac));

  const bool opened = RunSetNetwork([&](CDlgAutoSet& dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("IP Setting"));
    EXPECT_EQ(Child<QRadioButton>(dlg, "m_radioDhcp")->isChecked(), c.dhcp);
    EXPECT_EQ(Child<QRadioButton>(dlg, "m_radioStatic")->isChecked(), !c.dhcp);
    for (const char* box : {"m_ipAddress", "m_ipSubnetMask", "m_ipGateway"}) {
      EXPECT_EQ(Child<CIpAddressEdit>(dlg, box)->isEnabled(), !c.dhcp) << box;
    }
    // Filled from the device's record whether enabled or greyed.
    EXPECT_EQ(Address(dlg, "m_ipAddress"), QLatin1String(c.ip));
    EXPECT_EQ(Address(dlg, "m_ipSubnetMask"), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(Address(dlg, "m_ipGateway"), QLatin1String(c.gateway));
    EXPECT_EQ(Child<CIpAddressEdit>(dlg, "m_ipServer")->isEnabled(), c.serverBoxes);
    EXPECT_EQ(Child<CIpAddressEdit>(dlg, "m_ipServer")->IsBlank(), !c.serverBoxes);
    EXPECT_EQ(Address(dlg, "m_ipServer"), QLatin1String(c.serverIp));
    EXPECT_EQ(Child<QLineEdit>(dlg, "m_editServerPort")->isEnabled(), c.serverBoxes);
    EXPECT_EQ(Child<QLineEdit>(dlg, "m_editServerPort")->text(), QLatin1String(c.serverPort));
    EXPECT_TRUE(Child<QLineEdit>(dlg, "m_editPassword")->text().isEmpty());
    TypePassword(dlg, QStringLiteral("1234"));
    Click(dlg, "m_btnCancel");
  });
  ASSERT_TRUE(opened);

  EXPECT_TRUE(SetNetworkButton()->isEnabled());
  EXPECT_EQ(Mac(), QLatin1String(c.mac));
  EXPECT_FALSE(m_dlg->Controller().ChangeRunning());
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join(QLatin1Char('|')).toStdString();
  // The simulator logs what it gets in arrival order: once it has logged
  // the scan Scan sends now, a change request sent before would be logged.
  const int scans = SimLines(QStringLiteral("scan from"));
  QTest::mouseClick(m_dlg->findChild<QPushButton*>(QStringLiteral("scanButton")), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return SimLines(QStringLiteral("scan from")) > scans; })) << m_sim->Stdout().toStdString();
  EXPECT_EQ(SimLines(QStringLiteral("change request")), 0) << m_sim->Stdout().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SimDevices, SetNetworkOpeningTest, ::testing::ValuesIn(kOpeningCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetNetworkFlowTest, SetNetworkStaysShutWithoutASelectedRow) {
  OpenWindowWithSim({QStringLiteral("--devices"), QStringLiteral("3")}, 3);
  ASSERT_EQ(m_dlg->DeviceList().SelectedRow(), -1);
  // The button is disabled; the handler itself opens nothing either.
  EXPECT_FALSE(SetNetworkButton()->isEnabled());
  // The dialog opens at once or never: nothing to wait for.
  m_dlg->OnBnClickedSetNetwork();
  QCoreApplication::processEvents();
  EXPECT_EQ(m_dlg->findChild<CDlgAutoSet*>(), nullptr);
}

TEST_F(SetNetworkFlowTest, StaticAddressIsAppliedAndShownAfterTheRescan) {
  OpenWindowWithSim({QStringLiteral("--devices"), QStringLiteral("8")});
  const QString mac = QStringLiteral("00:1A:2B:00:00:00");
  ASSERT_EQ(Cell(RowOf(mac), kColumnIpType), QStringLiteral("DHCP"));
  SelectDevice(mac);

  ASSERT_TRUE(RunSetNetwork([&](CDlgAutoSet& dlg) {
    Click(dlg, "m_radioStatic");
    EXPECT_TRUE(Child<CIpAddressEdit>(dlg, "m_ipAddress")->isEnabled());
    CIpAddressEdit* address = Child<CIpAddressEdit>(dlg, "m_ipAddress");
    address->ClearAddress();
    address->Field(0)->setFocus();
    // Typed as an operator would: a dot moves on to the next field.
    // The dialog's focus child, which need not be the application's focus
    // widget: the offscreen platform may leave the main window active.
    for (char c : std::string("192.168.1.77")) QTest::keyClick(dlg.focusWidget(), c);
    EXPECT_EQ(address->AddressText(), QStringLiteral("192.168.1.77"));
    TypePassword(dlg, QStringLiteral("1234"));
    Click(dlg, "m_btnOk");
  }));
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(SetNetworkButton()->isEnabled());

  ASSERT_TRUE(m_sim->WaitForOutput(QStringLiteral("for 00:1A:2B:00:00:00: answered 22 (settings applied)")))
      << m_sim->Stdout().toStdString();
  // 22 starts a new scan; the device comes back with its new address.
  ASSERT_TRUE(WaitFor([&] {
    const int row = RowOf(mac);
    return row >= 0 && Cell(row, kColumnIp) == QStringLiteral("192.168.1.77") && m_dlg->Model().rowCount() == 8;
  })) << "status: "
      << Status().toStdString();
  EXPECT_EQ(Cell(RowOf(mac), kColumnIpType), QStringLiteral("Static"));
  // The simulator's log of that rescan may come through its pipe after
  // the list has its answers.
  EXPECT_TRUE(WaitFor([&] { return SimLines(QStringLiteral("scan from")) >= 2; })) << m_sim->Stdout().toStdString();
  EXPECT_EQ(Status(), kStatusPrefix + QStringLiteral("Scan 8 Items"));
  EXPECT_TRUE(Mac().isEmpty());
  EXPECT_FALSE(SetNetworkButton()->isEnabled());
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty());
}

// A panel that answers every change request "applied" (22) and every scan
// with its record: the new values when `bHonest`, else its old ones. Each
// answer arrives from the event loop, as a datagram would.
class Panel : public test::FakeTransport {
 public:
  Panel(DevicePacket record, bool bHonest) : m_record(std::move(record)), m_bHonest(bHonest) {}

  bool SendBytes(const PacketBytes& bytes) override {
    const bool sent = FakeTransport::SendBytes(bytes);
    const DevicePacket request = DecodePacket(bytes).packet;
    DevicePacket answer = m_record;
    if (request.command == CMD_SET_NETWORK) {
      if (m_bHonest) test::TakeChange(m_record, request);
      InitDevicePacket(answer);
      answer.command = REPLY_SET_OK;
      answer.macAddress = request.macAddress;
    }
    QTimer::singleShot(0, &m_context, [this, answer] {
      Deliver({answer});
      ++answered;
    });
    return sent;
  }

  int answered = 0;  // answers delivered so far

 private:
  DevicePacket m_record;
  bool m_bHonest;
  QObject m_context;  // no answer is delivered once the panel is gone
};

// Set Network on a panel that answers "applied": the window believes it
// only when the rescan shows the values sent, as tarnwick-cli set does.
// Against an honest panel the row is selected and "Settings applied to"
// shows; against one that keeps its old address the window says what the
// rescan shows, on the status line and in a box, in set's words.
TEST_F(SetNetworkFlowTest, AppliedIsShownOnlyWhenTheRescanConfirmsIt) {
  const QString mac = QStringLiteral("AA:BB:CC:00:00:07");
  const QString keptOld = QStringLiteral(
      "the device answered that the change was applied, but the rescan shows otherwise: "
      "AA:BB:CC:00:00:07 reports static, IP 10.0.0.5, mask 255.255.255.0, gateway 10.0.0.1, server "
      "10.0.0.250 port 7000 (from 192.168.1.10).");
  for (const bool bHonest : {true, false}) {
    SCOPED_TRACE(bHonest ? "honest panel" : "panel that keeps its old values");
    MessageBoxes::ClearShown();
    auto owned = std::make_unique<Panel>(MakeDevice("AA:BB:CC:00:00:07", "10.0.0.5"), bHonest);
    Panel& panel = *owned;
    OpenWindowWithPanel(std::move(owned));
    ASSERT_TRUE(WaitFor([&] { return RowOf(mac) >= 0; }));
    SelectDevice(mac);
    const int answered = panel.answered;
    ASSERT_TRUE(RunSetNetwork([&](CDlgAutoSet& dlg) {
      Child<CIpAddressEdit>(dlg, "m_ipAddress")->SetAddressText(QStringLiteral("10.0.0.9"));
      TypePassword(dlg, QStringLiteral("pw"));
      Click(dlg, "m_btnOk");
    }));
    // "Applied", and the device's answer to the change's first rescan request.
    ASSERT_TRUE(WaitFor([&] { return panel.answered >= answered + 2; }));
    EXPECT_FALSE(m_dlg->Controller().ChangeRequestOutstanding());
    if (bHonest) {
      ASSERT_TRUE(WaitFor([&] { return !m_dlg->Controller().ChangeRunning(); }));
    } else {
      // "Applied", and the rescan shows the old address: the change waits
      // the rescan's whole time for the values sent.
      EXPECT_TRUE(m_dlg->Controller().ChangeRunning());
      EXPECT_TRUE(MessageBoxes::Shown().isEmpty());
      m_clock->now += std::chrono::milliseconds(3100);
      ASSERT_TRUE(WaitFor([&] { return !m_dlg->Controller().ChangeRunning(); }));
      EXPECT_EQ(MessageBoxes::Shown(), QStringList{keptOld});
    }
    ASSERT_FALSE(m_dlg->Controller().ChangeRunning());
    // The list is scanned anew and shows what the panel announces now.
    const QString ip = bHonest ? QStringLiteral("10.0.0.9") : QStringLiteral("10.0.0.5");
    ASSERT_TRUE(WaitFor([&] { return RowOf(mac) >= 0 && Cell(RowOf(mac), kColumnIp) == ip; }))
        << "status: " << Status().toStdString();
    EndTheScan();
    if (bHonest) {
      EXPECT_EQ(Status(), kStatusPrefix + QStringLiteral("Settings applied to AA:BB:CC:00:00:07"));
      EXPECT_EQ(Mac(), mac);
      EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join(QLatin1Char('|')).toStdString();
    } else {
      EXPECT_EQ(Status(), kStatusPrefix + keptOld);
      EXPECT_TRUE(Mac().isEmpty()) << "no row is selected as changed";
      EXPECT_EQ(MessageBoxes::Shown(), QStringList{keptOld});
    }
    m_dlg.reset();
  }
}

// The question names the device of the main window's list that already
// has the address; No sends nothing, Yes sends it all the same.
TEST_F(SetNetworkFlowTest, AnotherDevicesAddressIsAskedAboutNamingThatDevice) {
  OpenWindowWithSim({QStringLiteral("--devices"), QStringLiteral("8")});
  const QString mac = QStringLiteral("00:1A:2B:00:00:00");
  SelectDevice(mac);
  auto setAddress = [&](bool answer) {
    return RunSetNetwork([&](CDlgAutoSet& dlg) {
      Click(dlg, "m_radioStatic");
      Child<CIpAddressEdit>(dlg, "m_ipAddress")->SetAddressText(QStringLiteral("192.168.1.13"));
      TypePassword(dlg, QStringLiteral("1234"));
      MessageBoxes::QueueAnswer(answer);
      Click(dlg, "m_btnOk");
      QCoreApplication::processEvents();  // the question is answered
      if (!answer) {
        EXPECT_TRUE(dlg.isVisible());
        Click(dlg, "m_btnCancel");
      }
    });
  };

  ASSERT_TRUE(setAddress(false));
  ASSERT_EQ(MessageBoxes::Shown().size(), 1);
  EXPECT_TRUE(MessageBoxes::Shown()[0].contains(
      QStringLiteral("The IP address 192.168.1.13 is already announced by the device 00:1A:2B:00:00:03;")))
      << MessageBoxes::Shown()[0].toStdString();
  EXPECT_TRUE(SetNetworkButton()->isEnabled());
  EXPECT_FALSE(m_dlg->Controller().ChangeRequestOutstanding());

  ASSERT_TRUE(setAddress(true));
  EXPECT_EQ(MessageBoxes::Shown().size(), 2);
  ASSERT_TRUE(m_sim->WaitForOutput(QStringLiteral("for 00:1A:2B:00:00:00: answered 22 (settings applied)")))
      << m_sim->Stdout().toStdString();
  EXPECT_EQ(SimLines(QStringLiteral("change request")), 1) << m_sim->Stdout().toStdString();
}

TEST_F(SetNetworkFlowTest, WrongPasswordShowsOneBoxAndChangesNothing) {
  OpenWindowWithSim(
      {QStringLiteral("--devices"), QStringLiteral("8"), QStringLiteral("--password"), QStringLiteral("s3cret")});
  const QString mac = QStringLiteral("00:1A:2B:00:00:02");
  SelectDevice(mac);

  ASSERT_TRUE(RunSetNetwork([&](CDlgAutoSet& dlg) {
    Child<CIpAddressEdit>(dlg, "m_ipAddress")->SetAddressText(QStringLiteral("192.168.1.99"));
    TypePassword(dlg, QStringLiteral("1234"));
    Click(dlg, "m_btnOk");
  }));

  ASSERT_TRUE(WaitFor([&] { return !MessageBoxes::Shown().isEmpty(); })) << "status: " << Status().toStdString();
  EXPECT_EQ(Status(), kStatusPrefix + QStringLiteral("Invalid Password!"));
  EXPECT_TRUE(m_sim->Stdout().contains(QStringLiteral("for 00:1A:2B:00:00:02: answered 33 (nothing changed)")));
  // The refusal ended the change: no later answer can act on it.
  EXPECT_FALSE(m_dlg->Controller().ChangeRunning());
  EXPECT_EQ(MessageBoxes::Shown(), QStringList{QStringLiteral("Invalid Password!")});
  // No rescan: the row keeps its address and stays selected, and Set
  // Network is there to try again.
  EXPECT_EQ(Cell(RowOf(mac), kColumnIp), QStringLiteral("192.168.1.12"));
  EXPECT_EQ(SimLines(QStringLiteral("scan from")), 1);
  EXPECT_EQ(m_dlg->DeviceList().SelectedRow(), RowOf(mac));
  EXPECT_TRUE(SetNetworkButton()->isEnabled());
}

TEST_F(SetNetworkFlowTest, RequestOnTheWireCarriesTheFormAndTheSelectedMac) {
  OpenWindowWithFakeDevice();
  const QString mac = QStringLiteral("AA:BB:CC:00:00:01");
  Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(mac) >= 0; }));
  SelectDevice(mac);

  ASSERT_TRUE(RunSetNetwork([&](CDlgAutoSet& dlg) {
    Child<CIpAddressEdit>(dlg, "m_ipAddress")->SetAddressText(QStringLiteral("10.0.0.9"));
    QLineEdit* port = Child<QLineEdit>(dlg, "m_editServerPort");
    port->selectAll();
    QTest::keyClicks(port, QStringLiteral("7100"));
    TypePassword(dlg, QStringLiteral("pw"));
    Click(dlg, "m_btnOk");
  }));
  EXPECT_EQ(Status(), kStatusPrefix + QStringLiteral("Apply Start..."));
  EXPECT_TRUE(m_dlg->Controller().ChangeRequestOutstanding());

  const auto sets = WithCommand(m_device->Receive(1), CMD_SET_NETWORK);
  ASSERT_EQ(sets.size(), 1U);
  const DevicePacket& r = sets.front();
  EXPECT_EQ(r.macAddress.view(), "AA:BB:CC:00:00:01");
  EXPECT_EQ(r.ipType, 1);
  EXPECT_EQ(r.ipAddress.view(), "10.0.0.9");
  EXPECT_EQ(r.subnetMask.view(), "255.255.255.0");
  EXPECT_EQ(r.gateway.view(), "10.0.0.1");
  EXPECT_EQ(r.serverIp.view(), "10.0.0.250");
  EXPECT_EQ(r.serverPort, 7100);
  EXPECT_EQ(r.password.view(), "pw");
  EXPECT_EQ(r.httpPort, 80);
}

TEST_F(SetNetworkFlowTest, RescanWhileTheDialogIsOpenBlocksTheSend) {
  OpenWindowWithFakeDevice(Time::Held);
  const QString mac = QStringLiteral("AA:BB:CC:00:00:02");
  Answer(MakeDevice("AA:BB:CC:00:00:02", "10.0.0.6"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(mac) >= 0; }));
  SelectDevice(mac);

  ASSERT_TRUE(RunSetNetwork([&](CDlgAutoSet& dlg) {
    // A rescan runs while the operator types: the list and the MAC field
    // are emptied, and the device announces itself again.
    m_dlg->Controller().OnScan();
    Answer(MakeDevice("AA:BB:CC:00:00:02", "10.0.0.6"));
    EXPECT_TRUE(WaitFor([&] { return RowOf(mac) >= 0; }));
    EXPECT_TRUE(Mac().isEmpty());
    TypePassword(dlg, QStringLiteral("1234"));
    Click(dlg, "m_btnOk");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }));

  EXPECT_EQ(MessageBoxes::Shown(), QStringList{ConfigTexts::DeviceChanged()});
  EXPECT_FALSE(m_dlg->Controller().ChangeRequestOutstanding());
  EXPECT_NE(Status(), kStatusPrefix + QStringLiteral("Apply Start..."));
  // Only the rescan's request went out: a scan started now sends its
  // request after anything OK sent, and it is the second to arrive.
  m_dlg->Controller().OnScan();
  const auto datagrams = m_device->Receive(2);
  EXPECT_EQ(WithCommand(datagrams, CMD_SET_NETWORK).size(), 0U);
  EXPECT_EQ(WithCommand(datagrams, CMD_SCAN).size(), 2U);
}

TEST_F(SetNetworkFlowTest, DeviceInfoFromTheSimulatorShowsOnceAndOkRescans) {
  std::optional<QString> statusAfterOk;
  QString statusWhileOpen;
  bool setNetworkWhileOpen = true;
  ModalDriver<CDlgDeviceInfo> driver([&](CDlgDeviceInfo& info) {
    if (statusAfterOk) {
      info.reject();  // each rescan brings the details again
      return;
    }
    statusWhileOpen = Status();
    setNetworkWhileOpen = SetNetworkButton()->isEnabled();
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Device Information"));
    EXPECT_EQ(Child<QLineEdit>(info, "m_editMacAddress")->text(), QStringLiteral("00:1A:2B:00:00:00"));
    EXPECT_EQ(Address(info, "m_ipAddress"), QStringLiteral("192.168.1.10"));
    EXPECT_EQ(Address(info, "m_ipSubnetMask"), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(Address(info, "m_ipGateway"), QStringLiteral("192.168.1.1"));
    for (const char* box :
         {"m_editHttpPort", "m_editDevicePort", "m_editTcpPort", "m_editUdpPort", "m_editUploadPort"}) {
      EXPECT_TRUE(Child<QLineEdit>(info, box)->text().isEmpty()) << box;
    }
    Click(info, "m_btnOk");
    statusAfterOk = Status();
  });
  const DebugLinesKept debug;
  OpenWindowWithSim({QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--info")}, 0);

  ASSERT_TRUE(WaitFor([&] { return statusAfterOk.has_value(); }));
  EXPECT_TRUE(statusWhileOpen.trimmed().isEmpty()) << statusWhileOpen.toStdString();
  // OK's blanks are followed at once by the rescan's text.
  EXPECT_EQ(*statusAfterOk, kStatusPrefix + QStringLiteral("Scan Start..."));
  EXPECT_FALSE(setNetworkWhileOpen);

  // The scan that followed OK brings the same details again: they are not
  // shown again (the device would otherwise hold the operator in its
  // dialog for ever), and the devices fill the list.
  ASSERT_TRUE(WaitFor([&] { return SimLines(QStringLiteral("scan from")) >= 2; })) << m_sim->Stdout().toStdString();
  ASSERT_TRUE(WaitFor([&] { return RowOf(QStringLiteral("00:1A:2B:00:00:02")) >= 0; }));
  ASSERT_TRUE(WaitFor([&] { return DebugLinesKept::Seen(QStringLiteral("its details were shown already")); }))
      << g_debugLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(driver.Runs(), 1);

  // The Scan button asks again, and the details show again.
  QTest::mouseClick(m_dlg->findChild<QPushButton*>(QStringLiteral("scanButton")), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return driver.Runs() >= 2; }))
      << "dialogs: " << driver.Runs() << " sim: " << m_sim->Stdout().toStdString();
}

TEST_F(SetNetworkFlowTest, HandMadeDeviceInfoKeepsTheLowBitsOfEachNumber) {
  OpenWindowWithFakeDevice();
  ModalDriver<CDlgDeviceInfo> driver([&](CDlgDeviceInfo& info) {
    EXPECT_EQ(Child<QLineEdit>(info, "m_editMacAddress")->text(), QStringLiteral("AA:BB:CC:00:00:44"));
    EXPECT_EQ(Address(info, "m_ipAddress"), QStringLiteral("10.0.0.44"));
    EXPECT_EQ(Address(info, "m_ipGateway"), QStringLiteral("10.0.0.1"));
    QTest::keyClick(&info, Qt::Key_Escape);
  });
  // Details show for a device of the list: it announces itself first.
  Answer(MakeDevice("AA:BB:CC:00:00:44", "10.0.0.300"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(QStringLiteral("AA:BB:CC:00:00:44")) >= 0; }));
  Answer(MakeDevice("AA:BB:CC:00:00:44", "10.0.0.300", REPLY_DEVICE_INFO));
  ASSERT_TRUE(WaitFor([&] { return driver.Runs() == 1; }));

  // However the dialog closed, a scan request follows and the status shows it
  // (what Escape leaves on the status line is checked on the dialog itself).
  EXPECT_EQ(WithCommand(m_device->Receive(1), CMD_SCAN).size(), 1U);
  EXPECT_EQ(Status(), kStatusPrefix + QStringLiteral("Scan Start..."));
}

// Anyone on the segment can send details. A host that sends them with a
// new MAC each time opens nothing; the device's own details from its
// address open the dialog.
TEST_F(SetNetworkFlowTest, DetailsWithNewMacsOpenNothing) {
  OpenWindowWithFakeDevice();
  ModalDriver<CDlgDeviceInfo> driver([&](CDlgDeviceInfo& info) { Click(info, "m_btnOk"); });
  Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(QStringLiteral("AA:BB:CC:00:00:01")) >= 0; }));

  for (int i = 0; i < 10; ++i) {
    const std::string mac = "02:00:00:00:00:1" + std::to_string(i);
    Answer(MakeDevice(mac.c_str(), "10.0.0.66", REPLY_DEVICE_INFO));
  }
  // Handled in arrival order: once this row is in, every datagram before
  // it was.
  Answer(MakeDevice("AA:BB:CC:00:00:02", "10.0.0.6"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(QStringLiteral("AA:BB:CC:00:00:02")) >= 0; }));
  EXPECT_EQ(driver.Runs(), 0);
  EXPECT_EQ(m_dlg->Model().rowCount(), 2);

  Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5", REPLY_DEVICE_INFO));
  EXPECT_TRUE(WaitFor([&] { return driver.Runs() == 1; }));
}

// Nor does a listed device's details sent from another address.
TEST_F(SetNetworkFlowTest, DetailsOfAListedDeviceFromAnotherAddressOpenNothing) {
  TARNWICK_NEEDS_SECOND_LOOPBACK_HOST();
  OpenWindowWithFakeDevice();
  ModalDriver<CDlgDeviceInfo> driver([&](CDlgDeviceInfo& info) { Click(info, "m_btnOk"); });
  Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(QStringLiteral("AA:BB:CC:00:00:01")) >= 0; }));

  QUdpSocket other;
  ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
  const QByteArray spoofed = Bytes(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5", REPLY_DEVICE_INFO));
  ASSERT_EQ(other.writeDatagram(spoofed, test::LoopbackAddress(), m_nListenPort), spoofed.size());
  // Handled in arrival order: once this row is in, every datagram before
  // it was.
  Answer(MakeDevice("AA:BB:CC:00:00:02", "10.0.0.6"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(QStringLiteral("AA:BB:CC:00:00:02")) >= 0; }));
  EXPECT_EQ(driver.Runs(), 0);
  EXPECT_EQ(m_dlg->Model().rowCount(), 2);

  Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5", REPLY_DEVICE_INFO));
  EXPECT_TRUE(WaitFor([&] { return driver.Runs() == 1; }));
}

// The device's details open and close over an open Set Network: its list
// and selection stay, so OK sends the request (a rescan on the details'
// closing would empty the list and leave OK with "Nothing was sent").
TEST_F(SetNetworkFlowTest, DetailsClosingOverSetNetworkLeaveItsSendStanding) {
  OpenWindowWithFakeDevice(Time::Held);
  const QString mac = QStringLiteral("AA:BB:CC:00:00:01");
  Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(mac) >= 0; }));
  SelectDevice(mac);

  ModalDriver<CDlgDeviceInfo> details([&](CDlgDeviceInfo& info) { Click(info, "m_btnOk"); });
  ASSERT_TRUE(RunSetNetwork([&](CDlgAutoSet& dlg) {
    Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5", REPLY_DEVICE_INFO));
    EXPECT_TRUE(WaitFor([&] { return details.Runs() == 1 && !m_dlg->Controller().DeviceInfoOpen(); }));
    EXPECT_EQ(Mac(), mac);
    EXPECT_EQ(m_dlg->Model().rowCount(), 1);
    TypePassword(dlg, QStringLiteral("pw"));
    Click(dlg, "m_btnOk");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }));

  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(m_dlg->Controller().ChangeRequestOutstanding());
  const auto datagrams = m_device->Receive(1);
  EXPECT_EQ(WithCommand(datagrams, CMD_SCAN).size(), 0U) << "no rescan while Set Network was open";
  const auto sets = WithCommand(datagrams, CMD_SET_NETWORK);
  ASSERT_EQ(sets.size(), 1U);
  EXPECT_EQ(sets.front().macAddress.view(), "AA:BB:CC:00:00:01");
}

// With the debug category on ("tarnwick.scan.debug=true"), what a device
// sent is written as the list shows it: its control bytes as \xNN, never
// raw on the terminal.

TEST_F(SetNetworkFlowTest, DebugLinesShowDeviceTextsVisibly) {
  OpenWindowWithFakeDevice();
  Answer(MakeDevice("AA:BB:CC:00:00:01", "10.0.0.5"));
  ASSERT_TRUE(WaitFor([&] { return RowOf(QStringLiteral("AA:BB:CC:00:00:01")) >= 0; }));
  SelectDevice(QStringLiteral("AA:BB:CC:00:00:01"));

  bool seen = false;
  {
    const DebugLinesKept debug;
    Answer(MakeDevice("AA\x1b[2J\x07\xe9:01", "10.0.0.7"));
    Answer(MakeDevice("AA\x1b[2J\x07\xe9:02", "10.0.0.7", REPLY_DEVICE_INFO));
    seen = WaitFor([&] { return DebugLinesKept::Seen(QStringLiteral("reply 44")); });
  }

  ASSERT_TRUE(seen) << g_debugLines.join(QLatin1Char('\n')).toStdString();
  const QString lines = g_debugLines.join(QLatin1Char('\n'));
  EXPECT_TRUE(
      lines.contains(QStringLiteral("Ignored announcement of AA\\x1B[2J\\x07\u00e9:01: a device row is selected")))
      << lines.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Ignored reply 44 of AA\\x1B[2J\\x07\u00e9:02 from 127.0.0.1")))
      << lines.toStdString();
  for (const QChar ch : lines)
    EXPECT_FALSE(ch == QChar(0x1B) || ch == QChar(0x07) || ch == QChar::ReplacementCharacter);
}

}  // namespace
}  // namespace tarnwick

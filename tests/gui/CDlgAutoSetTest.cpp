#include "gui/config/CDlgAutoSet.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QValidator>
#include <gtest/gtest.h>
#include <memory>

#include "gui/common/MessageBoxes.h"
#include "gui/config/CIpAddressEdit.h"
#include "net/MessageText.h"
#include "net/SecretGuard.h"
#include "support/AccessKeys.h"

namespace tarnwick {
namespace {

// Used both for the device the dialog opens on and for the host's selected device. The two must
// match for OK to send, so a test provokes a mismatch by changing only the host's copy.
constexpr const char* kMac = "00:1A:2B:3C:4D:5E";

// Records what the dialog asks of the main window.
class FakeHost : public ISetNetworkHost {
 public:
  std::string SelectedDeviceMac() const override { return mac; }
  std::optional<Message> SelectedDeviceConflict() const override { return conflict; }
  std::vector<AnnouncedDevice> AnnouncedDevices() const override { return devices; }
  std::vector<NetworkCard> RequestCards() const override { return cards; }
  void DisableSetNetworkButton() override { ++disableCalls; }
  void SetStatusText(const Message& text) override { status.push_back(EnglishMessageText(text)); }
  bool SendSetNetworkRequest(const ChangeRequest& request) override {
    sent.push_back(request);
    return sendResult;
  }

  // The defaults describe the undisturbed case: the selection matches the dialog's device, no
  // cards or other devices are known that could raise a question, and sending succeeds.
  std::string mac = kMac;
  std::optional<Message> conflict;
  std::vector<AnnouncedDevice> devices;
  std::vector<NetworkCard> cards;
  bool sendResult = true;
  int disableCalls = 0;
  std::vector<std::string> status;
  std::vector<ChangeRequest> sent;
};

struct DeviceValues {
  std::uint8_t ipType = 0;
  std::uint16_t model = 0;
  const char* ip = "192.168.1.10";
  const char* mask = "255.255.255.0";
  const char* gateway = "192.168.1.1";
};

DevicePacket MakeDevice(const DeviceValues& s) {
  DevicePacket p;
  InitDevicePacket(p);
  p.command = REPLY_DEVICE;
  p.macAddress.assign(kMac);
  p.ipType = s.ipType;
  p.ipAddress.assign(s.ip);
  p.subnetMask.assign(s.mask);
  p.gateway.assign(s.gateway);
  p.serverIp.assign("192.168.1.200");
  p.serverPort = 5000;
  p.httpPort = 8080;
  p.model = s.model;
  return p;
}

class CDlgAutoSetTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageBoxes::SetTestMode(true); }
  void TearDown() override {
    // The dialog goes first, while message boxes are still in test mode; this also releases what
    // the dialog holds for the process before the next test starts.
    m_dlg.reset();
    MessageBoxes::SetTestMode(false);
  }

  // Replaces any dialog already open. The new one is constructed before the assignment destroys
  // the old one, so in a loop both exist for a moment.
  CDlgAutoSet& Open(const DeviceValues& values) {
    m_dlg = std::make_unique<CDlgAutoSet>(MakeDevice(values), m_host);
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg.get());
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // key tests send their input to that widget.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    return *m_dlg;
  }

  // Matches on object name and widget type together, so renaming a widget in the dialog fails here
  // with the name it was looked up by.
  template <typename W>
  W* Find(const char* name) {
    W* w = m_dlg->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  CIpAddressEdit* Ip(const char* name) { return Find<CIpAddressEdit>(name); }
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
  QRadioButton* Radio(const char* name) { return Find<QRadioButton>(name); }

  // OK, and whatever its questions and boxes answer from the event loop.
  void ClickOk() {
    QTest::mouseClick(Find<QPushButton>("m_btnOk"), Qt::LeftButton);
    // The click alone may only open a question; its queued answer arrives in this pass. Events are
    // processed once, after the click has returned.
    QCoreApplication::processEvents();
  }
  // QDialog::Rejected is 0 as well, so the result alone cannot tell an open dialog from a
  // cancelled one; visibility decides between them.
  bool StillOpen() const { return m_dlg->isVisible() && m_dlg->result() == 0; }

  FakeHost m_host;
  std::unique_ptr<CDlgAutoSet> m_dlg;
};

TEST_F(CDlgAutoSetTest, CaptionsGroupsAndBoxes) {
  Open({});
  EXPECT_EQ(m_dlg->windowTitle(), "IP Setting");
  using test::WithoutAccessKey;
  EXPECT_EQ(WithoutAccessKey(Radio("m_radioDhcp")->text()), "DHCP");
  EXPECT_EQ(WithoutAccessKey(Radio("m_radioStatic")->text()), "STATIC");
  EXPECT_EQ(Find<QGroupBox>("groupNetwork")->title(), "NETWORK INFORMATION");
  EXPECT_EQ(Find<QGroupBox>("groupServer")->title(), "Server Info ");
  EXPECT_EQ(WithoutAccessKey(Find<QGroupBox>("groupPassword")->title()), "PASSWORD");
  QStringList labels;
  for (const QLabel* label : m_dlg->findChildren<QLabel*>()) labels << WithoutAccessKey(label->text());
  for (const char* text : {"IP Address", "Subnet Mask", "Gateway", "Server IP", "Server Port"}) {
    EXPECT_TRUE(labels.contains(QLatin1String(text))) << text;
  }
  auto* ok = Find<QPushButton>("m_btnOk");
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(Find<QPushButton>("m_btnCancel")->text(), "Cancel");

  QLineEdit* password = Edit("m_editPassword");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(password->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_TRUE(password->text().isEmpty());
  password->setFocus();
  // Twelve characters are typed and nine stay: the box stops taking input after the 8.
  QTest::keyClicks(password, QStringLiteral("0123456789AB"));
  EXPECT_EQ(password->text(), "012345678");
  // Single-byte text only: the packet carries no other characters.
  QString accented = QStringLiteral("p\u00e4");
  // validate() takes both the text and the cursor position by non-const reference, hence the named
  // variables.
  int pos = 0;
  ASSERT_NE(password->validator(), nullptr);
  EXPECT_EQ(password->validator()->validate(accented, pos), QValidator::Invalid);
}

TEST_F(CDlgAutoSetTest, TabOrderFollowsTheTemplate) {
  Open({.ipType = 1});
  // The radio pair is the first stop, entered on the checked button.
  EXPECT_EQ(QApplication::focusWidget(), Radio("m_radioStatic"));
  const QWidget* expected[] = {Ip("m_ipAddress")->Field(0),      Ip("m_ipSubnetMask")->Field(0),
                               Ip("m_ipGateway")->Field(0),      Ip("m_ipServer")->Field(0),
                               Edit("m_editPassword"),           Find<QPushButton>("m_btnOk"),
                               Find<QPushButton>("m_btnCancel"), Edit("m_editServerPort"),
                               Radio("m_radioStatic"),           Ip("m_ipAddress")->Field(0)};
  for (const QWidget* w : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w)
        << w->objectName().toStdString() << " of " << w->parentWidget()->objectName().toStdString();
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), Radio("m_radioStatic"));
}

// With only two buttons, each arrow leads to the other one, and the same arrow pressed again wraps
// back. The loop starts on DHCP, goes to STATIC and returns, checking that focus, checked state
// and the address boxes change together.
TEST_F(CDlgAutoSetTest, RadioPairIsOneTabStopSwitchedByArrowKeys) {
  for (Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
    SCOPED_TRACE(arrow);
    Open({.ipType = 0});
    QRadioButton* dhcp = Radio("m_radioDhcp");
    QRadioButton* statik = Radio("m_radioStatic");
    // Tab from the last stop comes round to the checked button only.
    Edit("m_editServerPort")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dhcp);

    QTest::keyClick(dhcp, arrow);
    EXPECT_TRUE(statik->isChecked());
    EXPECT_TRUE(statik->hasFocus());
    for (const char* name : {"m_ipAddress", "m_ipSubnetMask", "m_ipGateway"}) {
      EXPECT_TRUE(Ip(name)->isEnabled()) << name;
    }
    QTest::keyClick(statik, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Ip("m_ipAddress")->Field(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), statik);

    QTest::keyClick(statik, arrow);
    EXPECT_TRUE(dhcp->isChecked());
    EXPECT_TRUE(dhcp->hasFocus());
    for (const char* name : {"m_ipAddress", "m_ipSubnetMask", "m_ipGateway"}) {
      EXPECT_FALSE(Ip(name)->isEnabled()) << name;
    }
    // With DHCP the address boxes are no stops: Tab goes on to the server.
    QTest::keyClick(dhcp, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Ip("m_ipServer")->Field(0));

    // Ends each round with a send, so the choice made by keyboard is checked in the request and
    // not just on the screen.
    Edit("m_editPassword")->setText(QStringLiteral("pw"));
    ClickOk();
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].ipType, 0);
    // The host lives through all four rounds; without this the size check would see 2 in the
    // second one.
    m_host.sent.clear();
  }
}

TEST_F(CDlgAutoSetTest, AddressTypedOverTheShownOneIsSentAsTyped) {
  struct Case {
    const char* what;
    bool doubleClick;
    const char* typed;
    bool asks;  // outside the gateway's subnet: the reachability question
  };
  const Case cases[] = {
      {"double click on the first field", true, "192.168.5.20", true},
      {"one click into the first field", false, "192.168.1.50", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxes::ClearShown();
    m_host.sent.clear();
    Open({.ipType = 1, .ip = "192.168.1.14"});
    QLineEdit* first = Ip("m_ipAddress")->Field(0);
    if (c.doubleClick) {
      QTest::mouseDClick(first, Qt::LeftButton);
    } else {
      QTest::mouseClick(first, Qt::LeftButton);
    }
    ASSERT_EQ(QApplication::focusWidget(), first);
    for (const char* k = c.typed; *k != '\0'; ++k) {
      // The focus widget is looked up again for every key, since the typed address runs across the
      // four fields and focus moves with it.
      QTest::keyClick(QApplication::focusWidget(), *k);
    }
    EXPECT_EQ(Ip("m_ipAddress")->AddressText(), c.typed);
    if (c.asks) MessageBoxes::QueueAnswer(true);
    ClickOk();
    EXPECT_EQ(MessageBoxes::Shown().size(), c.asks ? 1 : 0);
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].ipAddress, c.typed);
  }
}

// Greyed address boxes still show the device's values, and those are sent rather than zeros. A
// plain send also disables the host's button once, sets one status text and closes the dialog as
// accepted.
TEST_F(CDlgAutoSetTest, DhcpDeviceOpensGreyedAndSendsItsValues) {
  Open({.ipType = 0});
  EXPECT_TRUE(Radio("m_radioDhcp")->isChecked());
  for (const char* name : {"m_ipAddress", "m_ipSubnetMask", "m_ipGateway"}) {
    EXPECT_FALSE(Ip(name)->isEnabled()) << name;
  }
  EXPECT_EQ(Ip("m_ipAddress")->AddressText(), "192.168.1.10");
  EXPECT_EQ(Ip("m_ipSubnetMask")->AddressText(), "255.255.255.0");
  EXPECT_EQ(Ip("m_ipGateway")->AddressText(), "192.168.1.1");

  Edit("m_editPassword")->setText(QStringLiteral("pw"));
  ClickOk();
  ASSERT_EQ(m_host.sent.size(), 1u);
  const auto& s = m_host.sent[0];
  EXPECT_EQ(s.ipType, 0);
  EXPECT_EQ(s.ipAddress, "192.168.1.10");
  EXPECT_EQ(s.subnetMask, "255.255.255.0");
  EXPECT_EQ(s.gateway, "192.168.1.1");
  EXPECT_EQ(s.serverIp, "192.168.1.200");
  EXPECT_EQ(s.serverPort, 5000);
  EXPECT_EQ(s.password, "pw");
  EXPECT_EQ(m_host.disableCalls, 1);
  EXPECT_EQ(m_host.status, (std::vector<std::string>{"Apply Start..."}));
  EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
  EXPECT_FALSE(m_dlg->isVisible());
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty());
}

TEST_F(CDlgAutoSetTest, AnyNonZeroIpTypeOpensStaticAndSendsOne) {
  // The type is reduced to a yes or no on opening: 2 and 255 both check STATIC and come back as 1,
  // not as the value received.
  for (std::uint8_t ipType : {1, 2, 255}) {
    SCOPED_TRACE(int{ipType});
    m_host.sent.clear();
    Open({.ipType = ipType});
    EXPECT_TRUE(Radio("m_radioStatic")->isChecked());
    EXPECT_TRUE(Ip("m_ipAddress")->isEnabled());
    EXPECT_TRUE(Ip("m_ipGateway")->isEnabled());
    EXPECT_TRUE(Ip("m_ipSubnetMask")->isEnabled());
    ClickOk();
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].ipType, 1);
  }
}

TEST_F(CDlgAutoSetTest, ServerBoxesByModel) {
  struct Case {
    std::uint16_t model;
    bool enabled;
  };
  for (const Case c :
       {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{7, true}, Case{42, true}}) {
    SCOPED_TRACE(c.model);
    m_host.sent.clear();
    Open({.model = c.model});
    EXPECT_EQ(Ip("m_ipServer")->isEnabled(), c.enabled);
    EXPECT_EQ(Edit("m_editServerPort")->isEnabled(), c.enabled);
    EXPECT_EQ(Ip("m_ipServer")->IsBlank(), !c.enabled);
    EXPECT_EQ(Edit("m_editServerPort")->text(), c.enabled ? "5000" : "");
    ClickOk();
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].serverIp, c.enabled ? "192.168.1.200" : "0.0.0.0");
    EXPECT_EQ(m_host.sent[0].serverPort, c.enabled ? 5000 : 20000);
  }
}

TEST_F(CDlgAutoSetTest, RadioSwitchKeepsTypedAddresses) {
  Open({.ipType = 0});
  QTest::mouseClick(Radio("m_radioStatic"), Qt::LeftButton);
  ASSERT_TRUE(Ip("m_ipAddress")->isEnabled());
  Ip("m_ipAddress")->Field(0)->setFocus();
  Ip("m_ipAddress")->Field(0)->selectAll();  // as Tab would leave it
  for (char c : std::string("10.1.1.5")) QTest::keyClick(QApplication::focusWidget(), c);
  QTest::mouseClick(Radio("m_radioDhcp"), Qt::LeftButton);
  EXPECT_FALSE(Ip("m_ipAddress")->isEnabled());
  EXPECT_TRUE(Edit("m_editServerPort")->isEnabled());  // untouched by the radios
  ClickOk();
  ASSERT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_host.sent[0].ipType, 0);
  EXPECT_EQ(m_host.sent[0].ipAddress, "10.1.1.5");
}

TEST_F(CDlgAutoSetTest, BlankAddressBoxesSendZeros) {
  Open({.ipType = 0, .ip = "not an address", .mask = "", .gateway = "1.2.3"});
  EXPECT_TRUE(Ip("m_ipAddress")->IsBlank());
  ClickOk();
  ASSERT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_host.sent[0].ipAddress, "0.0.0.0");
  EXPECT_EQ(m_host.sent[0].subnetMask, "0.0.0.0");
  EXPECT_EQ(m_host.sent[0].gateway, "0.0.0.0");
}

TEST_F(CDlgAutoSetTest, BadServerPortKeepsTheDialogOpenAndSendsNothing) {
  for (const char* text : {"70000", "-1", "", "8o"}) {
    SCOPED_TRACE(text);
    MessageBoxes::ClearShown();
    Open({});
    Edit("m_editServerPort")->setText(QLatin1String(text));
    ClickOk();
    EXPECT_TRUE(StillOpen());
    EXPECT_TRUE(m_host.sent.empty());
    EXPECT_EQ(m_host.disableCalls, 0);
    EXPECT_TRUE(m_host.status.empty());
    EXPECT_EQ(MessageBoxes::Shown(), QStringList{"The server port must be a whole number from 0 to 65535."});
  }
  // Put right, the same dialog sends.
  Edit("m_editServerPort")->setText(QStringLiteral(" 80"));
  ClickOk();
  ASSERT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_host.sent[0].serverPort, 80);
}

TEST_F(CDlgAutoSetTest, ChangedOrEmptyMacFieldBlocksTheSend) {
  // No selection, and a selection differing from the dialog's device in the last digit only.
  // Unlike a bad port, which can be corrected in place, this closes the dialog as rejected, since
  // its device is no longer the selected one.
  for (const char* mac : {"", "00:1A:2B:3C:4D:5F"}) {
    SCOPED_TRACE(mac);
    MessageBoxes::ClearShown();
    m_host.mac = mac;
    Open({});
    ClickOk();
    EXPECT_TRUE(m_host.sent.empty());
    EXPECT_EQ(m_host.disableCalls, 0);
    EXPECT_TRUE(m_host.status.empty());
    ASSERT_EQ(MessageBoxes::Shown().size(), 1);
    EXPECT_TRUE(MessageBoxes::Shown()[0].contains("scan and select the device again"));
    EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(m_dlg->isVisible());
  }
}

TEST_F(CDlgAutoSetTest, UnreachableStaticValuesAskFirst) {
  Open({.ipType = 1, .gateway = "10.0.0.1"});
  MessageBoxes::QueueAnswer(false);
  ClickOk();
  ASSERT_EQ(MessageBoxes::Shown().size(), 1);
  const QString question = MessageBoxes::Shown()[0];
  EXPECT_TRUE(question.contains("The gateway 10.0.0.1 is outside the subnet 192.168.1.0/24"));
  EXPECT_TRUE(question.endsWith("\n\nSend anyway?"));
  // "No" leads back to the open dialog with nothing sent and the host untouched, so the user can
  // correct the values or press OK again.
  EXPECT_TRUE(StillOpen());
  EXPECT_TRUE(m_host.sent.empty());
  EXPECT_EQ(m_host.disableCalls, 0);

  MessageBoxes::QueueAnswer(true);
  ClickOk();
  ASSERT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_host.sent[0].gateway, "10.0.0.1");
  EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
}

// The list is read when OK is pressed, not when the dialog opens: the
// devices are filled in after it opened. Requests go out by a card on
// 192.168.1.0/24: an address outside it is asked about as `set` refuses it.
TEST_F(CDlgAutoSetTest, SubnetsOwnAddressesAndAnotherDevicesAddressAskFirst) {
  struct Case {
    const char* ip;
    const char* question;  // part of the question; nullptr: sent without one
  };
  const Case cases[] = {
      {"192.168.1.0", "The IP address 192.168.1.0 is the network address of its subnet 192.168.1.0/24"},
      {"192.168.1.255", "The IP address 192.168.1.255 is the broadcast address of its subnet 192.168.1.0/24"},
      {"192.168.1.11", "The IP address 192.168.1.11 is already announced by the device 00:1A:2B:3C:4D:01;"},
      {"10.0.0.5",
       "The IP address 10.0.0.5 is outside the network of the card the device answered on (eth0 "
       "192.168.1.5/24): the request leaves by that card only, and this computer could not reach the "
       "device there."},
      {"192.168.1.10", nullptr},  // the device's own announced address
      {"192.168.1.12", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ip);
    MessageBoxes::ClearShown();
    m_host.sent.clear();
    m_host.devices.clear();
    m_host.cards = {{"eth0", 0xC0A80105u, 24, 2}};
    Open({.ipType = 1, .ip = c.ip});
    m_host.devices = {{kMac, "192.168.1.10"}, {"00:1A:2B:3C:4D:01", "192.168.1.11"}, {"00:1A:2B:3C:4D:02", ""}};
    if (c.question == nullptr) {
      ClickOk();
      EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().join('|').toStdString();
      EXPECT_EQ(m_host.sent.size(), 1u);
      continue;
    }
    MessageBoxes::QueueAnswer(false);
    ClickOk();
    ASSERT_EQ(MessageBoxes::Shown().size(), 1);
    EXPECT_TRUE(MessageBoxes::Shown()[0].contains(QLatin1String(c.question))) << MessageBoxes::Shown()[0].toStdString();
    EXPECT_TRUE(MessageBoxes::Shown()[0].endsWith("\n\nSend anyway?"));
    EXPECT_TRUE(StillOpen());
    EXPECT_TRUE(m_host.sent.empty());

    MessageBoxes::QueueAnswer(true);
    ClickOk();
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].ipAddress, c.ip);
    EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
  }
}

// While the question is open the event loop goes on: a reply handled
// meanwhile may start a rescan that empties the selection or selects
// another device. "Yes" must then send nothing and say why.
TEST_F(CDlgAutoSetTest, SelectionChangedWhileAskingBlocksTheSend) {
  for (const char* mac : {"", "00:1A:2B:3C:4D:5F"}) {
    SCOPED_TRACE(mac);
    MessageBoxes::ClearShown();
    // The selection must be right at the click, or the first check would stop the dialog before it
    // asks. It also undoes the change made by the previous round.
    m_host.mac = kMac;
    Open({.ipType = 1, .gateway = "10.0.0.1"});
    MessageBoxes::QueueAnswer(true);
    // ClickOk() would not do here: it runs the event loop straight after the click, leaving no
    // moment to change the selection while the question is open.
    QTest::mouseClick(Find<QPushButton>("m_btnOk"), Qt::LeftButton);
    ASSERT_EQ(MessageBoxes::Shown().size(), 1);  // the question is open
    m_host.mac = mac;
    QCoreApplication::processEvents();  // ... and answered Yes
    EXPECT_TRUE(m_host.sent.empty());
    EXPECT_EQ(m_host.disableCalls, 0);
    EXPECT_TRUE(m_host.status.empty());
    // The log now holds the question first and the refusal second, which shows that the selection
    // is compared again after the answer.
    ASSERT_EQ(MessageBoxes::Shown().size(), 2);
    EXPECT_TRUE(MessageBoxes::Shown()[0].endsWith("Send anyway?"));
    EXPECT_TRUE(MessageBoxes::Shown()[1].contains("scan and select the device again"));
    EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(m_dlg->isVisible());
  }
}

TEST_F(CDlgAutoSetTest, DhcpSendsUnreachableValuesWithoutAsking) {
  // As static values these would be unusable: no real address, and a mask whose one bits are not
  // contiguous. With DHCP they are passed on without a question.
  Open({.ipType = 0, .ip = "0.0.0.0", .mask = "255.0.255.0"});
  ClickOk();
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty());
  ASSERT_EQ(m_host.sent.size(), 1u);
}

TEST_F(CDlgAutoSetTest, SendFailureStillClosesAccepted) {
  // The dialog's result says that the request was handed over, not that it got out: a false return
  // neither keeps the dialog open nor turns it into a rejection.
  m_host.sendResult = false;
  Open({});
  ClickOk();
  EXPECT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
}

// While the dialog exists it may hold the password: the process cannot be
// dumped (no core file with the password in it); afterwards it can again.
TEST_F(CDlgAutoSetTest, TheProcessIsNotDumpableWhileTheDialogExists) {
#if defined(__linux__)
  // Precondition for the rest: no dialog from an earlier test may still be alive, which TearDown()
  // sees to.
  ASSERT_TRUE(SecretGuard::ProcessDumpable());
  Open({});
  EXPECT_FALSE(SecretGuard::ProcessDumpable());
  {
    // Never shown, because existing is enough. When it is destroyed at the end of the block the
    // process must stay undumpable, so dumping comes back only with the last holder, not with the
    // first release.
    CDlgAutoSet second(MakeDevice({}), m_host);
    EXPECT_FALSE(SecretGuard::ProcessDumpable());
  }
  EXPECT_FALSE(SecretGuard::ProcessDumpable());  // the first one still holds it
  m_dlg.reset();
  EXPECT_TRUE(SecretGuard::ProcessDumpable());
#else
  GTEST_SKIP() << "only Linux can switch dumping off";
#endif
}

TEST_F(CDlgAutoSetTest, CancelAndEscapeSendNothing) {
  Open({});
  QTest::mouseClick(Find<QPushButton>("m_btnCancel"), Qt::LeftButton);
  EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
  Open({});
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_dlg.get(), Qt::Key_Escape);
  EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
  EXPECT_FALSE(m_dlg->isVisible());
  EXPECT_TRUE(m_host.sent.empty());
  EXPECT_EQ(m_host.disableCalls, 0);
  EXPECT_TRUE(m_host.status.empty());
}

TEST_F(CDlgAutoSetTest, EnterInThePasswordBoxIsOk) {
  Open({});
  QLineEdit* password = Edit("m_editPassword");
  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("abc"));
  // Return in the line edit reaches the default button, which is OK. No event pass follows:
  // without a question to answer, the request is sent while the key is being handled.
  QTest::keyClick(password, Qt::Key_Return);
  ASSERT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_host.sent[0].password, "abc");
}

TEST_F(CDlgAutoSetTest, WorksOnACopyOfTheRecord) {
  DevicePacket device = MakeDevice({.ipType = 1});
  // Built by hand because Open() makes its own packet, which a test could not change afterwards.
  // The dialog also outlives this local one, being destroyed only in TearDown().
  m_dlg = std::make_unique<CDlgAutoSet>(device, m_host);
  device.ipAddress.assign("10.9.9.9");  // the table changes after opening
  m_dlg->show();
  QTest::mouseClick(Find<QPushButton>("m_btnOk"), Qt::LeftButton);
  ASSERT_EQ(m_host.sent.size(), 1u);
  EXPECT_EQ(m_host.sent[0].ipAddress, "192.168.1.10");
}

}  // namespace
}  // namespace tarnwick

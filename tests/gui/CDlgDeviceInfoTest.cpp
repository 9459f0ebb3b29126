#include "gui/config/CDlgDeviceInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "gui/config/CIpAddressEdit.h"

namespace tarnwick {
namespace {

const char* const kPortBoxes[] = {"m_editHttpPort", "m_editDevicePort", "m_editTcpPort", "m_editUdpPort",
                                  "m_editUploadPort"};

DevicePacket InfoReply(const char* mac, const char* ip, const char* mask, const char* gateway) {
  DevicePacket p;
  InitDevicePacket(p);
  p.command = REPLY_DEVICE_INFO;
  p.macAddress.assign(mac);
  p.ipAddress.assign(ip);
  p.subnetMask.assign(mask);
  p.gateway.assign(gateway);
  // Non-zero ports give the blank port boxes their meaning: a box showing either value would fail
  // the empty check.
  p.httpPort = 8080;
  p.serverPort = 7000;
  return p;
}

class CDlgDeviceInfoTest : public ::testing::Test {
 protected:
  CDlgDeviceInfo& Open(const DevicePacket& reply) {
    m_dlg = std::make_unique<CDlgDeviceInfo>([this](const QString& text) { m_status.append(text); });
    m_dlg->SetPacket(reply);
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    return *m_dlg;
  }
  template <typename W>
  W* Find(const char* name) {
    W* w = m_dlg->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  QStringList m_status;
  // Declared after m_status so that it is destroyed first, because the dialog's callback appends
  // to that list.
  std::unique_ptr<CDlgDeviceInfo> m_dlg;
};

TEST_F(CDlgDeviceInfoTest, ShowsTheReplyByTheReadingRule) {
  Open(InfoReply("00:1A:2B:3C:4D:5E", "10.0.0.300", "255.255.255.0", "10.0.0.1"));
  EXPECT_EQ(m_dlg->windowTitle(), "Device Information");
  EXPECT_EQ(Find<QGroupBox>("groupAddress")->title(), "ADDRESS");
  EXPECT_EQ(Find<QGroupBox>("groupPort")->title(), "PORT");
  EXPECT_EQ(Find<QLineEdit>("m_editMacAddress")->text(), "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(Find<CIpAddressEdit>("m_ipAddress")->AddressText(), "10.0.0.44");
  EXPECT_EQ(Find<CIpAddressEdit>("m_ipSubnetMask")->AddressText(), "255.255.255.0");
  EXPECT_EQ(Find<CIpAddressEdit>("m_ipGateway")->AddressText(), "10.0.0.1");
  for (const char* name : {"m_ipAddress", "m_ipSubnetMask", "m_ipGateway"}) {
    EXPECT_FALSE(Find<CIpAddressEdit>(name)->isEnabled()) << name;
  }
  for (const char* name : kPortBoxes) {
    QLineEdit* box = Find<QLineEdit>(name);
    EXPECT_TRUE(box->text().isEmpty()) << name;  // the HTTP port is not shown either
    EXPECT_TRUE(box->isReadOnly()) << name;
  }
  QStringList labels;
  for (const QLabel* label : m_dlg->findChildren<QLabel*>()) labels << label->text();
  for (const char* text : {"MAC Address", "IP Address", "Subnet Mask", "Gateway", "HTTP Port", "Device Port",
                           "TCP Port", "UDP Port", "Upload Port"}) {
    EXPECT_TRUE(labels.contains(QLatin1String(text))) << text;
  }
}

TEST_F(CDlgDeviceInfoTest, EmptyMacAndUnreadableAddressesShowBlank) {
  // Three kinds of unreadable address: empty, not numeric, and one octet short. Each has to leave
  // its box blank.
  Open(InfoReply("", "", "garbage", "1.2.3"));
  EXPECT_TRUE(Find<QLineEdit>("m_editMacAddress")->text().isEmpty());
  EXPECT_TRUE(Find<CIpAddressEdit>("m_ipAddress")->IsBlank());
  EXPECT_TRUE(Find<CIpAddressEdit>("m_ipSubnetMask")->IsBlank());
  EXPECT_TRUE(Find<CIpAddressEdit>("m_ipGateway")->IsBlank());
}

TEST_F(CDlgDeviceInfoTest, KeepsItsOwnCopyOfTheReply) {
  DevicePacket reply = InfoReply("AA", "1.2.3.4", "255.0.0.0", "1.0.0.1");
  m_dlg = std::make_unique<CDlgDeviceInfo>(nullptr);
  m_dlg->SetPacket(reply);
  // Changed after SetPacket but before show, so a dialog that merely referred to the caller's
  // packet would show 9.9.9.9.
  reply.ipAddress.assign("9.9.9.9");
  m_dlg->show();
  EXPECT_EQ(Find<CIpAddressEdit>("m_ipAddress")->AddressText(), "1.2.3.4");
  QTest::mouseClick(Find<QPushButton>("m_btnOk"), Qt::LeftButton);  // no setter: no crash
  EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
}

TEST_F(CDlgDeviceInfoTest, ReadOnlyBoxesTakeFocusAndCopyButDoNotEdit) {
  Open(InfoReply("00:1A:2B:3C:4D:5E", "1.2.3.4", "255.0.0.0", "1.0.0.1"));
  // Tab runs through the MAC box and the five port boxes; the greyed
  // address boxes are skipped.
  Find<QLineEdit>("m_editMacAddress")->setFocus();
  for (const char* name : kPortBoxes) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
  }
  QLineEdit* mac = Find<QLineEdit>("m_editMacAddress");
  mac->setFocus();
  QTest::keyClick(mac, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(mac, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "00:1A:2B:3C:4D:5E");
  // Ctrl+A has left the whole text selected, so in an editable box the first letter would replace
  // the address.
  QTest::keyClicks(mac, QStringLiteral("xyz"));
  QTest::keyClick(mac, Qt::Key_Backspace);
  EXPECT_EQ(mac->text(), "00:1A:2B:3C:4D:5E");
}

TEST_F(CDlgDeviceInfoTest, OkClearsTheStatusEscapeDoesNot) {
  Open(InfoReply("AA", "1.2.3.4", "255.0.0.0", "1.0.0.1"));
  QTest::mouseClick(Find<QPushButton>("m_btnOk"), Qt::LeftButton);
  ASSERT_EQ(m_status.size(), 1);
  EXPECT_TRUE(m_status[0].trimmed().isEmpty()) << m_status[0].toStdString();
  EXPECT_EQ(m_dlg->result(), QDialog::Accepted);

  m_status.clear();
  Open(InfoReply("AA", "1.2.3.4", "255.0.0.0", "1.0.0.1"));
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_dlg.get(), Qt::Key_Escape);
  EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
  EXPECT_FALSE(m_dlg->isVisible());
  EXPECT_TRUE(m_status.isEmpty());
}

}  // namespace
}  // namespace tarnwick

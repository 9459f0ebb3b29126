// A flood of change answers from a stranger over loopback. With no change
// request outstanding, 10,000 answers of code 33 leave no box and the window
// keeps handling its events; with one outstanding, exactly one box and the
// status text follow, however many answers come.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTimer>
#include <QUdpSocket>

#include "core/protocol/PacketCodec.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "support/Loopback.h"

namespace tarnwick {
namespace {

constexpr int kFlood = 10000;

QByteArray Wire(const DevicePacket& p) {
  const EncodeResult e = EncodePacket(p);
  return QByteArray(reinterpret_cast<const char*>(e.bytes.data()), static_cast<qsizetype>(e.bytes.size()));
}

QByteArray Answer(std::uint8_t code) {
  DevicePacket p;
  p.command = code;
  return Wire(p);
}

class FloodWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::SetTestMode(true);
    MessageBoxes::ClearShown();
    ASSERT_TRUE(m_requests.bind(test::LoopbackAddress(), 0));
    m_window = test::LoopbackWindow(m_requests.localPort(), 0);
    m_window->show();
    ASSERT_TRUE(m_window->Transport().IsOpen());
    m_heartbeat.setInterval(10);
    QObject::connect(&m_heartbeat, &QTimer::timeout, [this] { ++m_nTicks; });
    m_heartbeat.start();
  }
  void TearDown() override { MessageBoxes::ClearShown(); }

  QString StatusText() const { return m_window->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); }

  // Pumps events until `done` or the safety deadline.
  template <typename Done>
  bool Pump(Done done, int timeoutMs = 60000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }

  // Sends `count` copies from a stranger's socket, in chunks the receive
  // buffer holds, letting the window run between chunks; waits until the
  // window has read every one.
  void Flood(const QByteArray& datagram, int count) {
    const quint64 before = test::Udp(*m_window).ReceivedDatagrams();
    const quint16 port = test::Udp(*m_window).BoundListenPort();
    QUdpSocket stranger;
    for (int sent = 0; sent < count;) {
      for (int i = 0; i < 250 && sent < count; ++i, ++sent) {
        ASSERT_EQ(stranger.writeDatagram(datagram, test::LoopbackAddress(), port), datagram.size());
      }
      QApplication::processEvents();
    }
    ASSERT_TRUE(Pump([&] { return test::Udp(*m_window).ReceivedDatagrams() - before >= quint64(count); }))
        << "read " << (test::Udp(*m_window).ReceivedDatagrams() - before) << " of " << count;
  }

  // The window's thread still runs what is posted to it.
  bool Responsive() {
    bool ran = false;
    QTimer::singleShot(0, m_window.get(), [&ran] { ran = true; });
    const int ticks = m_nTicks;
    return Pump([&] { return ran && m_nTicks > ticks; }, 5000);
  }

  QUdpSocket m_requests;  // the window's requests land here, on 127.0.0.1
  std::unique_ptr<CTarnwickDlg> m_window;
  QTimer m_heartbeat;
  int m_nTicks = 0;
};

TEST_F(FloodWindowTest, UnaskedBadPasswordAnswersLeaveNoBoxAndTheWindowResponsive) {
  const QString statusBefore = StatusText();
  Flood(Answer(REPLY_BAD_PASSWORD), kFlood);
  EXPECT_TRUE(MessageBoxes::Shown().isEmpty()) << MessageBoxes::Shown().size() << " boxes";
  EXPECT_EQ(StatusText(), statusBefore);
  EXPECT_FALSE(m_window->Controller().ChangeRequestOutstanding());
  EXPECT_TRUE(Responsive());
  EXPECT_GT(m_nTicks, 0);
}

TEST_F(FloodWindowTest, WithAChangeRequestOutstandingExactlyOneBoxAndTheStatusText) {
  // A device to select, so the window's controller sends a real change request.
  DevicePacket device;
  device.command = REPLY_DEVICE;
  device.macAddress.assign("00:11:22:33:44:55");
  device.ipAddress.assign("192.168.0.20");
  ASSERT_EQ(test::SendRaw(test::Udp(*m_window).BoundListenPort(), Wire(device)), 120);
  ASSERT_TRUE(Pump([&] { return m_window->Model().rowCount() == 1; }));
  m_window->Controller().OnClickDeviceList("00:11:22:33:44:55");
  ASSERT_TRUE(m_window->Controller().SendSetNetworkRequest(
      ChangeRequest{1, "192.168.0.50", "255.255.255.0", "192.168.0.1", "0.0.0.0", 20000, "1234"}));
  ASSERT_TRUE(m_window->Controller().ChangeRequestOutstanding());
  // The request really left, to our socket on loopback.
  bool sawChange = false;
  ASSERT_TRUE(Pump([&] {
    while (m_requests.hasPendingDatagrams()) {
      QByteArray d(static_cast<qsizetype>(m_requests.pendingDatagramSize()), '\0');
      m_requests.readDatagram(d.data(), d.size());
      sawChange |= d.size() == 120 && static_cast<std::uint8_t>(d[8]) == CMD_SET_NETWORK;
    }
    return sawChange;
  }));

  Flood(Answer(REPLY_BAD_PASSWORD), kFlood);
  EXPECT_EQ(MessageBoxes::Shown(), QStringList{QStringLiteral("Invalid Password!")});
  EXPECT_EQ(StatusText(), QStringLiteral("    Invalid Password!"));
  EXPECT_FALSE(m_window->Controller().ChangeRequestOutstanding());
  EXPECT_TRUE(Responsive());
}

}  // namespace
}  // namespace tarnwick

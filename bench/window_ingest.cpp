// Window ingest: a plain sender thread blasts N distinct announcements over
// loopback into the desktop program's main window (CTarnwickDlg, offscreen,
// IP column sorted). Measured: time from the first send until the last row
// is in the list, sorted and painted; the longest gap between two ticks of
// a 10 ms heartbeat timer on the window's thread (the longest freeze a
// person would feel); datagrams lost. Baselines from the same run: a plain
// recvmmsg loop receiving the same blast, and the heartbeat's longest gap
// while the window sits idle for as long. Printed, never asserted.

#include <poll.h>
#include <sys/socket.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "core/scan/ScanController.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "net/UdpTransport.h"

using namespace tarnwick;
using namespace tarnwick::bench;

namespace {

constexpr Pace kPace{100000, 64};
constexpr auto kQuiet = std::chrono::milliseconds(1000);

// Longest gap between ticks of a 10 ms precise timer.
class Heartbeat {
 public:
  Heartbeat() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    m_longest = 0;
    m_clock.start();
    m_timer.start();
  }
  void Stop() { m_timer.stop(); }
  double LongestMs() const { return m_longest / 1e6; }
  std::function<void()> onTick;

 private:
  void Tick() {
    const qint64 gap = m_clock.nsecsElapsed();
    m_clock.restart();
    m_longest = std::max(m_longest, gap);
    if (onTick) onTick();
  }
  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_longest = 0;
};

double PlainLoopSeconds(const std::vector<PacketBytes>& datagrams, unsigned& received) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  const int wanted = UdpTransport::kWantedReceiveBuffer;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  std::vector<std::array<char, 2048>> buffers(64);
  std::vector<iovec> iov(64);
  std::vector<mmsghdr> msgs(64);
  for (int i = 0; i < 64; ++i) {
    iov[i] = {buffers[i].data(), buffers[i].size()};
    msgs[i].msg_hdr = {};
    msgs[i].msg_hdr.msg_iov = &iov[i];
    msgs[i].msg_hdr.msg_iovlen = 1;
  }
  Sender sender(datagrams, ntohs(addr.sin_port), kPace);
  received = 0;
  sender.Start();
  auto last = Clock::now();
  while (received < datagrams.size()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      const int n = ::recvmmsg(fd, msgs.data(), 64, 0, nullptr);
      if (n > 0) {
        received += static_cast<unsigned>(n);
        last = Clock::now();
      }
    } else if (sender.Done() && Clock::now() - last > kQuiet) {
      break;
    }
  }
  sender.Join();
  ::close(fd);
  return Seconds(last - sender.Started());
}

struct WindowRun {
  double seconds = 0;  // first send to last row shown, sorted and painted
  double longestGapMs = 0;
  double idleGapMs = 0;
  int rows = 0;
  unsigned received = 0;
  double closeMs = 0;       // Exit pressed with every row in the list
  double emptyCloseMs = 0;  // baseline: Exit on a window whose list is empty
};

// Exit pressed until the window is gone from the screen and destroyed, as
// the program ends after it.
double CloseMs(std::unique_ptr<CTarnwickDlg> window) {
  QElapsedTimer clock;
  clock.start();
  window->OnOK();
  QApplication::processEvents();
  window.reset();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

std::unique_ptr<CTarnwickDlg> ShownWindow(const UdpEndpoints& endpoints) {
  auto window = std::make_unique<CTarnwickDlg>(CTarnwickDlg::Parts{std::make_unique<UdpTransport>(endpoints), {}});
  window->show();
  QApplication::processEvents();
  return window;
}

WindowRun RunWindow(const std::vector<PacketBytes>& datagrams) {
  // Scan requests of the window go to a socket of ours on 127.0.0.1.
  QUdpSocket requests;
  requests.bind(QHostAddress(QHostAddress::LocalHost), 0);
  UdpEndpoints endpoints;
  endpoints.destination = QHostAddress(QHostAddress::LocalHost);
  endpoints.devicePort = requests.localPort();
  endpoints.listenPort = 0;
  std::unique_ptr<CTarnwickDlg> shown = ShownWindow(endpoints);
  CTarnwickDlg& window = *shown;
  auto& transport = dynamic_cast<UdpTransport&>(window.Transport());
  window.Controller().OnColumnClickDeviceList(kColumnIp);
  QApplication::processEvents();

  WindowRun run;
  Heartbeat heartbeat;
  const int n = static_cast<int>(datagrams.size());
  Sender sender(datagrams, transport.BoundListenPort(), kPace);
  auto last = Clock::now();
  int lastRows = 0;
  quint64 lastRead = 0;
  auto lastActivity = Clock::now();
  heartbeat.onTick = [&] {
    const int rows = window.Model().rowCount();
    if (rows != lastRows) {
      lastRows = rows;
      last = Clock::now();
    }
    if (rows != lastRows || transport.ReceivedDatagrams() != lastRead) {
      lastRead = transport.ReceivedDatagrams();
      lastActivity = Clock::now();
    }
    if (rows == n || (sender.Done() && Clock::now() - std::max(last, lastActivity) > kQuiet)) {
      window.DeviceList().viewport()->repaint();  // the last rows painted
      last = rows == n ? Clock::now() : last;
      QApplication::exit(0);
    }
  };
  heartbeat.Start();
  sender.Start();
  QApplication::exec();
  heartbeat.Stop();
  sender.Join();
  run.seconds = Seconds(last - sender.Started());
  run.longestGapMs = heartbeat.LongestMs();
  run.rows = window.Model().rowCount();
  run.received = static_cast<unsigned>(transport.ReceivedDatagrams());

  // Baseline: the same window idle, heartbeat running as long as the run.
  heartbeat.onTick = nullptr;
  heartbeat.Start();
  QTimer::singleShot(static_cast<int>(run.seconds * 1000) + 10, [] { QApplication::exit(0); });
  QApplication::exec();
  heartbeat.Stop();
  run.idleGapMs = heartbeat.LongestMs();

  // Sorted as the header says?
  bool sorted = true;
  const DeviceTable& table = window.Controller().Table();
  for (int r = 1; r < table.RowCount() && sorted; ++r) {
    sorted = DeviceTable::CompareDevices(table.Row(r - 1), table.Row(r), kColumnIp, true) < 0;
  }
  if (!sorted) std::printf("warning: the rows are not in IP order\n");

  run.closeMs = CloseMs(std::move(shown));
  run.emptyCloseMs = CloseMs(ShownWindow(endpoints));
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MessageBoxes::SetTestMode(true);  // no box may block a benchmark
  std::printf("Window ingest over loopback into CTarnwickDlg (offscreen, IP column sorted ascending)\n");
  std::printf("pace: %u datagrams/s in chunks of %u (sender sleeps until each chunk's due time)\n\n", kPace.perSecond,
              kPace.chunk);
  std::printf("%8s | %10s %6s | %12s %7s %6s %7s | %14s %14s | %9s %14s\n", "N", "plain ms", "lost", "window ms",
              "rows", "lost", "ratio", "longest gap ms", "idle gap ms", "Exit ms", "empty Exit ms");
  for (const unsigned n : {10000u, 100000u}) {
    const auto datagrams = EncodedAnnouncements(n);
    unsigned plainReceived = 0;
    const double plain = PlainLoopSeconds(datagrams, plainReceived);
    const WindowRun run = RunWindow(datagrams);
    std::printf("%8u | %10.1f %6u | %12.1f %7d %6u %6.2fx | %14.1f %14.1f | %9.1f %14.1f\n", n, plain * 1000,
                n - plainReceived, run.seconds * 1000, run.rows, n - run.received,
                plain > 0 ? run.seconds / plain : 0.0, run.longestGapMs, run.idleGapMs, run.closeMs, run.emptyCloseMs);
    std::fflush(stdout);
  }
  std::printf(
      "(window ms = first send to the last row shown, sorted and painted; ratio = window ms / plain ms;\n"
      " longest gap = longest time between two ticks of a 10 ms heartbeat timer on the window's thread;\n"
      " Exit ms = Exit pressed until the window is gone and destroyed, beside a window with an empty list)\n");
  return 0;
}

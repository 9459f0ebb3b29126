// Network ingest over loopback: a plain sender thread blasts N distinct
// announcements to 127.0.0.1; the receive path of tarnwick_net (UdpTransport
// -> ScanController -> DeviceTable, IP column sorted, window ports that do
// nothing) against a plain receive loop (recvmmsg on a raw socket, no
// processing) with the same receive buffer. Both receivers get the very
// same sender schedule. Figures are printed, never asserted.

#include <poll.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "core/scan/ScanController.h"
#include "net/UdpTransport.h"

using namespace tarnwick;
using namespace tarnwick::bench;

namespace {

struct Result {
  unsigned received = 0;
  double seconds = 0;  // first send to last datagram handled
  double perSecond() const { return seconds > 0 ? received / seconds : 0; }
};

// Ends a run this long after the sender finished and nothing more came.
constexpr auto kQuiet = std::chrono::milliseconds(300);

Result PlainLoop(const std::vector<PacketBytes>& datagrams, Pace pace) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  const int wanted = UdpTransport::kWantedReceiveBuffer;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);  // bound like the transport
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);

  constexpr int kBatch = 64;
  std::vector<std::array<char, 2048>> buffers(kBatch);
  std::vector<iovec> iov(kBatch);
  std::vector<mmsghdr> msgs(kBatch);
  for (int i = 0; i < kBatch; ++i) {
    iov[i] = {buffers[i].data(), buffers[i].size()};
    msgs[i].msg_hdr = {};
    msgs[i].msg_hdr.msg_iov = &iov[i];
    msgs[i].msg_hdr.msg_iovlen = 1;
  }

  Sender sender(datagrams, ntohs(addr.sin_port), pace);
  Result r;
  sender.Start();
  Clock::time_point last = Clock::now();
  while (r.received < datagrams.size()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      const int n = ::recvmmsg(fd, msgs.data(), kBatch, 0, nullptr);
      if (n > 0) {
        r.received += static_cast<unsigned>(n);
        last = Clock::now();
      }
    } else if (sender.Done() && Clock::now() - last > kQuiet) {
      break;
    }
  }
  sender.Join();
  r.seconds = Seconds(last - sender.Started());
  ::close(fd);
  return r;
}

// The window and services with nothing behind them: the path measured is
// transport, decoding, reply handling and the table.
struct NullServices : IScanView, IRefreshTimer, IDebugChannel, IClock {
  void SetStatusText(const Message&) override {}
  void EnableSetNetwork(bool) override {}
  void SetSortArrow(int, bool) override {}
  void KeepLastRowInView() override {}
  void ShowMessageBox(const Message&) override {}
  void OpenDeviceInfo(const DevicePacket&) override {}
  bool OpenWebPage(const std::string&) override { return true; }
  void ShowNetworkCards(const std::vector<tarnwick::NetworkCard>&, bool) override {}
  void Start(int, int) override {}
  void Stop(int) override {}
  void Write(const std::string&) override {}
  std::chrono::steady_clock::time_point Now() const override { return Clock::now(); }
};

// `observed`: a table observer attached, as the window's list model is;
// without one the table skips building its reorder notifications.
Result ProjectPath(const std::vector<PacketBytes>& datagrams, Pace pace, int& rows, bool observed) {
  UdpEndpoints endpoints;
  endpoints.destination = QHostAddress(QHostAddress::LocalHost);  // never used: nothing is sent
  endpoints.listenPort = 0;
  UdpTransport transport(endpoints);
  NullServices services;
  ScanController controller(ScanController::Services{services, services, services, services, transport});
  controller.OpenSockets();
  controller.OnColumnClickDeviceList(kColumnIp);  // a key column sorted, as a person would have it

  Sender sender(datagrams, transport.BoundListenPort(), pace);
  Result r;
  Clock::time_point last = Clock::now();
  int lastRows = 0;
  quint64 lastRead = 0;
  auto lastActivity = Clock::now();
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Read but not yet handed over counts as activity: the transport may
    // still hold a drained batch that its next delivery enters.
    const int now = controller.Table().RowCount();
    if (now != lastRows || transport.ReceivedDatagrams() != lastRead) {
      if (now != lastRows && !observed) last = Clock::now();  // else the observer has it, to the microsecond
      lastRows = now;
      lastRead = transport.ReceivedDatagrams();
      lastActivity = Clock::now();
    }
    if (static_cast<std::size_t>(now) == datagrams.size() || (sender.Done() && Clock::now() - lastActivity > kQuiet)) {
      QCoreApplication::exit(0);
    }
  });
  // The last row's time is taken where it is entered, not at the next poll.
  struct Probe : IDeviceTableObserver {
    Clock::time_point* last;
    void TableAboutToChange(const TableChange&) override {}
    void TableChanged(const TableChange&) override { *last = Clock::now(); }
  } probe;
  probe.last = &last;
  if (observed) controller.Table().SetObserver(&probe);
  watch.start();
  sender.Start();
  QCoreApplication::exec();
  sender.Join();
  controller.Table().SetObserver(nullptr);
  rows = controller.Table().RowCount();
  r.received = static_cast<unsigned>(transport.ReceivedDatagrams());
  r.seconds = Seconds(last - sender.Started());
  controller.CloseSockets();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("Network ingest over loopback (127.0.0.1), receive buffer asked: %d bytes, net.core.rmem_max = %ld\n",
              UdpTransport::kWantedReceiveBuffer, ReadSysctl("/proc/sys/net/core/rmem_max"));
  std::printf("pace: chunks of 64 datagrams, the sender sleeping until each chunk's due time; 'max' = no sleep\n\n");
  std::printf("%8s %9s | %12s %6s | %12s %6s %7s | %6s | %14s %6s\n", "N", "pace/s", "plain dg/s", "lost",
              "tarnwick dg/s", "lost", "rows", "ratio", "no-observer/s", "lost");
  for (const unsigned n : {10000u, 100000u}) {
    const auto datagrams = EncodedAnnouncements(n);
    for (const unsigned rate : {50000u, 100000u, 0u}) {
      const Pace pace{rate, 64};
      const Result plain = PlainLoop(datagrams, pace);
      int rows = 0;
      const Result ours = ProjectPath(datagrams, pace, rows, true);
      int bareRows = 0;
      const Result bare = ProjectPath(datagrams, pace, bareRows, false);
      std::printf("%8u %9s | %12.0f %6u | %13.0f %6u %7d | %6.2f | %14.0f %6u\n", n,
                  rate ? std::to_string(rate).c_str() : "max", plain.perSecond(), n - plain.received, ours.perSecond(),
                  n - ours.received, rows, plain.perSecond() > 0 ? ours.perSecond() / plain.perSecond() : 0.0,
                  bare.perSecond(), n - bare.received);
      std::fflush(stdout);
    }
  }
  std::printf(
      "(dg/s = datagrams handled / time from the first send to the last datagram handled;\n"
      " ratio = tarnwick dg/s / plain dg/s; lost = sent - received;\n"
      " no-observer = the same path with no observer on the table, for diagnosis only)\n");
  return 0;
}

// Resident memory of the desktop program's main window (CTarnwickDlg,
// offscreen, shown, IP column sorted) before and after 100,000 devices,
// per device. The announcements go in through the controller in batches
// of 64, as the transport hands them over, so no datagram is lost on the
// way. Baseline from the same run (in a child process, so neither heap
// disturbs the other): one 120-byte heap block per device, the record a
// row would keep at the least. Printed, never asserted.

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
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
#include <QElapsedTimer>
#include <QUdpSocket>
#include <algorithm>

using namespace tarnwick;
using namespace tarnwick::bench;

namespace {

constexpr unsigned kDevices = 100000;

// Bytes per device of bare 120-byte blocks, measured in a child process.
double BaselinePerDevice() {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const long before = ResidentBytes();
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
    blocks.reserve(kDevices);
    for (unsigned i = 0; i < kDevices; ++i) {
      blocks.emplace_back(new std::uint8_t[wire::kPacketSize]);
      std::fill_n(blocks.back().get(), wire::kPacketSize, static_cast<std::uint8_t>(i));
    }
    const double perDevice = static_cast<double>(ResidentBytes() - before) / kDevices;
    [[maybe_unused]] const auto w = ::write(fds[1], &perDevice, sizeof perDevice);
    ::_exit(0);
  }
  double perDevice = -1;
  [[maybe_unused]] const auto r = ::read(fds[0], &perDevice, sizeof perDevice);
  ::waitpid(child, nullptr, 0);
  ::close(fds[0]);
  ::close(fds[1]);
  return perDevice;
}

}  // namespace

int main(int argc, char** argv) {
  const double baseline = BaselinePerDevice();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MessageBoxes::SetTestMode(true);

  QUdpSocket requests;  // the window's scan requests end here, on 127.0.0.1
  requests.bind(QHostAddress(QHostAddress::LocalHost), 0);
  UdpEndpoints endpoints;
  endpoints.destination = QHostAddress(QHostAddress::LocalHost);
  endpoints.devicePort = requests.localPort();
  endpoints.listenPort = 0;
  CTarnwickDlg window(CTarnwickDlg::Parts{std::make_unique<UdpTransport>(endpoints), {}});
  window.show();
  window.Controller().OnColumnClickDeviceList(kColumnIp);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  window.DeviceList().viewport()->repaint();

  // The announcements are made before the first measure, so only the
  // window's own share is counted.
  std::vector<ReceivedPacket> all;
  all.reserve(kDevices);
  for (unsigned id = 0; id < kDevices; ++id) all.push_back(ReceivedPacket{Announcement(id), "127.0.0.1", 9000});
  const long before = ResidentBytes();
  for (std::size_t i = 0; i < all.size(); i += 64) {
    window.Controller().OnPackets(
        std::span<const ReceivedPacket>(all).subspan(i, std::min<std::size_t>(64, all.size() - i)));
  }
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  window.DeviceList().viewport()->repaint();
  window.DeviceList().scrollToBottom();
  window.DeviceList().viewport()->repaint();
  const long after = ResidentBytes();
  const double perDevice = static_cast<double>(after - before) / kDevices;

  std::printf("Resident memory of CTarnwickDlg (offscreen), %u devices\n\n", kDevices);
  std::printf("%10s %12s %12s %14s | %16s %7s\n", "rows", "before MiB", "after MiB", "per device B", "baseline B/dev",
              "ratio");
  std::printf("%10d %12.1f %12.1f %14.0f | %16.0f %6.2fx\n", window.Model().rowCount(), before / 1048576.0,
              after / 1048576.0, perDevice, baseline, baseline > 0 ? perDevice / baseline : 0.0);
  std::printf("(baseline = one 120-byte heap block per device, measured in a child process of this run)\n");

  // A flood of made-up MACs: a million distinct ones on top of the full
  // list, handed over as the transport does (512 at a time, the event loop
  // running between). The table stops at its limit; what matters is the
  // resident memory and the longest time the window's thread is busy.
  constexpr unsigned kFlood = 1000000;
  constexpr std::size_t kBatch = 512;
  std::vector<ReceivedPacket> batch(kBatch);
  QElapsedTimer busy;
  qint64 longestNs = 0;
  for (unsigned sent = 0; sent < kFlood; sent += kBatch) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      batch[i] = ReceivedPacket{Announcement(kDevices + sent + static_cast<unsigned>(i)), "127.0.0.1", 9000};
    }
    busy.start();
    window.Controller().OnPackets(batch);
    QApplication::processEvents();
    longestNs = std::max(longestNs, busy.nsecsElapsed());
  }
  const long flooded = ResidentBytes();
  const std::size_t dropped = window.Controller().Table().Dropped();
  const int floodRows = window.Model().rowCount();
  window.Controller().OnScan();  // Scan empties the list
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const long emptied = ResidentBytes();
  std::printf("\nA flood of %u further distinct MACs (batches of %zu)\n\n", kFlood, kBatch);
  std::printf("%10s %12s %14s %14s %16s\n", "rows", "ignored", "flooded MiB", "emptied MiB", "longest batch ms");
  std::printf("%10d %12zu %14.1f %14.1f %16.1f\n", floodRows, dropped, flooded / 1048576.0, emptied / 1048576.0,
              static_cast<double>(longestNs) / 1e6);
  std::printf("(rows stop at the table's limit of %zu; emptied = after Scan emptied the list)\n",
              DeviceTable::kMaxRows);
  return 0;
}

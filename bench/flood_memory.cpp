// Resident memory under a flood of made-up MACs, against the number of MACs
// sent: the desktop window (offscreen) with Keep Scanning off and on, and
// `tarnwick-cli watch`, each in a process of its own. A sender process
// announces N distinct MACs at a set pace to the program's answer port on
// 127.0.0.1 and stops; the program's resident memory is read from /proc
// while it comes in and once it has settled. Baseline from the same run:
// the same program and pace with 1,000,000 announcements over 100,000 MACs
// that repeat, which fill the list to its cap and no further.
//
//   flood_memory [--pace N/s] [--counts 100000,1000000,5000000] [--targets off,on,cli]
//
// Linux only, loopback only; nothing is asserted. The flood is bounded by
// its count and each program is ended when its row is measured.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/scan/KeepScanning.h"
#include "core/scan/ScanController.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/WatchControls.h"
#include "gui/common/MessageBoxes.h"
#include "net/UdpTransport.h"

using namespace tarnwick;
using namespace tarnwick::bench;

namespace {

constexpr int kIntervalMs = 3000;  // a watch cycle, as in the field report
constexpr unsigned kRepeatingMacs = 100000;
constexpr unsigned kBaselineCount = 1000000;

enum class Target { WindowOff, WindowOn, Cli };

const char* TargetName(Target t) {
  switch (t) {
    case Target::WindowOff:
      return "window, Keep Scanning off";
    case Target::WindowOn:
      return "window, Keep Scanning on";
    case Target::Cli:
      return "tarnwick-cli watch --interval 3";
  }
  return "";
}

struct Memory {
  long rss = 0;   // VmRSS, bytes
  long peak = 0;  // VmHWM, bytes
};

Memory MemoryOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  Memory m;
  std::string line;
  while (std::getline(status, line)) {
    long kb = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1) m.rss = kb * 1024;
    if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kb) == 1) m.peak = kb * 1024;
  }
  return m;
}

double MiB(long bytes) { return static_cast<double>(bytes) / 1048576.0; }

// The window in this (child) process: answers on an ephemeral port, which
// it writes to `portOut`; a byte on `control` presses Scan. Never returns.
[[noreturn]] void RunWindow(bool bKeepScanning, int portOut, int control) {
  int argc = 1;
  char name[] = "flood_memory";
  char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MessageBoxes::SetTestMode(true);
  QUdpSocket requests;  // its scan requests end here, on 127.0.0.1, unread
  requests.bind(QHostAddress(QHostAddress::LocalHost), 0);
  UdpEndpoints endpoints;
  endpoints.destination = QHostAddress(QHostAddress::LocalHost);
  endpoints.devicePort = requests.localPort();
  endpoints.listenPort = 0;
  auto transport = std::make_unique<UdpTransport>(endpoints);
  UdpTransport* pTransport = transport.get();
  CTarnwickDlg window(CTarnwickDlg::Parts{std::move(transport), {}, kIntervalMs});
  window.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  if (bKeepScanning) window.Watching().Watch().Start(kIntervalMs);
  const quint16 port = pTransport->BoundListenPort();
  [[maybe_unused]] const auto w = ::write(portOut, &port, sizeof port);
  QSocketNotifier scan(control, QSocketNotifier::Read);
  QObject::connect(&scan, &QSocketNotifier::activated, [&] {
    char byte = 0;
    if (::read(control, &byte, 1) == 1) window.Controller().OnBnClickedScan();
  });
  app.exec();
  ::_exit(0);
}

// A program under test: its process, its answer port and what it printed.
struct Program {
  pid_t pid = -1;
  quint16 port = 0;
  int control = -1;  // window: a byte presses Scan
  int output = -1;   // cli: its standard output, read and counted
  long long outputBytes = 0;

  void Drain() {
    if (output < 0) return;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(output, buffer, sizeof buffer);
      if (n <= 0) break;
      outputBytes += n;
    }
  }
  void End() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      while (output >= 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) Drain();
      ::waitpid(pid, nullptr, 0);
    }
    for (int fd : {control, output}) {
      if (fd >= 0) ::close(fd);
    }
    pid = -1;
  }
};

quint16 FreePort() {
  QUdpSocket probe;
  probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
  return probe.localPort();
}

Program StartWindow(bool bKeepScanning) {
  int portPipe[2];
  int controlPipe[2];
  if (::pipe(portPipe) != 0 || ::pipe(controlPipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(portPipe[0]);
    ::close(controlPipe[1]);
    RunWindow(bKeepScanning, portPipe[1], controlPipe[0]);
  }
  ::close(portPipe[1]);
  ::close(controlPipe[0]);
  Program p;
  p.pid = pid;
  p.control = controlPipe[1];
  if (::read(portPipe[0], &p.port, sizeof p.port) != sizeof p.port) p.port = 0;
  ::close(portPipe[0]);
  return p;
}

Program StartCli(quint16 requestPort) {
  const quint16 port = FreePort();
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    const std::string devicePort = std::to_string(requestPort);
    const std::string listenPort = std::to_string(port);
    ::execl(TARNWICK_CLI_BIN, "tarnwick-cli", "watch", "--interval", "3", "--broadcast", "127.0.0.1", "--port",
            devicePort.c_str(), "--listen-port", listenPort.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);
  Program p;
  p.pid = pid;
  p.port = port;
  p.output = out[0];
  return p;
}

// A sender process: `count` announcements to 127.0.0.1:port at `pace` a
// second, MAC i (or i modulo `distinct`), made as they go.
pid_t StartFlood(quint16 port, unsigned count, unsigned distinct, unsigned pace) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  constexpr unsigned kChunk = 64;
  const auto start = Clock::now();
  for (unsigned sent = 0; sent < count;) {
    for (unsigned i = 0; i < kChunk && sent < count; ++i, ++sent) {
      const PacketBytes bytes = EncodePacket(Announcement(distinct > 0 ? sent % distinct : sent)).bytes;
      ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    std::this_thread::sleep_until(start + std::chrono::microseconds(1000000ULL * sent / pace));
  }
  ::_exit(0);
}

struct Row {
  unsigned sent = 0;
  unsigned distinct = 0;
  Memory before, after;
  long peakDuring = 0;
  long afterScan = -1;
  long long output = -1;
  double seconds = 0;
};

// Floods one fresh program and measures it.
Row Measure(Target target, unsigned count, unsigned distinct, unsigned pace, quint16 requestPort) {
  Program program = target == Target::Cli ? StartCli(requestPort) : StartWindow(target == Target::WindowOn);
  Row row;
  row.sent = count;
  row.distinct = distinct > 0 ? std::min(distinct, count) : count;
  // Settled: a cycle under way, nothing arriving yet.
  for (int i = 0; i < 20; ++i) {
    program.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  row.before = MemoryOf(program.pid);
  const auto start = Clock::now();
  const pid_t flood = StartFlood(program.port, count, distinct, pace);
  while (::waitpid(flood, nullptr, WNOHANG) == 0) {
    program.Drain();
    row.peakDuring = std::max(row.peakDuring, MemoryOf(program.pid).rss);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  row.seconds = Seconds(Clock::now() - start);
  // Two more cycles: what arrived is handled, the watch has ended a cycle.
  for (int i = 0; i < 2 * kIntervalMs / 100; ++i) {
    program.Drain();
    row.peakDuring = std::max(row.peakDuring, MemoryOf(program.pid).rss);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  row.after = MemoryOf(program.pid);
  if (target != Target::Cli) {
    // Scan empties the list (and ends a watch): what is given back.
    [[maybe_unused]] const auto w = ::write(program.control, "s", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    row.afterScan = MemoryOf(program.pid).rss;
  } else {
    program.Drain();
    row.output = program.outputBytes;
  }
  program.End();
  return row;
}

void Print(Target target, const Row& r, const Row& base, bool bBaseline) {
  char scan[16] = "-";
  if (r.afterScan >= 0) std::snprintf(scan, sizeof scan, "%.1f", MiB(r.afterScan));
  char output[16] = "-";
  if (r.output >= 0) std::snprintf(output, sizeof output, "%.1f", static_cast<double>(r.output) / 1e6);
  std::printf("%-32s %10u %10u %8.1f %11.1f %10.1f %10.1f %11s %10s %7.2fx%s\n", bBaseline ? TargetName(target) : "",
              r.sent, r.distinct, r.seconds, MiB(r.before.rss), MiB(r.peakDuring), MiB(r.after.rss), scan, output,
              base.after.rss > 0 ? static_cast<double>(r.after.rss) / static_cast<double>(base.after.rss) : 0.0,
              bBaseline ? "  (baseline)" : "");
  std::fflush(stdout);
}

std::vector<unsigned> ReadCounts(const std::string& text) {
  std::vector<unsigned> counts;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) counts.push_back(static_cast<unsigned>(std::stoul(item)));
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned pace = 40000;
  std::vector<unsigned> counts = {100000, 1000000, 5000000};
  std::vector<Target> targets = {Target::WindowOff, Target::WindowOn, Target::Cli};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--pace") pace = static_cast<unsigned>(std::stoul(value));
    if (option == "--counts") counts = ReadCounts(value);
    if (option == "--targets") {
      targets.clear();
      if (value.find("off") != std::string::npos) targets.push_back(Target::WindowOff);
      if (value.find("on") != std::string::npos) targets.push_back(Target::WindowOn);
      if (value.find("cli") != std::string::npos) targets.push_back(Target::Cli);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  // The programs' scan requests end here, on 127.0.0.1, unread.
  const int sink = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(sink, reinterpret_cast<const sockaddr*>(&at), sizeof at);
  socklen_t size = sizeof at;
  ::getsockname(sink, reinterpret_cast<sockaddr*>(&at), &size);
  const quint16 requestPort = ntohs(at.sin_port);

  std::printf("Resident memory under a flood of made-up MACs, %u announcements/s on 127.0.0.1, a watch cycle of %d s\n",
              pace, kIntervalMs / 1000);
  std::printf("(baseline: %u announcements over %u repeating MACs, the same program and pace)\n\n", kBaselineCount,
              kRepeatingMacs);
  std::printf("%-32s %10s %10s %8s %11s %10s %10s %11s %10s %8s\n", "program", "sent", "MACs", "secs", "before MiB",
              "peak MiB", "after MiB", "after Scan", "output MB", "vs base");
  for (const Target target : targets) {
    const Row base = Measure(target, kBaselineCount, kRepeatingMacs, pace, requestPort);
    Print(target, base, base, true);
    for (const unsigned count : counts) Print(target, Measure(target, count, 0, pace, requestPort), base, false);
  }
  ::close(sink);
  return 0;
}

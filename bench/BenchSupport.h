#pragma once

// Shared pieces of the loopback benchmarks: encoded announcements, a plain
// UDP sender thread that blasts them to 127.0.0.1 at a set pace, and the
// resident memory of this process. Linux only (POSIX sockets, /proc), like
// the benchmarks themselves. Nothing here ever leaves 127.0.0.1.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/protocol/PacketCodec.h"

namespace tarnwick::bench {

using Clock = std::chrono::steady_clock;

inline std::string Hex2(unsigned v) {
  static const char* const kDigits = "0123456789ABCDEF";
  return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

// N announcements of distinct devices, as devices would send them.
inline DevicePacket Announcement(unsigned id) {
  DevicePacket p;
  p.command = REPLY_DEVICE;
  p.macAddress.assign("00:1A:" + Hex2(id >> 24) + ":" + Hex2(id >> 16) + ":" + Hex2(id >> 8) + ":" + Hex2(id));
  // Scrambled so that the sorted IP column reorders rows as they come.
  const unsigned s = id * 2654435761u;
  p.ipAddress.assign("10." + std::to_string((s >> 16) & 0xFF) + "." + std::to_string((s >> 8) & 0xFF) + "." +
                     std::to_string(s & 0xFF));
  p.subnetMask.assign("255.0.0.0");
  p.gateway.assign("10.0.0.1");
  p.serverIp.assign("10.0.0.2");
  p.serverPort = 20000;
  p.httpPort = 80;
  p.model = static_cast<std::uint16_t>(id % 8);
  p.modelSuffix = static_cast<std::uint16_t>(id % 5);
  return p;
}

inline std::vector<PacketBytes> EncodedAnnouncements(unsigned n) {
  std::vector<PacketBytes> out;
  out.reserve(n);
  for (unsigned id = 0; id < n; ++id) out.push_back(EncodePacket(Announcement(id)).bytes);
  return out;
}

// How the sender is paced: `perSecond` datagrams a second (0: as fast as
// sendto goes), sent in chunks of `chunk` with a sleep until the next
// chunk's due time. The same schedule is used for every receiver compared.
struct Pace {
  unsigned perSecond = 0;
  unsigned chunk = 64;
};

// Sends every datagram once to 127.0.0.1:port from its own thread.
class Sender {
 public:
  Sender(const std::vector<PacketBytes>& datagrams, std::uint16_t port, Pace pace)
      : m_datagrams(datagrams), m_port(port), m_pace(pace) {}
  ~Sender() { Join(); }

  void Start() {
    m_thread = std::thread([this] { Run(); });
  }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  bool Done() const { return m_bDone.load(); }
  Clock::time_point Started() const { return m_start; }
  unsigned Failed() const { return m_nFailed; }

 private:
  void Run() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // 127.0.0.1, nothing else
    m_start = Clock::now();
    std::size_t sent = 0;
    while (sent < m_datagrams.size()) {
      const std::size_t end = std::min(m_datagrams.size(), sent + m_pace.chunk);
      for (; sent < end; ++sent) {
        const auto& d = m_datagrams[sent];
        if (::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
            static_cast<ssize_t>(d.size())) {
          ++m_nFailed;
        }
      }
      if (m_pace.perSecond > 0) {
        std::this_thread::sleep_until(m_start + std::chrono::microseconds(sent * 1000000ull / m_pace.perSecond));
      }
    }
    ::close(fd);
    m_bDone = true;
  }

  const std::vector<PacketBytes>& m_datagrams;
  std::uint16_t m_port;
  Pace m_pace;
  std::thread m_thread;
  std::atomic<bool> m_bDone{false};
  Clock::time_point m_start{};
  unsigned m_nFailed = 0;
};

// Resident memory of this process in bytes (/proc/self/statm).
inline long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline long ReadSysctl(const char* path) {
  std::ifstream in(path);
  long v = -1;
  in >> v;
  return v;
}

}  // namespace tarnwick::bench

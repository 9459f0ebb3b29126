#pragma once

#include <chrono>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"

namespace tarnwick {

// What happened to one device between two scan cycles of a site watch.
struct WatchEvent {
  enum class Kind {
    Appeared,  // answered for the first time since the watch began
    Changed,   // answers with other addressing than in its last answer
    Offline,   // no answer for kOfflineCycles cycles in a row
    Back,      // answers again after it was offline
  };
  using Time = std::chrono::system_clock::time_point;

  Kind kind = Kind::Appeared;
  DevicePacket device;  // its newest announcement (Offline: its last one)
  DevicePacket before;  // Changed and Back: the announcement before
  Time lastSeen{};      // the end of the last cycle it answered in
};

// Follows a site from one scan cycle to the next: the owner scans, hands
// over the devices that answered in the cycle, and gets what changed. A
// device is known by its MAC, byte for byte, as in the device list; its
// addressing is its mode, address, mask, gateway and server.
class SiteWatch {
 public:
  static constexpr int kOfflineCycles = 3;

  // Ends a cycle that ended at `now` in which `seen` answered (the newest
  // announcement of each MAC). The events come in the order of `seen`,
  // then the devices that went offline, in MAC order. A cycle cut short
  // (`bWhole` false: the watch was stopped in it) tells what answered but
  // sends no device offline: the others had less time than a cycle.
  std::vector<WatchEvent> EndCycle(std::span<const DevicePacket> seen, WatchEvent::Time now, bool bWhole = true);

  // Cycles ended so far.
  int Cycles() const { return m_nCycle; }

 private:
  struct Known {
    DevicePacket last;
    WatchEvent::Time lastSeen{};
    int lastSeenCycle = 0;
    bool bOffline = false;
  };

  std::map<std::string, Known> m_known;  // by MAC bytes
  int m_nCycle = 0;
};

// Whether two announcements of a device carry the same addressing.
bool SameAddressing(const DevicePacket& a, const DevicePacket& b);

}  // namespace tarnwick

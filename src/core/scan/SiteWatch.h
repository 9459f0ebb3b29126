#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/scan/Announcers.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick {

// What happened to one device between two scan cycles of a site watch, or
// to the watch itself (Full, Lost: no device).
struct WatchEvent {
  enum class Kind {
    Appeared,  // answered for the first time since the watch began
    Changed,   // answers with other addressing than in its last answer
    Offline,   // no answer for kOfflineCycles cycles in a row
    Back,      // answers again after it was offline
    Conflict,  // a second host announces the MAC (`source`; `others` before it):
               // beside the first in one cycle, or with values that are not
               // its own address; a device that moved to the address it
               // now announces from is no second host
    Full,      // the watch knows as many devices as it keeps (`count`):
               // further new MACs are only counted; once per watch
    Lost,      // the system dropped `count` answers in this cycle (its
               // receive buffer overflowed): nobody was sent offline
  };
  using Time = std::chrono::system_clock::time_point;

  Kind kind = Kind::Appeared;
  DevicePacket device;  // its newest announcement (Offline: its last one)
  DevicePacket before;  // Changed and Back: the announcement before
  Time lastSeen{};      // the end of the last cycle it answered in
  std::string source;   // the host that sent `device`, where known
  // Every other host known to have announced this MAC, in the order they
  // first did; empty while only one has.
  std::vector<std::string> others;
  std::uint64_t count = 0;  // Full and Lost
};

// Follows a site from one scan cycle to the next: the owner scans, hands
// over the devices that answered in the cycle, and gets what changed. A
// device is known by its MAC, byte for byte, as in the device list; its
// addressing is its mode, address, mask, gateway and server.
//
// Its memory has the list's bound: at most kMaxDevices MACs. New MACs
// beyond it are counted (Refused), not kept, and make no event but one
// Full. Senders are kept per MAC up to kMaxSenders, which bounds
// the Conflict events a MAC can make.
class SiteWatch {
 public:
  static constexpr int kOfflineCycles = 3;
  // The bounds of the one store of announcers (core/scan/Announcers.h).
  static constexpr std::size_t kMaxDevices = Announcers::kMaxMacs;
  static constexpr std::size_t kMaxSenders = AnnouncedBy::kMaxSenders;

  // Ends a cycle that ended at `now` in which `seen` answered. A MAC may
  // come more than once in a row (one entry per host that announced it,
  // in the order they first did); the last of the row is its newest
  // announcement. `senders[i]`, where given, is the
  // host that sent seen[i]. The events come in the order of `seen`, then a
  // Lost or the devices that went offline, in MAC order. A cycle cut short
  // (`bWhole` false: the watch was stopped in it) or one in which `lost`
  // answers were dropped by the system tells what answered but sends no
  // device offline: the others had less time than a cycle, or may have
  // answered unheard.
  std::vector<WatchEvent> EndCycle(std::span<const DevicePacket> seen, std::span<const std::string> senders,
                                   WatchEvent::Time now, bool bWhole = true, std::uint64_t lost = 0);
  std::vector<WatchEvent> EndCycle(std::span<const DevicePacket> seen, WatchEvent::Time now, bool bWhole = true) {
    return EndCycle(seen, {}, now, bWhole);
  }

  // Every host known to announce this MAC, the first first; empty for a
  // MAC the watch does not know. After a move (see Moved) the new address
  // alone.
  std::vector<std::string> Senders(const std::string& mac) const;

  // Cycles ended so far.
  int Cycles() const { return m_nCycle; }
  // Devices known (at most the limit).
  std::size_t DeviceCount() const { return m_known.size(); }
  // New MACs not kept because the watch was full, once a cycle each.
  std::uint64_t Refused() const { return m_nRefused; }
  void SetLimit(std::size_t limit) { m_nLimit = limit; }  // for tests

 private:
  struct Known {
    DevicePacket last;
    WatchEvent::Time lastSeen{};
    int lastSeenCycle = 0;
    int silenceExcused = 0;  // cycles since then with lost answers, which count for no silence
    bool bOffline = false;
    std::string lastSender;  // who sent `last`
    AnnouncedBy hosts;       // every host that announced it, first first
  };

  static bool Moved(const Known& known, std::span<const DevicePacket> run, std::span<const std::string> senders);
  static WatchEvent DeviceEvent(WatchEvent::Kind kind, const DevicePacket& device, const DevicePacket& before,
                                WatchEvent::Time lastSeen, const std::string& source, const Known& known);

  std::map<std::string, Known> m_known;  // by MAC bytes
  int m_nCycle = 0;
  std::size_t m_nLimit = kMaxDevices;
  std::uint64_t m_nRefused = 0;
  bool m_bToldFull = false;
};

// Whether two announcements of a device carry the same addressing.
bool SameAddressing(const DevicePacket& a, const DevicePacket& b);

}  // namespace tarnwick

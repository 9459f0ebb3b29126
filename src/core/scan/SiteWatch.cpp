/*
 * Turns each cycle's answers into events by comparing them with the records in m_known. One pass
 * takes the devices that answered, a second finds the silent ones. Records outlive going offline,
 * so a return differs from a first answer.
 */
#include "core/scan/SiteWatch.h"

namespace tarnwick {

bool SameAddressing(const DevicePacket& a, const DevicePacket& b) {
  // Modes compare only as zero or not: 1 and 2 count as equal.
  return (a.ipType == 0) == (b.ipType == 0) && a.ipAddress == b.ipAddress && a.subnetMask == b.subnetMask &&
         a.gateway == b.gateway && a.serverIp == b.serverIp && a.serverPort == b.serverPort;
}

std::vector<WatchEvent> SiteWatch::EndCycle(std::span<const DevicePacket> seen, WatchEvent::Time now, bool bWhole) {
  ++m_nCycle;
  std::vector<WatchEvent> events;
  for (const DevicePacket& device : seen) {
    const auto [it, bNew] = m_known.try_emplace(device.macAddress.str());
    Known& known = it->second;
    if (!bNew && known.lastSeenCycle == m_nCycle) {
      known.last = device;  // the same MAC twice in one cycle: the later one holds
      continue;
    }
    if (bNew) {
      events.push_back({WatchEvent::Kind::Appeared, device, {}, now});
    } else if (known.bOffline) {
      // Tested before the addressing: a device that returns with a new address gives Back alone.
      events.push_back({WatchEvent::Kind::Back, device, known.last, now});
    } else if (!SameAddressing(known.last, device)) {
      events.push_back({WatchEvent::Kind::Changed, device, known.last, now});
    }
    known.last = device;
    known.lastSeen = now;
    known.lastSeenCycle = m_nCycle;
    known.bOffline = false;
  }
  if (!bWhole) return events;
  for (auto& [mac, known] : m_known) {
    // Last seen in cycle 5, a device goes offline at the end of cycle 8 (8 - 5 = 3), and bOffline
    // keeps that to one event.
    if (known.bOffline || m_nCycle - known.lastSeenCycle < kOfflineCycles) continue;
    known.bOffline = true;
    events.push_back({WatchEvent::Kind::Offline, known.last, {}, known.lastSeen});
  }
  return events;
}

}  // namespace tarnwick

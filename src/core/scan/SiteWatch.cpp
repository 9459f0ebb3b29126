#include "core/scan/SiteWatch.h"

#include <algorithm>

#include "core/protocol/DeviceFacts.h"

namespace tarnwick {

bool SameAddressing(const DevicePacket& a, const DevicePacket& b) {
  return IpModeOf(a.ipType) == IpModeOf(b.ipType) && a.ipAddress == b.ipAddress && a.subnetMask == b.subnetMask &&
         a.gateway == b.gateway && a.serverIp == b.serverIp && a.serverPort == b.serverPort;
}

namespace {

WatchEvent CountEvent(WatchEvent::Kind kind, std::uint64_t count, WatchEvent::Time now) {
  WatchEvent event;
  event.kind = kind;
  event.count = count;
  event.lastSeen = now;
  return event;
}

}  // namespace

// A device that moves (a new lease, a change while the watch runs, a
// restart on another address) announces from its new address in a later
// cycle, and its old address is silent: one host alone announced it this
// cycle, one not known for it, and the announcement carries that host's
// own address. A second host, by contrast, answers beside the first in one
// cycle, or announces values that are not its own address (a host keeping
// an unplugged panel "online").
bool SiteWatch::Moved(const Known& known, std::span<const DevicePacket> run, std::span<const std::string> senders) {
  if (run.empty() || senders.size() != run.size() || senders.front().empty()) return false;
  const std::string& sender = senders.front();
  if (std::any_of(senders.begin(), senders.end(), [&](const std::string& s) { return s != sender; })) return false;
  const auto hosts = known.hosts.Hosts();
  if (std::any_of(hosts.begin(), hosts.end(), [&](const AnnouncedBy::Host& host) { return host.address == sender; })) {
    return false;
  }
  return run.back().ipAddress.view() == sender;
}

WatchEvent SiteWatch::DeviceEvent(WatchEvent::Kind kind, const DevicePacket& device, const DevicePacket& before,
                                  WatchEvent::Time lastSeen, const std::string& source, const Known& known) {
  WatchEvent event;
  event.kind = kind;
  event.device = device;
  event.before = before;
  event.lastSeen = lastSeen;
  event.source = source;
  if (!known.hosts.Several()) return event;  // one host: nobody else to name
  for (const AnnouncedBy::Host& host : known.hosts.Hosts()) {
    if (host.address != source) event.others.push_back(host.address);
  }
  return event;
}

std::vector<std::string> SiteWatch::Senders(const std::string& mac) const {
  const auto it = m_known.find(mac);
  std::vector<std::string> senders;
  if (it == m_known.end()) return senders;
  for (const AnnouncedBy::Host& host : it->second.hosts.Hosts()) senders.push_back(host.address);
  return senders;
}

std::vector<WatchEvent> SiteWatch::EndCycle(std::span<const DevicePacket> seen, std::span<const std::string> senders,
                                            WatchEvent::Time now, bool bWhole, std::uint64_t lost) {
  ++m_nCycle;
  std::vector<WatchEvent> events;
  static const std::string kNoSender;
  const auto senderAt = [&](std::size_t i) -> const std::string& {
    return i < senders.size() ? senders[i] : kNoSender;
  };
  for (std::size_t i = 0, end = 0; i < seen.size(); i = end) {
    // A run of entries of one MAC, one per host that announced it: every
    // host is known before its events are made, so they name them all.
    // The run's last entry is its newest announcement, which holds; the
    // events show its first (the front ends give every entry the newest).
    end = i + 1;
    while (end < seen.size() && seen[end].macAddress == seen[i].macAddress) ++end;
    const DevicePacket& device = seen[i];
    const std::string& source = senderAt(end - 1);
    auto it = m_known.find(device.macAddress.str());
    const bool bNew = it == m_known.end();
    if (bNew) {
      if (m_known.size() >= m_nLimit) {
        // Full: a new MAC is a count, never an entry or an event of its own.
        ++m_nRefused;
        if (!m_bToldFull) events.push_back(CountEvent(WatchEvent::Kind::Full, m_known.size(), now));
        m_bToldFull = true;
        continue;
      }
      it = m_known.try_emplace(device.macAddress.str()).first;
    }
    Known& known = it->second;
    if (!bNew && Moved(known, seen.subspan(i, end - i),
                       senders.size() >= end ? senders.subspan(i, end - i) : std::span<const std::string>{})) {
      // It left its old address for the one it now announces from: the
      // same device, no second host.
      known.hosts.MovedTo(source);
    }
    std::vector<std::string> conflicts;  // hosts that announce it besides the first, newly
    for (std::size_t j = i; j < end; ++j) {
      if (known.hosts.Note(senderAt(j))) conflicts.push_back(senderAt(j));
    }
    const bool bAgain = !bNew && known.lastSeenCycle == m_nCycle;  // the same MAC again in one cycle
    if (!bAgain) {
      if (bNew) {
        events.push_back(DeviceEvent(WatchEvent::Kind::Appeared, device, {}, now, source, known));
      } else if (known.bOffline) {
        events.push_back(DeviceEvent(WatchEvent::Kind::Back, device, known.last, now, source, known));
      } else if (!SameAddressing(known.last, device)) {
        events.push_back(DeviceEvent(WatchEvent::Kind::Changed, device, known.last, now, source, known));
      }
    }
    for (const std::string& host : conflicts) {
      events.push_back(DeviceEvent(WatchEvent::Kind::Conflict, device, {}, now, host, known));
    }
    known.last = seen[end - 1];  // the later one holds
    known.lastSender = source;
    known.lastSeen = now;
    known.lastSeenCycle = m_nCycle;
    known.silenceExcused = 0;
    known.bOffline = false;
  }
  if (!bWhole) return events;
  if (lost > 0) {
    // Answers the system dropped may have been theirs: silence proves
    // nothing, and this cycle counts for nobody's silence in a row.
    for (auto& [mac, known] : m_known) {
      if (!known.bOffline && known.lastSeenCycle < m_nCycle) ++known.silenceExcused;
    }
    events.push_back(CountEvent(WatchEvent::Kind::Lost, lost, now));
    return events;
  }
  for (auto& [mac, known] : m_known) {
    if (known.bOffline || m_nCycle - known.lastSeenCycle - known.silenceExcused < kOfflineCycles) continue;
    known.bOffline = true;
    events.push_back(DeviceEvent(WatchEvent::Kind::Offline, known.last, {}, known.lastSeen, known.lastSender, known));
  }
  return events;
}

}  // namespace tarnwick

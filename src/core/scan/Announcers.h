#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick {

// Who announced one MAC: the hosts that sent an announcement of it, in the
// order they first did (at most kMaxSenders), and the newest sender. Any
// host can announce any MAC; two that do are a conflict to show, and a few
// more name it well enough, while hosts sending from many addresses cannot
// make it grow.
class AnnouncedBy {
 public:
  static constexpr std::size_t kMaxSenders = 4;
  struct Host {
    std::string address;
    int cardIndex = 0;  // the system's index of the card its announcement came in by; 0: not known
  };

  // `address` sent an announcement that came in by card `cardIndex`. An
  // empty address (not known) is no host, but the newest all the same.
  // True when it is a host new to the MAC beside the first: a conflict.
  bool Note(const std::string& address, int cardIndex = 0);
  // The device moved to `address` and its old hosts went silent: that one
  // host alone announces it from now on.
  void MovedTo(const std::string& address);

  // Every host, first first.
  std::span<const Host> Hosts() const { return m_hosts; }
  bool Several() const { return m_hosts.size() > 1; }
  const std::string& First() const;
  const std::string& Second() const;  // empty: one host only
  int FirstCard() const { return m_hosts.empty() ? 0 : m_hosts.front().cardIndex; }
  // Who sent the newest announcement, and by which card it came.
  const Host& Newest() const { return m_newest; }

 private:
  std::vector<Host> m_hosts;
  Host m_newest;
};

// Who announced each MAC, for at most kMaxMacs MACs (the device list's
// bound), in the order each was first announced. A MAC is compared byte
// for byte, as in the list. New MACs beyond the bound are only counted.
// This is the one store of senders: the list's rows, a watch's cycle and
// tarnwick-cli's survey all keep theirs here.
class Announcers {
 public:
  static constexpr std::size_t kMaxMacs = 100000;

  // `address` announced `mac` by card `cardIndex`: the MAC's place in the
  // order of first announcement, or nothing when the MAC is new and the
  // store full (counted in Refused).
  std::optional<std::size_t> Note(std::string_view mac, const std::string& address, int cardIndex = 0);

  // The same for an owner that keeps its own index of the MACs (the device
  // table, by its rows' slots): `place` is the MAC's place, Size() for a
  // new one. Such an owner notes every MAC this way, never by Note.
  std::optional<std::size_t> NoteAt(std::size_t place, const std::string& address, int cardIndex = 0);

  // nullptr for a MAC nobody announced (or one the full store refused).
  const AnnouncedBy* Find(std::string_view mac) const;
  std::size_t Size() const { return m_entries.size(); }
  const AnnouncedBy& At(std::size_t place) const { return m_entries.at(place); }
  AnnouncedBy& At(std::size_t place) { return m_entries.at(place); }

  // New MACs refused since the last Clear.
  std::size_t Refused() const { return m_nRefused; }
  // Emptied; the memory goes back to the system.
  void Clear();
  void SetLimit(std::size_t limit) { m_nLimit = limit; }
  std::size_t Limit() const { return m_nLimit; }

 private:
  // Looked up by the MAC's text without copying it: every answer of a
  // burst of thousands passes here.
  struct MacHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view mac) const { return std::hash<std::string_view>{}(mac); }
  };
  std::unordered_map<std::string, std::size_t, MacHash, std::equal_to<>> m_index;
  std::vector<AnnouncedBy> m_entries;
  std::size_t m_nLimit = kMaxMacs;
  std::size_t m_nRefused = 0;
};

}  // namespace tarnwick

#include "core/scan/Announcers.h"

#include <algorithm>

namespace tarnwick {

namespace {

const std::string kNobody;

}  // namespace

bool AnnouncedBy::Note(const std::string& address, int cardIndex) {
  m_newest = {address, cardIndex};
  if (address.empty() || m_hosts.size() >= kMaxSenders) return false;
  if (std::any_of(m_hosts.begin(), m_hosts.end(), [&](const Host& host) { return host.address == address; })) {
    return false;
  }
  m_hosts.push_back({address, cardIndex});
  return m_hosts.size() > 1;
}

void AnnouncedBy::MovedTo(const std::string& address) {
  const auto it =
      std::find_if(m_hosts.begin(), m_hosts.end(), [&](const Host& host) { return host.address == address; });
  const Host moved = it != m_hosts.end() ? *it : Host{address, m_newest.cardIndex};
  m_hosts = {moved};
}

const std::string& AnnouncedBy::First() const { return m_hosts.empty() ? kNobody : m_hosts.front().address; }

const std::string& AnnouncedBy::Second() const { return m_hosts.size() < 2 ? kNobody : m_hosts[1].address; }

std::optional<std::size_t> Announcers::Note(std::string_view mac, const std::string& address, int cardIndex) {
  auto it = m_index.find(mac);
  if (it == m_index.end()) {
    if (m_entries.size() >= m_nLimit) {
      ++m_nRefused;
      return std::nullopt;
    }
    it = m_index.emplace(std::string(mac), m_entries.size()).first;
    m_entries.emplace_back();
  }
  m_entries[it->second].Note(address, cardIndex);
  return it->second;
}

std::optional<std::size_t> Announcers::NoteAt(std::size_t place, const std::string& address, int cardIndex) {
  if (place >= m_entries.size()) {
    if (m_entries.size() >= m_nLimit) {
      ++m_nRefused;
      return std::nullopt;
    }
    place = m_entries.size();
    m_entries.emplace_back();
  }
  m_entries[place].Note(address, cardIndex);
  return place;
}

const AnnouncedBy* Announcers::Find(std::string_view mac) const {
  const auto it = m_index.find(mac);
  return it == m_index.end() ? nullptr : &m_entries[it->second];
}

void Announcers::Clear() {
  decltype(m_index)().swap(m_index);
  decltype(m_entries)().swap(m_entries);
  m_nRefused = 0;
}

}  // namespace tarnwick

#include "core/site/SiteRoster.h"

#include <algorithm>

#include "core/scan/DeviceTable.h"
#include "core/site/SiteRecord.h"

namespace tarnwick {

SiteRoster::SiteRoster(const std::vector<std::string>& knownMacs) {
  for (const std::string& mac : knownMacs) {
    // A MAC listed twice is one panel.
    if (!m_indexOf.emplace(SiteMac(mac), static_cast<int>(m_known.size())).second) continue;
    m_known.push_back(mac);
  }
  m_found.assign(m_known.size(), false);
}

void SiteRoster::Clear() {
  std::fill(m_found.begin(), m_found.end(), false);
  m_nFound = 0;
  m_nFresh = 0;
}

void SiteRoster::Merge(const DeviceTable& table) {
  Clear();
  if (table.RowCount() > 0) Entered(table, 0, table.RowCount() - 1);
}

std::optional<int> SiteRoster::Enter(std::string_view mac) {
  const std::optional<int> index = KnownIndex(mac);
  if (!index) {
    ++m_nFresh;
    return std::nullopt;
  }
  if (m_found[static_cast<std::size_t>(*index)]) return std::nullopt;
  m_found[static_cast<std::size_t>(*index)] = true;
  ++m_nFound;
  return index;
}

std::vector<int> SiteRoster::Entered(const DeviceTable& table, int first, int last) {
  std::vector<int> foundNow;
  for (int row = std::max(first, 0); row <= last && row < table.RowCount(); ++row) {
    if (const std::optional<int> index = Enter(table.Row(row).macAddress.view())) foundNow.push_back(*index);
  }
  std::sort(foundNow.begin(), foundNow.end());
  return foundNow;
}

std::optional<int> SiteRoster::KnownIndex(std::string_view mac) const {
  const auto it = m_indexOf.find(SiteMac(mac));
  if (it == m_indexOf.end()) return std::nullopt;
  return it->second;
}

bool SiteRoster::IsNew(const DeviceTable& table, int row) const {
  if (row < 0 || row >= table.RowCount()) return false;
  return !KnownIndex(table.Row(row).macAddress.view());
}

std::vector<int> SiteRoster::NotSeen() const {
  std::vector<int> left;
  left.reserve(m_known.size() - static_cast<std::size_t>(m_nFound));
  for (std::size_t index = 0; index < m_found.size(); ++index) {
    if (!m_found[index]) left.push_back(static_cast<int>(index));
  }
  return left;
}

RosterCounts SiteRoster::Counts() const { return {KnownCount(), m_nFound, KnownCount() - m_nFound, m_nFresh}; }

}  // namespace tarnwick

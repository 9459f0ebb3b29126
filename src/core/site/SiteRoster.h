#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick {

class DeviceTable;

// How a site's panels and a survey's rows meet: `found` of `known` panels
// answered, `notSeen` did not (yet), and `fresh` rows are panels the site
// did not know.
struct RosterCounts {
  int known = 0;
  int found = 0;
  int notSeen = 0;
  int fresh = 0;
  friend bool operator==(const RosterCounts&, const RosterCounts&) = default;
};

// Expected and found: the panels a site file knows beside the rows of the
// survey's table. A known panel is found once its MAC is in the table
// (compared as MacKey reads MACs, so "00-1a-..." and "00:1A:..." meet);
// until then it is not seen. A row whose MAC the site does not know is new.
// The table only ever gains rows between two clears, so the roster follows
// it by the rows appended (Entered) and by its clears (Clear).
class SiteRoster {
 public:
  SiteRoster() = default;
  // The site's panels, in the order the not-seen ones are listed; none
  // counts as found until the table is merged again.
  explicit SiteRoster(const std::vector<std::string>& knownMacs);

  // The table as it stands, from scratch.
  void Merge(const DeviceTable& table);
  // The table was emptied (a new scan): every known panel is not seen.
  void Clear();
  // The table's rows [first, last] were appended. Returns the known
  // panels (their indexes) that these rows found, ascending.
  std::vector<int> Entered(const DeviceTable& table, int first, int last);

  int KnownCount() const { return static_cast<int>(m_known.size()); }
  const std::string& KnownMac(int index) const { return m_known[static_cast<std::size_t>(index)]; }
  // The known panel with this MAC, or nothing: a MAC the site did not know.
  std::optional<int> KnownIndex(std::string_view mac) const;
  bool IsFound(int index) const { return m_found[static_cast<std::size_t>(index)]; }
  // Whether a row of the table is a panel the site did not know.
  bool IsNew(const DeviceTable& table, int row) const;
  // The known panels not in the table, ascending by index.
  std::vector<int> NotSeen() const;
  RosterCounts Counts() const;

 private:
  // Marks the row's panel found; its known index when it was not found before.
  std::optional<int> Enter(std::string_view mac);

  std::vector<std::string> m_known;
  std::vector<bool> m_found;
  std::unordered_map<std::string, int> m_indexOf;  // by MacKey
  int m_nFound = 0;
  int m_nFresh = 0;
};

}  // namespace tarnwick

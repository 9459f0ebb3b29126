#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/ScanSchedule.h"
#include "core/scan/Announcers.h"
#include "core/scan/RefreshTimer.h"
#include "core/scan/ScanController.h"
#include "core/scan/SiteWatch.h"

namespace tarnwick {

inline constexpr int WATCH_TIMER_ID = 51;

// What the window shows of one device of the list under Keep Scanning.
struct WatchedDevice {
  enum class Mark { None, Appeared, Back, Changed, Conflict };
  WatchEvent::Time lastSeen{};  // when it last answered (its time when the list got it)
  bool bOffline = false;        // no answer for SiteWatch::kOfflineCycles cycles
  Mark mark = Mark::None;       // kept until the operator scans; Conflict outlasts the others
  std::string before;           // Changed: the IP address it had before
  std::string source;           // Conflict: the second host that announced it
};

// Where the watch stands, for the window's state line.
struct WatchState {
  enum class Pause {
    None,
    Selected,  // a row is selected: the list takes no answers
    Plan,      // the plan dialog has the answers
  };
  bool bOn = false;
  Pause pause = Pause::None;
  int cycle = 0;            // the cycle under way, from 1
  int secondsLeft = 0;      // until the next cycle begins
  int devices = 0;          // rows of the list
  int offline = 0;          // of those, offline
  std::size_t refused = 0;  // answers for new MACs the full list did not take
  // Answers the system dropped in the last whole cycle (its receive
  // buffer overflowed), which therefore sent nobody offline; 0: none.
  std::uint64_t lost = 0;
  friend bool operator==(const WatchState&, const WatchState&) = default;
};

// What the watch needs of the window.
class IWatchView {
 public:
  virtual ~IWatchView() = default;
  virtual void ShowWatchState(const WatchState& state) = 0;
  // The marks or offline state of these devices changed.
  virtual void WatchedDevicesChanged(std::span<const std::string> macs) = 0;
  // The watch took a rescan (a change applied, the plan dialog closed): the
  // list keeps its rows, and the view lets go of its selected row so the
  // next cycle's answers come in.
  virtual void ReleaseSelection() = 0;
  // The watch ended by itself (the operator scanned): the control goes off.
  virtual void WatchEnded() = 0;
};

// "Keep Scanning" in the main window: a scan cycle every interval, each
// fed to SiteWatch, whose events become the rows' marks. The list is not
// emptied between cycles: answers replace their rows in place, a device
// that stops answering keeps its row and goes offline, and only a Scan of
// the operator's empties the list, its marks and the watch's memory.
//
// A cycle sends three scan requests, at its start and at each third of
// the interval, and ends when the interval is over. The rows in the list
// when the watch begins, and the first cycle's answers, are what the site
// looks like: nothing is marked for them.
//
// A selected row stops the list from taking answers, so that the row the
// operator picked stays where it is. The watch therefore pauses while a row
// is selected (and while the plan dialog takes the answers): the cycle under
// way ends cut short, sending nobody offline, and a new cycle starts when
// the selection goes.
class KeepScanning : public IScanWatch {
 public:
  static constexpr int kDefaultIntervalMs = 15000;
  static constexpr int kRequestsPerCycle = ScanSchedule::kRequests;
  using WallClock = std::function<WatchEvent::Time()>;

  struct Services {
    ScanController& controller;
    IRefreshTimer& timer;
    IWatchView& view;
    WallClock now;  // empty: the system clock
  };

  explicit KeepScanning(const Services& services);
  ~KeepScanning() override;

  // Switched on: the first cycle starts at once. Harmless when on already;
  // refused (the view is told it ended) while the sockets could not be set up.
  void Start(int intervalMs = kDefaultIntervalMs);
  // Switched off: the cycle under way ends cut short; rows, marks and
  // times stay until the operator scans.
  void Stop();
  bool IsOn() const { return m_bOn; }
  int IntervalMs() const { return m_nIntervalMs; }
  void OnTimer(int timerId);

  // The device's watch data, or nullptr for a MAC the watch has not seen.
  const WatchedDevice* Find(std::string_view mac) const;
  WatchState State() const;

  // IScanWatch
  void OperatorScan() override;
  bool TakeRescan() override;
  void Entered(std::span<const DevicePacket> run, std::span<const std::string> senders) override;

 private:
  int TicksPerSpacing() const { return m_nTicksPerCycle / kRequestsPerCycle; }
  WatchState::Pause PauseReason() const;
  void BeginCycle();
  void EndCycle(bool bWhole);
  void FollowMoves();
  void Tick();
  void Report();

  Services m_services;
  bool m_bOn = false;
  int m_nIntervalMs = kDefaultIntervalMs;
  int m_nTicksPerCycle = kRequestsPerCycle;
  // The cycle's requests: at its start and each third of the interval,
  // read at the ticks of the timer (m_nTicksPerCycle / kRequestsPerCycle
  // a spacing).
  ScanSchedule m_schedule;
  int m_nTick = 0;          // ticks of the cycle under way
  bool m_bInCycle = false;  // a cycle is under way (not paused between)
  int m_nCycle = 0;         // cycles begun since the watch was last emptied
  WatchState::Pause m_pause = WatchState::Pause::None;
  SiteWatch m_watch;
  // The newest announcement of each MAC that answered in the cycle under
  // way, in the order they first answered, and who announced each (the
  // one store of announcers, at its place there).
  void NoteSeen(const DevicePacket& device, const std::string& sender);
  void ForgetSeen();
  std::vector<DevicePacket> m_seen;
  Announcers m_seenBy;
  // What the list shows of each device, by MAC.
  struct MacHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view mac) const { return std::hash<std::string_view>{}(mac); }
  };
  template <typename T>
  using ByMac = std::unordered_map<std::string, T, MacHash, std::equal_to<>>;
  std::optional<std::uint64_t> m_lostAtStart;  // the transport's count when the cycle began
  std::uint64_t m_nLost = 0;
  ByMac<WatchedDevice> m_devices;
  int m_nOffline = 0;
};

}  // namespace tarnwick

#include "core/scan/KeepScanning.h"

#include <algorithm>

namespace tarnwick {

namespace {

// A tick a second or so, so that the state line counts down; three at
// least, one for each request of a cycle.
int TicksPerCycle(int intervalMs) {
  const int thirds = std::max(1, (intervalMs + 1500) / 3000);
  return KeepScanning::kRequestsPerCycle * thirds;
}

}  // namespace

KeepScanning::KeepScanning(const Services& services) : m_services(services) {
  if (!m_services.now) m_services.now = [] { return std::chrono::system_clock::now(); };
}

KeepScanning::~KeepScanning() { m_services.timer.Stop(WATCH_TIMER_ID); }

void KeepScanning::Start(int intervalMs) {
  if (m_bOn) return;
  if (m_services.controller.SocketsFailed()) {
    // Every request would fail in a box of its own; the status line says
    // to press Scan already.
    m_services.view.WatchEnded();
    return;
  }
  m_bOn = true;
  m_nIntervalMs = std::max(intervalMs, 1);
  m_nTicksPerCycle = TicksPerCycle(m_nIntervalMs);
  m_pause = PauseReason();
  if (m_pause == WatchState::Pause::None) BeginCycle();
  m_services.timer.Stop(WATCH_TIMER_ID);
  m_services.timer.Start(WATCH_TIMER_ID, std::max(1, m_nIntervalMs / m_nTicksPerCycle));
  Report();
}

void KeepScanning::Stop() {
  if (!m_bOn) return;
  m_services.timer.Stop(WATCH_TIMER_ID);
  if (m_bInCycle) EndCycle(false);
  m_bOn = false;
  m_pause = WatchState::Pause::None;
  Report();
}

void KeepScanning::OnTimer(int timerId) {
  if (timerId != WATCH_TIMER_ID) return;
  if (!m_bOn) {
    m_services.timer.Stop(WATCH_TIMER_ID);
    return;
  }
  Tick();
  Report();
}

void KeepScanning::Tick() {
  const WatchState::Pause reason = PauseReason();
  if (reason != WatchState::Pause::None) {
    if (m_bInCycle) EndCycle(false);
    m_pause = reason;
    return;
  }
  if (!m_bInCycle) {
    m_pause = WatchState::Pause::None;
    BeginCycle();
    return;
  }
  ++m_nTick;
  if (m_schedule.OverAtTick(m_nTick, TicksPerSpacing())) {
    EndCycle(true);
    BeginCycle();
    return;
  }
  for (int due = m_schedule.TakeDueAtTick(m_nTick, TicksPerSpacing()); due > 0; --due) {
    m_services.controller.SendScanRequest();
  }
}

WatchState::Pause KeepScanning::PauseReason() const {
  const ScanController& controller = m_services.controller;
  if (controller.PacketConsumer() != nullptr) return WatchState::Pause::Plan;
  if (!controller.SelectedDeviceMac().empty()) return WatchState::Pause::Selected;
  return WatchState::Pause::None;
}

void KeepScanning::BeginCycle() {
  ++m_nCycle;
  m_nTick = 0;
  m_bInCycle = true;
  ForgetSeen();
  if (m_watch.Cycles() == 0) {
    // The rows already in the list answered a scan before: they count as
    // answers of the first cycle, which shows what the site looks like,
    // also when that cycle begins only after a pause.
    const DeviceTable& table = m_services.controller.Table();
    for (int row = 0; row < table.RowCount(); ++row) {
      NoteSeen(table.Row(row), table.Sender(row));
      if (!table.OtherSender(row).empty()) NoteSeen(table.Row(row), table.OtherSender(row));
    }
  }
  m_lostAtStart = m_services.controller.LostAnswers();
  m_schedule = ScanSchedule::Within(std::chrono::milliseconds(m_nIntervalMs));
  m_schedule.Start(ScanSchedule::Clock::time_point{});
  for (int due = m_schedule.TakeDueAtTick(0, TicksPerSpacing()); due > 0; --due) {
    m_services.controller.SendScanRequest();
  }
}

void KeepScanning::EndCycle(bool bWhole) {
  m_bInCycle = false;
  m_services.controller.RecordSeen();  // the panels that answered this cycle, in one write
  // The first cycle after the watch was emptied shows the site as it is:
  // every device in it "appeared", and none is marked for it.
  const bool bFirst = m_watch.Cycles() == 0;
  // A MAC that several hosts announced comes once per host, in the order
  // they first did, so the watch knows which came first; its newest
  // announcement last, with its newest sender, which holds.
  std::vector<DevicePacket> several;
  std::vector<std::string> senders;
  senders.reserve(m_seen.size());
  for (std::size_t i = 0; i < m_seen.size(); ++i) {
    const AnnouncedBy& by = m_seenBy.At(i);
    if (by.Several() && several.empty())
      several.assign(m_seen.begin(), m_seen.begin() + static_cast<std::ptrdiff_t>(i));
    if (by.Several()) {
      for (const AnnouncedBy::Host& host : by.Hosts()) {
        several.push_back(m_seen[i]);
        senders.push_back(host.address);
      }
    }
    if (!several.empty()) several.push_back(m_seen[i]);
    senders.push_back(by.Newest().address);
  }
  // Mostly no MAC has several hosts: no copy of the answers.
  const std::span<const DevicePacket> answers = several.empty() ? std::span<const DevicePacket>(m_seen) : several;
  const std::uint64_t lost = LostBetween(m_lostAtStart, m_services.controller.LostAnswers());
  if (bWhole) m_nLost = lost;
  std::vector<std::string> changed;
  for (const WatchEvent& event : m_watch.EndCycle(answers, senders, m_services.now(), bWhole, lost)) {
    if (event.kind == WatchEvent::Kind::Full || event.kind == WatchEvent::Kind::Lost) continue;  // on the state line
    const std::string mac = event.device.macAddress.str();
    WatchedDevice& device = m_devices[mac];
    const bool bConflict = device.mark == WatchedDevice::Mark::Conflict;
    switch (event.kind) {
      case WatchEvent::Kind::Appeared:
        if (bFirst) continue;
        if (!bConflict) device.mark = WatchedDevice::Mark::Appeared;
        break;
      case WatchEvent::Kind::Changed:
        if (!bConflict) device.mark = WatchedDevice::Mark::Changed;
        device.before = event.before.ipAddress.str();
        break;
      case WatchEvent::Kind::Back:
        if (!bConflict) device.mark = WatchedDevice::Mark::Back;
        if (device.bOffline) --m_nOffline;
        device.bOffline = false;
        break;
      case WatchEvent::Kind::Offline:
        if (!device.bOffline) ++m_nOffline;
        device.bOffline = true;
        break;
      case WatchEvent::Kind::Conflict:
        device.mark = WatchedDevice::Mark::Conflict;
        device.source = event.source;
        break;
      case WatchEvent::Kind::Full:
      case WatchEvent::Kind::Lost:
        break;
    }
    changed.push_back(mac);
  }
  FollowMoves();
  ForgetSeen();
  if (!changed.empty()) m_services.view.WatchedDevicesChanged(changed);
}

// A device that one host alone announced in this cycle, which the site
// watch now knows by that host alone (it moved there: see SiteWatch), is
// announced by that host alone in the list too; its old address, silent
// since, is no second host beside it.
void KeepScanning::FollowMoves() {
  DeviceTable& table = m_services.controller.Table();
  for (std::size_t i = 0; i < m_seen.size(); ++i) {
    const AnnouncedBy& by = m_seenBy.At(i);
    if (by.Hosts().size() != 1) continue;
    const int row = table.FindRow(m_seen[i].macAddress.view());
    if (row < 0 || table.OtherSender(row).empty()) continue;
    const std::vector<std::string> known = m_watch.Senders(m_seen[i].macAddress.str());
    if (known.size() == 1 && known.front() == by.First()) table.MovedTo(m_seen[i].macAddress.view(), by.First());
  }
}

void KeepScanning::Report() { m_services.view.ShowWatchState(State()); }

WatchState KeepScanning::State() const {
  WatchState state;
  state.bOn = m_bOn;
  state.pause = m_bOn ? m_pause : WatchState::Pause::None;
  state.cycle = m_nCycle;
  if (m_bOn && m_bInCycle) {
    const long long left = static_cast<long long>(m_nTicksPerCycle - m_nTick) * m_nIntervalMs / m_nTicksPerCycle;
    state.secondsLeft = static_cast<int>((left + 999) / 1000);
  }
  state.devices = m_services.controller.Table().RowCount();
  state.offline = m_nOffline;
  state.refused = m_services.controller.Table().Dropped();
  state.lost = m_nLost;
  return state;
}

const WatchedDevice* KeepScanning::Find(std::string_view mac) const {
  const auto it = m_devices.find(mac);
  return it != m_devices.end() ? &it->second : nullptr;
}

void KeepScanning::OperatorScan() {
  const bool bWasOn = m_bOn;
  Stop();
  if (bWasOn) m_services.view.WatchEnded();
}

bool KeepScanning::TakeRescan() {
  if (!m_bOn) {
    // The list is emptied: its marks, times and the site's memory go too.
    // Swapped with empty ones, so that the memory of a large list goes
    // back with it (clear() keeps the buckets).
    m_watch = SiteWatch{};
    ByMac<WatchedDevice>().swap(m_devices);
    std::vector<DevicePacket>().swap(m_seen);
    m_seenBy.Clear();
    m_nOffline = 0;
    m_nLost = 0;
    m_nCycle = 0;
    return false;
  }
  // A change applied, a dialog closed: a new cycle at once, on the list as
  // it is, so changed addresses and devices that did not come back show.
  if (m_bInCycle) EndCycle(false);
  m_services.view.ReleaseSelection();
  m_pause = PauseReason();
  if (m_pause == WatchState::Pause::None) BeginCycle();
  m_services.timer.Stop(WATCH_TIMER_ID);
  m_services.timer.Start(WATCH_TIMER_ID, std::max(1, m_nIntervalMs / m_nTicksPerCycle));
  Report();
  return true;
}

void KeepScanning::ForgetSeen() {
  m_seen.clear();
  m_seenBy.Clear();
}

void KeepScanning::NoteSeen(const DevicePacket& device, const std::string& sender) {
  const std::optional<std::size_t> place = m_seenBy.Note(device.macAddress.view(), sender);
  if (!place) return;
  if (*place == m_seen.size()) {
    m_seen.push_back(device);
  } else {
    m_seen[*place] = device;  // the newest announcement holds
  }
}

void KeepScanning::Entered(std::span<const DevicePacket> run, std::span<const std::string> senders) {
  // The rows were told of their new answers by the table already; their
  // Last Seen is read when they are drawn. Only what the list took comes
  // here, so the watch holds no more devices than the list.
  const WatchEvent::Time now = m_services.now();
  const bool bCounting = m_bOn && m_bInCycle;
  static const std::string kNoSender;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const DevicePacket& device = run[i];
    const std::string_view mac = device.macAddress.view();
    if (bCounting) NoteSeen(device, i < senders.size() ? senders[i] : kNoSender);
    if (const auto it = m_devices.find(mac); it != m_devices.end()) {
      it->second.lastSeen = now;
    } else {
      m_devices.emplace(std::string(mac), WatchedDevice{}).first->second.lastSeen = now;
    }
  }
}

}  // namespace tarnwick

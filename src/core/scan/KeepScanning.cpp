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
  if (m_nTick >= m_nTicksPerCycle) {
    EndCycle(true);
    BeginCycle();
  } else if (m_nTick % (m_nTicksPerCycle / kRequestsPerCycle) == 0) {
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
  m_seen.clear();
  m_seenIndex.clear();
  if (m_watch.Cycles() == 0) {
    // The rows already in the list answered a scan before: they count as
    // answers of the first cycle, which shows what the site looks like,
    // also when that cycle begins only after a pause.
    const DeviceTable& table = m_services.controller.Table();
    for (int row = 0; row < table.RowCount(); ++row) {
      const DevicePacket& device = table.Row(row);
      if (m_seenIndex.try_emplace(device.macAddress.str(), m_seen.size()).second) m_seen.push_back(device);
    }
  }
  m_services.controller.SendScanRequest();
}

void KeepScanning::EndCycle(bool bWhole) {
  m_bInCycle = false;
  // The first cycle after the watch was emptied shows the site as it is:
  // every device in it "appeared", and none is marked for it.
  const bool bFirst = m_watch.Cycles() == 0;
  std::vector<std::string> changed;
  for (const WatchEvent& event : m_watch.EndCycle(m_seen, m_services.now(), bWhole)) {
    const std::string mac = event.device.macAddress.str();
    WatchedDevice& device = m_devices[mac];
    switch (event.kind) {
      case WatchEvent::Kind::Appeared:
        if (bFirst) continue;
        device.mark = WatchedDevice::Mark::Appeared;
        break;
      case WatchEvent::Kind::Changed:
        device.mark = WatchedDevice::Mark::Changed;
        device.before = event.before.ipAddress.str();
        break;
      case WatchEvent::Kind::Back:
        device.mark = WatchedDevice::Mark::Back;
        if (device.bOffline) --m_nOffline;
        device.bOffline = false;
        break;
      case WatchEvent::Kind::Offline:
        if (!device.bOffline) ++m_nOffline;
        device.bOffline = true;
        break;
    }
    changed.push_back(mac);
  }
  m_seen.clear();
  m_seenIndex.clear();
  if (!changed.empty()) m_services.view.WatchedDevicesChanged(changed);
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
    m_watch = SiteWatch{};
    m_devices.clear();
    m_seen.clear();
    m_seenIndex.clear();
    m_nOffline = 0;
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

void KeepScanning::Entered(std::span<const DevicePacket> run) {
  // The rows were told of their new answers by the table already; their
  // Last Seen is read when they are drawn.
  const WatchEvent::Time now = m_services.now();
  const bool bCounting = m_bOn && m_bInCycle;
  for (const DevicePacket& device : run) {
    const std::string_view mac = device.macAddress.view();
    if (bCounting) {
      if (const auto it = m_seenIndex.find(mac); it != m_seenIndex.end()) {
        m_seen[it->second] = device;  // the newest announcement holds
      } else {
        m_seenIndex.emplace(std::string(mac), m_seen.size());
        m_seen.push_back(device);
      }
    }
    if (const auto it = m_devices.find(mac); it != m_devices.end()) {
      it->second.lastSeen = now;
    } else {
      m_devices.emplace(std::string(mac), WatchedDevice{}).first->second.lastSeen = now;
    }
  }
}

}  // namespace tarnwick

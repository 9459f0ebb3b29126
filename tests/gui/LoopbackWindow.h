#pragma once
// The main window as the window tests use it: on a real UDP transport whose
// requests go to 127.0.0.1 on a test's own port and whose answers arrive on
// a loopback port of the test's choice, or on a fake transport with no
// socket at all.

#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "net/UdpTransport.h"
#include "support/FakeCardListing.h"
#include "support/FakeClock.h"
#include "support/FakeTransport.h"
#include "support/Loopback.h"

namespace tarnwick::test {

inline UdpEndpoints LoopbackEndpoints(quint16 devicePort, quint16 listenPort) {
  UdpEndpoints endpoints;
  endpoints.destination = LoopbackAddress();
  endpoints.devicePort = devicePort;
  endpoints.listenPort = listenPort;
  return endpoints;
}

// `clock`: the time the window and its dialogs run on (empty: the steady
// clock); its timers stay QTimers.
inline std::unique_ptr<CTarnwickDlg> LoopbackWindow(quint16 devicePort, quint16 listenPort,
                                                    std::unique_ptr<IClock> clock = nullptr) {
  CTarnwickDlg::Parts parts{std::make_unique<UdpTransport>(LoopbackEndpoints(devicePort, listenPort)), {}};
  parts.clock = std::move(clock);
  return std::make_unique<CTarnwickDlg>(std::move(parts));
}

// The window's UDP transport (a window made by LoopbackWindow has one).
inline UdpTransport& Udp(const CTarnwickDlg& window) { return dynamic_cast<UdpTransport&>(window.Transport()); }

// Opens the sockets, scans and shows the window at a size that fits every
// column; the caller waits for it to be exposed.
inline std::unique_ptr<CTarnwickDlg> ShowLoopbackWindow(quint16 devicePort, quint16 listenPort,
                                                        std::unique_ptr<IClock> clock = nullptr) {
  auto window = LoopbackWindow(devicePort, listenPort, std::move(clock));
  window->resize(900, 600);
  window->show();
  return window;
}

// The tests' transport without sockets, whose devices answer a scan from
// the event loop, as datagrams arrive.
inline std::unique_ptr<FakeTransport> EventLoopFakeTransport(std::vector<DevicePacket> answers) {
  auto transport = std::make_unique<FakeTransport>();
  transport->answersToScans = std::move(answers);
  transport->later = [](std::function<void()> deliver) { QTimer::singleShot(0, std::move(deliver)); };
  return transport;
}

// What a device that takes the change request `request` announces from
// then on: its record with the values asked for.
inline void TakeChange(DevicePacket& record, const DevicePacket& request) {
  record.ipType = request.ipType;
  record.ipAddress = request.ipAddress;
  record.subnetMask = request.subnetMask;
  record.gateway = request.gateway;
  record.serverIp = request.serverIp;
  record.serverPort = request.serverPort;
}

// A window on a fake transport; `fake` is set to the transport it owns.
// The devices answer every scan with `answers`, the window's first scan
// (made as it opens) included. `clock` as for LoopbackWindow.
inline std::unique_ptr<CTarnwickDlg> FakeWindow(FakeTransport*& fake, std::vector<DevicePacket> answers = {},
                                                std::function<bool(const std::string&)> openWebPage = {},
                                                std::unique_ptr<IClock> clock = nullptr) {
  auto transport = EventLoopFakeTransport(std::move(answers));
  fake = transport.get();
  CTarnwickDlg::Parts parts{std::move(transport), std::move(openWebPage)};
  parts.clock = std::move(clock);
  return std::make_unique<CTarnwickDlg>(std::move(parts));
}

// The plan dialog's scan before a run, on a window's fake clock: once the
// devices have answered, its time passes at once and the dialog's next poll
// (done here) ends it.
inline void EndPlanScan(CDlgApplyPlan& dialog, FakeClock& clock) {
  clock.Advance(PlanRunner::Timing{}.scanTime);
  dialog.Run()->Poll();
}

// A window on a fake transport and on the test's time: `timers` is set to
// the window's timers (their clock starts at zero), whose ticks come only
// as the test advances them.
inline std::unique_ptr<CTarnwickDlg> FakeTimeWindow(FakeTransport*& fake, FakeTimers*& timers,
                                                    std::vector<DevicePacket> answers = {}) {
  auto transport = EventLoopFakeTransport(std::move(answers));
  fake = transport.get();
  auto clock = std::make_unique<FakeClock>();
  auto ownTimers = std::make_unique<FakeTimers>(*clock, [](int) {});
  timers = ownTimers.get();
  CTarnwickDlg::Parts parts{std::move(transport), {}};
  parts.clock = std::move(clock);
  parts.timer = std::move(ownTimers);
  auto window = std::make_unique<CTarnwickDlg>(std::move(parts));
  timers->SetOnTick([w = window.get()](int id) { w->OnTimer(id); });
  return window;
}

// The same on a fake transport that sends by `cards`, as a computer with
// those network cards would.
inline std::unique_ptr<CTarnwickDlg> FakeCardsWindow(FakeTransport*& fake, std::vector<NetworkCard> cards,
                                                     std::vector<DevicePacket> answers = {},
                                                     std::function<bool(const std::string&)> openWebPage = {}) {
  auto transport = EventLoopFakeTransport(std::move(answers));
  transport->byCards = true;
  transport->cards = std::move(cards);
  fake = transport.get();
  return std::make_unique<CTarnwickDlg>(CTarnwickDlg::Parts{std::move(transport), std::move(openWebPage)});
}

}  // namespace tarnwick::test

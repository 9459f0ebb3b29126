#pragma once
// The main window as the window tests use it: requests go to 127.0.0.1 on
// a test's own port, answers arrive on a loopback port of the test's choice.

#include <QtGlobal>
#include <memory>

#include "gui/app/CTarnwickDlg.h"
#include "net/UdpTransport.h"
#include "support/Loopback.h"

namespace tarnwick::test {

inline UdpEndpoints LoopbackEndpoints(quint16 devicePort, quint16 listenPort) {
  UdpEndpoints endpoints;
  endpoints.destination = LoopbackAddress();
  endpoints.devicePort = devicePort;
  endpoints.listenPort = listenPort;
  return endpoints;
}

// Opens the sockets, scans and shows the window at a size that fits every
// column; the caller waits for it to be exposed.
inline std::unique_ptr<CTarnwickDlg> ShowLoopbackWindow(quint16 devicePort, quint16 listenPort) {
  auto window = std::make_unique<CTarnwickDlg>(LoopbackEndpoints(devicePort, listenPort));
  window->resize(900, 600);
  window->show();
  return window;
}

}  // namespace tarnwick::test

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
#include "net/UdpTransport.h"
#include "support/FakeCardListing.h"
#include "support/Loopback.h"

namespace tarnwick::test {

inline UdpEndpoints LoopbackEndpoints(quint16 devicePort, quint16 listenPort) {
  UdpEndpoints endpoints;
  endpoints.destination = LoopbackAddress();
  endpoints.devicePort = devicePort;
  endpoints.listenPort = listenPort;
  return endpoints;
}

inline std::unique_ptr<CTarnwickDlg> LoopbackWindow(quint16 devicePort, quint16 listenPort) {
  return std::make_unique<CTarnwickDlg>(
      CTarnwickDlg::Parts{std::make_unique<UdpTransport>(LoopbackEndpoints(devicePort, listenPort)), {}});
}

// The window's UDP transport (a window made by LoopbackWindow has one).
inline UdpTransport& Udp(const CTarnwickDlg& window) { return dynamic_cast<UdpTransport&>(window.Transport()); }

// Opens the sockets, scans and shows the window at a size that fits every
// column; the caller waits for it to be exposed.
inline std::unique_ptr<CTarnwickDlg> ShowLoopbackWindow(quint16 devicePort, quint16 listenPort) {
  auto window = LoopbackWindow(devicePort, listenPort);
  window->resize(900, 600);
  window->show();
  return window;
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

// A transport without sockets: it records what the window sends, and a
// test hands datagrams to the window as the event loop would.
class FakeTransport : public FakeCardListing<ITransport> {
 public:
  void SetSink(ITransportSink* sink) override { m_pSink = sink; }
  bool OpenSockets() override {
    if (failOpen) {
      if (m_pSink) m_pSink->OnSocketError(MessageId::BindFailure, 98, Message{MessageId::PortInUse, {"9001"}});
      return false;
    }
    open = true;
    return true;
  }
  void CloseSockets() override { open = false; }
  bool IsOpen() const override { return open; }
  bool SendBytes(const PacketBytes& bytes) override {
    const DevicePacket packet = DecodePacket(bytes).packet;
    sent.push_back(packet);
    // Devices answer a scan from the event loop, as datagrams arrive.
    if (packet.command == CMD_SCAN && !answersToScans.empty()) {
      QTimer::singleShot(0, [this, alive = m_alive] {
        if (*alive) Deliver(answersToScans);
      });
    }
    return true;
  }

  // A change request, by one card: recorded with the card's addresses.
  bool SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    sentByCard.push_back(CardsText(card));
    return SendBytes(bytes);
  }

  // Datagrams arriving, in order, from `sender`, by the card with the
  // system's index `cardIndex` (0: the system did not say).
  void Deliver(const std::vector<DevicePacket>& packets, const std::string& sender = "192.168.1.10",
               int cardIndex = 0) {
    std::vector<ReceivedPacket> batch;
    for (const DevicePacket& p : packets) batch.push_back(ReceivedPacket{p, sender, kDevicePort, cardIndex});
    if (m_pSink) m_pSink->OnPackets(batch);
  }

  ~FakeTransport() override { *m_alive = false; }


  bool open = false;
  bool failOpen = false;
  std::vector<DevicePacket> sent;
  std::vector<std::string> sentByCard;  // each request sent by one card: its addresses
  std::vector<DevicePacket> answersToScans;  // what the devices answer to every scan

 private:
  ITransportSink* m_pSink = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A window on a fake transport; `fake` is set to the transport it owns.
// The devices answer every scan with `answers`, the window's first scan
// (made as it opens) included.
inline std::unique_ptr<CTarnwickDlg> FakeWindow(FakeTransport*& fake, std::vector<DevicePacket> answers = {},
                                                std::function<bool(const std::string&)> openWebPage = {}) {
  auto transport = std::make_unique<FakeTransport>();
  transport->answersToScans = std::move(answers);
  fake = transport.get();
  return std::make_unique<CTarnwickDlg>(CTarnwickDlg::Parts{std::move(transport), std::move(openWebPage)});
}

// The same on a fake transport that sends by `cards`, as a computer with
// those network cards would.
inline std::unique_ptr<CTarnwickDlg> FakeCardsWindow(FakeTransport*& fake, std::vector<NetworkCard> cards,
                                                     std::vector<DevicePacket> answers = {},
                                                     std::function<bool(const std::string&)> openWebPage = {}) {
  auto transport = std::make_unique<FakeTransport>();
  transport->answersToScans = std::move(answers);
  transport->byCards = true;
  transport->cards = std::move(cards);
  fake = transport.get();
  return std::make_unique<CTarnwickDlg>(CTarnwickDlg::Parts{std::move(transport), std::move(openWebPage)});
}

}  // namespace tarnwick::test

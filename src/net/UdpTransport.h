#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>
#include <QLoggingCategory>
#include <memory>
#include <vector>

#include "core/protocol/Transport.h"

Q_DECLARE_LOGGING_CATEGORY(lcScan)  // "tarnwick.scan", off by default

namespace tarnwick {

// Where requests go and where answers arrive. The defaults are the
// protocol's; tests and demos use loopback (127.255.255.255).
struct UdpEndpoints {
  QHostAddress destination{QStringLiteral("255.255.255.255")};
  quint16 devicePort = kDevicePort;
  quint16 listenPort = kListenPort;
};

// The two UDP sockets on QUdpSocket. Lives on the window's thread; drains
// every waiting datagram per readiness signal and hands them to the sink
// as one batch, in arrival order.
class UdpTransport : public QObject, public ITransport {
  Q_OBJECT

 public:
  explicit UdpTransport(const UdpEndpoints& endpoints = {}, QObject* parent = nullptr);
  ~UdpTransport() override;

  void SetSink(ITransportSink* sink) override;
  bool OpenSockets() override;
  void CloseSockets() override;
  bool IsOpen() const override;
  bool SendBytes(const PacketBytes& bytes) override;

  const UdpEndpoints& Endpoints() const { return m_endpoints; }
  // Datagrams of another length than 120 bytes dropped so far.
  quint64 DroppedDatagrams() const { return m_nDropped; }
  quint64 ReceivedDatagrams() const { return m_nReceived; }
  // Receive buffer size the system granted (0 before OpenSockets).
  int ReceiveBufferSize() const { return m_nReceiveBuffer; }

 private:
  void OnReadyRead();
  void OnSocketErrorOccurred(QAbstractSocket::SocketError error);

  UdpEndpoints m_endpoints;
  ITransportSink* m_pSink = nullptr;
  std::unique_ptr<QUdpSocket> m_sockSend;
  std::unique_ptr<QUdpSocket> m_sockRecv;
  std::vector<ReceivedPacket> m_batch;
  quint64 m_nDropped = 0;
  quint64 m_nReceived = 0;
  int m_nReceiveBuffer = 0;
};

}  // namespace tarnwick

#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <span>

#include "core/protocol/Transport.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

// The transport of one command run: opens the two sockets, sends packets,
// and waits in a local event loop while answers are handed to the current
// handler. The first socket failure ends every wait and is kept as its
// "%s : %d" text.
class TransportSession : public ITransportSink {
 public:
  using PacketHandler = std::function<void(const ReceivedPacket&)>;

  explicit TransportSession(const UdpEndpoints& endpoints);
  ~TransportSession() override;

  bool Open();
  bool Send(const DevicePacket& packet);
  // The same for a request encoded already (its sender wipes the bytes).
  bool SendBytes(const PacketBytes& bytes);

  // Every datagram that arrives from now on goes to `handler`.
  void SetHandler(PacketHandler handler) { m_fnHandler = std::move(handler); }

  // Runs the event loop until `done` is true, a socket fails or the deadline
  // passes. `tick` runs about every 20 ms (sends, progress). Returns false
  // only on a socket failure.
  bool Wait(QDeadlineTimer deadline, const std::function<bool()>& done,
            const std::function<void()>& tick = {});

  bool Failed() const { return !m_error.isEmpty(); }
  const QString& ErrorText() const { return m_error; }

  // ITransportSink
  void OnSocketError(const std::string& text, int code, const std::string& detail = {}) override;
  void OnPackets(std::span<const ReceivedPacket> packets) override;

 private:
  UdpTransport m_transport;
  PacketHandler m_fnHandler;
  QString m_error;
};

}  // namespace tarnwick::cli

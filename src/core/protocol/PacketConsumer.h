#pragma once

#include <span>

#include "core/protocol/Transport.h"

namespace tarnwick {

// Something that takes the datagrams for a while, in place of their usual
// receiver: a plan run takes them from the window's scan logic
// (ScanController::ForwardPacketsTo) and from tarnwick-cli's session.
class IPacketConsumer {
 public:
  virtual ~IPacketConsumer() = default;
  // Every datagram read since the last call, in arrival order.
  virtual void OnPackets(std::span<const ReceivedPacket> packets) = 0;
};

}  // namespace tarnwick

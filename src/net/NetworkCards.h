#pragma once

#include <vector>

#include "core/protocol/NetworkCard.h"

namespace tarnwick {

// Every IPv4 address of every network card that is up, can broadcast and
// is not loopback, read from the system now, in the system's order of
// cards. Point-to-point links (most VPNs) cannot broadcast and are left out.
std::vector<NetworkCard> ReadNetworkCards();

}  // namespace tarnwick

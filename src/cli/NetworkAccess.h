#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/protocol/NetworkCard.h"
#include "core/protocol/Transport.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

// Where the commands get the network cards and the transport from: the
// system's by default. Tests put a fixed list of cards in, or a transport
// that wraps the real one.
struct NetworkAccess {
  using CardSource = std::function<std::vector<NetworkCard>()>;
  using TransportMaker = std::function<std::unique_ptr<ITransport>(const UdpEndpoints&)>;

  CardSource cardSource;         // empty: ReadNetworkCards()
  TransportMaker makeTransport;  // empty: a UdpTransport

  // Every usable card, read now from the same place the transport reads
  // its cards from.
  std::vector<NetworkCard> Cards() const;
  // `endpoints` with the card source filled in, so the transport lists the
  // same cards as the command.
  UdpEndpoints Complete(UdpEndpoints endpoints) const;
  std::unique_ptr<ITransport> MakeTransport(const UdpEndpoints& endpoints) const;
};

// Checks the --interface values against the usable cards: empty when each
// names a card (CardMatches), else the usage error naming the first value
// that does not and listing the cards there are.
QString CardChoiceError(const QStringList& choice, const std::vector<NetworkCard>& cards);

// "No usable network card (up, able to broadcast, not loopback)."
QString NoUsableCardText();

}  // namespace tarnwick::cli

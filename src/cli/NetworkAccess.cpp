#include "cli/NetworkAccess.h"

#include <QCoreApplication>
#include <algorithm>

#include "net/NetworkCards.h"

namespace tarnwick::cli {

std::vector<NetworkCard> NetworkAccess::Cards() const { return cardSource ? cardSource() : ReadNetworkCards(); }

UdpEndpoints NetworkAccess::Complete(UdpEndpoints endpoints) const {
  // Without an injected source the endpoints keep whatever card source they already carry.
  if (cardSource) endpoints.cardSource = cardSource;
  return endpoints;
}

std::unique_ptr<ITransport> NetworkAccess::MakeTransport(const UdpEndpoints& endpoints) const {
  const UdpEndpoints complete = Complete(endpoints);
  if (makeTransport) return makeTransport(complete);
  return std::make_unique<UdpTransport>(complete);
}

QString NoUsableCardText() {
  return QCoreApplication::translate("tarnwick-cli", "No usable network card (up, able to broadcast, not loopback).");
}

QString CardChoiceError(const QStringList& choice, const std::vector<NetworkCard>& cards) {
  for (const QString& value : choice) {
    const std::string wanted = value.toStdString();
    const bool bFound =
        std::any_of(cards.begin(), cards.end(), [&](const NetworkCard& card) { return CardMatches(card, wanted); });
    if (bFound) continue;
    if (cards.empty()) {
      return QCoreApplication::translate("tarnwick-cli", "--interface: '%1' is not a usable network card: %2")
          .arg(value, NoUsableCardText());
    }
    return QCoreApplication::translate("tarnwick-cli",
                                       "--interface: '%1' is not a usable network card; the usable ones are: %2")
        .arg(value, QString::fromStdString(CardsText(cards)));
  }
  return {};
}

}  // namespace tarnwick::cli

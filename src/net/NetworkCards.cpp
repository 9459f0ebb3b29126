#include "net/NetworkCards.h"

#include <QNetworkInterface>

namespace tarnwick {

std::vector<NetworkCard> ReadNetworkCards() {
  std::vector<NetworkCard> cards;
  for (const QNetworkInterface& card : QNetworkInterface::allInterfaces()) {
    const auto flags = card.flags();
    // A card without a link (no cable) stays in: it is where the operator
    // expects the devices, and a failed send there says so.
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanBroadcast) ||
        flags.testFlag(QNetworkInterface::IsLoopBack)) {
      continue;
    }
    for (const QNetworkAddressEntry& entry : card.addressEntries()) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      NetworkCard c;
#ifdef Q_OS_WIN
      // The names Windows itself shows ("Ethernet 2", "Wi-Fi"), in ipconfig
      // and the Settings; Qt's name() there is an internal one
      // ("ethernet_32769") no operator has seen.
      c.name = card.humanReadableName().toStdString();
#else
      c.name = card.name().toStdString();
#endif
      c.address = entry.ip().toIPv4Address();
      c.prefixLength = entry.prefixLength();
      c.index = card.index();
      cards.push_back(std::move(c));
    }
  }
  return cards;
}

}  // namespace tarnwick

#include "core/protocol/NetworkCard.h"

#include <algorithm>
#include <set>

#include "core/protocol/DottedQuad.h"

namespace tarnwick {

std::uint32_t NetworkCard::Netmask() const { return PrefixMask(prefixLength); }

std::uint32_t NetworkCard::DirectedBroadcast() const {
  if (prefixLength >= 31) return 0xFFFFFFFFu;
  return address | ~Netmask();
}

bool NetworkCard::Holds(std::uint32_t ip) const { return (ip & Netmask()) == (address & Netmask()); }

std::string NetworkCard::AddressText() const {
  return FormatDottedQuad(AddressOctets(address)) + "/" + std::to_string(prefixLength);
}

std::string NetworkCard::Label() const { return name + " " + AddressText(); }

const NetworkCard* CardHolding(std::string_view ipText, std::span<const NetworkCard> cards) {
  const auto ip = AddressValueLeadingZerosAllowed(ipText);
  if (!ip) return nullptr;
  for (const NetworkCard& card : cards) {
    if (card.Holds(*ip)) return &card;
  }
  return nullptr;
}

namespace {

bool AmongCards(int cardIndex, std::span<const NetworkCard> cards) {
  return cardIndex > 0 && std::any_of(cards.begin(), cards.end(),
                                      [cardIndex](const NetworkCard& card) { return card.index == cardIndex; });
}

}  // namespace

const NetworkCard* CardReaching(std::string_view ipText, int cardIndex, std::span<const NetworkCard> cards) {
  if (!AmongCards(cardIndex, cards)) return CardHolding(ipText, cards);
  const auto ip = AddressValueLeadingZerosAllowed(ipText);
  if (!ip) return nullptr;
  for (const NetworkCard& card : cards) {
    if (card.index == cardIndex && card.Holds(*ip)) return &card;
  }
  return nullptr;
}

std::vector<NetworkCard> CardsJudging(int cardIndex, std::span<const NetworkCard> cards) {
  if (!AmongCards(cardIndex, cards)) return {cards.begin(), cards.end()};
  return CardOfDevice(cardIndex, {}, cards);
}

Message OutsideReachMessage(std::string_view ip, int cardIndex, std::span<const NetworkCard> cards) {
  if (!AmongCards(cardIndex, cards)) return OutsideNetworksMessage(ip, cards);
  return {MessageId::OutsideItsCard, {std::string(ip), CardsText(CardsJudging(cardIndex, cards))}};
}

std::string CardNameOfIndex(int index, std::span<const NetworkCard> cards) {
  if (index <= 0) return {};
  for (const NetworkCard& card : cards) {
    if (card.index == index) return card.name;
  }
  return {};
}

int DistinctCardCount(std::span<const NetworkCard> cards) {
  std::set<std::string_view> names;
  for (const NetworkCard& card : cards) names.insert(card.name);
  return static_cast<int>(names.size());
}

std::string CardsText(std::span<const NetworkCard> cards) {
  std::string text;
  for (const NetworkCard& card : cards) {
    if (!text.empty()) text += ", ";
    text += card.Label();
  }
  return text;
}

bool CardMatches(const NetworkCard& card, std::string_view choice) {
  if (choice == card.name) return true;
  const auto octets = ParseDottedQuadNoLeadingZeros(choice);
  return octets && *octets == AddressOctets(card.address);
}

std::vector<NetworkCard> ChosenCards(std::span<const NetworkCard> cards, std::span<const std::string> choice) {
  std::vector<NetworkCard> chosen;
  for (const NetworkCard& card : cards) {
    const bool bChosen = choice.empty() || std::any_of(choice.begin(), choice.end(),
                                                       [&card](const std::string& c) { return CardMatches(card, c); });
    if (bChosen) chosen.push_back(card);
  }
  return chosen;
}

Message OutsideNetworksMessage(std::string_view ip, std::span<const NetworkCard> cards) {
  return {MessageId::OutsideNetworks, {std::string(ip), CardsText(cards)}};
}

Message CardSendFailureMessage(const NetworkCard& card) { return {MessageId::CardSendFailure, {card.Label()}}; }

std::vector<NetworkCard> CardOfDevice(int cardIndex, std::string_view sender, std::span<const NetworkCard> cards) {
  std::vector<NetworkCard> card;
  if (cardIndex > 0) {
    for (const NetworkCard& entry : cards) {
      if (entry.index == cardIndex) card.push_back(entry);
    }
    return card;
  }
  // A card is its name: the holder's other addresses go with it.
  const NetworkCard* holder = CardHolding(sender, cards);
  if (holder == nullptr) return card;
  const std::string name = holder->name;
  for (const NetworkCard& entry : cards) {
    if (entry.name == name) card.push_back(entry);
  }
  return card;
}

Message CardGoneMessage(std::string_view cardName) {
  if (cardName.empty()) return {MessageId::ChangeCardUnknown};
  return {MessageId::ChangeCardGone, {std::string(cardName)}};
}

}  // namespace tarnwick

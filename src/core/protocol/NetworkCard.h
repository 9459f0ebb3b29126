#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/Message.h"

namespace tarnwick {

// One IPv4 address of a network card that can reach devices: up, able to
// broadcast, not loopback. A card with two IPv4 addresses gives two
// entries with the same name and index.
struct NetworkCard {
  std::string name;           // the system's name: "eth0", "wlp2s0", "tw2"
  std::uint32_t address = 0;  // host byte order
  int prefixLength = 0;       // 0 to 32
  int index = 0;              // the system's interface index; 0 when unknown

  std::uint32_t Netmask() const;
  // The subnet's directed broadcast address (192.168.1.255 for
  // 192.168.1.20/24); for a /31 or /32 the address itself has none, and the
  // limited broadcast 255.255.255.255 is given instead.
  std::uint32_t DirectedBroadcast() const;
  // True when `ip` (host byte order) lies in this card's subnet.
  bool Holds(std::uint32_t ip) const;
  std::string AddressText() const;  // "10.0.0.5/24"
  std::string Label() const;        // "eth0 10.0.0.5/24"

  bool operator==(const NetworkCard&) const = default;
};

// The first card whose subnet holds the address `ipText` (a dotted quad as
// a device announces it), or nullptr: none does, or the text is not a plain
// dotted quad.
const NetworkCard* CardHolding(std::string_view ipText, std::span<const NetworkCard> cards);

// The card through which this computer reaches a device at `ipText`, or
// nullptr. The device's cable ends on the card its announcement came in by
// (`cardIndex`, the system's interface index): where that card is among
// `cards`, only its addresses' subnets count, and another card's subnet
// holding the address does not reach the device. Where the system did not
// say (0) or that card is not among `cards`, any card's subnet counts.
const NetworkCard* CardReaching(std::string_view ipText, int cardIndex, std::span<const NetworkCard> cards);

// The cards CardReaching judges a device by: the addresses of the card it
// answered on, or every card of `cards` (as above).
std::vector<NetworkCard> CardsJudging(int cardIndex, std::span<const NetworkCard> cards);

// Why a device at `ip` is not reached: the sentence of OutsideNetworks, or,
// where the card it answered on is known, of OutsideItsCard naming that
// card's addresses (CardsJudging).
Message OutsideReachMessage(std::string_view ip, int cardIndex, std::span<const NetworkCard> cards);

// The name of the card with the system's interface index `index`, or
// empty: 0 (unknown) or no such card among `cards`.
std::string CardNameOfIndex(int index, std::span<const NetworkCard> cards);

// Cards counted by name (two addresses of one card count once).
int DistinctCardCount(std::span<const NetworkCard> cards);

// The cards as a list for a sentence: "eth0 10.0.0.5/24, wlan0 192.168.1.20/24".
std::string CardsText(std::span<const NetworkCard> cards);

// True when `choice` names the card: its name, or its address as a dotted quad.
bool CardMatches(const NetworkCard& card, std::string_view choice);

// The cards of `cards` that `choice` names (CardMatches), in their order;
// an empty choice chooses them all.
std::vector<NetworkCard> ChosenCards(std::span<const NetworkCard> cards, std::span<const std::string> choice);

// Why a device at `ip` may not be reached: the sentence the operator sees
// for a device outside every card's subnet.
Message OutsideNetworksMessage(std::string_view ip, std::span<const NetworkCard> cards);

// The line added under a send failure on one card.
Message CardSendFailureMessage(const NetworkCard& card);

// The card a change request for a device leaves by. The request carries the
// device's password in clear text, so it goes out by one card only: the one
// the device's announcement came in by (`cardIndex`, the system's interface
// index), or, where the system did not say (0), the card whose subnet holds
// the address it announced from (`sender`). Gives every address of that card
// among `cards` (the cards requests go out by now), in their order; empty
// when none of them is that card, and then nothing may be sent.
std::vector<NetworkCard> CardOfDevice(int cardIndex, std::string_view sender, std::span<const NetworkCard> cards);

// Why a change request was not sent because CardOfDevice found no card:
// `cardName` is the card the device answered on, empty when not known.
Message CardGoneMessage(std::string_view cardName);

}  // namespace tarnwick

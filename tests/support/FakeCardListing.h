#pragma once
// The network-card half of a fake transport: the cards "the system" has,
// what the last ListCards read, the choice and the cards requests would
// go by. Header-only; include as "support/FakeCardListing.h".
//
//   class FakeTransport : public test::FakeCardListing<ITransport> { ... };

#include <string>
#include <vector>

#include "core/protocol/NetworkCard.h"

namespace tarnwick::test {

template <class Transport>
class FakeCardListing : public Transport {
 public:
  std::vector<NetworkCard> ListCards() override {
    ++cardReads;
    listed = cards;
    return listed;
  }
  void ChooseCards(const std::vector<std::string>& names) override { choice = names; }
  std::vector<NetworkCard> SendingCards() const override {
    if (!byCards) return {};
    return ChosenCards(listed, choice);
  }
  bool SendsByCards() const override { return byCards; }

  bool byCards = false;             // false: one fixed destination
  std::vector<NetworkCard> cards;   // what the system has now
  std::vector<NetworkCard> listed;  // what the last ListCards gave
  std::vector<std::string> choice;
  int cardReads = 0;
};

}  // namespace tarnwick::test

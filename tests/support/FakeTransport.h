#pragma once
// The tests' one transport without sockets: it records every request sent
// (its bytes, the record they decode to, when, by which card), fails as the
// UDP transport reports failures (through the sink), and hands the sink the
// datagrams a test makes up. Header-only, no Qt; include as
// "support/FakeTransport.h".

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/Clock.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "support/FakeCardListing.h"

namespace tarnwick::test {

class FakeTransport : public FakeCardListing<ITransport> {
 public:
  FakeTransport() = default;
  // Each send is also stamped with the time `clock` shows then (sentAt).
  explicit FakeTransport(const IClock& clock) : m_pClock(&clock) {}
  ~FakeTransport() override { *m_alive = false; }

  void SetSink(ITransportSink* s) override { sink = s; }
  bool OpenSockets() override {
    ++opens;
    if (failOpen) {
      if (sink) sink->OnSocketError(MessageId::BindFailure, 98, openFailure);
      return false;
    }
    open = true;
    return true;
  }
  void CloseSockets() override {
    open = false;
    ++closes;
  }
  bool IsOpen() const override { return open; }
  std::uint16_t AnswerPort() const override { return answerPort; }
  bool SendBytes(const PacketBytes& bytes) override {
    if (failSends) {
      if (sink) sink->OnSocketError(MessageId::SendFailure, 10065);
      return false;
    }
    // By cards: the failing ones report, as the UDP transport does.
    for (const NetworkCard& card : SendingCards()) {
      if (std::find(failingCards.begin(), failingCards.end(), card.name) != failingCards.end() && sink) {
        sink->OnSocketError(MessageId::SendFailure, 100, CardSendFailureMessage(card));
      }
    }
    sent.push_back(bytes);
    sentPackets.push_back(DecodePacket(bytes).packet);
    sentAt.push_back(m_pClock != nullptr ? m_pClock->Now() : std::chrono::steady_clock::time_point{});
    // The devices answer a scan: at once, or as `later` schedules it (the
    // Qt tests: from the event loop, as datagrams arrive).
    if (sentPackets.back().command == CMD_SCAN && !answersToScans.empty()) {
      auto deliver = [this, alive = m_alive] {
        if (*alive) Deliver(answersToScans);
      };
      if (later) {
        later(std::move(deliver));
      } else {
        deliver();
      }
    }
    return true;
  }
  // A change request, by one card: recorded with the card's addresses.
  bool SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    sentByCard.push_back(CardsText(card));
    return SendBytes(bytes);
  }
  // The system's count of dropped answers: none kept (`lost` empty), or
  // the count, which rises by one at each look while `losing`.
  std::optional<std::uint64_t> LostAnswers() const override {
    if (lost && losing) ++*lost;
    return lost;
  }

  DevicePacket SentPacket(std::size_t i) const { return sentPackets.at(i); }

  // Datagrams arriving, in order, from `sender`, by the card with the
  // system's index `cardIndex` (0: the system did not say).
  void Deliver(const std::vector<DevicePacket>& packets, const std::string& sender = "192.168.1.10",
               int cardIndex = 0) {
    std::vector<ReceivedPacket> batch;
    for (const DevicePacket& p : packets) batch.push_back(ReceivedPacket{p, sender, kDevicePort, cardIndex});
    if (sink) sink->OnPackets(batch);
  }

  ITransportSink* sink = nullptr;
  bool open = false;
  bool failOpen = false;               // OpenSockets reports a bind failure
  std::optional<Message> openFailure;  // ... with this cause
  int opens = 0;
  int closes = 0;
  bool failSends = false;
  std::vector<std::string> failingCards;  // by name: their sends fail
  std::uint16_t answerPort = kListenPort;
  mutable std::optional<std::uint64_t> lost;
  bool losing = false;

  std::vector<PacketBytes> sent;          // every request, as it went out
  std::vector<DevicePacket> sentPackets;  // ... and as it decodes
  std::vector<std::chrono::steady_clock::time_point> sentAt;
  std::vector<std::string> sentByCard;  // each request sent by one card: its addresses

  std::vector<DevicePacket> answersToScans;  // what the devices answer to every scan
  std::function<void(std::function<void()>)> later;

 private:
  const IClock* m_pClock = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tarnwick::test

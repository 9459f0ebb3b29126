#pragma once
// Network cards made by the test, and a transport that says it sends by
// such cards while it carries every request over loopback: the commands'
// handling of cards is tested without any card, and nothing leaves
// 127.0.0.0/8 even when a command runs without --broadcast.

#include <QHostAddress>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliHarness.h"
#include "cli/InProcessCli.h"
#include "cli/NetworkAccess.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/NetworkCard.h"
#include "net/UdpTransport.h"

namespace tarnwick::test {

inline NetworkCard Card(const char* name, const char* address, int prefixLength, int index) {
  NetworkCard card;
  card.name = name;
  const auto octets = ParseDottedQuadNoLeadingZeros(address);
  if (octets) card.address = AddressValue(*octets);
  card.prefixLength = prefixLength;
  card.index = index;
  return card;
}

// Only the cards: the commands read `cards`, the real transport sends.
inline cli::NetworkAccess FixedCards(std::vector<NetworkCard> cards) {
  cli::NetworkAccess access;
  access.cardSource = [cards] { return cards; };
  return access;
}

// What a CardsTransport saw, kept beyond the command that made it.
struct CardsTransportLog {
  std::vector<std::vector<std::string>> choices;  // every ChooseCards call
  int sends = 0;
  std::vector<std::string> byCard;  // each send by one card (a change): the card's addresses
};

// A UdpTransport to `Setup::destination` (a loopback address, whatever the
// command's destination) and the command's ports. On every send it reports
// each of `failing` as a card the request could not leave by (ENETDOWN);
// it says it sends by `sending`, and, unless `cameInBy` is 0, that every
// answer came in by the card of that system index. With bNoneSent the send
// fails as a whole.
class CardsTransport : public ITransport, private ITransportSink {
 public:
  struct Setup {
    std::vector<NetworkCard> sending;
    std::vector<NetworkCard> failing;
    bool bNoneSent = false;
    QHostAddress destination{QHostAddress::LocalHost};
    int cameInBy = 0;
  };

  CardsTransport(const UdpEndpoints& endpoints, Setup setup, std::shared_ptr<CardsTransportLog> log)
      : m_inner(OnLoopback(endpoints, setup.destination)),
        m_setup(std::move(setup)),
        m_log(std::move(log)),
        m_bLoopback(m_setup.destination.isLoopback()) {}

  void SetSink(ITransportSink* sink) override {
    m_pSink = sink;
    m_inner.SetSink(sink != nullptr ? this : nullptr);
  }
  bool OpenSockets() override { return m_inner.OpenSockets(); }
  void CloseSockets() override { m_inner.CloseSockets(); }
  bool IsOpen() const override { return m_inner.IsOpen(); }
  bool SendBytes(const PacketBytes& bytes) override {
    ++m_log->sends;
    for (const NetworkCard& card : m_setup.failing) {
      if (m_pSink) m_pSink->OnSocketError(MessageId::SendFailure, ENETDOWN, CardSendFailureMessage(card));
    }
    if (m_setup.bNoneSent) return false;
    // Never anywhere but loopback, whatever a test passes.
    if (!m_bLoopback) return false;
    return m_inner.SendBytes(bytes);
  }
  bool SendBytesByCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    m_log->byCard.push_back(CardsText(card));
    return SendBytes(bytes);
  }
  bool SendsByCards() const override { return !m_setup.sending.empty(); }
  std::vector<NetworkCard> ListCards() override {
    return m_inner.Endpoints().cardSource ? m_inner.Endpoints().cardSource() : std::vector<NetworkCard>{};
  }
  void ChooseCards(const std::vector<std::string>& choice) override { m_log->choices.push_back(choice); }
  std::vector<NetworkCard> SendingCards() const override { return m_setup.sending; }

 private:
  static UdpEndpoints OnLoopback(UdpEndpoints endpoints, const QHostAddress& destination) {
    endpoints.destination = destination;
    endpoints.byCards = false;
    return endpoints;
  }

  // What the loopback transport reports, as if it had come by a card.
  void OnSocketError(MessageId failure, int code, const std::optional<Message>& detail) override {
    if (m_pSink) m_pSink->OnSocketError(failure, code, detail);
  }
  void OnPackets(std::span<const ReceivedPacket> packets) override {
    if (!m_pSink) return;
    std::vector<ReceivedPacket> byCard(packets.begin(), packets.end());
    if (m_setup.cameInBy != 0) {
      for (ReceivedPacket& received : byCard) received.interfaceIndex = m_setup.cameInBy;
    }
    m_pSink->OnPackets(byCard);
  }

  UdpTransport m_inner;
  Setup m_setup;
  std::shared_ptr<CardsTransportLog> m_log;
  bool m_bLoopback;
  ITransportSink* m_pSink = nullptr;
};

// `cards` for the commands, and a CardsTransport made with `setup` for
// every session; `log` collects what the transports saw.
inline cli::NetworkAccess CardsAccess(std::vector<NetworkCard> cards, CardsTransport::Setup setup,
                                      std::shared_ptr<CardsTransportLog> log) {
  cli::NetworkAccess access = FixedCards(std::move(cards));
  access.makeTransport = [setup, log](const UdpEndpoints& endpoints) {
    return std::make_unique<CardsTransport>(endpoints, setup, log);
  };
  return access;
}

// Runs `tarnwick-cli args...` in process pointed at `device` by its ports
// alone, without --broadcast, so that the command sends by cards. Refused
// (finished false) unless `access` makes CardsTransports, which carry every
// request to loopback: the real transport would send to 255.255.255.255.
inline CliResult RunByCards(const cli::NetworkAccess& access, const QStringList& args, const FakeDevice& device,
                            CapturedConsole console = {}) {
  if (!access.makeTransport) return {};
  return RunInProcess(console,
                      args + QStringList{QStringLiteral("--port"), QString::number(device.Port()),
                                         QStringLiteral("--listen-port"), QString::number(device.ReplyPort())},
                      access);
}

}  // namespace tarnwick::test

#include "core/scan/Survey.h"

#include "core/protocol/DevicePacket.h"

namespace tarnwick {

Survey::Survey(std::size_t rowLimit) { m_table.SetRowLimit(rowLimit); }

void Survey::Enter(std::span<const ReceivedPacket> received) {
  std::vector<DevicePacket> run;
  std::vector<std::string> senders;
  std::vector<std::string> arrivals;
  std::vector<int> cardIndices;
  run.reserve(received.size());
  senders.reserve(received.size());
  arrivals.reserve(received.size());
  cardIndices.reserve(received.size());
  for (const ReceivedPacket& each : received) {
    if (each.packet.command != REPLY_DEVICE) continue;
    run.push_back(each.packet);
    senders.push_back(each.senderAddress);
    arrivals.push_back(CardNameOfIndex(each.interfaceIndex, m_table.Cards()));
    cardIndices.push_back(each.interfaceIndex);
  }
  m_table.Enter(run, senders, arrivals, cardIndices);
}

}  // namespace tarnwick

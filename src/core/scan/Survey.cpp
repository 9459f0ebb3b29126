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
  if (m_pRecorder == nullptr) return;
  for (const DevicePacket& packet : run) {
    if (m_answeredSet.insert(packet.macAddress).second) m_answered.push_back(packet.macAddress);
  }
}

void Survey::Clear() {
  m_table.Clear();
  m_answered.clear();
  m_answeredSet.clear();
}

void Survey::SetRecorder(ISiteRecorder* recorder) {
  m_pRecorder = recorder;
  m_answered.clear();
  m_answeredSet.clear();
  m_recordError.reset();
  m_bErrorTaken = false;
}

SeenPanel Survey::PanelOf(int row) const {
  const DevicePacket& record = m_table.Row(row);
  SeenPanel panel;
  panel.mac = SiteMac(record.macAddress.view());
  panel.model = record.model;
  panel.modelSuffix = record.modelSuffix;
  panel.settings = SettingsOf(record);
  const AnnouncedBy* announcers = m_table.AnnouncersOf(row);
  panel.sender = announcers != nullptr ? announcers->Newest().address : m_table.Sender(row);
  const int card = announcers != nullptr ? announcers->Newest().cardIndex : m_table.SenderCard(row);
  panel.card = CardNameOfIndex(card, m_table.Cards());
  return panel;
}

bool Survey::RecordSeen() {
  if (m_pRecorder == nullptr || m_answered.empty()) return true;
  std::vector<SeenPanel> panels;
  panels.reserve(m_answered.size());
  for (const MacText& mac : m_answered) {
    const int row = m_table.FindRow(mac.view());
    if (row >= 0) panels.push_back(PanelOf(row));  // else the full list refused it
  }
  if (!panels.empty() && !m_pRecorder->PanelsSeen(panels)) {
    if (!m_recordError) m_bErrorTaken = false;  // a new failure, to be told
    m_recordError = RecordErrorOf(*m_pRecorder);
    return false;
  }
  m_answered.clear();
  m_answeredSet.clear();
  m_recordError.reset();
  return true;
}

std::optional<Message> Survey::TakeRecordError() {
  if (!m_recordError || m_bErrorTaken) return std::nullopt;
  m_bErrorTaken = true;
  return m_recordError;
}

}  // namespace tarnwick

#include "core/change/ChangeEngine.h"

#include <algorithm>

#include "core/protocol/ChangeAnswer.h"

namespace tarnwick {

namespace {

// Other hosts kept per rescan: two already make a conflict, a few more name
// it well enough, and a host sending from many addresses cannot grow it.
constexpr std::size_t kMaxOtherHosts = 4;

}  // namespace

ChangeEngine::ChangeEngine(IChangeHost& host, IClock& clock, Timing timing)
    : m_host(host), m_clock(clock), m_timing(timing) {}

bool ChangeEngine::Start(const Target& target, ChangeRequest& request) {
  m_target = target;
  m_answer.reset();
  m_answerSender.clear();
  m_conflict.reset();
  m_shownByNew.reset();
  m_after.reset();
  m_afterSender.clear();
  m_others.clear();
  m_bRescanNotSent = false;
  m_cardError.reset();
  m_outcome = ChangeOutcome::Pending;
  m_step = Step::Idle;

  RequestBuild build = BuildSetNetworkRequest(target.mac, request);
  WipeSecret(request.password);
  m_request = request;
  EncodeResult encoded;
  if (build.ok()) encoded = EncodePacket(build.packet);
  build.packet.password.assign("");
  m_buildError = build.ok() ? encoded.error : build.error;
  const bool sent = !m_buildError && SendRequest(encoded.bytes);
  // The password has done its job: no copy of it stays in memory.
  WipeSecret(encoded.bytes);
  if (!sent) {
    Finish(ChangeOutcome::NotSent);
    return false;
  }
  m_step = Step::Answer;
  m_deadline = m_clock.Now() + m_timing.answerTime;
  return true;
}

// Only by the card the device answered on; where that card is gone,
// nothing goes out (never by the other cards instead).
bool ChangeEngine::SendRequest(const PacketBytes& bytes) {
  const std::optional<std::vector<NetworkCard>> cards = m_host.RequestCardsNow();
  if (!cards) return m_host.SendToDevices(bytes);
  const std::vector<NetworkCard> card = CardOfDevice(m_target.cardIndex, m_target.sender, *cards);
  if (card.empty()) {
    m_cardError = CardGoneMessage(m_target.cardName);
    return false;
  }
  return m_host.SendToCard(bytes, card);
}

bool ChangeEngine::Trusted(const std::string& sender) const {
  return sender == m_target.sender || (IpModeOf(m_request.ipType) == IpMode::Static && sender == m_request.ipAddress);
}

bool ChangeEngine::FromNewAddress(const std::string& sender) const {
  return IpModeOf(m_request.ipType) == IpMode::Static && sender == m_request.ipAddress && sender != m_target.sender;
}

// The clock is checked here too, so this turns false at the deadline even before Poll has moved
// the step on.
bool ChangeEngine::AwaitingAnswer() const { return m_step == Step::Answer && m_clock.Now() < m_deadline; }

bool ChangeEngine::Done() const { return m_step == Step::Done; }

bool ChangeEngine::OnPacket(const ReceivedPacket& received) {
  Poll();
  const DevicePacket& packet = received.packet;
  if (m_step == Step::Idle || m_step == Step::Done) return false;
  if (IsChangeAnswer(packet.command)) {
    if (!Trusted(received.senderAddress)) return false;
    if (!packet.macAddress.empty() && packet.macAddress.view() != m_target.mac) return false;
    if (m_step == Step::Answer) {
      TakeAnswer(packet.command, received.senderAddress);
    } else {
      TakeLateAnswer(packet.command, received.senderAddress);
    }
    return true;
  }
  if (m_step == Step::Rescan) {
    if (packet.command != REPLY_DEVICE || packet.macAddress.view() != m_target.mac) return false;
    TakeAnnouncement(received);
    return true;
  }
  return false;
}

void ChangeEngine::TakeAnswer(std::uint8_t code, const std::string& sender) {
  m_answer = code;
  m_answerSender = sender;
  m_host.OnChangeAnswered(code);
  if (m_step != Step::Answer) return;  // the host stopped the change
  if (code != REPLY_SET_OK) {
    if (FromNewAddress(sender)) {
      // Whoever holds the new address refused: the device's own address
      // may still answer "applied" to the same request.
      m_step = Step::Settle;
      m_deadline = m_clock.Now() + m_timing.scanTime;
      return;
    }
    Finish(ChangeOutcome::Refused);
    return;
  }
  m_step = Step::Rescan;
  const Clock::time_point now = m_clock.Now();
  m_schedule.Start(now, m_timing.scanTime);
  SendRescanDue(now);
}

// An answer after the first: only one that says otherwise than the first,
// from the other trusted address, changes anything.
void ChangeEngine::TakeLateAnswer(std::uint8_t code, const std::string& sender) {
  if (sender == m_answerSender) return;
  const bool bApplied = code == REPLY_SET_OK;
  if (bApplied == (m_answer == REPLY_SET_OK)) {
    // The two agree. While settling that is the device's own refusal: its
    // word, and no need to wait longer.
    if (m_step == Step::Settle) {
      m_answer = code;
      Finish(ChangeOutcome::Refused);
    }
    return;
  }
  ChangeConflict conflict;
  conflict.appliedBy = bApplied ? sender : m_answerSender;
  conflict.deniedBy = bApplied ? m_answerSender : sender;
  conflict.refusal = bApplied ? *m_answer : code;
  FinishConflict(std::move(conflict));
}

void ChangeEngine::TakeAnnouncement(const ReceivedPacket& received) {
  const std::string& sender = received.senderAddress;
  if (Trusted(sender)) {
    const bool bShows = RecordShowsChange(received.packet, m_request, m_target.bServerSettings);
    if (bShows && FromNewAddress(sender)) {
      // Counted when the rescan is over, unless the old address still
      // announces the device with other values meanwhile.
      if (!m_shownByNew) m_shownByNew = received.packet;
      return;
    }
    if (!bShows && m_shownByNew && !FromNewAddress(sender)) {
      FinishConflict({m_request.ipAddress, sender, std::nullopt, received.packet});
      return;
    }
    m_after = received.packet;
    m_afterSender = sender;
    if (bShows) Finish(ChangeOutcome::Confirmed);
    return;
  }
  const auto known = std::find_if(m_others.begin(), m_others.end(),
                                  [&](const auto& other) { return other.first == received.senderAddress; });
  if (known != m_others.end()) {
    known->second = received.packet;
  } else if (m_others.size() < kMaxOtherHosts) {
    m_others.emplace_back(received.senderAddress, received.packet);
  }
}

// The rescan's time has passed without a trusted address showing the values.
void ChangeEngine::EndRescan() {
  if (m_shownByNew) {
    m_after = m_shownByNew;
    m_afterSender = m_request.ipAddress;
    Finish(ChangeOutcome::Confirmed);
    return;
  }
  if (!m_after && IpModeOf(m_request.ipType) == IpMode::Dhcp && m_others.size() == 1) {
    // Under DHCP the device may have a new address: one host alone is it.
    m_after = m_others.front().second;
    m_afterSender = m_others.front().first;
    m_others.clear();
    if (RecordShowsChange(*m_after, m_request, m_target.bServerSettings)) {
      Finish(ChangeOutcome::Confirmed);
      return;
    }
  }
  Finish(ChangeOutcome::NotConfirmed);
}

bool ChangeEngine::SendRescanDue(Clock::time_point now) {
  // After a late Poll more than one request can be due; each is sent in turn.
  for (int due = m_schedule.TakeDue(now); due > 0; --due) {
    const EncodeResult encoded = EncodePacket(BuildScanRequest());
    if (!m_host.SendToDevices(encoded.bytes)) {
      m_bRescanNotSent = true;
      Finish(ChangeOutcome::NotConfirmed);
      return false;
    }
  }
  return true;
}

void ChangeEngine::Poll() {
  const Clock::time_point now = m_clock.Now();
  if (m_step == Step::Answer && now >= m_deadline) {
    Finish(ChangeOutcome::NoAnswer);
    return;
  }
  if (m_step == Step::Settle && now >= m_deadline) {
    Finish(ChangeOutcome::Refused);
    return;
  }
  if (m_step != Step::Rescan || !SendRescanDue(now)) return;
  if (m_schedule.Over(now)) EndRescan();
}

void ChangeEngine::Stop() {
  if (m_step == Step::Answer) Finish(ChangeOutcome::NoAnswer);
  if (m_step == Step::Settle) Finish(ChangeOutcome::Refused);
  if (m_step == Step::Rescan) Finish(ChangeOutcome::NotConfirmed);
}

std::vector<std::string> ChangeEngine::OtherHosts() const {
  std::vector<std::string> hosts;
  for (const auto& [sender, record] : m_others) hosts.push_back(sender);
  return hosts;
}

// Neither side's values are the device's for sure: nothing is kept as
// what the device shows.
void ChangeEngine::FinishConflict(ChangeConflict conflict) {
  m_conflict = std::move(conflict);
  m_after.reset();
  m_afterSender.clear();
  m_shownByNew.reset();
  Finish(ChangeOutcome::Conflict);
}

void ChangeEngine::Finish(ChangeOutcome outcome) {
  m_outcome = outcome;
  m_step = Step::Done;
}

}  // namespace tarnwick

#include "core/change/Change.h"

#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/VisibleText.h"

namespace tarnwick {

namespace {

std::string Joined(const std::vector<std::string>& values, const char* separator) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : separator) + value;
  return text;
}

// Confirmed or not, by what the rescan brought.
Message RescanMessage(const ChangeResult& result) {
  if (result.outcome == ChangeOutcome::Confirmed) return {MessageId::ChangeConfirmed};
  if (result.bRescanNotSent) return {MessageId::RescanNotSent};
  if (result.after) {
    return {MessageId::RescanShowsOtherwise, {result.mac, result.afterSender}, {}, {SettingsMessage(*result.after)}};
  }
  if (!result.otherHosts.empty())
    return {MessageId::RescanOthersOnly, {result.mac, Joined(result.otherHosts, " and ")}};
  return {MessageId::RescanSilent, {}, {}, {SecondsMessage(result.scanTime)}};
}

}  // namespace

Change::Change(IChangeHost& host, IClock& clock, Timing timing)
    : m_engine(host, clock, {.answerTime = timing.answerTime, .scanTime = timing.scanTime}), m_timing(timing) {}

bool Change::Start(const ChangeEngine::Target& target, ChangeRequest& request) {
  m_bStarted = true;
  return m_engine.Start(target, request);
}

ChangeResult Change::Result() const {
  ChangeResult result;
  result.outcome = m_engine.Outcome();
  result.mac = m_engine.Device().mac;
  result.answer = m_engine.Answer();
  result.conflict = m_engine.Conflict();
  result.after = m_engine.After();
  result.afterSender = m_engine.AfterSender();
  result.otherHosts = m_engine.OtherHosts();
  result.bRescanNotSent = m_engine.RescanNotSent();
  result.notSentReason = m_engine.BuildError() ? m_engine.BuildError() : m_engine.CardError();
  result.answerTime = m_timing.answerTime;
  result.scanTime = m_timing.scanTime;
  return result;
}

Message ChangeResultMessage(const ChangeResult& result) {
  Message message;
  switch (result.outcome) {
    case ChangeOutcome::Refused:
      return ChangeAnswerMessage(result.answer.value_or(0));
    case ChangeOutcome::Conflict:
      message = result.conflict ? ConflictNote(*result.conflict)
                                : Message{MessageId::RescanSilent, {}, {}, {SecondsMessage(result.scanTime)}};
      break;
    case ChangeOutcome::NotSent:
      return result.notSentReason.value_or(Message{MessageId::NotSentUnsent});
    case ChangeOutcome::Pending:
    case ChangeOutcome::NoAnswer:
      message = {MessageId::ChangeNoAnswer, {result.mac}, {}, {SecondsMessage(result.answerTime)}};
      break;
    case ChangeOutcome::Confirmed:
    case ChangeOutcome::NotConfirmed:
      message = RescanMessage(result);
      break;
  }
  return WithVisibleValues(std::move(message));
}

Message ConflictNote(const ChangeConflict& conflict) {
  if (conflict.refusal) {
    return {MessageId::AnswersContradict,
            {conflict.appliedBy, conflict.deniedBy},
            {},
            {ChangeAnswerMessage(*conflict.refusal)}};
  }
  if (!conflict.shows) return {MessageId::RescanContradicts, {conflict.appliedBy, conflict.deniedBy, std::string()}};
  return {
      MessageId::RescanContradicts, {conflict.appliedBy, conflict.deniedBy}, {}, {SettingsMessage(*conflict.shows)}};
}

Message SettingsMessage(const DevicePacket& record) {
  ChangeRequest values{record.ipType,
                       record.ipAddress.str(),
                       record.subnetMask.str(),
                       record.gateway.str(),
                       record.serverIp.str(),
                       record.serverPort,
                       {}};
  return SettingsMessage(values);
}

Message SettingsMessage(const ChangeRequest& request) {
  return {
      IpModeOf(request.ipType) == IpMode::Dhcp ? MessageId::SettingsDhcp : MessageId::SettingsStatic,
      {request.ipAddress, request.subnetMask, request.gateway, request.serverIp, std::to_string(request.serverPort)}};
}

Message SecondsMessage(std::chrono::milliseconds time) {
  const long long ms = time.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return {MessageId::Seconds, {text}};
}

}  // namespace tarnwick

#include "core/change/Change.h"

#include <utility>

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
    : m_host(*this, host),
      m_engine(m_host, clock, {.answerTime = timing.answerTime, .scanTime = timing.scanTime}),
      m_timing(timing) {}

void Change::AnswerFirst::OnChangeAnswered(std::uint8_t code) {
  m_change.RecordAnswer();
  m_host.OnChangeAnswered(code);
}

void Change::SetRecorder(ISiteRecorder* recorder, ChangeSource source, std::optional<std::int64_t> run) {
  m_pRecorder = recorder;
  m_source = source;
  m_run = run;
}

bool Change::Start(const ChangeEngine::Target& target, ChangeRequest& request, std::optional<DevicePacket> before) {
  // A change under way is dropped for the new one: its request went out,
  // so the journal has its end (as a stop ends it) before the next.
  if (m_pRecorder != nullptr && Running()) Stop();
  m_bStarted = true;
  m_bRecorded = false;
  m_recordError.reset();
  m_before = std::move(before);
  const bool sent = m_engine.Start(target, request);
  m_request = request;  // the engine has wiped its password
  RecordIfEnded();
  return sent;
}

bool Change::OnPacket(const ReceivedPacket& received) {
  const bool taken = m_engine.OnPacket(received);
  RecordIfEnded();
  return taken;
}

void Change::Poll() {
  m_engine.Poll();
  RecordIfEnded();
}

void Change::Stop() {
  m_engine.Stop();
  RecordIfEnded();
}

// "Applied" as it comes: the device may have its new values from now on,
// and the rescan that confirms them can take seconds, so the journal holds
// the change even when the program is killed before the rescan ends.
void Change::RecordAnswer() {
  if (m_pRecorder == nullptr) return;
  if (std::optional<ChangeRecord> record = AppliedRecordOf(m_engine, m_request, m_before)) Record(std::move(*record));
}

// Once per change, as soon as it has ended: the journal holds it even when
// the program is killed right after.
void Change::RecordIfEnded() {
  if (m_pRecorder == nullptr || m_bRecorded || !m_engine.Done()) return;
  m_bRecorded = true;
  if (std::optional<ChangeRecord> record = ChangeRecordOf(m_engine, m_request, m_before)) Record(std::move(*record));
}

// A write that fails is told with the change's end; a later write of the
// same change is still tried.
void Change::Record(ChangeRecord record) {
  record.source = m_source;
  record.run = m_run;
  if (!m_pRecorder->ChangeEnded(record)) m_recordError = RecordErrorOf(*m_pRecorder);
}

RecordedOutcome RecordedOutcomeOf(ChangeOutcome outcome) {
  switch (outcome) {
    case ChangeOutcome::Confirmed:
      return RecordedOutcome::Confirmed;
    case ChangeOutcome::NotConfirmed:
      return RecordedOutcome::NotConfirmed;
    case ChangeOutcome::Refused:
      return RecordedOutcome::Refused;
    case ChangeOutcome::NoAnswer:
      return RecordedOutcome::NoAnswer;
    case ChangeOutcome::Conflict:
      return RecordedOutcome::Conflict;
    case ChangeOutcome::Pending:
    case ChangeOutcome::NotSent:
      break;
  }
  return RecordedOutcome::NotSent;
}

namespace {

// What every entry of the change says: the device, its values before and
// those asked for, and its answer so far. A model without server settings
// gets the request's placeholder server (0.0.0.0 port 20000), which it
// does not take: its entry keeps the server it showed, so the journal
// does not tell of a server change that never was.
ChangeRecord RecordOf(const ChangeEngine& engine, const ChangeRequest& request,
                      const std::optional<DevicePacket>& before) {
  ChangeRecord record;
  record.mac = SiteMac(engine.Device().mac);
  if (before) record.before = SettingsOf(*before);
  record.after = SettingsOf(request);
  if (!engine.Device().bServerSettings) {
    record.after.serverIp = record.before ? record.before->serverIp : std::string();
    record.after.serverPort = record.before ? record.before->serverPort : 0;
  }
  record.answer = engine.Answer();
  return record;
}

}  // namespace

std::optional<ChangeRecord> AppliedRecordOf(const ChangeEngine& engine, const ChangeRequest& request,
                                            const std::optional<DevicePacket>& before) {
  if (engine.Done() || engine.Answer() != REPLY_SET_OK) return std::nullopt;
  ChangeRecord record = RecordOf(engine, request, before);
  record.outcome = RecordedOutcome::Applied;
  return record;
}

std::optional<ChangeRecord> ChangeRecordOf(const ChangeEngine& engine, const ChangeRequest& request,
                                           const std::optional<DevicePacket>& before) {
  if (!engine.Done()) return std::nullopt;
  const ChangeOutcome outcome = engine.Outcome();
  if (outcome == ChangeOutcome::NotSent && (engine.BuildError() || !before)) return std::nullopt;
  ChangeRecord record = RecordOf(engine, request, before);
  record.outcome = RecordedOutcomeOf(outcome);
  record.bConfirmed = outcome == ChangeOutcome::Confirmed;
  return record;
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
  result.recordError = m_recordError;
  return result;
}

namespace {

Message OutcomeMessage(const ChangeResult& result) {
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

}  // namespace

Message ChangeResultMessage(const ChangeResult& result) {
  Message message = OutcomeMessage(result);
  if (!result.recordError) return message;
  return {MessageId::NotRecorded, {}, {}, {std::move(message), *result.recordError}};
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

#include "core/plan/PlanRunner.h"

#include <algorithm>
#include <map>

#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/DottedQuad.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick {

ApplyStart MissingConsent(const PlanCheck& check, ApplyConsent consent, bool bPasswordEmpty) {
  if (check.ProblemRows() > 0 && !consent.bSkipProblemRows) return ApplyStart::ProblemRows;
  if (check.OutsideRows() > 0 && !consent.bOutsideNetworks) return ApplyStart::OutsideNetworks;
  if (bPasswordEmpty && check.RowsToSend() > 0 && !consent.bEmptyPassword) return ApplyStart::EmptyPassword;
  return ApplyStart::Started;
}

struct PlanRunner::Impl {
  Impl(std::vector<PlanRow> r, IPlanRunnerHost& h, IClock& c, Timing t)
      : rows(std::move(r)),
        host(h),
        clock(c),
        timing(t),
        engine(h, c, {.answerTime = t.answerTime, .scanTime = t.scanTime}),
        outcomes(rows.size()) {}

  std::vector<PlanRow> rows;
  IPlanRunnerHost& host;
  IClock& clock;
  Timing timing;
  ChangeEngine engine;
  Phase phase = Phase::Idle;
  DeviceTable survey;
  ScanSchedule schedule;  // the scan before the run
  PlanCheck check;
  std::vector<RowOutcome> outcomes;
  std::string password;
  ApplyConsent consent;
  bool bCancel = false;
  std::size_t next = 0;                                       // position in check.order
  int current = -1;                                           // the row whose change is under way, or -1
  std::map<std::uint32_t, std::vector<std::size_t>> holders;  // see IndexHolders

  PlannedChange& Change() { return check.changes[static_cast<std::size_t>(current)]; }
  RowOutcome& Outcome() { return outcomes[static_cast<std::size_t>(current)]; }

  // False when a scan request could not be sent.
  bool SendSurveyDue() {
    for (int due = schedule.TakeDue(clock.Now()); due > 0; --due) {
      const EncodeResult encoded = EncodePacket(BuildScanRequest());
      if (!host.SendToDevices(encoded.bytes)) return false;
    }
    return true;
  }

  void FinishSurvey() {
    phase = Phase::Checked;
    std::vector<SurveyedDevice> devices;
    for (int row = 0; row < survey.RowCount(); ++row) {
      devices.push_back({survey.Row(row), survey.Sender(row), survey.OtherSender(row), survey.SenderCard(row)});
    }
    check = CheckPlan(rows, devices, host.SendingCards());
    outcomes.assign(rows.size(), RowOutcome{});
    host.OnSurveyDone();
  }

  // Goes on with the next row of the order that has something to send.
  void Advance() {
    while (next < check.order.size()) {
      current = check.order[next];
      if (Outcome().state != RowState::Waiting) {
        ++next;
        host.OnRowDone(current);
        continue;
      }
      if (bCancel) break;
      if (HoldIfTaken()) continue;
      if (Send()) return;
    }
    for (RowOutcome& outcome : outcomes) {
      if (outcome.state == RowState::Waiting) {
        outcome.state = RowState::Stopped;
        outcome.note = Message{*WordsOf(RowState::Stopped).result};
      }
    }
    while (next < check.order.size()) {
      const int row = check.order[next++];
      host.OnRowDone(row);
    }
    Finish();
  }

  // The address a row's device is at now: where the rescan saw it after a
  // confirmed change, else where the scan before the run saw it.
  std::optional<std::uint32_t> AddressNow(std::size_t row) const {
    const PlannedChange& change = check.changes[row];
    const RowOutcome& outcome = outcomes[row];
    const DevicePacket* record = outcome.state == RowState::Confirmed && outcome.after ? &*outcome.after
                                 : change.device                                       ? &*change.device
                                                                                       : nullptr;
    if (record == nullptr) return std::nullopt;
    return AddressValueLeadingZerosAllowed(record->ipAddress.view());
  }

  // Ends the current row as AddressHeld when the static address it is to
  // take is still another row's device's; true then.
  bool HoldIfTaken() {
    const PlannedChange& change = Change();
    if (IpModeOf(change.request.ipType) == IpMode::Dhcp) return false;
    const std::optional<std::uint32_t> target = AddressValueLeadingZerosAllowed(change.request.ipAddress);
    if (!target) return false;
    const auto held = holders.find(*target);
    if (held == holders.end()) return false;
    for (const std::size_t row : held->second) {
      if (static_cast<int>(row) == current || AddressNow(row) != target) continue;
      RowOutcome& outcome = Outcome();
      outcome.state = RowState::AddressHeld;
      outcome.note = Message{MessageId::NotSentAddressHeld,
                             {change.request.ipAddress, std::to_string(check.changes[row].row.line)}};
      return true;
    }
    return false;
  }

  // The rows by the address their device is at, for HoldIfTaken: where
  // the scan saw it; a confirmed change adds where it went.
  void IndexHolders() {
    holders.clear();
    for (std::size_t row = 0; row < check.changes.size(); ++row) {
      if (const auto address = AddressNow(row)) holders[*address].push_back(row);
    }
  }

  // Sends the current row's request; false when it did not go out (the
  // row is done then, and the run stops).
  bool Send() {
    PlannedChange& change = Change();
    host.OnRowStarted(current);
    ChangeRequest request = change.request;
    request.password = password;
    const bool sent = engine.Start(
        {change.device->macAddress.str(), change.sender, change.bServerSettings, change.cardIndex, change.cardName},
        request);
    if (!sent) {
      Record();  // NotSent; Advance goes on with the next row
      return false;
    }
    Outcome().state = RowState::Sending;
    return true;
  }

  // The current row's outcome, from the engine.
  void Record() {
    RowOutcome& outcome = Outcome();
    outcome.answer = engine.Answer();
    outcome.after = engine.After();
    switch (engine.Outcome()) {
      case ChangeOutcome::Pending:
        break;
      case ChangeOutcome::NotSent: {
        const std::optional<Message>& error = engine.BuildError() ? engine.BuildError() : engine.CardError();
        outcome.state = RowState::NotSent;
        outcome.note = error ? Message{MessageId::NotSent, {}, {}, {*error}} : Message{MessageId::NotSentUnsent};
        // A socket that failed once fails for every row; a card that is
        // gone costs only the rows of its devices.
        if (!engine.CardError()) bCancel = true;
        break;
      }
      case ChangeOutcome::NoAnswer:
        outcome.state = RowState::NoAnswer;
        outcome.note = Message{MessageId::NoAnswerWithin, {}, {}, {SecondsMessage(timing.answerTime)}};
        break;
      case ChangeOutcome::Refused:
        outcome.state = RowState::Refused;
        outcome.note = ChangeAnswerMessage(*engine.Answer());
        break;
      case ChangeOutcome::Confirmed:
        outcome.state = RowState::Confirmed;
        outcome.note.reset();
        if (const auto address = AddressNow(static_cast<std::size_t>(current))) {
          holders[*address].push_back(static_cast<std::size_t>(current));
        }
        break;
      case ChangeOutcome::Conflict:
        outcome.state = RowState::NotConfirmed;
        outcome.note = ConflictNote(*engine.Conflict());
        break;
      case ChangeOutcome::NotConfirmed:
        outcome.state = RowState::NotConfirmed;
        outcome.note = NotConfirmedNote();
        if (engine.RescanNotSent()) bCancel = true;
        break;
    }
  }

  // Ends the current row once its change is done, and goes on.
  void EndRowIfDone() {
    if (current < 0 || !engine.Done()) return;
    Record();
    ++next;
    host.OnRowDone(current);
    // A cancel already asked for takes precedence: the run goes to Advance and stops instead of
    // resting for a password.
    if (Outcome().state == RowState::Refused && Outcome().answer == REPLY_BAD_PASSWORD && !bCancel) {
      phase = Phase::PasswordRefused;
      // The callback may resume or end the run before it returns, so nothing is touched after it.
      host.OnPasswordRefused(current);
      return;
    }
    Advance();
  }

  // Goes on after the rest on a refused password.
  void Resume() {
    phase = Phase::Applying;
    Advance();
  }

  Message NotConfirmedNote() const {
    if (engine.RescanNotSent()) return {MessageId::RescanNotSent};
    if (const auto& after = engine.After()) return {MessageId::RescanShows, {}, {}, {SettingsMessage(*after)}};
    const std::vector<std::string> others = engine.OtherHosts();
    if (!others.empty()) {
      std::string hosts;
      for (const std::string& host : others) hosts += (hosts.empty() ? "" : " and ") + host;
      return {MessageId::RescanOtherHosts, {hosts}};
    }
    return {MessageId::RescanNoAnswer, {}, {}, {SecondsMessage(timing.scanTime)}};
  }

  void Finish() {
    phase = Phase::Done;
    current = -1;
    WipeSecret(password);
    host.OnRunDone();
  }
};

PlanRunner::PlanRunner(std::vector<PlanRow> rows, IPlanRunnerHost& host, IClock& clock, Timing timing)
    : m_pImpl(std::make_unique<Impl>(std::move(rows), host, clock, timing)) {}

PlanRunner::~PlanRunner() { WipeSecret(m_pImpl->password); }

bool PlanRunner::StartSurvey() {
  Impl& d = *m_pImpl;
  if (d.phase == Phase::Surveying || d.phase == Phase::Applying) return false;
  d.survey.Clear();
  d.phase = Phase::Surveying;
  d.schedule.Start(d.clock.Now(), d.timing.scanTime);
  if (!d.SendSurveyDue()) {
    d.phase = Phase::Idle;
    return false;
  }
  return true;
}

std::size_t PlanRunner::SurveyDropped() const { return m_pImpl->survey.Dropped(); }

const PlanCheck& PlanRunner::Check() const { return m_pImpl->check; }

ApplyStart PlanRunner::StartApply(std::string& password, ApplyConsent consent) {
  Impl& d = *m_pImpl;
  const ApplyStart verdict =
      d.phase != Phase::Checked ? ApplyStart::NotReady : MissingConsent(d.check, consent, password.empty());
  if (verdict != ApplyStart::Started) {
    WipeSecret(password);
    return verdict;
  }
  d.consent = consent;
  d.password = password;
  WipeSecret(password);
  d.outcomes.assign(d.rows.size(), RowOutcome{});
  for (std::size_t i = 0; i < d.check.changes.size(); ++i) {
    const PlannedChange& change = d.check.changes[i];
    RowOutcome& outcome = d.outcomes[i];
    if (!change.ok()) {
      outcome.state = RowState::Skipped;
      outcome.note = Message{MessageId::Skipped, {}, {}, change.problems};
    } else if (change.bUnchanged) {
      outcome.state = RowState::Unchanged;
      outcome.note = Message{*WordsOf(RowState::Unchanged).result};
    }
  }
  d.IndexHolders();
  d.phase = Phase::Applying;
  d.bCancel = false;
  d.next = 0;
  d.Advance();
  return ApplyStart::Started;
}

int PlanRunner::RefusedRow() const {
  const Impl& d = *m_pImpl;
  return d.phase == Phase::PasswordRefused ? d.current : -1;
}

// bEmptyPassword covers this call alone; it is not added to consent. True means the run went on,
// not that the device took the password.
bool PlanRunner::RetypePassword(std::string& password, bool bEmptyPassword) {
  Impl& d = *m_pImpl;
  if (d.phase != Phase::PasswordRefused || (password.empty() && !d.consent.bEmptyPassword && !bEmptyPassword)) {
    WipeSecret(password);
    return false;
  }
  WipeSecret(d.password);
  d.password = password;
  WipeSecret(password);
  // The refused row is asked again: back to its place in the order.
  d.Outcome() = RowOutcome{};
  --d.next;
  d.Resume();
  return true;
}

void PlanRunner::SkipRefusedRow() {
  Impl& d = *m_pImpl;
  if (d.phase == Phase::PasswordRefused) d.Resume();
}

void PlanRunner::Cancel() {
  Impl& d = *m_pImpl;
  if (d.phase == Phase::Surveying) {
    d.phase = Phase::Idle;
    d.survey.Clear();
    return;
  }
  // Only a flag: the request is already out, and the engine still finishes the row through Poll
  // and OnPackets.
  if (d.phase == Phase::Applying) d.bCancel = true;
  if (d.phase == Phase::PasswordRefused) {
    d.bCancel = true;
    d.Resume();
  }
}

// Also true after a send failed, as Record stops the run by the same flag; StartApply clears it.
bool PlanRunner::CancelRequested() const { return m_pImpl->bCancel; }

void PlanRunner::Poll() {
  Impl& d = *m_pImpl;
  if (d.phase == Phase::Surveying) {
    if (!d.SendSurveyDue()) {
      // No callback reports this; the host sees it from CurrentPhase.
      d.phase = Phase::Idle;
      return;
    }
    if (d.schedule.Over(d.clock.Now())) d.FinishSurvey();
    return;
  }
  if (d.phase == Phase::Applying) {
    d.engine.Poll();
    d.EndRowIfDone();
  }
}

void PlanRunner::OnPackets(std::span<const ReceivedPacket> packets) {
  Impl& d = *m_pImpl;
  for (const ReceivedPacket& received : packets) {
    if (d.phase == Phase::Surveying) {
      if (received.packet.command != REPLY_DEVICE) continue;
      const std::string sender = received.senderAddress;
      d.survey.Enter(std::span<const DevicePacket>(&received.packet, 1), std::span<const std::string>(&sender, 1), {},
                     std::span<const int>(&received.interfaceIndex, 1));
    } else if (d.phase == Phase::Applying && d.current >= 0 && d.engine.OnPacket(received)) {
      d.EndRowIfDone();
    }
  }
}

PlanRunner::Phase PlanRunner::CurrentPhase() const { return m_pImpl->phase; }

int PlanRunner::RowsDone() const { return static_cast<int>(m_pImpl->next); }

int PlanRunner::RowsReached() const {
  const Impl& d = *m_pImpl;
  int reached = 0;
  for (std::size_t i = 0; i < d.next && i < d.check.order.size(); ++i) {
    // After a stop next has reached the end of the order, so stopped rows are told apart by state:
    // if 6 of 10 rows are Stopped, RowsDone gives 10 and this gives 4.
    if (d.outcomes[static_cast<std::size_t>(d.check.order[i])].state != RowState::Stopped) ++reached;
  }
  return reached;
}

int PlanRunner::DevicesAnswered() const { return m_pImpl->survey.RowCount(); }

const std::vector<RowOutcome>& PlanRunner::Outcomes() const { return m_pImpl->outcomes; }

bool PlanRunner::AllApplied() const {
  const auto& outcomes = m_pImpl->outcomes;
  // all_of is true for an empty list, so a plan without rows needs its own test.
  return !outcomes.empty() &&
         std::all_of(outcomes.begin(), outcomes.end(), [](const RowOutcome& o) { return IsApplied(o.state); });
}

const ChangeEngine& PlanRunner::Engine() const { return m_pImpl->engine; }

}  // namespace tarnwick

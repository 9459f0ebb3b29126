#include "core/plan/PlanRun.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace tarnwick {

WholePlan MergeRun(WholePlan earlier, const PlanCheck& check, std::span<const RowOutcome> outcomes) {
  WholePlan whole = std::move(earlier);
  whole.outcomes.resize(whole.check.changes.size());
  std::unordered_map<int, std::size_t> byLine;
  for (std::size_t k = 0; k < whole.check.changes.size(); ++k) byLine.emplace(whole.check.changes[k].row.line, k);
  for (std::size_t i = 0; i < check.changes.size(); ++i) {
    const RowOutcome outcome = i < outcomes.size() ? outcomes[i] : RowOutcome{};
    const auto known = byLine.find(check.changes[i].row.line);
    if (known == byLine.end()) {
      whole.check.changes.push_back(check.changes[i]);
      whole.outcomes.push_back(outcome);
      continue;
    }
    // A row this run has not got to keeps what the last one came to.
    if (outcome.state == RowState::Waiting || outcome.state == RowState::Stopped) continue;
    whole.check.changes[known->second] = check.changes[i];
    whole.outcomes[known->second] = outcome;
  }
  return whole;
}

PlanRun::PlanRun(std::vector<PlanRow> rows, IPlanRunnerHost& host, IClock& clock, Timing timing)
    : m_host(host),
      m_clock(clock),
      m_timing(timing),
      m_runner(std::make_unique<PlanRunner>(std::move(rows), static_cast<IPlanRunnerHost&>(*this), clock, timing)) {}

PlanRun::~PlanRun() = default;

ApplyStart PlanRun::MissingConsent(ApplyConsent consent, bool bPasswordEmpty) const {
  if (CurrentPhase() != PlanRunner::Phase::Checked) return ApplyStart::NotReady;
  return tarnwick::MissingConsent(Check(), consent, bPasswordEmpty);
}

bool PlanRun::CanStart(ApplyConsent consent) const {
  return MissingConsent(consent) == ApplyStart::Started && Check().RowsToSend() > 0;
}

RefusalAnswer PlanRun::Choose(RefusalChoice choice, std::string& password, bool bEmptyPassword) {
  if (CurrentPhase() != PlanRunner::Phase::PasswordRefused) {
    WipeSecret(password);
    return RefusalAnswer::NotResting;
  }
  switch (choice) {
    case RefusalChoice::Retype:
      // Typed anew, an empty password is agreed to anew.
      if (password.empty() && !bEmptyPassword) return RefusalAnswer::EmptyPassword;
      m_runner->RetypePassword(password, bEmptyPassword);
      return RefusalAnswer::GoesOn;
    case RefusalChoice::Skip:
      WipeSecret(password);
      m_runner->SkipRefusedRow();
      return RefusalAnswer::GoesOn;
    case RefusalChoice::Stop:
      break;
  }
  WipeSecret(password);
  m_runner->Cancel();
  return RefusalAnswer::Stopped;
}

RunTally PlanRun::Tally() const {
  const std::vector<RowOutcome>& outcomes = m_runner->Outcomes();
  RunTally tally;
  tally.rows = static_cast<int>(outcomes.size());
  for (const RowOutcome& outcome : outcomes) {
    if (IsApplied(outcome.state)) ++tally.applied;
    if (outcome.state == RowState::Stopped) ++tally.stopped;
  }
  return tally;
}

std::vector<PlanRow> PlanRun::RowsLeft() const {
  std::vector<PlanRow> rows;
  if (CurrentPhase() != PlanRunner::Phase::Done) return rows;
  const std::vector<RowOutcome>& outcomes = m_runner->Outcomes();
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (!IsApplied(outcomes[i].state)) rows.push_back(Check().changes[i].row);
  }
  return rows;
}

bool PlanRun::TakeRowsLeft() {
  std::vector<PlanRow> rows = RowsLeft();
  if (rows.empty()) return false;
  m_earlier = Whole();
  m_runner = std::make_unique<PlanRunner>(std::move(rows), static_cast<IPlanRunnerHost&>(*this), m_clock, m_timing);
  return true;
}

WholePlan PlanRun::Whole() const { return MergeRun(m_earlier, Check(), m_runner->Outcomes()); }

// --- The site file ---------------------------------------------------------

namespace {

// The row's request was tried: its device has a say in how it ended.
bool WasTried(RowState state) {
  switch (state) {
    case RowState::Confirmed:
    case RowState::NotConfirmed:
    case RowState::Refused:
    case RowState::NoAnswer:
    case RowState::NotSent:
      return true;
    case RowState::Waiting:
    case RowState::Skipped:
    case RowState::Unchanged:
    case RowState::Sending:
    case RowState::AddressHeld:
    case RowState::Stopped:
      break;
  }
  return false;
}

}  // namespace

void PlanRun::SetRecorder(ISiteRecorder* recorder, ChangeSource source, std::string sourceFile) {
  m_pRecorder = recorder;
  m_source = source;
  m_sourceFile = std::move(sourceFile);
}

ApplyStart PlanRun::Start(std::string& password, ApplyConsent consent) {
  if (m_pRecorder != nullptr && MissingConsent(consent, password.empty()) == ApplyStart::Started) {
    m_recordError.reset();
    m_bRecordFailed = false;
    // Nothing goes out that the journal would not hold.
    m_runNumber = m_pRecorder->RunStarted(RunOf());
    if (!m_runNumber) {
      m_recordError = RecordErrorOf(*m_pRecorder);
      WipeSecret(password);
      return ApplyStart::NotReady;
    }
  }
  return m_runner->StartApply(password, consent);
}

RunRecord PlanRun::RunOf() const {
  RunRecord run;
  run.source = m_source;
  run.sourceFile = m_sourceFile;
  run.rows = static_cast<int>(Check().changes.size());
  return run;
}

void PlanRun::OnRowStarted(int index) {
  m_rowUnderWay = index;
  m_host.OnRowStarted(index);
}

void PlanRun::OnChangeAnswered(std::uint8_t code) {
  RecordAnswer();
  m_host.OnChangeAnswered(code);
}

void PlanRun::OnRowDone(int index) {
  RecordRow(index);
  m_host.OnRowDone(index);
}

// "Applied" as it comes, before the rescan: a run killed while the row's
// device is awaited in the rescan leaves the row in the journal.
void PlanRun::RecordAnswer() {
  if (m_pRecorder == nullptr || !m_runNumber || m_bRecordFailed || m_rowUnderWay < 0) return;
  const PlannedChange& change = Check().changes[static_cast<std::size_t>(m_rowUnderWay)];
  std::optional<ChangeRecord> record = AppliedRecordOf(m_runner->Engine(), change.request, change.device);
  if (record && !Record(change, std::move(*record))) Fail();
}

// The runner's engine still holds the row's change: a row is done before
// the next one starts.
void PlanRun::RecordRow(int index) {
  if (m_pRecorder == nullptr || !m_runNumber || m_bRecordFailed) return;
  const std::size_t row = static_cast<std::size_t>(index);
  const PlannedChange& change = Check().changes[row];
  const RowState state = m_runner->Outcomes()[row].state;
  if (state == RowState::Unchanged && (change.row.door || change.row.location)) {
    // Nothing to send, but the plan gives the panel its place.
    if (!m_pRecorder->PlaceGiven(SiteMac(change.device->macAddress.view()), change.row.door, change.row.location,
                                 m_runNumber)) {
      Fail();
    }
    return;
  }
  if (!WasTried(state)) return;
  std::optional<ChangeRecord> record = ChangeRecordOf(m_runner->Engine(), change.request, change.device);
  if (record && !Record(change, std::move(*record))) Fail();
}

bool PlanRun::Record(const PlannedChange& change, ChangeRecord record) {
  record.source = m_source;
  record.run = m_runNumber;
  record.door = change.row.door;
  record.location = change.row.location;
  return m_pRecorder->ChangeEnded(record);
}

// A change the journal cannot hold is not followed by another: the run
// ends after this row, as a stop ends it.
void PlanRun::Fail() {
  m_bRecordFailed = true;
  if (!m_recordError) m_recordError = RecordErrorOf(*m_pRecorder);
  m_runner->Cancel();
}

void PlanRun::OnRunDone() {
  if (m_pRecorder != nullptr && m_runNumber) {
    RunRecord result = RunOf();
    const RunTally tally = Tally();
    result.applied = tally.applied;
    result.stopped = tally.stopped;
    result.bCutShort = m_runner->CancelRequested() || m_bRecordFailed;
    if (!m_pRecorder->RunEnded(*m_runNumber, result) && !m_recordError) {
      m_recordError = RecordErrorOf(*m_pRecorder);
    }
    m_runNumber.reset();
  }
  m_host.OnRunDone();
}

}  // namespace tarnwick

#include "core/plan/PlanRunner.h"

#include <algorithm>
#include <set>

#include "core/protocol/ChangeAnswer.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick {

namespace {

using Clock = std::chrono::steady_clock;

// The scan requests of one scan: at once and at a third and two thirds of
// its time, so one lost datagram does not hide a device.
constexpr int kScanRequests = 3;

std::string Seconds(std::chrono::milliseconds time) {
  const long long ms = time.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

// Scan requests spread over a time: SendDue sends those whose moment has come.
class ScanSchedule {
 public:
  void Start(Clock::time_point now, std::chrono::milliseconds length) {
    m_start = now;
    m_length = length;
    m_nSent = 0;
  }
  // False when a request could not be sent.
  bool SendDue(Clock::time_point now, IPlanRunnerHost& host) {
    while (m_nSent < kScanRequests && (now - m_start) * kScanRequests >= m_length * m_nSent) {
      const EncodeResult encoded = EncodePacket(BuildScanRequest());
      ++m_nSent;
      if (!host.SendToDevices(encoded.bytes)) return false;
    }
    return true;
  }
  bool Over(Clock::time_point now) const { return now - m_start >= m_length; }

 private:
  Clock::time_point m_start{};
  std::chrono::milliseconds m_length{0};
  int m_nSent = kScanRequests;
};

}  // namespace

void WipeSecret(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

bool IsApplied(RowState state) { return state == RowState::Confirmed || state == RowState::Unchanged; }

struct PlanRunner::Impl {
  Impl(std::vector<PlanRow> r, IPlanRunnerHost& h, IClock& c, Timing t)
      : rows(std::move(r)), host(h), clock(c), timing(t), outcomes(rows.size()) {}

  // The row under way and what it waits for.
  enum class Step { None, Answer, Rescan };

  std::vector<PlanRow> rows;
  IPlanRunnerHost& host;
  IClock& clock;
  Timing timing;
  Phase phase = Phase::Idle;
  DeviceTable survey;
  PlanCheck check;
  std::vector<RowOutcome> outcomes;
  std::string password;
  bool bCancel = false;
  std::size_t next = 0;  // position in check.order
  int current = -1;
  Step step = Step::None;
  Clock::time_point deadline{};
  ScanSchedule schedule;
  std::set<std::string> rescanSenders;

  PlannedChange& Change() { return check.changes[static_cast<std::size_t>(current)]; }
  RowOutcome& Outcome() { return outcomes[static_cast<std::size_t>(current)]; }

  // The addresses that speak for the row's device.
  bool Trusted(const std::string& sender) {
    const PlannedChange& change = Change();
    return sender == change.sender || (change.request.ipType != 0 && sender == change.request.ipAddress);
  }

  void FinishSurvey() {
    phase = Phase::Checked;
    std::vector<SurveyedDevice> devices;
    for (int row = 0; row < survey.RowCount(); ++row) {
      devices.push_back({survey.Row(row), survey.Sender(row), survey.OtherSender(row)});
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
      if (Send()) return;
    }
    for (RowOutcome& outcome : outcomes) {
      if (outcome.state == RowState::Waiting) {
        outcome.state = RowState::Stopped;
        outcome.note = "not sent: the run stopped before this row";
      }
    }
    while (next < check.order.size()) {
      const int row = check.order[next++];
      host.OnRowDone(row);
    }
    Finish();
  }

  // Sends the current row's request; false when it did not go out (the
  // row is done then, and the run stops).
  bool Send() {
    PlannedChange& change = Change();
    host.OnRowStarted(current);
    ChangeRequest request = change.request;
    request.password = password;
    RequestBuild build = BuildSetNetworkRequest(change.device->macAddress.view(), request);
    WipeSecret(request.password);
    EncodeResult encoded;
    if (build.ok()) encoded = EncodePacket(build.packet);
    build.packet.password.assign("");
    const std::optional<Message> error = build.ok() ? encoded.error : build.error;
    const bool sent = !error && host.SendToDevices(encoded.bytes);
    std::fill(encoded.bytes.begin(), encoded.bytes.end(), std::uint8_t{0});
    if (!sent) {
      Outcome().state = RowState::NotSent;
      Outcome().note = !error ? "not sent: the request could not be sent" : "not sent: " + EnglishText(*error);
      // A socket that failed once fails for every row.
      bCancel = true;
      return false;
    }
    Outcome().state = RowState::Sending;
    step = Step::Answer;
    deadline = clock.Now() + timing.answerTime;
    return true;
  }

  void EndRow(RowState state, std::string note = {}) {
    Outcome().state = state;
    Outcome().note = std::move(note);
    step = Step::None;
    ++next;
    host.OnRowDone(current);
    Advance();
  }

  void OnAnswer(const ReceivedPacket& received) {
    const DevicePacket& answer = received.packet;
    const PlannedChange& change = Change();
    if (!IsChangeAnswer(answer.command) || !Trusted(received.senderAddress)) return;
    if (!answer.macAddress.empty() && answer.macAddress != change.device->macAddress) return;
    Outcome().answer = answer.command;
    if (answer.command != REPLY_SET_OK) {
      EndRow(RowState::Refused, EnglishText(ChangeAnswerMessage(answer.command)));
      return;
    }
    step = Step::Rescan;
    rescanSenders.clear();
    schedule.Start(clock.Now(), timing.scanTime);
    if (!schedule.SendDue(clock.Now(), host)) {
      bCancel = true;
      EndRow(RowState::NotConfirmed, "applied, but the rescan could not be sent");
    }
  }

  void OnRescan(const ReceivedPacket& received) {
    const DevicePacket& record = received.packet;
    PlannedChange& change = Change();
    if (record.command != REPLY_DEVICE || record.macAddress != change.device->macAddress) return;
    rescanSenders.insert(received.senderAddress);
    // Under DHCP the new address is not known: one host alone is taken
    // to be the device.
    const bool bTrusted =
        Trusted(received.senderAddress) || (change.request.ipType == 0 && rescanSenders.size() == 1);
    if (!bTrusted) return;
    Outcome().after = record;
    if (RecordShowsChange(record, change.request, change.bServerSettings)) EndRow(RowState::Confirmed);
  }

  void PollRow() {
    const Clock::time_point now = clock.Now();
    if (step == Step::Answer && now >= deadline) {
      EndRow(RowState::NoAnswer,
             "no answer within " + Seconds(timing.answerTime) + "; the change may or may not have been applied");
      return;
    }
    if (step != Step::Rescan) return;
    if (!schedule.SendDue(now, host)) {
      bCancel = true;
      EndRow(RowState::NotConfirmed, "applied, but the rescan could not be sent");
      return;
    }
    if (!schedule.Over(now)) return;
    const std::optional<DevicePacket>& after = Outcome().after;
    EndRow(RowState::NotConfirmed,
           after ? "applied, but the rescan shows " + SettingsText(*after)
                 : "applied, but the device did not answer the rescan within " + Seconds(timing.scanTime));
  }

  void Finish() {
    phase = Phase::Done;
    step = Step::None;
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
  if (!d.schedule.SendDue(d.clock.Now(), d.host)) {
    d.phase = Phase::Idle;
    return false;
  }
  return true;
}

std::vector<SurveyedDevice> PlanRunner::Surveyed() const {
  const DeviceTable& survey = m_pImpl->survey;
  std::vector<SurveyedDevice> devices;
  for (int row = 0; row < survey.RowCount(); ++row) {
    devices.push_back({survey.Row(row), survey.Sender(row), survey.OtherSender(row)});
  }
  return devices;
}

std::size_t PlanRunner::SurveyDropped() const { return m_pImpl->survey.Dropped(); }

const PlanCheck& PlanRunner::Check() const { return m_pImpl->check; }

bool PlanRunner::StartApply(std::string& password, bool skipProblemRows) {
  Impl& d = *m_pImpl;
  if (d.phase != Phase::Checked || (d.check.ProblemRows() > 0 && !skipProblemRows)) {
    WipeSecret(password);
    return false;
  }
  d.password = password;
  WipeSecret(password);
  d.outcomes.assign(d.rows.size(), RowOutcome{});
  for (std::size_t i = 0; i < d.check.changes.size(); ++i) {
    const PlannedChange& change = d.check.changes[i];
    RowOutcome& outcome = d.outcomes[i];
    if (!change.ok()) {
      outcome.state = RowState::Skipped;
      outcome.note = "skipped: ";
      for (std::size_t p = 0; p < change.problems.size(); ++p) {
        outcome.note += (p == 0 ? "" : "; ") + EnglishText(change.problems[p]);
      }
    } else if (change.bUnchanged) {
      outcome.state = RowState::Unchanged;
      outcome.note = "already as planned: nothing sent";
    }
  }
  d.phase = Phase::Applying;
  d.bCancel = false;
  d.next = 0;
  d.Advance();
  return true;
}

void PlanRunner::Cancel() {
  Impl& d = *m_pImpl;
  if (d.phase == Phase::Surveying) {
    d.phase = Phase::Idle;
    d.survey.Clear();
    return;
  }
  if (d.phase == Phase::Applying) d.bCancel = true;
}

bool PlanRunner::CancelRequested() const { return m_pImpl->bCancel; }

void PlanRunner::Poll() {
  Impl& d = *m_pImpl;
  if (d.phase == Phase::Surveying) {
    const auto now = d.clock.Now();
    if (!d.schedule.SendDue(now, d.host)) {
      d.phase = Phase::Idle;
      return;
    }
    if (d.schedule.Over(now)) d.FinishSurvey();
    return;
  }
  if (d.phase == Phase::Applying) d.PollRow();
}

void PlanRunner::OnPackets(std::span<const ReceivedPacket> packets) {
  Impl& d = *m_pImpl;
  for (const ReceivedPacket& received : packets) {
    if (d.phase == Phase::Surveying) {
      if (received.packet.command != REPLY_DEVICE) continue;
      const std::string sender = received.senderAddress;
      d.survey.Enter(std::span<const DevicePacket>(&received.packet, 1), std::span<const std::string>(&sender, 1));
    } else if (d.phase == Phase::Applying && d.step == Impl::Step::Answer) {
      d.OnAnswer(received);
    } else if (d.phase == Phase::Applying && d.step == Impl::Step::Rescan) {
      d.OnRescan(received);
    }
  }
}

PlanRunner::Phase PlanRunner::CurrentPhase() const { return m_pImpl->phase; }

int PlanRunner::RowsDone() const { return static_cast<int>(m_pImpl->next); }

const std::vector<RowOutcome>& PlanRunner::Outcomes() const { return m_pImpl->outcomes; }

bool PlanRunner::AllApplied() const {
  const auto& outcomes = m_pImpl->outcomes;
  return !outcomes.empty() &&
         std::all_of(outcomes.begin(), outcomes.end(), [](const RowOutcome& o) { return IsApplied(o.state); });
}

}  // namespace tarnwick

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanParser.h"
#include "core/plan/PlanRunner.h"
#include "core/plan/RowOutcome.h"
#include "core/protocol/PacketConsumer.h"
#include "core/site/SiteRecord.h"

namespace tarnwick {

// The plan's rows with their newest outcomes, in plan order: what the
// reports of a plan hold after one run or several.
struct WholePlan {
  PlanCheck check;
  std::vector<RowOutcome> outcomes;
};

// `earlier` with a later run of some of its rows (matched by the plan
// line): a row the later run got to takes its new outcome; a row it has
// not got to (waiting, or left out by a stop) keeps what the earlier run
// came to; a row the earlier runs did not have is added.
WholePlan MergeRun(WholePlan earlier, const PlanCheck& check, std::span<const RowOutcome> outcomes);

// How the rows of a run ended.
struct RunTally {
  int rows = 0;
  int applied = 0;  // the device has the planned values
  int stopped = 0;  // not sent: the run stopped before the row
  int NotApplied() const { return rows - applied - stopped; }
};

// What the operator chose while the run rests on a refused password.
enum class RefusalChoice { Retype, Skip, Stop };

// What became of that choice.
enum class RefusalAnswer {
  GoesOn,         // the run goes on (with the password retyped, or past the device)
  Stopped,        // the run ends: the rows left are not sent
  EmptyPassword,  // nothing done: an empty password retyped needs the operator's agreement
  NotResting,     // the run is not resting on a refused password
};

// Running a plan, as both programs do it: tarnwick-cli apply and the
// window's plan dialog start it, show what it reports, and pass on what
// the operator decides; the rules are here.
//
//  - The run: the scan before it and the rows one at a time, by a
//    PlanRunner (see there for the order, the held addresses and the
//    confirming rescans).
//  - The consent: a run starts only with what the operator agreed to
//    (MissingConsent): rows with problems skipped, addresses outside this
//    computer's networks sent, an empty password sent.
//  - The refusal pause: on the first "Invalid Password!" the run rests
//    before the next device until the operator retypes the password,
//    skips the device or stops (Choose).
//  - The rows left: after a run, a new run of the rows not applied (scanned
//    anew), its outcomes merged into the whole plan (Whole) for the reports.
//  - The site file: with a recorder set, each run is recorded as it goes
//    (RunStarted when the changes start, ChangeEnded as a row's device
//    answers "applied" and again for every row whose request was tried as
//    it ends, RunEnded when it is over), so neither program
//    records a run itself. A run the site file cannot take does not start;
//    a row it cannot take stops the run as Cancel does (RecordError).
//
// Nothing in here waits: the program hands it the datagrams (OnPackets)
// and calls Poll every few tens of milliseconds from its own event loop.
//
// The runner reports to the run, which passes every report on to the
// program's host after recording what it tells.
class PlanRun : public IPacketConsumer, private IPlanRunnerHost {
 public:
  using Timing = PlanRunner::Timing;

  PlanRun(std::vector<PlanRow> rows, IPlanRunnerHost& host, IClock& clock, Timing timing = {});
  ~PlanRun() override;
  PlanRun(const PlanRun&) = delete;
  PlanRun& operator=(const PlanRun&) = delete;

  // The runner of the rows under way (after TakeRowsLeft, of those).
  PlanRunner& Runner() { return *m_runner; }
  const PlanRunner& Runner() const { return *m_runner; }
  PlanRunner::Phase CurrentPhase() const { return m_runner->CurrentPhase(); }
  const PlanCheck& Check() const { return m_runner->Check(); }

  // The scan before the run (again: to check anew). False while a run is
  // on, or when its first request could not be sent.
  bool StartSurvey() { return m_runner->StartSurvey(); }
  void Poll() { m_runner->Poll(); }
  void OnPackets(std::span<const ReceivedPacket> packets) override { m_runner->OnPackets(packets); }
  // Ends the scan at once, or the run after the device under way.
  void Cancel() { m_runner->Cancel(); }

  // What the run still needs agreed before it may start (MissingConsent);
  // `bPasswordEmpty` once the password is known. NotReady before a check
  // and while a run is on.
  ApplyStart MissingConsent(ApplyConsent consent, bool bPasswordEmpty = false) const;
  // The check is done, something is to be sent, and `consent` covers the
  // problems and the addresses outside (the password is asked for next).
  bool CanStart(ApplyConsent consent) const;
  // Starts the changes; `password` is wiped. With a recorder set, the run
  // is recorded first (RunStarted); when the site file cannot take it,
  // nothing is sent and the start is NotReady, RecordError saying why.
  ApplyStart Start(std::string& password, ApplyConsent consent);

  // Where the runs are recorded: a site file, or nullptr (the default)
  // for none. `source` is Plan or Assign, `sourceFile` the plan's file
  // name (empty for a range). Set before a run starts; the recorder must
  // outlive the run or be taken away first.
  void SetRecorder(ISiteRecorder* recorder, ChangeSource source, std::string sourceFile);
  // Why the site file could not be written during the last start or run
  // (the recorder's LastError): a start refused, or a run that stopped
  // there. Every row recorded before stays recorded. Nothing when it
  // could.
  const std::optional<Message>& RecordError() const { return m_recordError; }

  // The refused row's index while the run rests, else -1.
  int RefusedRow() const { return m_runner->RefusedRow(); }
  // The operator's choice at the refused password. Retype sends
  // `password` to the refused device and the rest; an empty one only with
  // `bEmptyPassword`, the operator's agreement to it (else EmptyPassword,
  // and the run keeps resting). `password` is wiped.
  RefusalAnswer Choose(RefusalChoice choice, std::string& password, bool bEmptyPassword = false);

  // How this run's rows ended so far.
  RunTally Tally() const;

  // After a run that did not apply every row: the rows not applied become
  // the rows under way, with a runner of their own that StartSurvey checks
  // anew. False (nothing changed) before the run is over, or when every
  // row is applied.
  bool TakeRowsLeft();
  // The rows not applied when a run has ended (none before).
  std::vector<PlanRow> RowsLeft() const;
  // The whole plan: this run merged into the runs before it.
  WholePlan Whole() const;

 private:
  // IPlanRunnerHost: passed on to the program's host; a row done and the
  // run done are recorded before.
  bool SendToDevices(const PacketBytes& bytes) override { return m_host.SendToDevices(bytes); }
  std::optional<std::vector<NetworkCard>> RequestCardsNow() override { return m_host.RequestCardsNow(); }
  bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
    return m_host.SendToCard(bytes, card);
  }
  void OnChangeAnswered(std::uint8_t code) override;
  std::vector<NetworkCard> SendingCards() const override { return m_host.SendingCards(); }
  void OnSurveyDone() override { m_host.OnSurveyDone(); }
  void OnRowStarted(int index) override;
  void OnRowDone(int index) override;
  void OnPasswordRefused(int index) override { m_host.OnPasswordRefused(index); }
  void OnRunDone() override;

  RunRecord RunOf() const;
  void RecordRow(int index);
  void RecordAnswer();
  // The row's entry with what every entry of the run says of it.
  bool Record(const PlannedChange& change, ChangeRecord record);
  void Fail();

  IPlanRunnerHost& m_host;
  IClock& m_clock;
  Timing m_timing;
  std::unique_ptr<PlanRunner> m_runner;
  WholePlan m_earlier;  // what the runs before this one came to
  ISiteRecorder* m_pRecorder = nullptr;
  ChangeSource m_source = ChangeSource::Plan;
  std::string m_sourceFile;
  std::optional<std::int64_t> m_runNumber;  // the run under way, as the site file numbered it
  bool m_bRecordFailed = false;             // a write of the run under way failed
  int m_rowUnderWay = -1;                   // the row whose request went out last
  std::optional<Message> m_recordError;
};

}  // namespace tarnwick

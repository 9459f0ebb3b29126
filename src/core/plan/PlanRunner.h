#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/change/Change.h"
#include "core/change/ChangeEngine.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanParser.h"
#include "core/plan/RowOutcome.h"
#include "core/protocol/Clock.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/PacketConsumer.h"

namespace tarnwick {

// What the runner needs of the program that drives it (tarnwick-cli's
// command, the window's plan dialog) and what it tells it.
// Requests go out by SendToDevices (IChangeHost).
class IPlanRunnerHost : public IChangeHost {
 public:
  // The network cards requests go out by, read when the scan ends (for
  // the check); empty when they go to one fixed address.
  virtual std::vector<NetworkCard> SendingCards() const { return {}; }
  // The scan before the run has ended and the plan is checked.
  virtual void OnSurveyDone() {}
  // The row's request is about to go out.
  virtual void OnRowStarted(int index) { (void)index; }
  // The row's outcome is final (also for rows skipped, unchanged or stopped).
  virtual void OnRowDone(int index) { (void)index; }
  // A device answered "Invalid Password!": the run rests before the next
  // device until the program calls RetypePassword, SkipRefusedRow or Cancel.
  virtual void OnPasswordRefused(int index) { (void)index; }
  // Every row is done, or the rest are stopped.
  virtual void OnRunDone() {}
};

// What the operator agreed to before a run; a run that needs an agreement
// it has not got does not start.
struct ApplyConsent {
  // Rows with problems are skipped and the others applied.
  bool bSkipProblemRows = false;
  // An empty password goes to every device of the run.
  bool bEmptyPassword = false;
  // Rows whose static address lies outside this computer's networks are
  // sent (panels prepared on the bench with their site addresses).
  bool bOutsideNetworks = false;
};

// Why StartApply did not start a run.
enum class ApplyStart {
  Started,
  NotReady,         // no check yet, or a run is on
  ProblemRows,      // rows have problems and they are not to be skipped
  EmptyPassword,    // an empty password without the operator's agreement
  OutsideNetworks,  // addresses outside this computer's networks, not agreed
};

// The first agreement a run of `check` needs and has not got, in the order
// the programs ask for them: rows with problems (they are skipped only
// when agreed), addresses outside this computer's networks, and an empty
// password (`bPasswordEmpty`) where something is to be sent. Started
// when nothing is missing.
ApplyStart MissingConsent(const PlanCheck& check, ApplyConsent consent, bool bPasswordEmpty);

// Runs a plan: a scan to see the devices, the check, then the changes one
// device at a time, each by a ChangeEngine (its answer and its confirming
// rescan follow the engine's rules). Nothing in here waits: the program
// that drives it hands it the datagrams that arrive (OnPackets) and calls
// Poll every few tens of milliseconds from its own event loop, so the
// window's loop and the command line's both drive it without a loop of
// their own.
//
// The password is held from StartApply to the end of the run and is
// overwritten then; requests are wiped as soon as they are sent.
//
// No two devices share an address, even for a moment: a device that
// gives up an address goes before the device that is to take it (the
// check's order), and a row whose static address is still held by the
// device of another row that did not end confirmed (refused, no answer,
// not confirmed, skipped, held itself, or not reached as in a swap) is not
// sent: it ends as AddressHeld, and a run of the rows left takes it once
// that device has moved.
//
// A wrong password would fail on every device of a site, one failed login
// each: the first "Invalid Password!" answer ends that row as Refused and
// the run rests (Phase::PasswordRefused) before the next device, until the
// program retypes the password (the refused device is asked again, and the
// rest with the new one), skips the device, or stops.
class PlanRunner : public IPacketConsumer {
 public:
  struct Timing {
    // The scan before the run (three requests spread over it), and the
    // longest wait for a device to show its new values after "applied".
    std::chrono::milliseconds scanTime{3000};
    // The longest wait for a device's answer to its change request.
    std::chrono::milliseconds answerTime{10000};
  };

  enum class Phase { Idle, Surveying, Checked, Applying, PasswordRefused, Done };

  PlanRunner(std::vector<PlanRow> rows, IPlanRunnerHost& host, IClock& clock, Timing timing);
  ~PlanRunner() override;
  PlanRunner(const PlanRunner&) = delete;
  PlanRunner& operator=(const PlanRunner&) = delete;

  // Starts the scan before the run (also again, to check anew). False
  // while a run is on, or when the first request could not be sent.
  bool StartSurvey();
  // How many further MACs the scan's full list left out.
  std::size_t SurveyDropped() const;
  // The check of the last finished scan.
  const PlanCheck& Check() const;

  // Changes the devices, one at a time, in Check().order. Not started
  // before a check, while a run is on, and without the consent the run
  // needs: rows with problems are Skipped only when agreed, an empty
  // password and addresses outside this computer's networks go out only
  // when agreed. `password` is wiped.
  ApplyStart StartApply(std::string& password, ApplyConsent consent);

  // While the run rests on a refused password: the row that was refused.
  int RefusedRow() const;
  // Asks the refused device again with `password`, then the rest with it.
  // False (nothing sent) when the run is not resting, or the password is
  // empty and neither the run nor `bEmptyPassword` agrees to an empty one.
  // `password` is wiped.
  bool RetypePassword(std::string& password, bool bEmptyPassword = false);
  // Leaves the refused device as it is and goes on with the next.
  void SkipRefusedRow();
  // Ends the scan at once; ends a run after the row that is under way (at
  // once while it rests on a refused password).
  void Cancel();
  bool CancelRequested() const;

  // Sends what is due and ends waits whose time has passed.
  void Poll();
  void OnPackets(std::span<const ReceivedPacket> packets) override;

  Phase CurrentPhase() const;
  // Rows finished so far in the run's order, of Check().changes.size().
  // After a stop this counts the rows the stop left out as well; see
  // RowsReached.
  int RowsDone() const;
  // Rows the run got to: done, less those it left out when it stopped.
  int RowsReached() const;
  // Devices that answered the last scan, whether the plan names them or not.
  int DevicesAnswered() const;
  // One outcome per plan row, in plan order (all Waiting before a run).
  const std::vector<RowOutcome>& Outcomes() const;
  // Every row's device has its planned values.
  bool AllApplied() const;
  // The change of the row under way, or of the row last done until the
  // next one starts (its outcome and answer, for the site file's record).
  const ChangeEngine& Engine() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace tarnwick

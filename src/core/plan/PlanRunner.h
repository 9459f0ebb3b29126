#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/change/ChangeEngine.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanParser.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/PacketConsumer.h"
#include "core/scan/WindowPorts.h"

namespace tarnwick {

// What became of one row of a plan run.
enum class RowState {
  Waiting,       // not reached (yet)
  Skipped,       // it has problems, and the run was told to skip such rows
  Unchanged,     // the device showed the planned values already: nothing sent
  Sending,       // its request is out: awaiting the answer, then the rescan
  Confirmed,     // "applied", and the rescan shows the planned values
  NotConfirmed,  // "applied", but the rescan shows other values or no answer
  Refused,       // the device answered with a failure code
  NoAnswer,      // no answer within the answer time
  NotSent,       // the request could not be sent
  Stopped,       // the run stopped before this row
};

// The row's device has the planned values: confirmed, or had them already.
bool IsApplied(RowState state);

struct RowOutcome {
  RowState state = RowState::Waiting;
  std::optional<std::uint8_t> answer;  // the device's answer code
  std::optional<DevicePacket> after;   // its announcement in the rescan
  std::optional<Message> note;         // why, when it is not applied
};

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
  // Every row is done, or the rest are stopped.
  virtual void OnRunDone() {}
};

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
class PlanRunner : public IPacketConsumer {
 public:
  struct Timing {
    // The scan before the run (three requests spread over it), and the
    // longest wait for a device to show its new values after "applied".
    std::chrono::milliseconds scanTime{3000};
    // The longest wait for a device's answer to its change request.
    std::chrono::milliseconds answerTime{10000};
  };

  enum class Phase { Idle, Surveying, Checked, Applying, Done };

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

  // Changes the devices, one at a time, in Check().order. Refused (false)
  // before a check, while a run is on, and when a row has problems unless
  // `skipProblemRows` (those rows are then Skipped). `password` is wiped.
  bool StartApply(std::string& password, bool skipProblemRows);
  // Ends the scan at once; ends a run after the row that is under way.
  void Cancel();
  bool CancelRequested() const;

  // Sends what is due and ends waits whose time has passed.
  void Poll();
  void OnPackets(std::span<const ReceivedPacket> packets) override;

  Phase CurrentPhase() const;
  // Rows finished so far in the run's order, of Check().changes.size().
  int RowsDone() const;
  // One outcome per plan row, in plan order (all Waiting before a run).
  const std::vector<RowOutcome>& Outcomes() const;
  // Every row's device has its planned values.
  bool AllApplied() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace tarnwick

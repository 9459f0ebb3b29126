#pragma once
// One case per row state, as the plan runner leaves a row in it, with what
// every reader of the outcome table shows for it in English: the core's
// result, and the reports' status, answer and confirmed cells. The plan
// dialog's, apply's, the CSV report's and the handover report's tests each
// check their texts against these, so the four read the one table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/plan/PlanCheck.h"
#include "core/plan/RowOutcome.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"

namespace tarnwick::test {

struct RowOutcomeCase {
  RowState state;
  std::optional<std::uint8_t> answer;
  std::optional<Message> note;  // as the runner writes it
  const char* result;           // the core's result (RowResult)
  const char* status;           // the reports' status
  const char* answerCell;
  const char* confirmed;
  bool bWentWrong;

  RowOutcome Outcome() const { return {state, answer, std::nullopt, note}; }
};

// The problem of a skipped row.
inline Message SkippedProblem() { return Message{MessageId::NotFound}; }

// The change of a row that is to be sent.
inline PlannedChange ChangeToSend() {
  PlannedChange change;
  change.row.line = 2;
  change.row.mac = "00:1A:2B:00:00:01";
  return change;
}

inline std::vector<RowOutcomeCase> RowOutcomeCases() {
  return {
      {RowState::Waiting, {}, {}, "ready", "not reached", "", "", false},
      {RowState::Skipped,
       {},
       Message{MessageId::Skipped, {}, {}, {SkippedProblem()}},
       "skipped: not found: no device with this MAC address answered the scan",
       "skipped",
       "",
       "no",
       true},
      {RowState::Unchanged,
       {},
       Message{MessageId::AlreadyAsPlanned},
       "already as planned: nothing sent",
       "applied",
       "",
       "yes",
       false},
      {RowState::Sending, {}, {}, "sending...", "not reached", "", "", false},
      {RowState::Confirmed, REPLY_SET_OK, {}, "applied, confirmed by a rescan", "applied", "applied", "yes", false},
      {RowState::NotConfirmed, REPLY_SET_OK, Message{MessageId::RescanShows, {"DHCP, 10.0.0.\x01"}},
       "applied, but the rescan shows DHCP, 10.0.0.\\x01", "not confirmed", "applied", "no", true},
      {RowState::Refused, REPLY_BAD_PASSWORD, Message{MessageId::InvalidPassword}, "Invalid Password!", "refused",
       "Invalid Password!", "no", true},
      {RowState::NoAnswer,
       {},
       Message{MessageId::NoAnswerWithin, {}, {}, {Message{MessageId::Seconds, {"10"}}}},
       "no answer within 10 s; the change may or may not have been applied",
       "not reached",
       "no answer",
       "no",
       true},
      {RowState::NotSent,
       {},
       Message{MessageId::NotSentUnsent},
       "not sent: the request could not be sent",
       "not reached",
       "",
       "no",
       true},
      {RowState::AddressHeld,
       {},
       Message{MessageId::NotSentAddressHeld, {"192.168.1.10", "4"}},
       "not sent: 192.168.1.10 is still held by the device of line 4, whose change did not end confirmed; run the "
       "rows left once it has moved",
       "not reached",
       "",
       "no",
       true},
      {RowState::Stopped,
       {},
       Message{MessageId::NotSentStopped},
       "not sent: the run stopped before this row",
       "not reached",
       "",
       "",
       false},
  };
}

}  // namespace tarnwick::test

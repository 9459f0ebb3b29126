#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"

namespace tarnwick {

struct PlannedChange;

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
  AddressHeld,   // not sent: the device of a row that did not end confirmed still holds its address
  Stopped,       // the run stopped before this row
};

struct RowOutcome {
  RowState state = RowState::Waiting;
  std::optional<std::uint8_t> answer;  // the device's answer code
  std::optional<DevicePacket> after;   // its announcement in the rescan
  std::optional<Message> note;         // why, when it is not applied
};

// What a row's state says, in one table for every program and report:
// the plan dialog's result column, tarnwick-cli apply's line per row, the
// CSV report and the handover report all read a row from here.
struct RowStateWords {
  RowState state;
  // The row's result: what a program shows for it. Empty where the cause
  // is the row's own (the device's answer, why the rescan did not confirm
  // it, why it was not sent): the runner writes it in the outcome's note.
  std::optional<MessageId> result;
  // The reports' status of the row (RowApplied, RowRefused, RowSkipped,
  // RowNotConfirmed or RowNotReached).
  MessageId status;
  // The CSV report's status cell. A file format: --only-failed and "Apply
  // the Rows Left" read it back, so it is never translated.
  std::string_view statusCell;
  // The reports' confirmed cell: RowYes or RowNo; empty when the run did
  // not reach the row.
  std::optional<MessageId> confirmed;
  // The row went wrong: shown as a problem (in red, among the lines with
  // problems) after the run.
  bool bWentWrong;
};

const RowStateWords& WordsOf(RowState state);

// The CSV report's status cell of a row that has its planned values.
inline constexpr std::string_view kStatusApplied = "applied";

// The row's device has the planned values: confirmed, or had them already.
bool IsApplied(RowState state);

// What a program shows as the row's result: the outcome's note where it
// has one, else the state's result; before a run, a row that is already
// as planned says so. Values the runner took off the wire (the rescan's
// values, the hosts) are made visible; a skipped row's problems are as
// the check wrote them (visible already).
Message RowResult(const PlannedChange& change, const RowOutcome& outcome);

// The reports' answer cell: "applied" for the device's "applied", its
// failure text, "no answer" when none came in time; nothing when nothing
// was sent.
std::optional<Message> RowAnswer(const RowOutcome& outcome);

}  // namespace tarnwick

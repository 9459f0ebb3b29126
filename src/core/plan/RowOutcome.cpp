#include "core/plan/RowOutcome.h"

#include <algorithm>
#include <iterator>

#include "core/plan/PlanCheck.h"
#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/VisibleText.h"

namespace tarnwick {

namespace {

constexpr std::string_view kNotReached = "not reached";

// One line per state, in the enum's order.
constexpr RowStateWords kWords[] = {
    {RowState::Waiting, MessageId::RowReady, MessageId::RowNotReached, kNotReached, std::nullopt, false},
    {RowState::Skipped, MessageId::Skipped, MessageId::RowSkipped, "skipped", MessageId::RowNo, true},
    {RowState::Unchanged, MessageId::AlreadyAsPlanned, MessageId::RowApplied, kStatusApplied, MessageId::RowYes, false},
    {RowState::Sending, MessageId::RowSending, MessageId::RowNotReached, kNotReached, std::nullopt, false},
    {RowState::Confirmed, MessageId::RowConfirmed, MessageId::RowApplied, kStatusApplied, MessageId::RowYes, false},
    {RowState::NotConfirmed, std::nullopt, MessageId::RowNotConfirmed, "not confirmed", MessageId::RowNo, true},
    {RowState::Refused, std::nullopt, MessageId::RowRefused, "refused", MessageId::RowNo, true},
    {RowState::NoAnswer, std::nullopt, MessageId::RowNotReached, kNotReached, MessageId::RowNo, true},
    {RowState::NotSent, std::nullopt, MessageId::RowNotReached, kNotReached, MessageId::RowNo, true},
    {RowState::AddressHeld, std::nullopt, MessageId::RowNotReached, kNotReached, MessageId::RowNo, true},
    {RowState::Stopped, MessageId::NotSentStopped, MessageId::RowNotReached, kNotReached, std::nullopt, false},
};

constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < std::size(kWords); ++i) {
    if (static_cast<std::size_t>(kWords[i].state) != i) return false;
  }
  return std::size(kWords) == static_cast<std::size_t>(RowState::Stopped) + 1;
}
static_assert(InEnumOrder(), "one line per row state, in the enum's order");

}  // namespace

const RowStateWords& WordsOf(RowState state) { return kWords[static_cast<std::size_t>(state)]; }

bool IsApplied(RowState state) { return WordsOf(state).status == MessageId::RowApplied; }

Message RowResult(const PlannedChange& change, const RowOutcome& outcome) {
  const RowStateWords& words = WordsOf(outcome.state);
  if (outcome.note) return outcome.note->id == MessageId::Skipped ? *outcome.note : WithVisibleValues(*outcome.note);
  if (outcome.state == RowState::Waiting && change.bUnchanged) return Message{MessageId::AlreadyAsPlanned};
  return Message{words.result.value_or(words.status)};
}

std::optional<Message> RowAnswer(const RowOutcome& outcome) {
  if (outcome.answer) {
    return *outcome.answer == REPLY_SET_OK ? Message{MessageId::RowApplied} : ChangeAnswerMessage(*outcome.answer);
  }
  if (outcome.state == RowState::NoAnswer) return Message{MessageId::RowNoAnswer};
  return std::nullopt;
}

}  // namespace tarnwick

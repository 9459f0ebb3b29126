#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/RowOutcomeCases.h"
#include "core/plan/PlanReport.h"
#include "core/plan/RowOutcome.h"
#include "net/MessageText.h"

namespace tarnwick {
namespace {

// The outcome table in words: every row state's result, and the CSV
// report's status, answer and confirmed cells, in the English the programs
// write them in.
TEST(RowWordsTest, EveryStateSaysWhatTheTableGivesInTheResultAndTheCsv) {
  const PlannedChange change = test::ChangeToSend();
  for (const test::RowOutcomeCase& c : test::RowOutcomeCases()) {
    SCOPED_TRACE(c.status + std::string(" / ") + c.result);
    const RowOutcome outcome = c.Outcome();
    EXPECT_EQ(EnglishMessageText(RowResult(change, outcome)), c.result);
    EXPECT_EQ(EnglishMessageText(Message{WordsOf(c.state).status}), c.status)
        << "the file's word is the reader's English";
    EXPECT_EQ(AnswerText(outcome, EnglishMessageText), c.answerCell);
    EXPECT_EQ(ConfirmedText(outcome, EnglishMessageText), c.confirmed);
  }
  // Before a run, a row already as planned says so.
  PlannedChange unchanged = change;
  unchanged.bUnchanged = true;
  EXPECT_EQ(EnglishMessageText(RowResult(unchanged, RowOutcome{})), "already as planned: nothing sent");
}

}  // namespace
}  // namespace tarnwick

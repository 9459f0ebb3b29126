#include "core/plan/PlanReport.h"

#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/CsvField.h"

namespace tarnwick {

namespace {

constexpr const char* kHeader = "line,mac,before,planned,after,answer,confirmed,note";

std::string ConfirmedText(const RowOutcome& outcome) {
  switch (outcome.state) {
    case RowState::Confirmed:
    case RowState::Unchanged:
      return "yes";
    case RowState::Waiting:
    case RowState::Sending:
    case RowState::Stopped:
      return {};
    default:
      return "no";
  }
}

std::string CheckNote(const PlannedChange& change) {
  if (change.bUnchanged) return "already as planned";
  std::string note;
  for (const Message& problem : change.problems) note += (note.empty() ? "" : "; ") + EnglishText(problem);
  return note;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string AnswerText(const RowOutcome& outcome) {
  if (outcome.answer) return *outcome.answer == REPLY_SET_OK ? "applied" : EnglishText(ChangeAnswerMessage(*outcome.answer));
  return outcome.state == RowState::NoAnswer ? "no answer" : "";
}

std::string PlanReportCsv(const PlanCheck& check, std::span<const RowOutcome> outcomes) {
  std::string csv = std::string(kHeader) + "\r\n";
  for (std::size_t i = 0; i < check.changes.size(); ++i) {
    const PlannedChange& change = check.changes[i];
    const RowOutcome* outcome = i < outcomes.size() ? &outcomes[i] : nullptr;
    const std::string cells[] = {
        std::to_string(change.row.line),
        change.row.mac,
        change.device ? Latin1ToUtf8(SettingsText(*change.device)) : std::string(),
        change.device ? Latin1ToUtf8(SettingsText(change.request)) : RowValuesText(change.row),
        outcome && outcome->after ? Latin1ToUtf8(SettingsText(*outcome->after)) : std::string(),
        outcome ? AnswerText(*outcome) : std::string(),
        outcome ? ConfirmedText(*outcome) : std::string(),
        outcome && outcome->note ? Latin1ToUtf8(EnglishText(*outcome->note)) : Latin1ToUtf8(CheckNote(change)),
    };
    for (std::size_t c = 0; c < std::size(cells); ++c) {
      if (c > 0) csv += ',';
      csv += CsvField(SpreadsheetSafe(cells[c]));
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace tarnwick

#include "core/plan/PlanReport.h"

#include <vector>

#include "core/protocol/CsvField.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/VisibleText.h"

namespace tarnwick {

namespace {

// The names must stay in the order PlanReportCsv pushes its cells. The planned columns bear the
// plan's own names so the report can be read as a plan; Before and After keep the other two sets
// apart from them.
constexpr std::string_view kHeader =
    "line,mac,status,ipType,ip,mask,gateway,serverIp,serverPort,"
    "ipTypeBefore,ipBefore,maskBefore,gatewayBefore,serverIpBefore,serverPortBefore,"
    "ipTypeAfter,ipAfter,maskAfter,gatewayAfter,serverIpAfter,serverPortAfter,answer,confirmed,note";

std::string CheckNote(const PlannedChange& change, const MessageWords& words) {
  if (change.bUnchanged) return "already as planned";
  std::string note;
  for (const Message& problem : change.problems) note += (note.empty() ? "" : "; ") + words(problem);
  if (change.outside) note += (note.empty() ? "" : "; ") + words(*change.outside);
  return note;
}

std::string Address(const std::optional<Octets>& octets) { return octets ? FormatDottedQuad(*octets) : std::string(); }

// The row's own cells, as a plan writes them.
void AddPlanned(const PlanRow& row, std::vector<std::string>& cells) {
  cells.push_back(row.bStatic ? std::string(IpModePlanText(*row.bStatic ? IpMode::Static : IpMode::Dhcp)) : "");
  for (const auto* address : {&row.ipAddress, &row.subnetMask, &row.gateway, &row.serverIp}) {
    cells.push_back(Address(*address));
  }
  cells.push_back(row.serverPort ? std::to_string(*row.serverPort) : "");
}

// A device's values, six cells; empty when there is no record. A model
// without server settings has no server values to show.
void AddValues(const DevicePacket* record, bool bServerSettings, std::vector<std::string>& cells) {
  if (record == nullptr) {
    cells.insert(cells.end(), 6, std::string());
    return;
  }
  cells.push_back(std::string(IpModePlanText(IpModeOf(record->ipType))));
  cells.push_back(Latin1ToUtf8(record->ipAddress.view()));
  cells.push_back(Latin1ToUtf8(record->subnetMask.view()));
  cells.push_back(Latin1ToUtf8(record->gateway.view()));
  cells.push_back(bServerSettings ? Latin1ToUtf8(record->serverIp.view()) : std::string());
  cells.push_back(bServerSettings ? std::to_string(record->serverPort) : std::string());
}

}  // namespace

std::string_view PlanReportHeader() { return kHeader; }

std::string_view StatusText(RowState state) { return WordsOf(state).statusCell; }

std::string ConfirmedText(const RowOutcome& outcome, const MessageWords& words) {
  const std::optional<MessageId>& confirmed = WordsOf(outcome.state).confirmed;
  return confirmed ? words(Message{*confirmed}) : std::string();
}

std::string AnswerText(const RowOutcome& outcome, const MessageWords& words) {
  const std::optional<Message> answer = RowAnswer(outcome);
  return answer ? words(*answer) : std::string();
}

std::string PlanReportCsv(const PlanCheck& check, std::span<const RowOutcome> outcomes, const MessageWords& words) {
  std::string csv = std::string(kHeader) + "\r\n";
  for (std::size_t i = 0; i < check.changes.size(); ++i) {
    const PlannedChange& change = check.changes[i];
    const RowOutcome* outcome = i < outcomes.size() ? &outcomes[i] : nullptr;
    std::vector<std::string> cells = {std::to_string(change.row.line), change.row.mac,
                                      std::string(StatusText(outcome ? outcome->state : RowState::Waiting))};
    AddPlanned(change.row, cells);
    AddValues(change.device ? &*change.device : nullptr, change.bServerSettings, cells);
    AddValues(outcome && outcome->after ? &*outcome->after : nullptr, change.bServerSettings, cells);
    cells.push_back(outcome ? AnswerText(*outcome, words) : std::string());
    cells.push_back(outcome ? ConfirmedText(*outcome, words) : std::string());
    cells.push_back(outcome && outcome->note ? words(*outcome->note) : CheckNote(change, words));
    csv += CsvLine(cells);
  }
  return csv;
}

}  // namespace tarnwick

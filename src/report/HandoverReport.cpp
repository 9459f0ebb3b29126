#include "report/HandoverReport.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/plan/PlanReport.h"
#include "core/protocol/ChangeAnswer.h"
#include "core/protocol/DeviceFacts.h"
#include "core/scan/DeviceTable.h"
#include "net/MessageText.h"
#include "net/WireText.h"
#include "report/ReportTexts.h"

namespace tarnwick::report {

namespace {

QString ModeText(const DevicePacket& device) {
  return IpModeOf(device.ipType) == IpMode::Dhcp ? FromWireText(IpModeProseText(IpMode::Dhcp)) : ReportTexts::Static();
}

// Models 1 to 3 have no server settings: whatever they announce there is
// not a value the site can use.
QString ServerText(const DevicePacket& device) {
  if (!HasServerSettings(device.model)) return {};
  return VisibleWireText(device.serverIp.view()) + QLatin1Char(':') + QString::number(device.serverPort);
}

std::array<QString, kRunValues> RunValues(const DevicePacket& device) {
  return {ModeText(device), VisibleWireText(device.ipAddress.view()), VisibleWireText(device.subnetMask.view()),
          VisibleWireText(device.gateway.view()), ServerText(device)};
}

// The row's status, answer and confirmation as the outcome table and the
// CSV report have them, in the reader's language.
QString StatusCell(RowState state) { return MessageText(Message{WordsOf(state).status}); }

QString AnswerCell(const RowOutcome& outcome) {
  const std::optional<Message> answer = RowAnswer(outcome);
  return answer ? MessageText(*answer) : QString();
}

QString ConfirmedCell(const RowOutcome& outcome) {
  const std::optional<MessageId>& confirmed = WordsOf(outcome.state).confirmed;
  return confirmed ? MessageText(Message{*confirmed}) : QString();
}

HandoverRunRow RunRow(const PlannedChange& change, const RowOutcome& outcome) {
  HandoverRunRow row;
  row.line = change.row.line;
  row.mac = Visible(QString::fromStdString(change.row.mac));
  row.status = StatusCell(outcome.state);
  const std::array<QString, kRunValues> before =
      change.device ? RunValues(*change.device) : std::array<QString, kRunValues>{};
  const std::array<QString, kRunValues> after =
      outcome.after ? RunValues(*outcome.after) : std::array<QString, kRunValues>{};
  for (std::size_t i = 0; i < kRunValues; ++i) row.values[i] = {before[i], after[i]};
  row.answer = AnswerCell(outcome);
  row.confirmed = ConfirmedCell(outcome);
  return row;
}

}  // namespace

QStringList CardLines(std::span<const NetworkCard> cards, const QString& broadcast) {
  // A broadcast address takes precedence, and the cards are then not looked at.
  if (!broadcast.isEmpty()) return {ReportTexts::OneAddress(broadcast)};
  QStringList lines;
  for (const NetworkCard& card : cards) lines << QString::fromStdString(card.Label());
  if (lines.isEmpty()) lines << ReportTexts::NoCards();
  return lines;
}

HandoverDevice DeviceLine(const DevicePacket& device) {
  return {VisibleWireText(device.macAddress.view()),
          VisibleWireText(ModelText(device.model, device.modelSuffix)),
          ModeText(device),
          VisibleWireText(device.ipAddress.view()),
          VisibleWireText(device.subnetMask.view()),
          VisibleWireText(device.gateway.view()),
          ServerText(device)};
}

std::vector<HandoverDevice> DeviceLines(std::vector<FoundDevice> devices) {
  SortByIpAddress(devices);
  std::vector<HandoverDevice> lines;
  lines.reserve(devices.size());
  for (const FoundDevice& device : devices) lines.push_back(DeviceLine(device.packet));
  return lines;
}

void AddPlanRun(HandoverReport& report, const QString& planFile, const PlanCheck& check,
                std::span<const RowOutcome> outcomes) {
  // Rows, count and device table are replaced, so a second call doesn't add to the first; site,
  // date, program and cards are left alone.
  report.planFile = planFile;
  report.runRows.clear();
  report.rowsApplied = 0;
  std::vector<FoundDevice> devices;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < check.changes.size(); ++i) {
    const PlannedChange& change = check.changes[i];
    // There may be fewer outcomes than changes, even none; the remaining rows get a default
    // RowOutcome.
    const RowOutcome outcome = i < outcomes.size() ? outcomes[i] : RowOutcome{};
    report.runRows.push_back(RunRow(change, outcome));
    if (IsApplied(outcome.state)) ++report.rowsApplied;
    // The device as it is handed over: its values in the rescan after its
    // change, else as the scan before the run saw it.
    const std::optional<DevicePacket>& newest = outcome.after ? outcome.after : change.device;
    // insert() reports whether the MAC is new: a repeated one still has its run row above but adds
    // no second line to the device table.
    if (newest && seen.insert(std::string(newest->macAddress.view())).second) {
      devices.push_back({*newest, QString::fromStdString(change.sender), 0});
    }
  }
  report.devices = DeviceLines(std::move(devices));
}

}  // namespace tarnwick::report

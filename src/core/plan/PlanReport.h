#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanRunner.h"

namespace tarnwick {

// The report of a plan run as CSV (RFC 4180, CRLF line ends, UTF-8), one
// row per plan row in plan order, one value per cell so a spreadsheet can
// sort and filter it. The same file from tarnwick-cli's apply --report and
// the window's plan dialog. Columns:
//
//  line        the plan file's line of the row
//  mac         the MAC address as the plan writes it
//  status      applied (the device has the planned values: confirmed by
//              the rescan, or it had them already), refused (the device
//              answered with a failure code), skipped (the row has
//              problems), not confirmed ("applied", but the rescan does not
//              show the values), not reached (not sent, no answer, or the
//              run stopped before it)
//  ipType ... serverPort
//              the plan's own cells, as the plan has them (empty: the
//              device keeps its value), so the report is a plan again:
//              apply --only-failed and "Apply the rows left" rerun the
//              rows whose status is not applied
//  ipTypeBefore ipBefore maskBefore gatewayBefore serverIpBefore serverPortBefore
//              the device's values at the scan before the run (empty: not found)
//  ipTypeAfter ipAfter maskAfter gatewayAfter serverIpAfter serverPortAfter
//              the device's values in the rescan after its change
//  answer      "applied", the device's failure text ("Invalid Password!",
//              ...), "no answer", or empty when nothing was sent
//  confirmed   "yes" when the device has the planned values, "no" when
//              not, empty when the run did not reach the row
//  note        why not: the row's problems, the rescan's values, "stopped"
//
// ipType is DHCP or STATIC; the server cells of a model without server
// settings are empty. Device bytes are read as Latin-1. A cell that begins
// with = + - @, a tab or a carriage return gets a leading apostrophe, so a
// spreadsheet does not run it as a formula. `outcomes` may be empty: a
// report of the check alone (every status "not reached"). `words` gives the
// text of the answer and note cells (the programs: English, for tools).
std::string PlanReportCsv(const PlanCheck& check, std::span<const RowOutcome> outcomes, const MessageWords& words);

// The report's header line, without its line end.
std::string_view PlanReportHeader();
// The report's status cell of an outcome (the outcome table's statusCell).
std::string_view StatusText(RowState state);

// The report's answer cell for an outcome.
std::string AnswerText(const RowOutcome& outcome, const MessageWords& words);

// The report's confirmed cell: "yes" when the device has the planned
// values, "no" when not, empty when the run did not reach the row.
std::string ConfirmedText(const RowOutcome& outcome, const MessageWords& words);

}  // namespace tarnwick

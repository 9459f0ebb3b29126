#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanRunner.h"

namespace tarnwick {

// The report of a plan run as CSV (RFC 4180, CRLF line ends, UTF-8), one
// row per plan row in plan order, for the installer's records. The same
// file from tarnwick-cli's apply --report and the window's plan dialog:
//
//   line,mac,before,planned,after,answer,confirmed,note
//
//  line       the plan file's line of the row
//  mac        the MAC address as the plan writes it
//  before     the device's values at the scan before the run (empty: not found)
//  planned    the values the request asks for (the row's cells alone when
//             there is no device to fill in the rest)
//  after      the device's values in the rescan after its change
//  answer     "applied", the device's failure text ("Invalid Password!",
//             ...), "no answer", or empty when nothing was sent
//  confirmed  "yes" when the device has the planned values (the rescan
//             showed them, or it had them already), "no" when not, empty
//             when the run did not reach the row
//  note       why not: the row's problems, the rescan's values, "stopped"
//
// Values are "static, IP a, mask m, gateway g, server s port p". Device
// bytes are read as Latin-1. A cell that begins with = + - @, a tab or a
// carriage return gets a leading apostrophe, so a spreadsheet does not run
// it as a formula. `outcomes` may be empty: a report of the check alone.
std::string PlanReportCsv(const PlanCheck& check, std::span<const RowOutcome> outcomes);

// The report's answer cell for an outcome.
std::string AnswerText(const RowOutcome& outcome);

// Single bytes read as Latin-1, written as UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace tarnwick

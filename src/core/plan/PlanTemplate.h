#pragma once

#include <span>
#include <string>

#include "core/plan/PlanParser.h"
#include "core/protocol/DevicePacket.h"

namespace tarnwick {

// A device's row of a plan that asks for nothing yet: its MAC as it spells
// it, its mode, and its values as the Set Network dialog reads them; the
// server cells empty for a model without server settings, an address cell
// empty where the device's text is no address. Line 0: not from a file.
PlanRow CurrentValuesRow(const DevicePacket& device);

// A plan file of `rows`: the header in the documented column order, then a
// line per row, cells empty where the row keeps the device's value, each
// line ending in CRLF; door and location after them when a row has one.
// ParsePlan reads it back as the same rows.
std::string PlanCsv(std::span<const PlanRow> rows);

}  // namespace tarnwick

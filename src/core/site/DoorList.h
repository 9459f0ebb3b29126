#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plan/PlanParser.h"

namespace tarnwick {

// One panel's row of a door list: its MAC and what the installer wrote.
// A column the file lacks is empty here (nothing given), never "".
struct DoorRow {
  int line = 0;
  std::string mac;  // MacKey spelling
  std::optional<std::string> door;
  std::optional<std::string> location;
  std::optional<std::string> notes;
};

struct DoorParse {
  std::vector<DoorRow> rows;
  std::vector<PlanError> errors;  // each with its line; any error: nothing to import
  std::optional<Message> note;    // the unknown columns left out
  bool ok() const { return errors.empty(); }
};

// Reads a door list: a header with the columns mac, door, location and
// notes (mac required; any order, any letter case; separated by ';' or
// ',' as a plan is read), then a row per panel. Every fault is collected.
DoorParse ParseDoorList(std::string_view text);

}  // namespace tarnwick

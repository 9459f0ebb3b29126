#include "core/plan/PlanTemplate.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/config/SetNetworkForm.h"
#include "core/protocol/CsvField.h"
#include "core/protocol/DeviceFacts.h"

namespace tarnwick {

PlanRow CurrentValuesRow(const DevicePacket& device) {
  const SetNetworkForm form = InitSetNetworkForm(device);
  PlanRow row;
  row.mac = device.macAddress.str();
  row.macKey = MacKey(row.mac).value_or(std::string());
  row.bStatic = form.m_bStatic;
  row.ipAddress = form.ipAddress;
  row.subnetMask = form.subnetMask;
  row.gateway = form.gateway;
  if (form.serverBoxesEnabled) {
    row.serverIp = form.serverIp;
    row.serverPort = device.serverPort;
  }
  return row;
}

std::string PlanCsv(std::span<const PlanRow> rows) {
  // The place columns only where a row has a place: a plan without them
  // is written as it always was.
  const bool bPlaces =
      std::any_of(rows.begin(), rows.end(), [](const PlanRow& row) { return row.door || row.location; });
  std::vector<std::string> header(std::begin(kPlanColumns), std::end(kPlanColumns));
  if (bPlaces) header.insert(header.end(), std::begin(kPlanTextColumns), std::end(kPlanTextColumns));
  std::string text = CsvLine(header);
  const auto address = [](const std::optional<Octets>& octets) {
    return octets ? FormatDottedQuad(*octets) : std::string();
  };
  for (const PlanRow& row : rows) {
    std::vector<std::string> cells = {
        row.mac,
        row.bStatic ? std::string(IpModePlanText(*row.bStatic ? IpMode::Static : IpMode::Dhcp)) : "",
        address(row.ipAddress),
        address(row.subnetMask),
        address(row.gateway),
        address(row.serverIp),
        row.serverPort ? std::to_string(*row.serverPort) : std::string(),
    };
    if (bPlaces) {
      cells.push_back(row.door.value_or(std::string()));
      cells.push_back(row.location.value_or(std::string()));
    }
    text += CsvLine(cells);
  }
  return text;
}

}  // namespace tarnwick

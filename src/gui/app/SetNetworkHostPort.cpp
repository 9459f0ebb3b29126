/*
 * Forwards the Set Network dialog's calls to the scan controller, the MAC field and the button,
 * holding no state besides those references.
 */
#include "gui/app/SetNetworkHostPort.h"

#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"
#include "core/scan/WindowPorts.h"

namespace tarnwick {

std::string SetNetworkHostPort::MacFieldText() const { return m_macField.Text(); }

// One entry a row, in table order and without filtering; an empty table gives an empty list.
std::vector<AnnouncedDevice> SetNetworkHostPort::AnnouncedDevices() const {
  const DeviceTable& table = m_controller.Table();
  std::vector<AnnouncedDevice> devices;
  devices.reserve(static_cast<std::size_t>(table.RowCount()));
  for (int row = 0; row < table.RowCount(); ++row) {
    const DevicePacket& packet = table.Row(row);
    devices.push_back({packet.macAddress.str(), packet.ipAddress.str()});
  }
  return devices;
}

void SetNetworkHostPort::DisableSetNetworkButton() { m_setNetworkButton.SetEnabled(false); }

void SetNetworkHostPort::SetStatusText(const std::string& text) { m_controller.SetStatusText(text); }

// The controller's answer goes back to the dialog unchanged.
bool SetNetworkHostPort::SendSetNetworkRequest(const ChangeRequest& request) {
  return m_controller.SendSetNetworkRequest(request);
}

}  // namespace tarnwick

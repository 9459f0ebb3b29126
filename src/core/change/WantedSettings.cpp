#include "core/change/WantedSettings.h"

#include "core/config/SetNetworkForm.h"
#include "core/protocol/DeviceFacts.h"

namespace tarnwick {

SettingsRequest RequestForDevice(const DevicePacket& record, const WantedSettings& wanted) {
  SettingsRequest result;
  SetNetworkForm form = InitSetNetworkForm(record);
  if (wanted.bStatic) {
    if (*wanted.bStatic) {
      ChooseStatic(form);
    } else {
      ChooseDhcp(form);
    }
  }
  // A value the device shows already asks for nothing: a saved device list,
  // which holds every value, can be used as a plan as it is.
  const auto asks = [](const auto& value, const auto& current) { return value && value != current; };
  // Under DHCP the addresses are the DHCP server's to give.
  result.bAddressesUnderDhcp =
      !form.m_bStatic && (asks(wanted.ipAddress, form.ipAddress) || asks(wanted.subnetMask, form.subnetMask) ||
                          asks(wanted.gateway, form.gateway));
  if (wanted.ipAddress) form.ipAddress = wanted.ipAddress;
  if (wanted.subnetMask) form.subnetMask = wanted.subnetMask;
  if (wanted.gateway) form.gateway = wanted.gateway;
  if (form.serverBoxesEnabled) {
    if (wanted.serverIp) form.serverIp = wanted.serverIp;
    if (wanted.serverPort) form.serverPortText = std::to_string(*wanted.serverPort);
  } else {
    result.bServerUnsupported = asks(wanted.serverIp, ParseDottedQuadNoLeadingZeros(record.serverIp.view())) ||
                                asks(wanted.serverPort, std::optional<std::uint16_t>(record.serverPort));
  }
  const CollectedRequest collected = CollectRequest(form);
  result.invalid = collected.error;
  result.request = collected;
  result.bServerSettings = form.serverBoxesEnabled;
  return result;
}

bool AddressesGivenForDhcp(const WantedSettings& wanted) {
  return wanted.bStatic == false && (wanted.ipAddress || wanted.subnetMask || wanted.gateway);
}

bool RecordShowsChange(const DevicePacket& record, const ChangeRequest& request, bool bServerSettings) {
  if (IpModeOf(record.ipType) != IpModeOf(request.ipType)) return false;
  if (IpModeOf(request.ipType) == IpMode::Static &&
      (record.ipAddress.view() != request.ipAddress || record.subnetMask.view() != request.subnetMask ||
       record.gateway.view() != request.gateway)) {
    return false;
  }
  return !bServerSettings || (record.serverIp.view() == request.serverIp && record.serverPort == request.serverPort);
}

}  // namespace tarnwick

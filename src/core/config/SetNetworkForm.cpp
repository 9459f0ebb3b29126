#include "core/config/SetNetworkForm.h"

#include "core/protocol/PortOption.h"
#include "core/protocol/VisibleText.h"

namespace tarnwick {

namespace {

constexpr Octets kZeroOctets{0, 0, 0, 0};

std::string BoxText(const std::optional<Octets>& box) { return FormatDottedQuad(box.value_or(kZeroOctets)); }

}  // namespace

SetNetworkForm InitSetNetworkForm(const DevicePacket& device) {
  SetNetworkForm form;
  if (IpModeOf(device.ipType) == IpMode::Dhcp) {
    ChooseDhcp(form);
  } else {
    ChooseStatic(form);
  }
  form.ipAddress = ReadDottedQuad(device.ipAddress.view());
  form.subnetMask = ReadDottedQuad(device.subnetMask.view());
  form.gateway = ReadDottedQuad(device.gateway.view());
  if (HasServerSettings(device.model)) {
    form.serverBoxesEnabled = true;
    form.serverIp = ReadDottedQuad(device.serverIp.view());
    form.serverPortText = std::to_string(device.serverPort);
  } else {
    form.serverBoxesEnabled = false;
    form.serverIp.reset();
    form.serverPortText.clear();
  }
  form.password.clear();
  return form;
}

// Changes only the mode and whether the boxes can be edited; the values in them stay, so switching
// back loses nothing.
void ChooseDhcp(SetNetworkForm& form) {
  form.m_bStatic = false;
  form.addressBoxesEnabled = false;
}

void ChooseStatic(SetNetworkForm& form) {
  form.m_bStatic = true;
  form.addressBoxesEnabled = true;
}

CollectedRequest CollectRequest(const SetNetworkForm& form) {
  CollectedRequest request;
  request.ipType = IpTypeOf(form.m_bStatic ? IpMode::Static : IpMode::Dhcp);
  request.ipAddress = BoxText(form.ipAddress);
  request.subnetMask = BoxText(form.subnetMask);
  request.gateway = BoxText(form.gateway);
  request.serverIp = BoxText(form.serverIp);
  if (form.serverBoxesEnabled) {
    const auto port = ParsePortBox(form.serverPortText);
    if (port) {
      request.serverPort = *port;
    } else {
      request.error = Message{MessageId::ServerPortRange};
    }
  } else {
    request.serverPort = kFixedServerPort;
  }
  request.password = form.password;
  if (request.ok() && request.password.size() > kPasswordBoxLimit) {
    request.error = Message{MessageId::PasswordTooLong, {std::to_string(kPasswordBoxLimit)}};
  }
  return request;
}

std::vector<Message> ReachabilityWarnings(const ChangeRequest& request) {
  return ReachabilityWarnings(request, {}, {});
}

std::vector<Message> ReachabilityWarnings(const ChangeRequest& request, std::string_view deviceMac,
                                          std::span<const AnnouncedDevice> devices,
                                          std::span<const NetworkCard> sendingCards) {
  std::vector<Message> reasons = ReachabilityWarnings(request, deviceMac, devices);
  if (IpModeOf(request.ipType) == IpMode::Static && !sendingCards.empty() &&
      CardHolding(request.ipAddress, sendingCards) == nullptr) {
    reasons.push_back(OutsideCardsMessage(request.ipAddress, sendingCards));
  }
  return reasons;
}

Message OutsideCardsMessage(std::string_view ip, std::span<const NetworkCard> sendingCards) {
  return {MessageId::IpOutsideSendingCards, {std::string(ip), CardsText(sendingCards)}};
}

std::vector<Message> ReachabilityWarnings(const ChangeRequest& request, std::string_view deviceMac,
                                          std::span<const AnnouncedDevice> devices) {
  std::vector<Message> reasons;
  if (IpModeOf(request.ipType) == IpMode::Dhcp) return reasons;

  const Octets address = ReadDottedQuad(request.ipAddress).value_or(kZeroOctets);
  const Octets mask = ReadDottedQuad(request.subnetMask).value_or(kZeroOctets);
  const Octets gateway = ReadDottedQuad(request.gateway).value_or(kZeroOctets);
  const std::uint32_t a = AddressValue(address);
  const std::uint32_t m = AddressValue(mask);
  const std::uint32_t g = AddressValue(gateway);

  if (a == 0) {
    reasons.push_back({MessageId::IpZero});
  } else if (a == 0xFFFFFFFFu) {
    reasons.push_back({MessageId::IpLimitedBroadcast});
  } else if (address[0] >= 224 && address[0] <= 239) {
    reasons.push_back({MessageId::IpMulticast, {FormatDottedQuad(address)}});
  } else if (IsContiguousMask(m) && MaskPrefixLength(m) <= 30 && ((a & ~m) == 0 || (a | m) == 0xFFFFFFFFu)) {
    const std::string subnet = SubnetText(a, m);
    reasons.push_back({(a & ~m) == 0 ? MessageId::IpNetworkAddress : MessageId::IpSubnetBroadcast,
                       {FormatDottedQuad(address), subnet}});
  } else {
    // Only an address usable in itself can clash with another device's.
    std::string others;
    int count = 0;
    for (const AnnouncedDevice& device : devices) {
      if (device.macAddress == deviceMac) continue;
      const auto announced = ReadDottedQuad(device.ipAddress);
      if (!announced || *announced != address) continue;
      others += (count++ == 0 ? "" : ", ") + VisibleAscii(device.macAddress);
    }
    if (count > 0) {
      reasons.push_back({MessageId::IpAnnouncedByDevice, {FormatDottedQuad(address), others}, count});
    }
  }

  const bool contiguous = IsContiguousMask(m);
  if (!contiguous) {
    reasons.push_back({MessageId::MaskNotContiguous, {FormatDottedQuad(mask)}});
  }
  // A gateway of 0.0.0.0 means "no gateway": the device is still reachable
  // on its own subnet, so it is not reported.
  if (contiguous && g != 0 && (g & m) != (a & m)) {
    reasons.push_back(
        {MessageId::GatewayOutsideSubnet, {FormatDottedQuad(gateway), SubnetText(a, m), FormatDottedQuad(address)}});
  }
  return reasons;
}

}  // namespace tarnwick

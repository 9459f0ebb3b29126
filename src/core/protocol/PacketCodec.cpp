/*
 * Translates between the fixed-size datagram and DevicePacket, both directions using the same wire
 * offsets and widths. Decoding settles the size before it reads a field; encoding fills a zeroed
 * buffer while PutText records a text that does not fit. The outcome is in the result's status,
 * which a caller has to check before using the packet or the bytes.
 */
#include "core/protocol/PacketCodec.h"

#include "core/protocol/ByteCursor.h"

namespace tarnwick {

DecodeResult DecodePacket(std::span<const std::uint8_t> datagram) {
  DecodeResult result;
  if (datagram.size() != wire::kPacketSize) {
    result.status = DecodeStatus::WrongSize;
    return result;
  }
  using namespace wire;
  ByteReader in(datagram);
  DevicePacket& p = result.packet;
  p.magic.assign(in.text(kMagicOffset, kMagicWidth));
  p.command = in.u8(kCommandOffset);
  p.macAddress.assign(in.text(kMacOffset, kMacWidth));
  p.ipType = in.u8(kIpTypeOffset);
  p.ipAddress.assign(in.text(kIpAddressOffset, kAddressWidth));
  p.subnetMask.assign(in.text(kSubnetMaskOffset, kAddressWidth));
  p.gateway.assign(in.text(kGatewayOffset, kAddressWidth));
  p.password.assign(in.text(kPasswordOffset, kPasswordWidth));
  p.serverIp.assign(in.text(kServerIpOffset, kAddressWidth));
  p.serverPort = in.u16le(kServerPortOffset);
  p.httpPort = in.u16le(kHttpPortOffset);
  p.model = in.u16le(kModelOffset);
  p.modelSuffix = in.u16le(kModelSuffixOffset);
  // A failed read counts as WrongSize too. The packet may then be partly filled, so only the
  // status tells whether its fields count.
  result.status = in.ok() ? DecodeStatus::Ok : DecodeStatus::WrongSize;
  return result;
}

namespace {

template <std::size_t Width>
void PutText(ByteWriter& out, EncodeResult& result, std::size_t offset, const FixedText<Width>& field,
             MessageId tooLong) {
  if (!field.fitsRequest()) {
    // Only the first failure is kept: with both the MAC and the gateway too long, the error names
    // the MAC, which is written earlier. The later fields still pass through here but cannot
    // replace it.
    if (result.ok()) {
      result.status = EncodeStatus::TextTooLong;
      result.error = Message{tooLong, {std::to_string(FixedText<Width>::kMaxRequestLength)}};
    }
    return;
  }
  out.text(offset, Width, field.view());
}

}  // namespace

EncodeResult EncodePacket(const DevicePacket& p) {
  using namespace wire;
  EncodeResult result;
  ByteWriter out(result.bytes);
  PutText(out, result, kMagicOffset, p.magic, MessageId::MagicTooLong);
  out.u8(kCommandOffset, p.command);
  PutText(out, result, kMacOffset, p.macAddress, MessageId::MacTooLong);
  out.u8(kIpTypeOffset, p.ipType);
  PutText(out, result, kIpAddressOffset, p.ipAddress, MessageId::IpTooLong);
  PutText(out, result, kSubnetMaskOffset, p.subnetMask, MessageId::MaskTooLong);
  PutText(out, result, kGatewayOffset, p.gateway, MessageId::GatewayTooLong);
  PutText(out, result, kPasswordOffset, p.password, MessageId::PasswordFieldTooLong);
  PutText(out, result, kServerIpOffset, p.serverIp, MessageId::ServerIpTooLong);
  out.u16le(kServerPortOffset, p.serverPort);
  out.u16le(kHttpPortOffset, p.httpPort);
  out.u16le(kModelOffset, p.model);
  out.u16le(kModelSuffixOffset, p.modelSuffix);
  if (!result.ok()) {
    // The fields that did fit are already in the buffer, so a refused packet is wiped rather than
    // handed back as a half-written request.
    result.bytes.fill(0);
  }
  return result;
}

}  // namespace tarnwick

/*
 * Sorts reply codes for a pending change request and words the failures.
 */
#include "core/protocol/ChangeAnswer.h"

#include "core/protocol/DevicePacket.h"

namespace tarnwick {

bool IsChangeAnswer(std::uint8_t code) {
  // Works by exclusion, so an unknown code such as 99 counts. REPLY_SET_OK passes too; handle it
  // before ChangeAnswerMessage.
  return code != CMD_SCAN && code != CMD_SET_NETWORK && code != REPLY_DEVICE && code != REPLY_DEVICE_INFO;
}

Message ChangeAnswerMessage(std::uint8_t code) {
  switch (code) {
    case REPLY_BAD_PASSWORD:
      return {MessageId::InvalidPassword};
    case REPLY_PORT_MAPPING_ERROR:
      return {MessageId::PortMappingError};
    case REPLY_ROUTER_ERROR:
      return {MessageId::RouterConnectError};
    default:
      return {MessageId::Error};
  }
}

}  // namespace tarnwick

#include "core/protocol/ChangeAnswer.h"

#include "core/protocol/DevicePacket.h"

namespace tarnwick {

bool IsChangeAnswer(std::uint8_t code) {
  return code != CMD_SCAN && code != CMD_SET_NETWORK && code != REPLY_DEVICE && code != REPLY_DEVICE_INFO;
}

const char* ChangeAnswerText(std::uint8_t code) {
  switch (code) {
    case REPLY_BAD_PASSWORD:
      return kTextInvalidPassword;
    case REPLY_PORT_MAPPING_ERROR:
      return kTextPortMappingError;
    case REPLY_ROUTER_ERROR:
      return kTextRouterError;
    default:
      return kTextError;
  }
}

}  // namespace tarnwick

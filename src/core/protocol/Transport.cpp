#include "core/protocol/Transport.h"

namespace tarnwick {

std::string FormatSocketError(const std::string& text, int code) {
  return text + " : " + std::to_string(code);
}

}  // namespace tarnwick

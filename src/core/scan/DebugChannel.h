#pragma once

#include <string>

namespace tarnwick {

// Diagnostic output of the scan logic that the operator never sees (off by
// default in the program).
class IDebugChannel {
 public:
  virtual ~IDebugChannel() = default;
  virtual void Write(const std::string& text) = 0;
};

}  // namespace tarnwick

#pragma once

#include "core/config/ISetNetworkHost.h"

namespace tarnwick {

class IButton;
class ITextField;
class ScanController;

// The main window's side of the Set Network dialog: the hidden MAC field,
// the Set Network button, and the status line and request sending of the
// scan logic. Holds references only; lives as long as one modal run.
class SetNetworkHostPort : public ISetNetworkHost {
 public:
  SetNetworkHostPort(ScanController& controller, ITextField& macField, IButton& setNetworkButton)
      : m_controller(controller), m_macField(macField), m_setNetworkButton(setNetworkButton) {}

  std::string MacFieldText() const override;
  std::vector<AnnouncedDevice> AnnouncedDevices() const override;
  void DisableSetNetworkButton() override;
  void SetStatusText(const std::string& text) override;
  bool SendSetNetworkRequest(const ChangeRequest& request) override;

 private:
  ScanController& m_controller;
  ITextField& m_macField;
  IButton& m_setNetworkButton;
};

}  // namespace tarnwick

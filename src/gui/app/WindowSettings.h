#pragma once

#include <QSettings>
#include <memory>

namespace tarnwick {

// The desktop program's remembered choices, in the user's configuration
// folder (~/.config/tarnwick/tarnwick.conf on Linux).
std::unique_ptr<QSettings> OpenWindowSettings();

// Keys of the remembered choices.
inline constexpr const char* kSettingNetworkCard = "network/card";  // a card's name; empty: all

}  // namespace tarnwick

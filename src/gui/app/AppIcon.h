#pragma once

#include <QIcon>

namespace tarnwick {

// The application icon in every size the resources carry (16 to 256 px).
QIcon AppIcon();

}  // namespace tarnwick

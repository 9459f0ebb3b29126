#include "gui/app/WindowSettings.h"

namespace tarnwick {

std::unique_ptr<QSettings> OpenWindowSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarnwick"),
                                     QStringLiteral("tarnwick"));
}

}  // namespace tarnwick

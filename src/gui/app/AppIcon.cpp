#include "gui/app/AppIcon.h"

#include <QFile>

// The resources are compiled into the static GUI library; registering them
// here keeps the linker from dropping them. Outside any namespace, as the
// macro requires.
static void InitTarnwickResources() { Q_INIT_RESOURCE(tarnwick); }

namespace tarnwick {

QIcon AppIcon() {
  static const bool registered = (InitTarnwickResources(), true);
  Q_UNUSED(registered);
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString path = QStringLiteral(":/icons/tarnwick-%1.png").arg(size);
    if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
  }
  return icon;
}

}  // namespace tarnwick

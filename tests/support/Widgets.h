#pragma once
// Finding a window test's widgets and dialogs. Header-only; include as
// "support/Widgets.h".

#include <QApplication>
#include <QLatin1String>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/EventLoop.h"

namespace tarnwick::test {

// The child of `parent` named `name`; a missing one fails the test.
template <typename W>
W* Child(const QWidget& parent, const char* name) {
  W* widget = parent.findChild<W*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// The visible dialog of this type (and name, when one is given), once it
// has opened; nullptr when none opened in WaitFor's time.
template <typename Dialog>
Dialog* OpenDialog(const char* name = nullptr) {
  Dialog* found = nullptr;
  WaitFor([&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Dialog*>(widget);
      if (dialog != nullptr && dialog->isVisible() &&
          (name == nullptr || dialog->objectName() == QLatin1String(name))) {
        found = dialog;
      }
    }
    return found != nullptr;
  });
  return found;
}

}  // namespace tarnwick::test

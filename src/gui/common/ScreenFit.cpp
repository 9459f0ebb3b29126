#include "gui/common/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tarnwick {

namespace {

// The frame the window manager puts around `window`: known once it has
// been shown; before that, the parent window's (the same window manager
// decorates both).
QMargins FrameMargins(const QWidget& window) {
  const auto margins = [](const QWidget& w) {
    const QRect frame = w.frameGeometry();
    const QRect inner = w.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
  };
  QMargins own = margins(window);
  if (own.isNull() && window.parentWidget() != nullptr && window.parentWidget()->window()->isVisible()) {
    own = margins(*window.parentWidget()->window());
  }
  return own;
}

void Fit(QWidget& window) {
  const QRect room = AvailableRoom(window);
  if (room.isEmpty()) return;
  const QMargins frame = FrameMargins(window);
  const QSize most = room.size().shrunkBy(frame);
  if (window.minimumWidth() > most.width() || window.minimumHeight() > most.height()) {
    // The layout asks for more than the screen has: it gets what there is.
    window.setMinimumSize(window.minimumSize().boundedTo(most));
  }
  const QRect fitted = FittedFrame(room, frame, window.pos(), window.size());
  if (fitted.size().shrunkBy(frame) != window.size()) window.resize(fitted.size().shrunkBy(frame));
  if (fitted.topLeft() != window.pos()) window.move(fitted.topLeft());
}

// Fits the dialog each time it shows: before it is drawn, and once more
// when the event loop next turns, after the dialog's own show handling
// (a message box sizes itself to its text then).
class ScreenFitter : public QObject {
 public:
  explicit ScreenFitter(QWidget& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      auto* dialog = static_cast<QWidget*>(watched);
      Fit(*dialog);
      QTimer::singleShot(0, this, [dialog = QPointer<QWidget>(dialog)] {
        if (dialog != nullptr && dialog->isVisible()) Fit(*dialog);
      });
    }
    return false;
  }
};

}  // namespace

QRect AvailableRoom(const QWidget& window) {
  QScreen* screen = nullptr;
  if (const QWidget* parent = window.parentWidget()) screen = parent->window()->screen();
  if (screen == nullptr) screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect FittedFrame(const QRect& room, const QMargins& frame, QPoint wanted, QSize size) {
  const QSize outer = size.grownBy(frame).boundedTo(room.size());
  const int x = std::clamp(wanted.x(), room.left(), room.left() + room.width() - outer.width());
  const int y = std::clamp(wanted.y(), room.top(), room.top() + room.height() - outer.height());
  return QRect(QPoint(x, y), outer);
}

void FitToScreen(QWidget& dialog) {
  static const char* const kFitted = "tarnwickFitsTheScreen";
  if (dialog.property(kFitted).toBool()) return;
  dialog.setProperty(kFitted, true);
  new ScreenFitter(dialog);
}

}  // namespace tarnwick

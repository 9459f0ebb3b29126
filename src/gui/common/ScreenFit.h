#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace tarnwick {

// Every dialog of the program opens within the available area of the
// screen it opens on (the parent window's screen, without task bars):
// FitToScreen, called once as the dialog is made, cuts the dialog's size
// to that area, less the window frame, and moves it so that its frame lies
// inside, each time it is shown. A dialog whose layout would need more
// gets less: its lists scroll, and nothing is out of reach, at any font
// size or scale factor.
void FitToScreen(QWidget& dialog);

// The area a window's frame may take: the available geometry of the screen
// of its parent window, or of its own screen when it has no parent.
QRect AvailableRoom(const QWidget& window);

// Where a window of `size` (inside `frame`) goes so that its frame lies
// within `room`: `wanted` (the frame's top left), moved as little as
// needed; the size is cut first to what the room holds.
QRect FittedFrame(const QRect& room, const QMargins& frame, QPoint wanted, QSize size);

}  // namespace tarnwick

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tarnwick {

// Every box of the program goes through here: warning icon, the
// application's name as title, window-modal over `parent`. A box opens and
// the call returns at once; what follows the operator's answer runs from
// the event loop when the box closes. Tests switch on the test mode, in
// which no box is shown: the text is recorded and the box "closes" on the
// event loop's next turn, with the next queued answer for a question.
class MessageBoxes {
 public:
  // OK only; `onClosed` (may be empty) runs when it has closed.
  static void Warn(QWidget* parent, const QString& text, std::function<void()> onClosed = {});
  // Yes and No; `onAnswer(true)` for Yes, `onAnswer(false)` for No,
  // Escape or the close box.
  static void Ask(QWidget* parent, const QString& text, std::function<void(bool yes)> onAnswer);

  // Test hooks.
  static void SetTestMode(bool enabled);
  static void QueueAnswer(bool yes);  // the next Ask's answer (default: No)
  static QStringList Shown();         // texts of every box since the last clear
  static void ClearShown();
};

}  // namespace tarnwick

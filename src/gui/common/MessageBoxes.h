#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tarnwick {

// Every box of the program goes through here: warning icon, the
// application's name as title. Tests switch on the test mode, in which no
// box is shown: the text is recorded and the next queued answer is given,
// so no test ever blocks.
class MessageBoxes {
 public:
  // OK only.
  static void Warn(QWidget* parent, const QString& text);
  // Yes and No; true for Yes.
  static bool Ask(QWidget* parent, const QString& text);

  // Test hooks.
  static void SetTestMode(bool enabled);
  static bool TestMode();
  static void QueueAnswer(bool yes);  // the next Ask's answer (default: No)
  // Runs `action` once while the next Ask is "open", before it answers:
  // stands in for what the event loop of a real box may run meanwhile.
  static void WhileNextAskIsOpen(std::function<void()> action);
  static QStringList Shown();         // texts of every box since the last clear
  static void ClearShown();
};

}  // namespace tarnwick

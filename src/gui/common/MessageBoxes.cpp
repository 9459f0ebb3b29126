/*
 * Warn and Ask either open a real box without blocking, whose finished signal runs the callback,
 * or in test mode record the text and run the callback from a zero timer. Both paths consult one
 * function-local state that holds the switch, the queued answers and the recorded texts.
 */
#include "gui/common/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <utility>

#include "gui/common/ScreenFit.h"

namespace tarnwick {

namespace {

struct TestState {
  bool enabled = false;
  std::deque<bool> answers;
  QStringList shown;
};

TestState& State() {
  static TestState state;
  return state;
}

QString Title() { return QCoreApplication::applicationName(); }

// The box's answer comes from the event loop, as a real box's would: never
// from inside the call that opened it.
void AnswerLater(QWidget* parent, std::function<void()> answer) {
  // The context object ties the pending callback to the parent: if the parent is destroyed first,
  // the callback never runs.
  QObject* context = parent != nullptr ? static_cast<QObject*>(parent) : QCoreApplication::instance();
  QTimer::singleShot(0, context, std::move(answer));
}

QMessageBox* OpenBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
  auto* box = new QMessageBox(QMessageBox::Warning, Title(), text, buttons, parent);
  // The box frees itself once closed, so no caller keeps its pointer.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  FitToScreen(*box);
  return box;
}

}  // namespace

void MessageBoxes::Warn(QWidget* parent, const QString& text, std::function<void()> onClosed) {
  if (State().enabled) {
    State().shown.append(text);
    if (onClosed) AnswerLater(parent, std::move(onClosed));
    return;
  }
  QMessageBox* box = OpenBox(parent, text, QMessageBox::Ok);
  QObject::connect(box, &QDialog::finished, box, [onClosed = std::move(onClosed)](int) {
    if (onClosed) onClosed();
  });
  box->open();
}

void MessageBoxes::Ask(QWidget* parent, const QString& text, std::function<void(bool yes)> onAnswer) {
  if (State().enabled) {
    State().shown.append(text);
    bool yes = false;
    if (!State().answers.empty()) {
      // Taken when Ask is called, not when the timer fires, so answers match the order of calls:
      // with only true queued, the first Ask gets Yes and the second No.
      yes = State().answers.front();
      State().answers.pop_front();
    }
    AnswerLater(parent, [onAnswer = std::move(onAnswer), yes] { onAnswer(yes); });
    return;
  }
  QMessageBox* box = OpenBox(parent, text, QMessageBox::Yes | QMessageBox::No);
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  QObject::connect(box, &QDialog::finished, box, [box, onAnswer = std::move(onAnswer)](int) {
    // Compares the button, not the result code; a box closed with no button clicked gives null
    // here and so counts as No.
    onAnswer(box->clickedButton() == box->button(QMessageBox::Yes));
  });
  box->open();
}

// Switching either way drops queued answers and recorded texts, so queue answers after this call.
void MessageBoxes::SetTestMode(bool enabled) {
  State().enabled = enabled;
  State().answers.clear();
  State().shown.clear();
}

void MessageBoxes::QueueAnswer(bool yes) { State().answers.push_back(yes); }

QStringList MessageBoxes::Shown() { return State().shown; }

void MessageBoxes::ClearShown() { State().shown.clear(); }

}  // namespace tarnwick

#include "gui/common/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <deque>
#include <utility>

namespace tarnwick {

namespace {

struct TestState {
  bool enabled = false;
  std::deque<bool> answers;
  QStringList shown;
  std::function<void()> whileNextAskIsOpen;
};

TestState& State() {
  static TestState state;
  return state;
}

QString Title() { return QCoreApplication::applicationName(); }

}  // namespace

void MessageBoxes::Warn(QWidget* parent, const QString& text) {
  if (State().enabled) {
    State().shown.append(text);
    return;
  }
  QMessageBox::warning(parent, Title(), text, QMessageBox::Ok);
}

bool MessageBoxes::Ask(QWidget* parent, const QString& text) {
  if (State().enabled) {
    State().shown.append(text);
    if (auto action = std::exchange(State().whileNextAskIsOpen, nullptr)) action();
    bool yes = false;
    if (!State().answers.empty()) {
      yes = State().answers.front();
      State().answers.pop_front();
    }
    return yes;
  }
  return QMessageBox::warning(parent, Title(), text, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxes::SetTestMode(bool enabled) {
  State().enabled = enabled;
  State().answers.clear();
  State().shown.clear();
  State().whileNextAskIsOpen = nullptr;
}

bool MessageBoxes::TestMode() { return State().enabled; }

void MessageBoxes::QueueAnswer(bool yes) { State().answers.push_back(yes); }

void MessageBoxes::WhileNextAskIsOpen(std::function<void()> action) {
  State().whileNextAskIsOpen = std::move(action);
}

QStringList MessageBoxes::Shown() { return State().shown; }

void MessageBoxes::ClearShown() { State().shown.clear(); }

}  // namespace tarnwick

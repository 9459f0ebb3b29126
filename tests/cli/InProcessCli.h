#pragma once
// Runs tarnwick-cli's commands inside the test's own process, with a
// console that keeps what they print. The hand-made devices of CliHarness.h
// answer from the command's own event loop.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cli/CliApplication.h"
#include "cli/CliHarness.h"
#include "cli/Console.h"

namespace tarnwick::test {

class CapturedConsole : public cli::Console {
 public:
  void Out(const QString& text) override { out += text; }
  void Err(const QString& text) override { err += text; }
  bool IsTerminal(cli::platform::Stream stream) const override {
    switch (stream) {
      case cli::platform::Stream::In:
        return bInTerminal;
      case cli::platform::Stream::Out:
        return bOutTerminal;
      case cli::platform::Stream::Err:
        return bErrTerminal;
    }
    return false;
  }
  std::optional<std::string> ReadHiddenLine(const std::string& prompt) override {
    prompts.push_back(prompt);
    errBeforePrompt = err;
    if (!bInTerminal) return std::nullopt;
    if (typedLater.empty()) return typed;
    std::string next = typedLater.front();
    typedLater.erase(typedLater.begin());
    return next;
  }
  std::optional<std::string> ReadLine(const std::string& prompt) override {
    prompts.push_back(prompt);
    if (!bInTerminal || answers.empty()) return std::nullopt;
    std::string next = answers.front();
    answers.erase(answers.begin());
    return next;
  }
  std::optional<std::string> EnvironmentVariable(const char* name) const override {
    const auto it = environment.find(name);
    if (it == environment.end()) return std::nullopt;
    return it->second;
  }
  void CatchInterrupts() override {
    bCatching = true;
    if (onCatch) onCatch();
  }
  bool InterruptRequested() const override { return interruptWhen && interruptWhen(*this); }

  QString out;
  QString err;
  bool bInTerminal = false;
  bool bOutTerminal = false;
  bool bErrTerminal = false;
  std::optional<std::string> typed;     // what the person types at the prompt
  std::vector<std::string> typedLater;  // passwords typed before `typed`, first first
  std::vector<std::string> answers;     // lines typed at visible prompts, first first
  std::vector<std::string> prompts;
  QString errBeforePrompt;  // what stderr held when the prompt was shown
  std::map<std::string, std::string> environment;
  bool bCatching = false;
  std::function<void()> onCatch;  // the command is ready and about to wait
  std::function<bool(const CapturedConsole&)> interruptWhen;
};

// Runs `tarnwick-cli args...` in process with `console` as it was set up
// (terminal, typed password, environment), and the cards and transport of
// `access` (the system's unless given).
inline CliResult RunInProcess(CapturedConsole& console, const QStringList& args,
                              const cli::NetworkAccess& access = {}) {
  CliResult result;
  result.exitCode = cli::CliApplication(console, access).Run(QStringList{QStringLiteral("tarnwick-cli")} + args);
  result.finished = true;
  result.out = console.out;
  result.err = console.err;
  return result;
}

// Runs `tarnwick-cli args...` in process; `env` are its environment
// variables (none else, so TARNWICK_PASSWORD is unset unless given).
inline CliResult RunInProcess(const QStringList& args, const QProcessEnvironment& env = {}) {
  CapturedConsole console;
  for (const QString& key : env.keys()) console.environment[key.toStdString()] = env.value(key).toStdString();
  return RunInProcess(console, args);
}

// Runs `tarnwick-cli args...` in process with the cards and transport of `access`.
inline CliResult RunInProcess(const cli::NetworkAccess& access, const QStringList& args) {
  CapturedConsole console;
  return RunInProcess(console, args, access);
}

}  // namespace tarnwick::test

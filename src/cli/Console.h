#pragma once

#include <QString>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "cli/ConsolePlatform.h"
#include "net/SecretGuard.h"

namespace tarnwick::cli {

// What a command sees of the world around the program: its output streams,
// whether they are terminals, the password prompt, the environment and the
// interrupt flag. Commands take it as a parameter so that tests can run
// them in the test's own process and read what they printed.
class Console {
 public:
  virtual ~Console() = default;

  // UTF-8 on stdout (results) and stderr (messages), flushed at once so that
  // a reader on a pipe sees every line as it is made.
  virtual void Out(const QString& text) = 0;
  virtual void Err(const QString& text) = 0;

  virtual bool IsTerminal(platform::Stream stream) const = 0;
  // Shows `prompt` and reads one line without echo; empty when stdin is not
  // a terminal or at end of input.
  virtual std::optional<std::string> ReadHiddenLine(const std::string& prompt) = 0;
  // Shows `prompt` and reads one line as typed; empty when stdin is not a
  // terminal or at end of input.
  virtual std::optional<std::string> ReadLine(const std::string& prompt) = 0;
  // The variable's bytes, empty when it is not set.
  virtual std::optional<std::string> EnvironmentVariable(const char* name) const = 0;

  // From now on Ctrl-C (and SIGTERM) only set the flag InterruptRequested()
  // reads, so that a long command can end cleanly.
  virtual void CatchInterrupts() = 0;
  virtual bool InterruptRequested() const = 0;

  // The system's reason why a text could not be written to stdout or
  // stderr (the first such failure), empty while everything went out. The
  // program ends with kExitWriteFailure then, whatever the command did.
  virtual QString WriteFailure() const { return {}; }

  // One message line on stderr, prefixed with the program's name.
  void Complain(const QString& message);
};

// The process's own streams, terminal, environment and signals. The
// password variable (TARNWICK_PASSWORD) is taken out of the environment
// when the console is made, at the program's start: no program started
// later inherits it, and while the process holds it, it cannot be dumped.
class ProcessConsole final : public Console {
 public:
  ProcessConsole();
  ~ProcessConsole() override;
  ProcessConsole(const ProcessConsole&) = delete;
  ProcessConsole& operator=(const ProcessConsole&) = delete;
  void Out(const QString& text) override;
  void Err(const QString& text) override;
  bool IsTerminal(platform::Stream stream) const override;
  std::optional<std::string> ReadHiddenLine(const std::string& prompt) override;
  std::optional<std::string> ReadLine(const std::string& prompt) override;
  std::optional<std::string> EnvironmentVariable(const char* name) const override;
  void CatchInterrupts() override;
  bool InterruptRequested() const override;
  QString WriteFailure() const override;

 private:
  void Write(std::FILE* stream, const char* name, const QString& text);

  QString m_writeFailure;
  std::optional<SecretGuard> m_secretGuard;    // while a taken variable is held; goes last
  std::map<std::string, std::string> m_taken;  // variables taken out of the environment
};

}  // namespace tarnwick::cli

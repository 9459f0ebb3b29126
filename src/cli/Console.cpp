#include "cli/Console.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

#include "core/change/ChangeEngine.h"
#include "net/StreamWrite.h"

namespace tarnwick::cli {

void Console::Complain(const QString& message) { Err(QStringLiteral("tarnwick-cli: ") + message + QLatin1Char('\n')); }

ProcessConsole::ProcessConsole() {
  // The guard first: the password is never held by a dumpable process.
  m_secretGuard.emplace();
  if (auto password = SecretGuard::TakeFromEnvironment(kPasswordVariable)) {
    m_taken.emplace(kPasswordVariable, std::move(*password));
  } else {
    m_secretGuard.reset();
  }
}

ProcessConsole::~ProcessConsole() {
  for (auto& [name, value] : m_taken) WipeSecret(value);
}

// A full disk or a lost terminal shows only here (a pipe whose reader has
// gone ends the program by SIGPIPE first, as any command-line tool): each
// write is flushed and its result kept, so that a script never takes a
// cut-off file for a whole one.
void ProcessConsole::Write(std::FILE* stream, const char* name, const QString& text) {
  const QString failure = WriteAll(stream, text.toUtf8());
  if (failure.isEmpty() || !m_writeFailure.isEmpty()) return;
  m_writeFailure = QStringLiteral("%1: %2").arg(QLatin1String(name), failure);
}

void ProcessConsole::Out(const QString& text) { Write(stdout, "stdout", text); }
void ProcessConsole::Err(const QString& text) { Write(stderr, "stderr", text); }

QString ProcessConsole::WriteFailure() const { return m_writeFailure; }

bool ProcessConsole::IsTerminal(platform::Stream stream) const { return platform::IsTerminal(stream); }

std::optional<std::string> ProcessConsole::ReadHiddenLine(const std::string& prompt) {
  return platform::ReadHiddenLine(prompt);
}

std::optional<std::string> ProcessConsole::ReadLine(const std::string& prompt) { return platform::ReadLine(prompt); }

std::optional<std::string> ProcessConsole::EnvironmentVariable(const char* name) const {
  if (const auto it = m_taken.find(name); it != m_taken.end()) return it->second;
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qgetenv(name).toStdString();
}

void ProcessConsole::CatchInterrupts() { platform::CatchInterrupts(); }
// Output that cannot be written ends a long command (watch, listen, a plan
// run) as Ctrl-C does: no one sees what it would go on telling.
bool ProcessConsole::InterruptRequested() const { return platform::InterruptRequested() || !m_writeFailure.isEmpty(); }

}  // namespace tarnwick::cli

/*
 * Connects the commands' console to the real process: text goes to stdout and stderr as UTF-8,
 * while terminal checks, prompts and Ctrl-C are passed on to the platform layer.
 */
#include "cli/Console.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

namespace tarnwick::cli {

namespace {

void Write(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  // Flushed at once, so text shows before a long wait and the two streams keep their order on a
  // terminal.
  std::fflush(stream);
}

}  // namespace

void Console::Complain(const QString& message) { Err(QStringLiteral("tarnwick-cli: ") + message + QLatin1Char('\n')); }

void ProcessConsole::Out(const QString& text) { Write(stdout, text); }
void ProcessConsole::Err(const QString& text) { Write(stderr, text); }

bool ProcessConsole::IsTerminal(platform::Stream stream) const { return platform::IsTerminal(stream); }

std::optional<std::string> ProcessConsole::ReadHiddenLine(const std::string& prompt) {
  return platform::ReadHiddenLine(prompt);
}

std::optional<std::string> ProcessConsole::ReadLine(const std::string& prompt) { return platform::ReadLine(prompt); }

std::optional<std::string> ProcessConsole::EnvironmentVariable(const char* name) const {
  // qgetenv gives an empty result for an unset variable too; this test keeps "unset" apart from
  // "set but empty".
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qgetenv(name).toStdString();
}

void ProcessConsole::CatchInterrupts() { platform::CatchInterrupts(); }
bool ProcessConsole::InterruptRequested() const { return platform::InterruptRequested(); }

}  // namespace tarnwick::cli

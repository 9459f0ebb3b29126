// Platform file: POSIX and Windows console calls live here and nowhere else.
#include "cli/ConsolePlatform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace tarnwick::cli::platform {

namespace {

volatile std::sig_atomic_t g_bInterrupted = 0;

extern "C" void OnInterruptSignal(int) { g_bInterrupted = 1; }

#ifndef _WIN32
struct termios g_savedTerminal;
volatile std::sig_atomic_t g_bTerminalSaved = 0;

// Puts the terminal back before the signal ends the process, so a Ctrl-C
// at the password prompt does not leave the shell without echo.
extern "C" void RestoreTerminalAndDie(int sig) {
  if (g_bTerminalSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
#endif

int Descriptor(Stream stream) {
  switch (stream) {
    case Stream::In:
      return 0;
    case Stream::Out:
      return 1;
    case Stream::Err:
      return 2;
  }
  return 2;
}

}  // namespace

bool IsTerminal(Stream stream) {
#ifdef _WIN32
  return _isatty(Descriptor(stream)) != 0;
#else
  return isatty(Descriptor(stream)) == 1;
#endif
}

std::optional<std::string> ReadHiddenLine(const std::string& prompt) {
  if (!IsTerminal(Stream::In)) {
    return std::nullopt;
  }
  // Echo goes off before the prompt shows: whatever is typed once the
  // prompt is visible must never appear on the screen.
  const auto showPrompt = [&prompt] {
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
  };
  std::string line;
  bool bRead = false;
#ifdef _WIN32
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  GetConsoleMode(in, &mode);
  SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  showPrompt();
  bRead = static_cast<bool>(std::getline(std::cin, line));
  SetConsoleMode(in, mode);
#else
  if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0) {
    return std::nullopt;
  }
  g_bTerminalSaved = 1;
  auto* oldInt = std::signal(SIGINT, RestoreTerminalAndDie);
  auto* oldTerm = std::signal(SIGTERM, RestoreTerminalAndDie);
  struct termios hidden = g_savedTerminal;
  hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  showPrompt();
  bRead = static_cast<bool>(std::getline(std::cin, line));
  tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  g_bTerminalSaved = 0;
  std::signal(SIGINT, oldInt);
  std::signal(SIGTERM, oldTerm);
#endif
  std::fputs("\n", stderr);
  std::fflush(stderr);
  if (!bRead) {
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

std::optional<std::string> ReadLine(const std::string& prompt) {
  if (!IsTerminal(Stream::In)) return std::nullopt;
  std::fputs(prompt.c_str(), stderr);
  std::fflush(stderr);
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void CatchInterrupts() {
  std::signal(SIGINT, OnInterruptSignal);
  std::signal(SIGTERM, OnInterruptSignal);
}

bool InterruptRequested() { return g_bInterrupted != 0; }

void ShowUtf8OnConsole() {
#ifdef _WIN32
  static const UINT previous = GetConsoleOutputCP();
  if (previous == 0 || previous == CP_UTF8) return;  // no console, or already UTF-8
  SetConsoleOutputCP(CP_UTF8);
  std::atexit([] { SetConsoleOutputCP(previous); });
#endif
}

void WriteBytesAsMade() {
#ifdef _WIN32
  for (std::FILE* stream : {stdout, stderr}) {
    const int fd = _fileno(stream);
    if (fd >= 0 && _isatty(fd) == 0) _setmode(fd, _O_BINARY);
  }
#endif
}

}  // namespace tarnwick::cli::platform

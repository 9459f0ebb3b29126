#include "net/SecretGuard.h"

#include <cstdlib>
#include <cstring>
#include <span>

#if defined(__linux__)
#include <sys/prctl.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

#include "core/protocol/DeviceFacts.h"

namespace tarnwick {

namespace {

int g_nHolders = 0;

#if defined(__linux__)
bool g_bWasDumpable = true;
#elif defined(_WIN32)
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

// A crash while a password is held ends the process at once: Windows Error
// Reporting never gets to write a dump of its memory.
LONG WINAPI EndWithoutDump(EXCEPTION_POINTERS*) {
  ::TerminateProcess(::GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}
#endif

}  // namespace

SecretGuard::SecretGuard() {
  if (g_nHolders++ > 0) return;
#if defined(__linux__)
  g_bWasDumpable = prctl(PR_GET_DUMPABLE) == 1;
  prctl(PR_SET_DUMPABLE, 0);
#elif defined(_WIN32)
  g_previousFilter = ::SetUnhandledExceptionFilter(EndWithoutDump);
#endif
}

SecretGuard::~SecretGuard() {
  if (--g_nHolders > 0) return;
#if defined(__linux__)
  // The sanitizers' leak check needs a dumpable process at exit.
  if (g_bWasDumpable) prctl(PR_SET_DUMPABLE, 1);
#elif defined(_WIN32)
  ::SetUnhandledExceptionFilter(g_previousFilter);
#endif
}

bool SecretGuard::ProcessDumpable() {
#if defined(__linux__)
  return prctl(PR_GET_DUMPABLE) == 1;
#elif defined(_WIN32)
  // Windows has no call that only reads the filter: set it back at once.
  const LPTOP_LEVEL_EXCEPTION_FILTER current = ::SetUnhandledExceptionFilter(nullptr);
  ::SetUnhandledExceptionFilter(current);
  return current != EndWithoutDump;
#else
  return true;
#endif
}

std::optional<std::string> SecretGuard::TakeFromEnvironment(const char* name) {
  char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  std::string taken(value);
#if defined(_WIN32)
  // The C runtime's copy and the process's own environment block.
  ::_putenv_s(name, "");
  ::SetEnvironmentVariableA(name, nullptr);
#else
  // unsetenv only drops the pointer: the text "NAME=value" would stay in
  // the block the process started with, which /proc/PID/environ still
  // shows. The text stays where it is after unsetenv, and is blanked then.
  char* entry = value - std::strlen(name) - 1;
  const std::size_t size = std::strlen(entry);
  ::unsetenv(name);
  WipeSecret(std::span(reinterpret_cast<std::uint8_t*>(entry), size));
#endif
  return taken;
}

}  // namespace tarnwick

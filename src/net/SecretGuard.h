#pragma once

#include <optional>
#include <string>

namespace tarnwick {

// The environment variable that may hand tarnwick-cli the device password.
inline constexpr const char* kPasswordVariable = "TARNWICK_PASSWORD";

// Platform file. While one exists, the process holds a password: on Linux
// it is made not dumpable (no core file, no ptrace by other users' tools),
// and made dumpable again when the last one goes. On Windows a crash in
// that time ends the process before Windows Error Reporting can write a
// dump of its memory (other users cannot open a process there anyway).
// Elsewhere it does nothing.
class SecretGuard {
 public:
  SecretGuard();
  ~SecretGuard();
  SecretGuard(const SecretGuard&) = delete;
  SecretGuard& operator=(const SecretGuard&) = delete;

  // Whether the process may be dumped now (true where this is unknown).
  static bool ProcessDumpable();

  // The variable's bytes, taken out of the process's environment: read
  // once, its text overwritten where the system keeps it (POSIX), then
  // removed, so that no program started later inherits it and no look at
  // the process's environment finds it. Empty when it was not set.
  static std::optional<std::string> TakeFromEnvironment(const char* name);
};

}  // namespace tarnwick

#pragma once

namespace tarnwick {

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
};

}  // namespace tarnwick

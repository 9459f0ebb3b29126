#include "gui/app/ParentConsole.h"

#ifdef _WIN32
#include <cstdio>
#include <cstdlib>

#include <windows.h>
#endif

namespace tarnwick::platform {

void UseParentConsole() {
#ifdef _WIN32
  // A handle the parent redirected is a file or a pipe; a window program
  // started from a console gets none.
  const auto redirected = [](DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
  };
  const bool bOut = redirected(STD_OUTPUT_HANDLE);
  const bool bErr = redirected(STD_ERROR_HANDLE);
  if ((bOut && bErr) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!bOut) std::freopen("CONOUT$", "w", stdout);
  if (!bErr) std::freopen("CONOUT$", "w", stderr);
  // The texts are written as UTF-8 (Korean too); the console shows them so
  // while the program runs, then gets its own code page back.
  static const UINT previous = ::GetConsoleOutputCP();
  ::SetConsoleOutputCP(CP_UTF8);
  std::atexit([] { ::SetConsoleOutputCP(previous); });
#endif
}

}  // namespace tarnwick::platform

#include "gui/app/ParentConsole.h"

#ifdef _WIN32
#include <cstdio>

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
#endif
}

}  // namespace tarnwick::platform

#pragma once
// Whether the test runs under Wine, for the few cases whose check depends
// on what Wine does differently from Windows or Linux.

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarnwick::test {

// Wine names itself through ntdll's wine_get_version.
inline bool RunningUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

}  // namespace tarnwick::test

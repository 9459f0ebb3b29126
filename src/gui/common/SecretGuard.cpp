#include "gui/common/SecretGuard.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace tarnwick {

namespace {

int g_nHolders = 0;
bool g_bWasDumpable = true;

}  // namespace

SecretGuard::SecretGuard() {
  if (g_nHolders++ > 0) return;
#if defined(__linux__)
  g_bWasDumpable = prctl(PR_GET_DUMPABLE) == 1;
  prctl(PR_SET_DUMPABLE, 0);
#endif
}

SecretGuard::~SecretGuard() {
  if (--g_nHolders > 0) return;
#if defined(__linux__)
  // The sanitizers' leak check needs a dumpable process at exit.
  if (g_bWasDumpable) prctl(PR_SET_DUMPABLE, 1);
#endif
}

bool SecretGuard::ProcessDumpable() {
#if defined(__linux__)
  return prctl(PR_GET_DUMPABLE) == 1;
#else
  return true;
#endif
}

}  // namespace tarnwick

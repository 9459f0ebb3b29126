// Platform file (see ReceiveDrops.h).
#include "net/ReceiveDrops.h"

#ifdef Q_OS_LINUX
#include <linux/sock_diag.h>
#include <sys/socket.h>
#endif

namespace tarnwick::native {

std::optional<std::uint64_t> ReceiveDrops(qintptr descriptor) {
#if defined(Q_OS_LINUX) && defined(SO_MEMINFO)
  if (descriptor < 0) return std::nullopt;
  std::uint32_t meminfo[SK_MEMINFO_VARS] = {};
  socklen_t size = sizeof meminfo;
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_MEMINFO, meminfo, &size) != 0) return std::nullopt;
  if (size < (SK_MEMINFO_DROPS + 1) * sizeof(std::uint32_t)) return std::nullopt;  // a kernel before 4.7
  return meminfo[SK_MEMINFO_DROPS];
#else
  (void)descriptor;
  return std::nullopt;
#endif
}

}  // namespace tarnwick::native

#pragma once
// Platform file: how many datagrams the system dropped on one receive
// socket because its buffer was full. Qt does not expose the count, and
// the platforms differ: Linux keeps one per socket (the counter that the
// SO_RXQ_OVFL ancillary data carries), readable at any time with
// getsockopt(SO_MEMINFO) without touching the receive path; Windows and
// macOS keep none that a program can read, so there lost answers cannot be
// told from devices that stayed silent.

#include <QtGlobal>
#include <cstdint>
#include <optional>

namespace tarnwick::native {

// Datagrams dropped on the socket since it was created, or nothing where
// the platform does not tell (or the socket is not there).
std::optional<std::uint64_t> ReceiveDrops(qintptr descriptor);

}  // namespace tarnwick::native

#pragma once
// Platform file: the one place of the network layer that talks to the
// operating system's socket interface directly (errno and setsockopt on
// POSIX, WSAGetLastError on Windows). Qt reports socket failures as its own
// error kinds; the operator is shown the platform's code, so it is read here.

#include <QAbstractSocket>

namespace tarnwick::native {

// Clears the platform's last socket error, so that a code read right after
// the next socket call belongs to that call.
void ClearLastSocketError();

// The platform's last socket error code (errno on Linux, the Winsock code on
// Windows); 0 when none was recorded.
int LastSocketError();

// The code a socket operation on a socket that does not exist gives
// (EBADF on Linux, WSAENOTSOCK on Windows).
int NoSocketErrorCode();

// The code of a send that no network could carry (ENETUNREACH on Linux,
// WSAENETUNREACH on Windows).
int NetworkUnreachableCode();

// Whether a failed read only found nothing waiting. Qt reports that as
// TemporaryError on POSIX, but on Windows as NetworkError with
// WSAEWOULDBLOCK as the system's code.
bool NothingWaiting(int code);

// A platform code that stands for a Qt error kind, for the rare path where
// Qt failed without leaving the platform's code behind.
int CodeForSocketError(QAbstractSocket::SocketError error);

// The code of the socket call that just failed with `error`: the
// platform's own when it left one, else the one that stands for `error`.
inline int FailureCode(QAbstractSocket::SocketError error) {
  const int code = LastSocketError();
  return code != 0 ? code : CodeForSocketError(error);
}

// Allows sending to broadcast addresses (SO_BROADCAST = 1). Returns 0 on
// success, else the platform's error code.
int AllowBroadcast(qintptr descriptor);

}  // namespace tarnwick::native

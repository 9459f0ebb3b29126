// Platform file (see NativeSocket.h): POSIX and Winsock calls live here only.
#include "net/NativeSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#include <sys/socket.h>
#endif

namespace tarnwick::native {

// A successful call need not reset errno, so an old code could otherwise be taken for a new
// failure. FailureCode also relies on 0 meaning that no code was left.
void ClearLastSocketError() {
#ifdef _WIN32
  WSASetLastError(0);
#else
  errno = 0;
#endif
}

// Read this directly after the failed call: another system call in between may replace the code.
int LastSocketError() {
#ifdef _WIN32
  return WSAGetLastError();
#else
  return errno;
#endif
}

int NoSocketErrorCode() {
#ifdef _WIN32
  return WSAENOTSOCK;
#else
  return EBADF;
#endif
}

int NetworkUnreachableCode() {
#ifdef _WIN32
  return WSAENETUNREACH;
#else
  return ENETUNREACH;
#endif
}

bool NothingWaiting(int code) {
#ifdef _WIN32
  return code == WSAEWOULDBLOCK;
#else
  // POSIX allows these two to be different numbers, so both are checked.
  return code == EAGAIN || code == EWOULDBLOCK;
#endif
}

int CodeForSocketError(QAbstractSocket::SocketError error) {
#ifdef _WIN32
  switch (error) {
    case QAbstractSocket::AddressInUseError:
      return WSAEADDRINUSE;
    case QAbstractSocket::SocketAccessError:
      return WSAEACCES;
    case QAbstractSocket::SocketAddressNotAvailableError:
      return WSAEADDRNOTAVAIL;
    case QAbstractSocket::SocketResourceError:
      return WSAEMFILE;
    case QAbstractSocket::DatagramTooLargeError:
      return WSAEMSGSIZE;
    case QAbstractSocket::ConnectionRefusedError:
      return WSAECONNRESET;
    case QAbstractSocket::NetworkError:
      return WSAENETUNREACH;
    case QAbstractSocket::UnsupportedSocketOperationError:
      return WSAEAFNOSUPPORT;
    default:
      return WSAEINVAL;
  }
#else
  switch (error) {
    case QAbstractSocket::AddressInUseError:
      return EADDRINUSE;
    case QAbstractSocket::SocketAccessError:
      return EACCES;
    case QAbstractSocket::SocketAddressNotAvailableError:
      return EADDRNOTAVAIL;
    case QAbstractSocket::SocketResourceError:
      return EMFILE;
    case QAbstractSocket::DatagramTooLargeError:
      return EMSGSIZE;
    case QAbstractSocket::ConnectionRefusedError:
      return ECONNREFUSED;
    case QAbstractSocket::NetworkError:
      return ENETUNREACH;
    case QAbstractSocket::UnsupportedSocketOperationError:
      return EAFNOSUPPORT;
    default:
      return EINVAL;
  }
#endif
}

int AllowBroadcast(qintptr descriptor) {
  ClearLastSocketError();
#ifdef _WIN32
  BOOL on = TRUE;
  // Winsock declares the option value as a char pointer, hence the cast.
  const int rc = ::setsockopt(static_cast<SOCKET>(descriptor), SOL_SOCKET, SO_BROADCAST,
                              reinterpret_cast<const char*>(&on), sizeof on);
#else
  int on = 1;
  const int rc = ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
#endif
  // The error code is read only after a failure, since it has no meaning after success.
  return rc == 0 ? 0 : LastSocketError();
}

}  // namespace tarnwick::native

#pragma once
// Files of each kind a --password-file may name, made the way each system
// makes them: a file that only its owner, a group or everyone may read, a
// named pipe, a device.

#include <QFile>
#include <QString>
#include <QUuid>

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#else
#include <sys/stat.h>
#endif

#include "support/Wine.h"

namespace tarnwick::test {

enum class Readers { Owner, Group, Everyone };

#ifdef _WIN32
namespace detail {
// An explicit access entry that lets a well-known group (or the file's
// owner) read, or read and write.
inline EXPLICIT_ACCESS_W AllowFor(PSID sid, DWORD rights) {
  EXPLICIT_ACCESS_W entry{};
  entry.grfAccessPermissions = rights;
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = NO_INHERITANCE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.ptstrName = static_cast<LPWSTR>(sid);
  return entry;
}

// Replaces the file's access list, inherited entries too: the owner reads
// and writes; Users (every local account) and Everyone read as asked.
inline bool SetReaders(const QString& path, Readers readers) {
  // The owner is the user this test runs as.
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  alignas(TOKEN_USER) BYTE me[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD meSize = 0;
  const bool bKnown = ::GetTokenInformation(token, TokenUser, me, sizeof me, &meSize);
  ::CloseHandle(token);
  if (!bKnown) return false;
  PSID owner = reinterpret_cast<TOKEN_USER*>(me)->User.Sid;
  BYTE users[SECURITY_MAX_SID_SIZE], world[SECURITY_MAX_SID_SIZE];
  DWORD usersSize = sizeof users, worldSize = sizeof world;
  if (!::CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &usersSize) ||
      !::CreateWellKnownSid(WinWorldSid, nullptr, world, &worldSize)) {
    return false;
  }
  EXPLICIT_ACCESS_W entries[3];
  ULONG count = 0;
  entries[count++] = AllowFor(owner, GENERIC_READ | GENERIC_WRITE);
  if (readers != Readers::Owner) entries[count++] = AllowFor(users, GENERIC_READ);
  if (readers == Readers::Everyone) entries[count++] = AllowFor(world, GENERIC_READ);
  PACL acl = nullptr;
  if (::SetEntriesInAclW(count, entries, nullptr, &acl) != ERROR_SUCCESS) return false;
  std::wstring name = path.toStdWString();
  const DWORD rc = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                           nullptr, acl, nullptr);
  ::LocalFree(acl);
  return rc == ERROR_SUCCESS;
}
}  // namespace detail
#endif

// Writes "secret\n" to `path`, readable by `readers`.
inline bool WritePasswordFile(const QString& path, Readers readers) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write("secret\n");
  file.close();
#ifdef _WIN32
  return detail::SetReaders(path, readers);
#else
  QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  if (readers != Readers::Owner) permissions |= QFileDevice::ReadGroup;
  if (readers == Readers::Everyone) permissions |= QFileDevice::ReadOther;
  return file.setPermissions(permissions);
#endif
}

// A named pipe with no writer: in `dir` on POSIX, under \\.\pipe\ on
// Windows (where pipes live in a namespace of their own; the pipe stays
// open until the test program ends).
inline bool MakeNamedPipe(const QString& dir, QString& path) {
#ifdef _WIN32
  Q_UNUSED(dir);
  path = QStringLiteral("\\\\.\\pipe\\tarnwick-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  const HANDLE pipe = ::CreateNamedPipeW(reinterpret_cast<LPCWSTR>(path.utf16()), PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_BYTE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
  return pipe != INVALID_HANDLE_VALUE;
#else
  path = dir + QStringLiteral("/fifo");
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
}

// A character device every system has.
inline QString DeviceFilePath() {
#ifdef _WIN32
  return QStringLiteral("\\\\.\\NUL");
#else
  return QStringLiteral("/dev/null");
#endif
}

// Why a file that the group Users may read cannot be made here, or empty
// where it can.
inline const char* NoGroupReadersReason() {
  return RunningUnderWine() ? "Wine keeps a file's access list as Unix mode bits: an entry for Users set with "
                              "SetNamedSecurityInfo does not come back from GetSecurityInfo"
                            : "";
}

// Why symbolic-link cases cannot run here, or empty where they can.
inline const char* NoSymlinksReason() {
#ifdef _WIN32
  return "QFile::link makes a shortcut (.lnk) on Windows, not a symbolic link; those need a privilege there";
#else
  return "";
#endif
}

}  // namespace tarnwick::test

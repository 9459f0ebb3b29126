// Platform file: POSIX calls of the single-instance lock live here and
// nowhere else.
#include "gui/app/InstancePlatform.h"

#include <QFileInfo>

#ifdef _WIN32
#include <QDir>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace tarnwick::platform {

#ifndef _WIN32

unsigned CurrentUserId() { return static_cast<unsigned>(::getuid()); }

FolderStatus StatFolder(const QString& path) {
  FolderStatus status;
  struct stat st {};
  // Any failure, not just a missing path, returns the defaults, so a path that cannot be examined
  // also reads as not existing.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return status;
  status.exists = true;
  status.isFolder = S_ISDIR(st.st_mode);
  status.owner = static_cast<unsigned>(st.st_uid);
  // Drops the file type bits and keeps the permissions with setuid, setgid and sticky: 040700
  // becomes 0700.
  status.mode = static_cast<unsigned>(st.st_mode & 07777);
  return status;
}

bool MakePrivateFolder(const QString& path, QString& error) {
  if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST) return true;
  error = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

#else

unsigned CurrentUserId() { return 0; }

FolderStatus StatFolder(const QString& path) {
  FolderStatus status;
  const QFileInfo info(path);
  // exists() follows links, so a link whose target is gone needs the second test.
  status.exists = info.exists() || info.isSymLink();
  status.isFolder = info.isDir() && !info.isSymLink();
  // The owner stays at its default 0, which equals CurrentUserId() here.
  status.mode = 0700;
  return status;
}

bool MakePrivateFolder(const QString& path, QString& error) {
  // Unlike mkdir above, mkpath also creates missing parent folders.
  if (QDir().mkpath(path)) return true;
  error = QStringLiteral("cannot create the folder");
  return false;
}

#endif

}  // namespace tarnwick::platform

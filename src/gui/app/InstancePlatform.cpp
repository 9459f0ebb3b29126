// Platform file: POSIX calls of the single-instance lock live here and
// nowhere else.
#include "gui/app/InstancePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef _WIN32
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
  const QByteArray name = QFile::encodeName(path);
  int rc = ::mkdir(name.constData(), 0700);
  if (rc != 0 && errno == ENOENT) {
    // A cache folder not made yet (a new account): the folders above first.
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path || !MakePrivateFolder(parent, error)) {
      if (error.isEmpty()) error = QString::fromLocal8Bit(std::strerror(ENOENT));
      return false;
    }
    rc = ::mkdir(name.constData(), 0700);
  }
  if (rc == 0 || errno == EEXIST) return true;
  error = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

QString LockFallbackParent() { return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation); }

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
  if (QDir().mkpath(path)) return true;
  error = QStringLiteral("cannot create the folder");
  return false;
}

QString LockFallbackParent() { return QDir::tempPath(); }

#endif

}  // namespace tarnwick::platform

#include "net/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#ifdef _WIN32
#include <QFileInfo>

#include <windows.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace tarnwick {

namespace {

QString NotAFile(const char* what) { return QCoreApplication::translate("MessageTexts", what); }

const char* const kDirectory = QT_TRANSLATE_NOOP("MessageTexts", "a directory, not a regular file");
const char* const kPipe = QT_TRANSLATE_NOOP("MessageTexts", "a named pipe, not a regular file");
const char* const kDevice = QT_TRANSLATE_NOOP("MessageTexts", "a device, not a regular file");
[[maybe_unused]] const char* const kSocket = QT_TRANSLATE_NOOP("MessageTexts", "a socket, not a regular file");
const char* const kOther = QT_TRANSLATE_NOOP("MessageTexts", "not a regular file");

#ifdef _WIN32
// What an open handle is, when it is not a file on a disk.
const char* KindOfNonDiskHandle(HANDLE handle) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return nullptr;
    case FILE_TYPE_PIPE:
      return kPipe;
    case FILE_TYPE_CHAR:
      return kDevice;
    default:
      return kOther;
  }
}
#else
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return kDirectory;
  if (S_ISFIFO(mode)) return kPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return kDevice;
  if (S_ISSOCK(mode)) return kSocket;
  return kOther;
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
#endif

}  // namespace

RegularFileContent ReadRegularFile(const QString& path, qint64 maxBytes) {
#ifdef _WIN32
  if (QFileInfo(path).isDir()) return {std::nullopt, NotAFile(kDirectory)};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, file.errorString()};
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
  if (const char* kind = KindOfNonDiskHandle(handle)) return {std::nullopt, NotAFile(kind)};
  QByteArray content = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) return {std::nullopt, file.errorString()};
  return {std::move(content), QString()};
#else
  // O_NONBLOCK keeps a named pipe without a writer from holding the open
  // up; it changes nothing for a regular file.
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, SystemReason(errno)};
  const auto fail = [fd](QString why) {
    ::close(fd);
    return RegularFileContent{std::nullopt, std::move(why)};
  };
  struct stat status {};
  if (::fstat(fd, &status) != 0) return fail(SystemReason(errno));
  if (!S_ISREG(status.st_mode)) return fail(NotAFile(KindOf(status.st_mode)));
  // In pieces: a plan is small, and its size may change while it is read.
  QByteArray content;
  char piece[65536];
  while (content.size() <= maxBytes) {
    const qint64 want = std::min<qint64>(static_cast<qint64>(sizeof piece), maxBytes + 1 - content.size());
    const ssize_t n = ::read(fd, piece, static_cast<std::size_t>(want));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(SystemReason(errno));
    if (n == 0) break;
    content.append(piece, static_cast<qsizetype>(n));
  }
  ::close(fd);
  return {std::move(content), QString()};
#endif
}

}  // namespace tarnwick

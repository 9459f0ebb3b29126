#include "cli/PasswordSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>

#ifdef _WIN32
#include <QFileInfo>
#include <QStringList>

#include <windows.h>
#include <aclapi.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "cli/Console.h"
#include "cli/UsageError.h"

namespace tarnwick::cli {

namespace {
// A password file holds one short line; anything bigger is the wrong file.
constexpr qint64 kMaxFileSize = 4096;

// The macro only marks the text for the translation tools; Ask() looks the translation up when it
// prompts.
const char* const kPrompt = QT_TRANSLATE_NOOP("tarnwick-cli", "Device password: ");

QString Unreadable(const QString& path, const QString& why) {
  return QCoreApplication::translate("tarnwick-cli", "--password-file: cannot read '%1': %2").arg(path, why);
}

QString NotAFile(const QString& path, const QString& what) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "--password-file: '%1' is %2, not a regular file (give a file, or - for stdin)")
      .arg(path, what);
}

#ifdef _WIN32
// What an open handle is: a file on a disk, a pipe or a character device
// (NUL, CON, a serial port).
QString KindOfNonDiskHandle(HANDLE handle) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return QString();
    case FILE_TYPE_PIPE:
      return QCoreApplication::translate("tarnwick-cli", "a named pipe");
    case FILE_TYPE_CHAR:
      return QCoreApplication::translate("tarnwick-cli", "a device");
    default:
      return QCoreApplication::translate("tarnwick-cli", "not a plain file");
  }
}

// The groups of other users that the file's access list lets read it:
// Everyone, Authenticated Users, Users. A file with no access list at all
// is open to everyone.
QStringList OthersWhoMayRead(HANDLE handle) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  QStringList who;
  if (dacl == nullptr) who << QStringLiteral("Everyone");
  const struct {
    WELL_KNOWN_SID_TYPE type;
    const char* name;
  } groups[] = {
      {WinWorldSid, "Everyone"}, {WinAuthenticatedUserSid, "Authenticated Users"}, {WinBuiltinUsersSid, "Users"}};
  constexpr ACCESS_MASK kReads = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;
  for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!::GetAce(dacl, i, &entry)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kReads) == 0) continue;
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    for (const auto& group : groups) {
      BYTE buffer[SECURITY_MAX_SID_SIZE];
      DWORD size = sizeof buffer;
      if (::CreateWellKnownSid(group.type, nullptr, buffer, &size) && ::EqualSid(sid, buffer) &&
          !who.contains(QLatin1String(group.name))) {
        who << QLatin1String(group.name);
      }
    }
  }
  ::LocalFree(descriptor);
  return who;
}
#else
QString KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QCoreApplication::translate("tarnwick-cli", "a directory");
  if (S_ISFIFO(mode)) return QCoreApplication::translate("tarnwick-cli", "a named pipe");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QCoreApplication::translate("tarnwick-cli", "a device");
  if (S_ISSOCK(mode)) return QCoreApplication::translate("tarnwick-cli", "a socket");
  return QCoreApplication::translate("tarnwick-cli", "not a plain file");
}
#endif
}  // namespace

PasswordSource::Result PasswordSource::Obtain(const QString& passwordFile, Console& console) {
  Result result = Prepare(passwordFile, console);
  return result.bAsk ? Ask(console) : result;
}

int PasswordSource::PrepareOption(const QString& passwordFile, Console& console, const QString& command,
                                  std::string& password, bool& bAsk) {
  Result prepared = Prepare(passwordFile, console);
  bAsk = prepared.bAsk;
  if (bAsk) return -1;
  if (!prepared.password) return UsageError(console, command, prepared.error);
  password = std::move(*prepared.password);
  return -1;
}

PasswordSource::Result PasswordSource::Prepare(const QString& passwordFile, Console& console) {
  if (!passwordFile.isEmpty()) {
    // "-" on a terminal is a person typing: without echo, like the prompt.
    if (passwordFile == QLatin1String("-") && console.IsTerminal(platform::Stream::In)) return {std::nullopt, {}, true};
    return FromFile(passwordFile, console);
  }
  if (auto value = console.EnvironmentVariable(kEnvironmentVariable)) {
    return Check(std::move(*value), QCoreApplication::translate("tarnwick-cli", "the environment variable ") +
                                        QLatin1String(kEnvironmentVariable));
  }
  if (console.IsTerminal(platform::Stream::In)) return {std::nullopt, {}, true};
  return {std::nullopt,
          QCoreApplication::translate(
              "tarnwick-cli", "no password: give --password-file FILE, set %1, or run on a terminal to be asked")
              .arg(QLatin1String(kEnvironmentVariable))};
}

PasswordSource::Result PasswordSource::Ask(Console& console) {
  auto line = console.ReadHiddenLine(QCoreApplication::translate("tarnwick-cli", kPrompt).toLocal8Bit().toStdString());
  if (!line) return {std::nullopt, QCoreApplication::translate("tarnwick-cli", "no password was typed")};
  return Check(std::move(*line), QCoreApplication::translate("tarnwick-cli", "the typed password"));
}

PasswordSource::Result PasswordSource::FromFile(const QString& path, Console& console) {
  QByteArray content;
  if (path == QLatin1String("-")) {
    QFile file;
    if (!file.open(stdin, QIODevice::ReadOnly)) return {std::nullopt, Unreadable(path, file.errorString())};
    content = file.read(kMaxFileSize + 1);
  } else {
#ifdef _WIN32
    if (QFileInfo(path).isDir()) {
      return {std::nullopt, NotAFile(path, QCoreApplication::translate("tarnwick-cli", "a directory"))};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, Unreadable(path, file.errorString())};
    // Checked on what was opened, as on POSIX: no other file can take its
    // place in between.
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    if (const QString kind = KindOfNonDiskHandle(handle); !kind.isEmpty()) return {std::nullopt, NotAFile(path, kind)};
    if (const QStringList others = OthersWhoMayRead(handle); !others.isEmpty()) {
      console.Complain(QCoreApplication::translate("tarnwick-cli",
                                                   "warning: the password file '%1' can be read by other users (%2); "
                                                   "leave only yourself in its Properties, Security tab")
                           .arg(path, others.join(QLatin1String(", "))));
    }
    content = file.read(kMaxFileSize + 1);
#else
    // Opened first and checked after, on what was opened: no other file can
    // take its place in between. O_NONBLOCK keeps a named pipe without a
    // writer from holding the program up; it changes nothing for a file.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, Unreadable(path, QString::fromLocal8Bit(std::strerror(errno)))};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
      const int error = errno;
      ::close(fd);
      return {std::nullopt, Unreadable(path, QString::fromLocal8Bit(std::strerror(error)))};
    }
    if (!S_ISREG(status.st_mode)) {
      ::close(fd);
      return {std::nullopt, NotAFile(path, KindOf(status.st_mode))};
    }
    if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
      console.Complain(
          QCoreApplication::translate("tarnwick-cli",
                                      "warning: the password file '%1' can be read by other users (mode %2); "
                                      "chmod 600 it")
              .arg(path)
              .arg(status.st_mode & 0777, 4, 8, QLatin1Char('0')));
    }
    content.resize(kMaxFileSize + 1);
    qsizetype filled = 0;
    while (filled < content.size()) {
      const ssize_t n = ::read(fd, content.data() + filled, static_cast<std::size_t>(content.size() - filled));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error = errno;
        ::close(fd);
        return {std::nullopt, Unreadable(path, QString::fromLocal8Bit(std::strerror(error)))};
      }
      if (n == 0) break;
      filled += n;
    }
    ::close(fd);
    content.truncate(filled);
#endif
  }
  if (content.size() > kMaxFileSize) {
    return {
        std::nullopt,
        QCoreApplication::translate("tarnwick-cli", "--password-file: '%1' is too big for a password file").arg(path)};
  }
  return FromFileContent(content);
}

PasswordSource::Result PasswordSource::FromFileContent(const QByteArray& content) {
  // The first line is the password; its line end is not part of it.
  const qsizetype end = content.indexOf('\n');
  QByteArray line = end < 0 ? content : content.left(end);
  // Takes off the CR of a Windows line end: in "abc\r\nnote" the LF is at index 4, the line is
  // "abc\r", and "abc" remains. Only one CR goes, and it goes also when no LF follows.
  if (line.endsWith('\r')) line.chop(1);
  return Check(line.toStdString(), QCoreApplication::translate("tarnwick-cli", "the password file"));
}

PasswordSource::Result PasswordSource::Check(std::string password, const QString& origin) {
  if (password.find('\0') != std::string::npos) {
    return {std::nullopt,
            QCoreApplication::translate("tarnwick-cli", "the password from %1 contains a NUL byte").arg(origin)};
  }
  if (password.size() > kMaxLength) {
    return {std::nullopt,
            QCoreApplication::translate("tarnwick-cli", "the password from %1 is longer than %2 characters")
                .arg(origin)
                .arg(kMaxLength)};
  }
  return {std::move(password), QString()};
}

}  // namespace tarnwick::cli

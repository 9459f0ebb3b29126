#include "cli/PasswordSource.h"

#include <QFile>
#include <QtGlobal>

#include "cli/Console.h"

namespace tarnwick::cli {

namespace {
// A password file holds one short line; anything bigger is the wrong file.
constexpr qint64 kMaxFileSize = 4096;
}  // namespace

PasswordSource::Result PasswordSource::Obtain(const QString& passwordFile, Console& console) {
  if (!passwordFile.isEmpty()) {
    return FromFile(passwordFile);
  }
  if (auto value = console.EnvironmentVariable(kEnvironmentVariable)) {
    return Check(std::move(*value), QStringLiteral("the environment variable ") + QLatin1String(kEnvironmentVariable));
  }
  if (console.IsTerminal(platform::Stream::In)) {
    auto line = console.ReadHiddenLine("Device password: ");
    if (!line) return {std::nullopt, QStringLiteral("no password was typed")};
    return Check(std::move(*line), QStringLiteral("the typed password"));
  }
  return {std::nullopt,
          QStringLiteral("no password: give --password-file FILE, set %1, or run on a terminal to be asked")
              .arg(QLatin1String(kEnvironmentVariable))};
}

PasswordSource::Result PasswordSource::FromFile(const QString& path) {
  QFile file;
  const bool bStdin = path == QLatin1String("-");
  bool bOpen = false;
  if (bStdin) {
    bOpen = file.open(stdin, QIODevice::ReadOnly);
  } else {
    file.setFileName(path);
    bOpen = file.open(QIODevice::ReadOnly);
  }
  if (!bOpen) {
    return {std::nullopt, QStringLiteral("--password-file: cannot read '%1': %2").arg(path, file.errorString())};
  }
  const QByteArray content = file.read(kMaxFileSize + 1);
  if (content.size() > kMaxFileSize) {
    return {std::nullopt, QStringLiteral("--password-file: '%1' is too big for a password file").arg(path)};
  }
  return FromFileContent(content);
}

PasswordSource::Result PasswordSource::FromFileContent(const QByteArray& content) {
  // The first line is the password; its line end is not part of it.
  const qsizetype end = content.indexOf('\n');
  QByteArray line = end < 0 ? content : content.left(end);
  if (line.endsWith('\r')) line.chop(1);
  return Check(line.toStdString(), QStringLiteral("the password file"));
}

PasswordSource::Result PasswordSource::Check(std::string password, const QString& origin) {
  if (password.find('\0') != std::string::npos) {
    return {std::nullopt, QStringLiteral("the password from %1 contains a NUL byte").arg(origin)};
  }
  if (password.size() > kMaxLength) {
    return {std::nullopt,
            QStringLiteral("the password from %1 is longer than %2 characters").arg(origin).arg(kMaxLength)};
  }
  return {std::move(password), QString()};
}

}  // namespace tarnwick::cli

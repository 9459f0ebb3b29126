#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "core/protocol/DevicePacket.h"
#include "net/SecretGuard.h"

namespace tarnwick::cli {

class Console;

// Where the device password of `set` comes from, in this order: the file
// named by --password-file ("-" is stdin), the TARNWICK_PASSWORD
// environment variable, or a prompt without echo when stdin is a terminal
// (also for "-" on a terminal). Never the command line, where other users
// can read it. The password is kept as bytes (devices read single-byte
// text) and never appears in a message.
//
// A password file must be a regular file (a symbolic link to one will do):
// a named pipe, a directory or a device is refused. One that group or
// others may read gets a warning on stderr.
class PasswordSource {
 public:
  static constexpr const char* kEnvironmentVariable = kPasswordVariable;
  static constexpr std::size_t kMaxLength = PasswordText::kMaxRequestLength;  // the request field's room

  struct Result {
    std::optional<std::string> password;
    QString error;      // why there is none; never contains the password
    bool bAsk = false;  // none yet: it is to be typed, Ask() reads it
  };

  // The environment and the terminal are the console's. Asks at once when
  // the password is to be typed.
  static Result Obtain(const QString& passwordFile, Console& console);
  // As Obtain, but a password that is to be typed is not asked for yet
  // (bAsk): the caller first shows what it is for, then calls Ask().
  static Result Prepare(const QString& passwordFile, Console& console);
  // Prepare for a command's --password-file: -1 with the password in
  // `password`, or with `bAsk` set when it is to be typed; otherwise the
  // usage error's status, the reason said for `command`.
  static int PrepareOption(const QString& passwordFile, Console& console, const QString& command, std::string& password,
                           bool& bAsk);
  // The prompt without echo.
  static Result Ask(Console& console);

  // The first line of a password file's content, checked.
  static Result FromFileContent(const QByteArray& content);

 private:
  static Result FromFile(const QString& path, Console& console);
  static Result Check(std::string password, const QString& origin);
};

}  // namespace tarnwick::cli

#pragma once

#include <QString>
#include <optional>
#include <string>

namespace tarnwick::cli {

// Where the device password of `set` comes from, in this order: the file
// named by --password-file ("-" is stdin), the TARNWICK_PASSWORD
// environment variable, or a prompt without echo when stdin is a terminal.
// Never the command line, where other users can read it. The password is
// kept as bytes (devices read single-byte text) and never appears in a
// message.
class PasswordSource {
 public:
  static constexpr const char* kEnvironmentVariable = "TARNWICK_PASSWORD";
  static constexpr std::size_t kMaxLength = 19;  // the request field's room

  struct Result {
    std::optional<std::string> password;
    QString error;  // why there is none; never contains the password
  };

  static Result Obtain(const QString& passwordFile);

 private:
  static Result FromFile(const QString& path);
  static Result Check(std::string password, const QString& origin);
};

}  // namespace tarnwick::cli

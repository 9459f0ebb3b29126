#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarnwick::sim {

// Settings of one simulator run, from its command line.
struct SimOptions {
  int devices = 8;
  // The first device's number (MAC, model suffix); the rest count on.
  int firstIndex = 0;
  // The first device's address (host byte order); the rest count on.
  // Empty: 192.168.1.10 and on, 200 devices to a /24.
  std::optional<quint32> firstAddress;
  QString listenAddress = QStringLiteral("0.0.0.0");
  quint16 port = 9000;       // where requests arrive; 0 = ephemeral
  quint16 replyPort = 9001;  // where answers go, on the requester's address
  std::vector<std::uint16_t> models{0, 1, 2, 3, 4, 5, 6, 7};
  QString password = QStringLiteral("1234");
  // Devices with a password of their own, by MAC as the devices spell it
  // ("00:1A:2B:00:00:07"); the others take `password`.
  std::map<QString, QString> devicePasswords;
  // The answer to every change request when set; else the password decides.
  std::optional<std::uint8_t> setAnswer;
  int jitterMs = 0;
  // How long a device takes to answer a change request (a slow panel).
  int answerDelayMs = 0;
  // A device that has applied a change answers no scan after it.
  bool silentAfterChange = false;
  bool info = false;
  bool allowRemote = false;
  bool quiet = false;
  // Answers waiting to be sent, at most; a flood of scans beyond it is
  // answered in part. Not an option: tests set a small one.
  std::size_t maxQueuedAnswers = 100000;
};

inline constexpr int kMaxDevices = 50000;
inline constexpr int kMaxJitterMs = 60000;

struct ParsedOptions {
  SimOptions options;
  bool help = false;
  bool version = false;  // --version: print it and stop
  QString helpText;
  QString error;         // non-empty: a bad command line (exit status 2)
  QStringList warnings;  // for stderr; the run goes on
};

// What the options may read besides the arguments. The defaults read
// nothing, so a parse depends on its arguments alone.
struct SimInputs {
  inline static const char* const kPasswordVariable = "TARNWICK_SIM_PASSWORD";
  // The value of TARNWICK_SIM_PASSWORD; empty when it is not set.
  std::optional<QString> passwordVariable;
  // Everything on standard input, for --password-file -; empty when there
  // is none to read.
  std::function<std::optional<QByteArray>()> readStandardInput;

  // The process's own environment and standard input.
  static SimInputs FromProcess();
};

// Parses the arguments (without the program name).
ParsedOptions ParseSimOptions(const QStringList& args, const SimInputs& inputs = {});

}  // namespace tarnwick::sim

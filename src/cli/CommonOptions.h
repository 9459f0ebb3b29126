#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "cli/NetworkAccess.h"
#include "core/protocol/DottedQuad.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

class Console;

// Parsing of one command's arguments with the options every command shares:
// --broadcast ADDR, --port N, --listen-port N, --help and --version. Each
// option carries its own help (the option's description), and a command's
// --help lists the options from here, so the two cannot drift apart.
class CommonOptions {
 public:
  // Help, version and usage errors are written to `console`. A command
  // that opens no socket (`bNetworkOptions` false) has only --help and
  // --version.
  CommonOptions(QString command, Console& console, bool bNetworkOptions = true);

  // For reading the values; options are added with AddOption.
  const QCommandLineParser& Parser() const { return m_parser; }

  // Adds one of the command's own options. Its description is its help:
  // lines of at most 54 columns, joined by '\n'; its value name is what the
  // help shows after the name ("SEC", "table|json|csv").
  void AddOption(const QCommandLineOption& option);

  // For the commands that send: --interface NAME|ADDR (repeatable), checked
  // against the cards of `access`. Call before Parse, after the command's
  // own options (its help follows theirs).
  void AcceptInterfaces(const NetworkAccess& access);
  // The --interface values, in the order given; empty: every card.
  const QStringList& CardChoice() const { return m_cardChoice; }

  // Parses `args` (the words after the command's name). False with
  // Error() set on any usage error.
  bool Parse(const QStringList& args);
  // The prologue every command shares: parses `args`, answers --help with
  // `help` and --version, refuses more than `maxPositional` positional
  // words. Returns the exit status when the command ends here, -1 when it
  // goes on.
  int ParseOrFinish(const QStringList& args, const QString& help, int maxPositional);
  const QString& Error() const { return m_error; }
  // Sets the error (for the command's own checks) and returns false.
  bool Fail(const QString& message);

  const UdpEndpoints& Endpoints() const { return m_endpoints; }

  // Reads an option's seconds value (> 0, at most a day) into `seconds`,
  // keeping the default when the option is absent.
  bool ReadSeconds(const QString& option, double& seconds);

  // The options part of the command's --help: its own options in the order
  // added, then, under a heading, those every command takes.
  QString OptionsHelp() const;
  // "tarnwick-cli <version>" and a newline.
  static QString VersionText();

 private:
  bool CheckCardChoice();
  void AddShared(const QCommandLineOption& option);

  QString m_command;
  Console& m_console;
  QCommandLineParser m_parser;
  QList<QCommandLineOption> m_own;
  QList<QCommandLineOption> m_shared;
  UdpEndpoints m_endpoints;
  bool m_bNetworkOptions = true;
  bool m_bInterfaces = false;
  NetworkAccess m_access;
  QStringList m_cardChoice;
  QString m_error;
  bool m_bHelp = false;
  bool m_bVersion = false;
};

// Value rules, each false with a message that names the option and value.
bool ParsePort(const QString& option, const QString& text, std::uint16_t lowest, std::uint16_t& port,
               QString& error);
bool ParseAddress(const QString& option, const QString& text, Octets& octets, QString& error);

}  // namespace tarnwick::cli

#pragma once

#include <QLatin1String>
#include <QStringList>
#include <memory>

#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class Console;
class TransportSession;

// One command of tarnwick-cli. A command class has
//   - kName, its word on the command line ("scan"), also the name its
//     usage errors and its help give;
//   - kSummary, its line in the program's --help (QT_TRANSLATE_NOOP in
//     the "tarnwick-cli" context; '\n' where it goes on in the next line);
//   - its options, read by a CommonOptions (its own and those every
//     command takes), which also makes the options part of its --help;
//   - Run, with the words after its name.
// It is made from the console and the network access only, and listed once
// in Commands.cpp; the rest follows from that list.
class Command {
 public:
  Command(Console& console, NetworkAccess access) : m_console(console), m_access(std::move(access)) {}
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // `args` are the words after the command's name. Returns the exit status.
  virtual int Run(const QStringList& args) = 0;

 protected:
  Console& m_console;
  NetworkAccess m_access;
};

// A command that sends requests and reads the answers: it opens the
// transport (both sockets, the cards chosen) through OpenSession.
class SessionCommand : public Command {
 public:
  using Command::Command;

 protected:
  // Opens the transport to `endpoints`, sending by the cards `cardChoice`
  // names (empty: every card): -1 with `session` open, else the exit
  // status, with the failure said on stderr (an answer port that another
  // program holds has a status of its own).
  int OpenSession(const UdpEndpoints& endpoints, const QStringList& cardChoice,
                  std::unique_ptr<TransportSession>& session);
};

}  // namespace tarnwick::cli

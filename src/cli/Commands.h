#pragma once

#include <QLatin1String>
#include <QString>
#include <memory>
#include <span>

#include "cli/Command.h"

namespace tarnwick::cli {

// One command as the list knows it.
struct ListedCommand {
  QLatin1String name;
  const char* summary;  // untranslated, in the "tarnwick-cli" context
  std::unique_ptr<Command> (*make)(Console& console, const NetworkAccess& access);
};

// Every command of tarnwick-cli, in the order its --help lists them. A
// command is added here and nowhere else in the program: the help's list
// of commands and the unknown-command message are made from this list;
// the manual page's sections, the shell completions' check and the
// package's check read the list from --help.
std::span<const ListedCommand> Commands();

// The listed command named `name`, or nullptr.
const ListedCommand* FindCommand(const QString& name);

// A command class as a list holds it (this one's, and site's list of its
// subcommands).
template <class C>
constexpr ListedCommand Listed() {
  return {C::kName, C::kSummary, [](Console& console, const NetworkAccess& access) -> std::unique_ptr<Command> {
            return std::make_unique<C>(console, access);
          }};
}

// The command of `list` named `name`, or nullptr.
const ListedCommand* FindListed(std::span<const ListedCommand> list, const QString& name);

}  // namespace tarnwick::cli

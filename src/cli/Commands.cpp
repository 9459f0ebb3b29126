#include "cli/Commands.h"

#include "cli/ApplyCommand.h"
#include "cli/InterfacesCommand.h"
#include "cli/ListenCommand.h"
#include "cli/ScanCommand.h"
#include "cli/SetCommand.h"
#include "cli/SiteCommand.h"
#include "cli/WatchCommand.h"

namespace tarnwick::cli {

namespace {

constexpr ListedCommand kCommands[] = {
    Listed<ScanCommand>(),  Listed<SetCommand>(),    Listed<ApplyCommand>(),
    Listed<WatchCommand>(), Listed<ListenCommand>(), Listed<InterfacesCommand>(),
    Listed<SiteCommand>(),
};

}  // namespace

std::span<const ListedCommand> Commands() { return kCommands; }

const ListedCommand* FindCommand(const QString& name) { return FindListed(kCommands, name); }

const ListedCommand* FindListed(std::span<const ListedCommand> list, const QString& name) {
  for (const ListedCommand& command : list) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace tarnwick::cli

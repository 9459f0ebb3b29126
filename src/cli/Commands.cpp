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

template <class C>
constexpr ListedCommand Listed() {
  return {C::kName, C::kSummary, [](Console& console, const NetworkAccess& access) -> std::unique_ptr<Command> {
            return std::make_unique<C>(console, access);
          }};
}

constexpr ListedCommand kCommands[] = {
    Listed<ScanCommand>(),  Listed<SetCommand>(),    Listed<ApplyCommand>(),
    Listed<WatchCommand>(), Listed<ListenCommand>(), Listed<InterfacesCommand>(),
    Listed<SiteCommand>(),
};

}  // namespace

std::span<const ListedCommand> Commands() { return kCommands; }

const ListedCommand* FindCommand(const QString& name) {
  for (const ListedCommand& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace tarnwick::cli

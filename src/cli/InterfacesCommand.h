#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "cli/Command.h"
#include "cli/DeviceFormat.h"
#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;

// `tarnwick-cli interfaces`: lists the network cards requests can go out
// by (the values --interface takes). Opens no socket and sends nothing.
class InterfacesCommand : public Command {
 public:
  static constexpr QLatin1String kName{"interfaces"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "list the network cards requests go out by");

  explicit InterfacesCommand(Console& console, NetworkAccess access = {}) : Command(console, std::move(access)) {}

  static QString Help(const CommonOptions& common);
  // `args` are the words after "interfaces". Returns the exit status.
  int Run(const QStringList& args) override;
};

// The cards as `interfaces` prints them, in the forms of `scan`: table
// (empty when there is none), a JSON array, CSV with a header row.
QString FormatCards(std::span<const NetworkCard> cards, ScanFormat format);

}  // namespace tarnwick::cli

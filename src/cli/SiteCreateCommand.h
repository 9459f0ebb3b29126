#pragma once

#include <QString>
#include <QStringList>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class CommonOptions;

// `tarnwick-cli site create FILE --name NAME`: a new site file, journalled
// as created. An existing path is refused and left as it is.
class SiteCreateCommand : public Command {
 public:
  static constexpr QLatin1String kName{"create"};
  static constexpr const char* kSummary = QT_TRANSLATE_NOOP("tarnwick-cli", "a new site file for the site NAME");

  using Command::Command;

  static QString Help(const CommonOptions& common);
  static void AddOptions(CommonOptions& common);
  // `args` are the words after "site create". Returns the exit status.
  int Run(const QStringList& args) override;
};

}  // namespace tarnwick::cli

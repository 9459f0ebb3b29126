#pragma once

#include <QString>
#include <QStringList>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class CommonOptions;

// `tarnwick-cli site show FILE`: every panel the site file knows, with its
// door, location, notes, the values last seen and its newest change.
// Reads the file only.
class SiteShowCommand : public Command {
 public:
  static constexpr QLatin1String kName{"show"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "every panel of the site (table, JSON or CSV)");

  using Command::Command;

  static QString Help(const CommonOptions& common);
  static void AddOptions(CommonOptions& common);
  // `args` are the words after "site show". Returns the exit status.
  int Run(const QStringList& args) override;
};

}  // namespace tarnwick::cli

#pragma once

#include <QString>
#include <QStringList>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class CommonOptions;

// `tarnwick-cli site verify FILE`: checks the journal's chain of hashes,
// prints the number of entries and the head hash, and names the first
// entry that does not fit. Reads the file only.
class SiteVerifyCommand : public Command {
 public:
  static constexpr QLatin1String kName{"verify"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "check the journal's chain of hashes and print its head");

  using Command::Command;

  static QString Help(const CommonOptions& common);
  // `args` are the words after "site verify". Returns the exit status.
  int Run(const QStringList& args) override;
};

}  // namespace tarnwick::cli

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class CommonOptions;

// `tarnwick-cli site journal FILE`: the journal's entries in the order they
// were written, all of them or one panel's, from a time on. Reads the file
// only.
class SiteJournalCommand : public Command {
 public:
  static constexpr QLatin1String kName{"journal"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "the journal: every change, run, edit and import, in order");

  using Command::Command;

  static QString Help(const CommonOptions& common);
  static void AddOptions(CommonOptions& common);
  // --mac and --since, which choose the entries.
  static void AddFilterOptions(CommonOptions& common);
  // `args` are the words after "site journal". Returns the exit status.
  int Run(const QStringList& args) override;

  // The value of --since: an ISO 8601 date (from its local midnight) or
  // date and time (local time unless it carries Z or an offset); empty
  // when it is neither.
  static std::optional<QDateTime> ReadSince(const QString& text);
};

}  // namespace tarnwick::cli

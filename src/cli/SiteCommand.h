#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class CommonOptions;

// `tarnwick-cli site SUBCOMMAND ...`: the site file by itself, without the
// network: create, import (doors), show (panels), journal, verify. Each
// subcommand is a class of its own, listed once in SiteCommand.cpp; its
// usage errors and its help name it as "site create".
class SiteCommand : public Command {
 public:
  static constexpr QLatin1String kName{"site"};
  static constexpr const char* kSummary = QT_TRANSLATE_NOOP("tarnwick-cli",
                                                            "keep a site file: its panels by door, and a journal of\n"
                                                            "every change (create, import, show, journal, verify)");

  using Command::Command;

  static QString Help(const CommonOptions& common);
  // `args` are the words after "site". Returns the exit status.
  int Run(const QStringList& args) override;

  // "site create": the name a subcommand's messages and help go by.
  static QString SubcommandName(QLatin1String subcommand);
  // The usage error of a subcommand given no site file.
  static QString MissingFileText();
};

}  // namespace tarnwick::cli

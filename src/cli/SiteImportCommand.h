#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"
#include "core/site/DoorList.h"

namespace tarnwick::cli {

class CommonOptions;

// `tarnwick-cli site import FILE DOORS.csv`: the door, location and notes
// of each panel of a door list go into the site file, in one step and
// journalled as an import. A list with any fault imports nothing.
class SiteImportCommand : public Command {
 public:
  static constexpr QLatin1String kName{"import"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "door, location and notes per MAC from a CSV door list");

  using Command::Command;

  static QString Help(const CommonOptions& common);
  static void AddOptions(CommonOptions& common);
  // `args` are the words after "site import". Returns the exit status.
  int Run(const QStringList& args) override;

 private:
  // Reads and parses the door list: -1 with `rows` filled, else the exit
  // status, every fault said with its line.
  int ReadDoors(const QString& command, const QString& path, std::vector<DoorRow>& rows);
};

}  // namespace tarnwick::cli

#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "cli/DeviceFormat.h"
#include "cli/NetworkAccess.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;

// `tarnwick-cli interfaces`: lists the network cards requests can go out
// by (the values --interface takes). Opens no socket and sends nothing.
class InterfacesCommand {
 public:
  explicit InterfacesCommand(Console& console, NetworkAccess access = {})
      : m_console(console), m_access(std::move(access)) {}

  static QString Help(const CommonOptions& common);
  // `args` are the words after "interfaces". Returns the exit status.
  int Run(const QStringList& args);

 private:
  Console& m_console;
  NetworkAccess m_access;
};

// The cards as `interfaces` prints them, in the forms of `scan`: table
// (empty when there is none), a JSON array, CSV with a header row.
QString FormatCards(std::span<const NetworkCard> cards, ScanFormat format);

}  // namespace tarnwick::cli

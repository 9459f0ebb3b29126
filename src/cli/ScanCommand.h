#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

#include "cli/Command.h"
#include "cli/DeviceFormat.h"
#include "cli/NetworkAccess.h"
#include "cli/SiteFileOption.h"
#include "core/scan/DeviceTable.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;

// `tarnwick-cli scan`: lists every device that answers, in numeric IP order.
class ScanCommand : public SessionCommand {
 public:
  static constexpr QLatin1String kName{"scan"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "list every device that answers (table, JSON or CSV)");

  struct Options {
    UdpEndpoints endpoints;
    QStringList cardChoice;  // --interface values; empty: every card
    double timeout = 3.0;
    ScanFormat format = ScanFormat::Table;
    SiteFileOption site;  // --site-file: the panels seen are recorded there
  };

  // `rowLimit`: at most this many devices, as in the window's list (tests
  // use a small one rather than sending a hundred thousand answers).
  explicit ScanCommand(Console& console, std::size_t rowLimit = DeviceTable::kMaxRows, NetworkAccess access = {})
      : SessionCommand(console, std::move(access)), m_nRowLimit(rowLimit) {}
  ScanCommand(Console& console, NetworkAccess access)
      : ScanCommand(console, DeviceTable::kMaxRows, std::move(access)) {}

  static QString Help(const CommonOptions& common);
  // `args` are the words after "scan". Returns the exit status.
  int Run(const QStringList& args) override;
  // Reads `args` into `options`: -1 when the scan can go on, else the exit
  // status (help, version or a usage error, already written).
  int ReadOptions(const QStringList& args, Options& options);

 private:
  std::size_t m_nRowLimit;
};

// "12 devices found\n", and "on 2 network cards" when `cards` (distinct
// cards the requests went out by) is more than 0.
QString ScanSummary(std::size_t devices, int cards);

}  // namespace tarnwick::cli

#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/NetworkAccess.h"
#include "cli/SiteFileOption.h"
#include "core/protocol/NetworkCard.h"
#include "core/scan/SiteWatch.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;

// `tarnwick-cli watch`: a scan every interval until Ctrl-C (or --for), and
// a line for each device that appears, changes its addressing, goes offline
// or comes back (core/scan/SiteWatch).
class WatchCommand : public SessionCommand {
 public:
  static constexpr QLatin1String kName{"watch"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli",
                        "scan every interval and tell which devices appear, change\n"
                        "their addressing, go offline or come back");

  struct Options {
    UdpEndpoints endpoints;
    QStringList cardChoice;  // --interface values; empty: every card
    double interval = 15.0;
    double total = 0.0;  // --for; 0: until Ctrl-C
    bool bJson = false;
    SiteFileOption site;  // --site-file: each scan's panels are recorded there
  };
  // Scans closer together than this would only flood the network.
  static constexpr double kShortestInterval = 0.2;

  explicit WatchCommand(Console& console, NetworkAccess access = {}) : SessionCommand(console, std::move(access)) {}

  static QString Help(const CommonOptions& common);
  // `args` are the words after "watch". Returns the exit status.
  int Run(const QStringList& args) override;
  // -1 when the watch can go on, else the exit status (help, version or a
  // usage error, already written).
  int ReadOptions(const QStringList& args, Options& options);

  // The line printed for one event, newline included: a table line, or a
  // JSON object with `json`. `cards` are every usable card.
  static QString EventLine(const WatchEvent& event, const std::vector<NetworkCard>& cards, bool json);
};

}  // namespace tarnwick::cli

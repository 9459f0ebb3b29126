#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/DeviceFormat.h"
#include "cli/NetworkAccess.h"
#include "cli/SiteFileOption.h"
#include "core/change/Change.h"
#include "core/change/WantedSettings.h"
#include "core/config/SetNetworkForm.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/DottedQuad.h"
#include "net/UdpTransport.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;
class TransportSession;

// `tarnwick-cli set MAC ...`: finds the device by a scan, builds the change
// request from the options and the device's current record (as the Set
// Network dialog would fill it), sends it and reports the device's answer.
// Any host on the segment can answer for any MAC, so the scan runs its whole
// time and two hosts announcing the MAC stop it. The change itself, whose
// answers count and the confirming rescan, is the ChangeEngine's.
class SetCommand : public SessionCommand {
 public:
  static constexpr QLatin1String kName{"set"};
  static constexpr const char* kSummary =
      QT_TRANSLATE_NOOP("tarnwick-cli", "change one device's addressing (DHCP or static, server)");

  // What the options ask for, checked before anything is sent.
  // The values asked for: bStatic is always set (--dhcp or --static).
  struct Wanted : WantedSettings {
    UdpEndpoints endpoints;
    QStringList cardChoice;  // --interface values; empty: every card
    QString mac;
    double answerTimeout = 10.0;
    double scanTimeout = 3.0;
    bool bForce = false;
    std::string password;
    bool bAskPassword = false;  // typed at the terminal once the values are shown
    SiteFileOption site;        // --site-file: the change is journalled there
  };

  explicit SetCommand(Console& console, NetworkAccess access = {}) : SessionCommand(console, std::move(access)) {}

  static QString Help(const CommonOptions& common);
  // `args` are the words after "set". Returns the exit status.
  int Run(const QStringList& args) override;
  // Reads `args` and the password into `wanted`: -1 when every value is
  // usable, else the exit status (help, version or a usage error, already
  // written).
  int ReadOptions(const QStringList& args, Wanted& wanted);

 private:
  int FindDevice(TransportSession& session, const Wanted& wanted, FoundDevice& device,
                 std::vector<AnnouncedDevice>& announced);
  int BuildRequest(const Wanted& wanted, const FoundDevice& device, const std::vector<AnnouncedDevice>& announced,
                   const std::vector<NetworkCard>& sendingCards, SettingsRequest& settings);
  void NoteOutsideNetworks(const FoundDevice& device);
  // The card the device answered on (`cardName`, empty when not known) is
  // not among the sending cards.
  int CardGone(const std::string& cardName);
  int DhcpAddressesError();
  // Sends the change by the device's card (`cardName`, for the operator)
  // and reports its answer and the confirming rescan.
  int Change(TransportSession& session, Wanted& wanted, const FoundDevice& device, SettingsRequest& settings,
             const std::string& cardName);
  // Tells how the change ended (`ok`: the wait was not cut short by a
  // socket failure) and returns its exit status.
  int Report(const tarnwick::Change& change, const ChangeResult& result, bool ok, TransportSession& session);
};

}  // namespace tarnwick::cli

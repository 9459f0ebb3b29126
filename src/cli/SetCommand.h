#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "cli/DeviceFormat.h"
#include "core/config/SetNetworkForm.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/DottedQuad.h"

namespace tarnwick::cli {

class CommonOptions;
class TransportSession;

// `tarnwick-cli set MAC ...`: finds the device by a scan, builds the change
// request from the options and the device's current record (as the Set
// Network dialog would fill it), sends it and reports the device's answer.
class SetCommand {
 public:
  static QString Help();
  // `args` are the words after "set". Returns the exit status.
  int Run(const QStringList& args);

 private:
  // What the options ask for, checked before anything is sent.
  struct Wanted {
    QString mac;
    bool bStatic = false;
    std::optional<Octets> ipAddress, subnetMask, gateway, serverIp;
    std::optional<std::uint16_t> serverPort;
    double answerTimeout = 10.0;
    double scanTimeout = 3.0;
    bool bForce = false;
    std::string password;
  };

  int ReadOptions(CommonOptions& options, const QStringList& args, Wanted& wanted);
  int FindDevice(TransportSession& session, const Wanted& wanted, FoundDevice& device,
                 std::vector<AnnouncedDevice>& announced);
  int BuildRequest(const Wanted& wanted, const FoundDevice& device, const std::vector<AnnouncedDevice>& announced,
                   DevicePacket& request);
  int AwaitAnswer(TransportSession& session, const Wanted& wanted, const FoundDevice& device);
  int ShowNewLine(TransportSession& session, const Wanted& wanted);
};

}  // namespace tarnwick::cli

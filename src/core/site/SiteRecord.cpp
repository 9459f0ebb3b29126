#include "core/site/SiteRecord.h"

#include "core/protocol/DeviceFacts.h"

namespace tarnwick {

SiteSettings SettingsOf(const DevicePacket& record) {
  SiteSettings settings;
  // A record's ipType is any byte; the site keeps the two modes.
  settings.ipType = IpTypeOf(IpModeOf(record.ipType));
  settings.ip = record.ipAddress.str();
  settings.mask = record.subnetMask.str();
  settings.gateway = record.gateway.str();
  settings.serverIp = record.serverIp.str();
  settings.serverPort = record.serverPort;
  return settings;
}

SiteSettings SettingsOf(const ChangeRequest& request) {
  SiteSettings settings;
  settings.ipType = IpTypeOf(IpModeOf(request.ipType));
  settings.ip = request.ipAddress;
  settings.mask = request.subnetMask;
  settings.gateway = request.gateway;
  settings.serverIp = request.serverIp;
  settings.serverPort = request.serverPort;
  return settings;
}

const char* OutcomeWord(RecordedOutcome outcome) {
  switch (outcome) {
    case RecordedOutcome::Confirmed:
      return "confirmed";
    case RecordedOutcome::NotConfirmed:
      return "not confirmed";
    case RecordedOutcome::Refused:
      return "refused";
    case RecordedOutcome::NoAnswer:
      return "no answer";
    case RecordedOutcome::NotSent:
      return "not sent";
    case RecordedOutcome::Conflict:
      return "conflict";
  }
  return "";
}

const char* SourceWord(ChangeSource source) {
  switch (source) {
    case ChangeSource::Set:
      return "set";
    case ChangeSource::Plan:
      return "plan";
    case ChangeSource::Assign:
      return "assign";
  }
  return "";
}

}  // namespace tarnwick

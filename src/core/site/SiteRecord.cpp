#include "core/site/SiteRecord.h"

#include "core/plan/PlanParser.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/VisibleText.h"

namespace tarnwick {

SiteSettings SettingsOf(const DevicePacket& record) {
  return {IpTypeOf(IpModeOf(record.ipType)), record.ipAddress.str(), record.subnetMask.str(),
          record.gateway.str(),              record.serverIp.str(),  record.serverPort};
}

SiteSettings SettingsOf(const ChangeRequest& request) {
  return {IpTypeOf(IpModeOf(request.ipType)), request.ipAddress, request.subnetMask,
          request.gateway,                    request.serverIp,  request.serverPort};
}

std::string SiteMac(std::string_view mac) {
  if (const auto key = MacKey(mac)) return *key;
  return VisibleAscii(mac);
}

Message RecordErrorOf(const ISiteRecorder& recorder) {
  return recorder.LastError().value_or(Message{MessageId::SiteWriteFailed});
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
    case RecordedOutcome::Applied:
      return "applied";
  }
  return "not sent";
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
  return "set";
}

}  // namespace tarnwick

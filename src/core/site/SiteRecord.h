#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"

namespace tarnwick {

// A panel's addressing as the site remembers it: what the list last saw,
// and a journal entry's values before and after a change. Never a
// password.
struct SiteSettings {
  std::uint8_t ipType = 0;  // 0: DHCP, 1: static (IpTypeOf)
  std::string ip;
  std::string mask;
  std::string gateway;
  std::string serverIp;
  std::uint16_t serverPort = 0;

  friend bool operator==(const SiteSettings&, const SiteSettings&) = default;
};

// A record's or a request's addressing (the password is not taken).
SiteSettings SettingsOf(const DevicePacket& record);
SiteSettings SettingsOf(const ChangeRequest& request);

// A device's MAC as the site keys it: the MacKey spelling
// ("00:1A:2B:00:00:05"), or for a text that is no MAC the device's bytes
// as VisibleAscii shows them.
std::string SiteMac(std::string_view mac);

// A panel as a survey saw it: its MAC (MacKey spelling, "00:1A:2B:00:00:05"),
// model, values, the address that announced it and the card its
// announcement came in by (the card's name; empty when requests went to one
// fixed address).
struct SeenPanel {
  std::string mac;
  std::uint16_t model = 0;
  std::uint16_t modelSuffix = 0;
  SiteSettings settings;
  std::string sender;
  std::string card;
};

// What started a change, and so which run it belongs to.
enum class ChangeSource {
  Set,     // one device: Set Network, tarnwick-cli set
  Plan,    // a plan row: the plan dialog, tarnwick-cli apply
  Assign,  // a row of an assigned range (Assign Addresses)
};

// How a recorded change ended, as the journal names it (a file word:
// never translated): "confirmed", "not confirmed", "refused", "no answer",
// "not sent", "conflict"; and "applied": the device has answered that it
// took the values, and its rescan has not ended yet (an entry of its own,
// written as the answer comes, so that a program killed during the rescan
// leaves the change in the journal; the entry with how the rescan ended
// follows it).
enum class RecordedOutcome { Confirmed, NotConfirmed, Refused, NoAnswer, NotSent, Conflict, Applied };

// One change sent to one panel: as it ended, or (Applied) as the device
// answered it. `run` is the run's number (RunStarted) for a plan's or a
// range's row; empty for one device.
struct ChangeRecord {
  ChangeSource source = ChangeSource::Set;
  std::optional<std::int64_t> run;
  std::string mac;                     // MacKey spelling
  std::optional<SiteSettings> before;  // what the device showed before, where known
  SiteSettings after;                  // what was asked for
  std::optional<std::uint8_t> answer;  // the device's answer code; empty: none came
  RecordedOutcome outcome = RecordedOutcome::NotSent;
  bool bConfirmed = false;  // the rescan showed the values asked for
  // A plan row's door and location (its optional columns): the site's
  // panel takes them when the row is applied. Empty: not given.
  std::optional<std::string> door;
  std::optional<std::string> location;

  // Whether the rescan showed the values asked for; empty while that is
  // not known yet (Applied: the rescan has not ended).
  std::optional<bool> Confirmed() const {
    if (outcome == RecordedOutcome::Applied) return std::nullopt;
    return bConfirmed;
  }
};

// A plan run (or a range assigned) as a whole.
struct RunRecord {
  ChangeSource source = ChangeSource::Plan;
  std::string sourceFile;  // the plan's file name; empty for a range
  int rows = 0;
  // Filled when the run ends: how many rows have the planned values, how
  // many were stopped, and whether it was cut short (stopped, or the site
  // file could not be written).
  int applied = 0;
  int stopped = 0;
  bool bCutShort = false;
};

// Where the use cases record what they see and do: a site file, when one
// is open. Each call is written at once, on its own (a program killed
// after it returns loses nothing of it). A call that returns false could
// not be written (a full disk, a file gone read-only): the use case stops
// what it is doing and says why (LastError).
class ISiteRecorder {
 public:
  virtual ~ISiteRecorder() = default;
  // The panels a survey saw (the values last seen, the time, the card).
  virtual bool PanelsSeen(std::span<const SeenPanel> panels) = 0;
  // A run begins; its number, or empty when it could not be written.
  virtual std::optional<std::int64_t> RunStarted(const RunRecord& run) = 0;
  // A change's entry: as the device answered "applied" (Applied), and
  // again as it ended; a change whose answer ends it (a refusal), or that
  // got none, has its end only.
  virtual bool ChangeEnded(const ChangeRecord& change) = 0;
  virtual bool RunEnded(std::int64_t run, const RunRecord& result) = 0;
  // A plan row whose panel had the planned values already (nothing was
  // sent) gave the panel's door or location (empty: not given): the site's
  // panel takes them as for a change of run `run`. The default keeps
  // nothing; a site file overrides it.
  virtual bool PlaceGiven(const std::string& mac, const std::optional<std::string>& door,
                          const std::optional<std::string>& location, std::optional<std::int64_t> run) {
    (void)mac;
    (void)door;
    (void)location;
    (void)run;
    return true;
  }
  // Why the last write failed ("The site file could not be written: ...").
  virtual std::optional<Message> LastError() const = 0;
};

// Why the recorder could not write: its LastError, or a general reason
// (SiteWriteFailed) when it gives none.
Message RecordErrorOf(const ISiteRecorder& recorder);

// The journal's word for an outcome and a source (file words, never
// translated): "confirmed", ...; "set", "plan", "assign".
const char* OutcomeWord(RecordedOutcome outcome);
const char* SourceWord(ChangeSource source);

}  // namespace tarnwick

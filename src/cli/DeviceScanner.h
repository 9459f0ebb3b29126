#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/DeviceFormat.h"
#include "cli/TransportSession.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/Survey.h"

namespace tarnwick::cli {

// One scan of tarnwick-cli's: a Survey (core/scan/Survey.h) run over the
// session. The requests go out on the scan schedule at each third of the
// timeout (3 s: at 0, 1 and 2 s); every REPLY_DEVICE enters the survey's
// device table, one row per MAC (byte for byte, the newest announcement
// wins), at most `rowLimit` rows as in the window's list. Who sent each MAC
// is kept in the survey's store of announcers: any host can announce any
// MAC, and `set` must see when two do.
class DeviceScanner {
 public:
  using Progress = std::function<void(double elapsedSeconds, int devices)>;
  // Ends the scan early when true for the latest announcement.
  using StopWhen = std::function<bool(const FoundDevice&)>;

  // Senders kept per MAC: those of the one store.
  static constexpr std::size_t kMaxSendersPerMac = AnnouncedBy::kMaxSenders;

  explicit DeviceScanner(TransportSession& session, std::size_t rowLimit = DeviceTable::kMaxRows);

  // False on a socket failure (the session holds its text). `cancel`, asked
  // about every 20 ms, ends the scan early when true (Ctrl-C).
  bool Run(double timeoutSeconds, const StopWhen& stopWhen = {}, const Progress& progress = {},
           const std::function<bool()>& cancel = {});

  // The devices found, in numeric IP order, each with its newest sender
  // and the card that announcement came in by.
  std::vector<FoundDevice> Devices() const;
  // Every host that announced exactly this MAC, in order of first arrival
  // (at most kMaxSendersPerMac), each with the MAC's newest announcement.
  std::vector<FoundDevice> Announcements(const std::string& mac) const;
  // Answers for new MACs that found the table full.
  std::size_t Dropped() const { return m_survey.Table().Dropped(); }

  // Where the panels each Run sees are recorded (a site file), in one
  // call when it ends; nullptr (the default) for nowhere.
  void SetRecorder(ISiteRecorder* recorder) { m_survey.SetRecorder(recorder); }
  // Why they could not be recorded, once (Survey::TakeRecordError).
  std::optional<Message> TakeRecordError() { return m_survey.TakeRecordError(); }

 private:
  TransportSession& m_session;
  Survey m_survey;
};

// "N further answers ignored: list full" for a scan that dropped some, else
// empty.
QString DroppedText(std::size_t dropped);

}  // namespace tarnwick::cli

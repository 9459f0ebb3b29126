#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/change/ChangeEngine.h"
#include "core/protocol/Clock.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/Message.h"
#include "core/protocol/Transport.h"
#include "core/site/SiteRecord.h"

namespace tarnwick {

// How one change of one device ended, as both front ends report it.
struct ChangeResult {
  // Confirmed, NotConfirmed, Refused, NoAnswer, Conflict or NotSent;
  // Pending while the change runs.
  ChangeOutcome outcome = ChangeOutcome::Pending;
  std::string mac;  // as the device spells it
  std::optional<std::uint8_t> answer;
  std::optional<ChangeConflict> conflict;
  // What the rescan shows of the device, and who showed it.
  std::optional<DevicePacket> after;
  std::string afterSender;
  // Hosts that announced the MAC in the rescan and did not count.
  std::vector<std::string> otherHosts;
  // Applied, but the rescan's requests could not go out.
  bool bRescanNotSent = false;
  // NotSent: the field that did not fit or the card that is gone; nothing
  // when the send itself failed (the host has said why).
  std::optional<Message> notSentReason;
  std::chrono::milliseconds answerTime{0};
  std::chrono::milliseconds scanTime{0};
  // The change's end could not be written into the site file: why (the
  // recorder's LastError). Nothing when it was, or no site file is open.
  std::optional<Message> recordError;
};

// One change of one device, from the request to its one outcome, by the
// rules of ChangeEngine with the confirming rescan: after "applied" the
// device must show the values sent. tarnwick-cli's set and the window's
// Set Network both change a device through it, so both call the same end
// a success. Nothing in here waits: the driver hands it the datagrams and
// calls Poll from its own event loop.
class Change {
 public:
  struct Timing {
    std::chrono::milliseconds answerTime{10000};
    std::chrono::milliseconds scanTime{3000};
  };

  Change(IChangeHost& host, IClock& clock, Timing timing);

  // Where each change is recorded, as a change of `source` in the run
  // `run`: ChangeEnded as the device answers "applied" (before the host
  // hears of it, and before the rescan), and once more as the change ends
  // (see AppliedRecordOf, ChangeRecordOf). nullptr (the default) records
  // nothing. The recorder must outlive the change or be taken away first.
  void SetRecorder(ISiteRecorder* recorder, ChangeSource source = ChangeSource::Set,
                   std::optional<std::int64_t> run = std::nullopt);

  // Sends the request (see ChangeEngine::Start; `request.password` is
  // wiped). False when nothing went out: the result is NotSent. `before`
  // is the device as the list showed it, the values the record keeps as
  // those before the change; a change without it that never left is not
  // recorded (see ChangeRecordOf). A change under way is dropped, and
  // recorded as Stop ends it.
  bool Start(const ChangeEngine::Target& target, ChangeRequest& request,
             std::optional<DevicePacket> before = std::nullopt);
  // A datagram of the change's (its answer, or the device's announcement
  // in the rescan): true when the change took it.
  bool OnPacket(const ReceivedPacket& received);
  void Poll();
  void Stop();

  // Started and not yet ended.
  bool Running() const { return m_bStarted && !m_engine.Done(); }
  // The request is out and its answer awaited.
  bool AwaitingAnswer() const { return m_engine.AwaitingAnswer(); }
  bool Done() const { return m_engine.Done(); }
  ChangeResult Result() const;
  const ChangeEngine& Engine() const { return m_engine; }

 private:
  // The program's host as the engine sees it: the answer is recorded
  // before the program is told of it.
  class AnswerFirst : public IChangeHost {
   public:
    AnswerFirst(Change& change, IChangeHost& host) : m_change(change), m_host(host) {}
    bool SendToDevices(const PacketBytes& bytes) override { return m_host.SendToDevices(bytes); }
    std::optional<std::vector<NetworkCard>> RequestCardsNow() override { return m_host.RequestCardsNow(); }
    bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) override {
      return m_host.SendToCard(bytes, card);
    }
    void OnChangeAnswered(std::uint8_t code) override;

   private:
    Change& m_change;
    IChangeHost& m_host;
  };

  void RecordAnswer();
  void RecordIfEnded();
  void Record(ChangeRecord record);

  AnswerFirst m_host;  // before the engine, which holds it
  ChangeEngine m_engine;
  Timing m_timing;
  bool m_bStarted = false;
  ISiteRecorder* m_pRecorder = nullptr;
  ChangeSource m_source = ChangeSource::Set;
  std::optional<std::int64_t> m_run;
  ChangeRequest m_request;  // what was asked for, without the password
  std::optional<DevicePacket> m_before;
  bool m_bRecorded = false;  // this change's end has gone to the recorder
  std::optional<Message> m_recordError;
};

// How the site file's journal names a change's outcome.
RecordedOutcome RecordedOutcomeOf(ChangeOutcome outcome);

// The journal's entry for the "applied" `engine` has just taken, while its
// rescan has not ended (RecordedOutcome::Applied: the confirmation is not
// known yet), of the device that showed `before` and was asked for
// `request`; `source` and `run` stay as the record's defaults. Nothing
// for any other answer and before one: a refusal is recorded when it ends
// the change (at once from the device's own address; from the address
// asked for only when the device's own has not contradicted it within the
// scan time).
std::optional<ChangeRecord> AppliedRecordOf(const ChangeEngine& engine, const ChangeRequest& request,
                                            const std::optional<DevicePacket>& before);

// The journal's entry for the change `engine` has ended, of the device
// that showed `before` and was asked for `request` (its password is not
// read); `source` and `run` stay as the record's defaults. Nothing while
// the change is under way, and nothing for a change that never left
// because it was never tried: a value that does not fit its field (the
// operator corrects it and nothing reached the network), or a device the
// list no longer had (`before` empty). A request that was built and could
// not go out (a send failure, the card gone) is recorded as not sent.
std::optional<ChangeRecord> ChangeRecordOf(const ChangeEngine& engine, const ChangeRequest& request,
                                           const std::optional<DevicePacket>& before);

// What the operator is told of how a change ended, as tarnwick-cli's set
// says it and the window shows it: the refusal's text, the rescan that shows
// other values (and what), the silent rescan, the other hosts, the two
// addresses that contradict each other, no answer within the answer time,
// the reason nothing was sent; "Confirmed by a rescan" for a confirmed
// change. Device texts in it are shown as VisibleText shows them. A change
// whose end could not be recorded says that too, and why.
Message ChangeResultMessage(const ChangeResult& result);

// The note of a change whose two trusted addresses contradict each other,
// naming both sides (a plan row's note, set's report).
Message ConflictNote(const ChangeConflict& conflict);

// A record's settings as one line: "static, IP 192.168.1.10, mask
// 255.255.255.0, gateway 192.168.1.1, server 192.168.1.250 port 20000".
Message SettingsMessage(const DevicePacket& record);
Message SettingsMessage(const ChangeRequest& request);

// A length of time as the operator reads it: "0.5 s", "30 s".
Message SecondsMessage(std::chrono::milliseconds time);

}  // namespace tarnwick

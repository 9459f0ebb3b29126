#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/change/WantedSettings.h"
#include "core/protocol/Clock.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/DevicePacket.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/ScanSchedule.h"
#include "core/protocol/Transport.h"

namespace tarnwick {

// What became of a change.
enum class ChangeOutcome {
  Pending,       // under way (or not started)
  NotSent,       // the request could not be built or sent
  NoAnswer,      // the device did not answer within the answer time
  Refused,       // the device answered with a failure code
  Confirmed,     // "applied", and the rescan shows the values sent
  NotConfirmed,  // "applied", but the rescan shows other values, other hosts only, or nothing
  Conflict,      // the device's two trusted addresses contradict each other: not confirmed
};

// Two addresses an answer counts from (the one that announced the device
// and the static address it is asked to take) that say different things
// of one change. At most one of them is the device.
struct ChangeConflict {
  std::string appliedBy;                // answered "applied", or announced the values sent
  std::string deniedBy;                 // answered with a failure code, or announced other values
  std::optional<std::uint8_t> refusal;  // deniedBy's failure code; empty when it announced
  std::optional<DevicePacket> shows;    // deniedBy's announcement
};

// What the engine needs of the program that drives it.
class IChangeHost {
 public:
  virtual ~IChangeHost() = default;
  // Sends one request to the devices. False when it did not go out; the
  // host has told the operator why.
  virtual bool SendToDevices(const PacketBytes& bytes) = 0;
  // The change request itself carries the password in clear text and leaves
  // by one card only: the cards requests go out by, read anew now, or
  // nothing when requests go to one fixed destination (SendToDevices sends
  // it there then).
  virtual std::optional<std::vector<NetworkCard>> RequestCardsNow() = 0;
  // Sends the change request by that one card (ITransport::SendBytesByCard).
  virtual bool SendToCard(const PacketBytes& bytes, std::span<const NetworkCard> card) = 0;
  // The device's answer has come, before any rescan.
  virtual void OnChangeAnswered(std::uint8_t code) { (void)code; }
};

// Changes one device's network settings: sends the request, takes the
// device's answer, and after "applied" scans until the device shows the
// values sent. tarnwick-cli's set, the plan runner and the window's Set
// Network all change a device through it, so one set of rules decides:
//
//  - Any host on the segment can send anything. An answer counts only from
//    the address that announced the device or the static address it is
//    asked to take, only with an answer's code (not a request, an
//    announcement or details), and not when it names another device's MAC
//    (a late answer of the previous device of a plan is not this one's).
//  - The rescan counts the device's announcements from those addresses.
//    The address that announced the device is the one the scan found it
//    at: its word ends the change at once (its refusal, or its
//    announcement of the values sent). The address asked for may be held
//    by another host, careless or lazy, that answers for anything: what it
//    says counts only when the device's own address does not contradict it
//    while the answer or the rescan lasts. "Applied" from one and a failure
//    code from the other, or the values sent from the new address and
//    other values from the old one after them, are a Conflict, never a
//    success. Against a host that forges its source address none of this
//    holds: anyone can.
//  - Under DHCP the new address is not known: when no trusted address
//    announced the device, a single other host announcing its MAC over the
//    whole rescan is taken to be it; two such hosts are a conflict and
//    confirm nothing.
//
// Nothing in here waits: the driver hands it the datagrams (OnPacket) and
// calls Poll every few tens of milliseconds from its own event loop. The
// password is wiped as soon as the request is sent.
class ChangeEngine {
 public:
  using Clock = std::chrono::steady_clock;

  struct Timing {
    // The longest wait for the device's answer.
    std::chrono::milliseconds answerTime{10000};
    // The rescan after "applied" (three requests spread over it), and the
    // longest wait for the device to show the values sent.
    std::chrono::milliseconds scanTime{3000};
  };

  // The device: its MAC as it spells it, and the address that announced it.
  struct Target {
    std::string mac;
    std::string sender;
    bool bServerSettings = false;
    // The card its announcement came in by: the system's index (0 when not
    // known) and its name (for the operator; empty when not known).
    int cardIndex = 0;
    std::string cardName;
  };

  ChangeEngine(IChangeHost& host, IClock& clock, Timing timing);
  ChangeEngine(const ChangeEngine&) = delete;
  ChangeEngine& operator=(const ChangeEngine&) = delete;

  // Builds the request for `target` and sends it by the target's card
  // (CardOfDevice); `request.password` is wiped here. False when nothing
  // went out: BuildError() names the field that did not fit, CardError()
  // says that the card is gone, or both are nothing when the send failed
  // (the host has said why). A change under way is dropped.
  bool Start(const Target& target, ChangeRequest& request);
  const std::optional<Message>& BuildError() const { return m_buildError; }
  const std::optional<Message>& CardError() const { return m_cardError; }

  // Takes a datagram that answers the change or announces the device in
  // the rescan; true when it did, false when it is none of the change's.
  bool OnPacket(const ReceivedPacket& received);
  // Sends the rescan requests that are due and ends waits whose time has
  // passed.
  void Poll();
  // Stops at once: a change awaiting its answer ends as NoAnswer, one in
  // its rescan as NotConfirmed.
  void Stop();

  // The request is out and its answer awaited (and its time not passed).
  bool AwaitingAnswer() const;
  bool Done() const;
  ChangeOutcome Outcome() const { return m_outcome; }
  // The first counted answer.
  std::optional<std::uint8_t> Answer() const { return m_answer; }
  // What contradicted what, when the outcome is Conflict.
  const std::optional<ChangeConflict>& Conflict() const { return m_conflict; }
  // The device's newest counted announcement in the rescan, and its sender.
  const std::optional<DevicePacket>& After() const { return m_after; }
  const std::string& AfterSender() const { return m_afterSender; }
  // Hosts that announced the MAC in the rescan and did not count.
  std::vector<std::string> OtherHosts() const;
  // The rescan requests could not be sent (the outcome is NotConfirmed).
  bool RescanNotSent() const { return m_bRescanNotSent; }
  const Target& Device() const { return m_target; }

 private:
  // Settle: a failure code came from the address asked for; the device's
  // own address may still say otherwise.
  enum class Step { Idle, Answer, Settle, Rescan, Done };

  bool SendRequest(const PacketBytes& bytes);
  bool Trusted(const std::string& sender) const;
  // The static address asked for, when it is not the one that announced the
  // device: a second address whose word needs the other's agreement.
  bool FromNewAddress(const std::string& sender) const;
  void TakeAnswer(std::uint8_t code, const std::string& sender);
  void TakeLateAnswer(std::uint8_t code, const std::string& sender);
  void TakeAnnouncement(const ReceivedPacket& received);
  void FinishConflict(ChangeConflict conflict);
  void EndRescan();
  bool SendRescanDue(Clock::time_point now);
  void Finish(ChangeOutcome outcome);

  IChangeHost& m_host;
  IClock& m_clock;
  Timing m_timing;
  Target m_target;
  ChangeRequest m_request;  // what was sent, without the password
  std::optional<Message> m_buildError;
  std::optional<Message> m_cardError;
  Step m_step = Step::Idle;
  ChangeOutcome m_outcome = ChangeOutcome::Pending;
  Clock::time_point m_deadline{};
  ScanSchedule m_schedule;
  std::optional<std::uint8_t> m_answer;
  std::string m_answerSender;
  std::optional<ChangeConflict> m_conflict;
  // The new address's announcement of the values sent, counted when the
  // rescan ends without a contradiction.
  std::optional<DevicePacket> m_shownByNew;
  std::optional<DevicePacket> m_after;
  std::string m_afterSender;
  bool m_bRescanNotSent = false;
  // Other hosts' newest announcement of the MAC in the rescan, in order of
  // their first.
  std::vector<std::pair<std::string, DevicePacket>> m_others;
};

}  // namespace tarnwick

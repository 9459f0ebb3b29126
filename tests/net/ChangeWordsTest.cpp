#include "core/change/Change.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/ScanFakes.h"
#include "core/change/ChangeEngine.h"
#include "net/MessageText.h"

namespace tarnwick::testing {
namespace {

using std::chrono::milliseconds;

const std::string kMac = "00:1A:2B:00:00:0A";
const std::string kDeviceAt = "192.168.1.10";  // where the device announced itself
const std::string kNewAt = "192.168.1.50";     // the static address it was asked to take
const std::string kOtherHost = "192.168.1.77";

// --- How a change's end is told ----------------------------------------------

// One rule words a change's end for tarnwick-cli set and the window: each
// end in the words set has always printed after its "set: ".
struct EndCase {
  const char* name;
  std::function<void(ChangeResult&)> make;
  const char* text;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeResultMessageTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ChangeResultMessageTest, EachEndHasSetsWords) {
  ChangeResult result;
  result.mac = kMac;
  result.answerTime = milliseconds(30000);
  result.scanTime = milliseconds(2500);
  GetParam().make(result);
  EXPECT_EQ(EnglishMessageText(ChangeResultMessage(result)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ChangeResultMessageTest,
    ::testing::Values(
        EndCase{"Confirmed", [](ChangeResult& r) { r.outcome = ChangeOutcome::Confirmed; },
                "Confirmed by a rescan: the device reports the new settings."},
        EndCase{"Refused",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::Refused;
                  r.answer = REPLY_BAD_PASSWORD;
                },
                "Invalid Password!"},
        EndCase{"NoAnswer", [](ChangeResult& r) { r.outcome = ChangeOutcome::NoAnswer; },
                "no answer from 00:1A:2B:00:00:0A within 30 s; the change may or may not have been applied."},
        EndCase{"RescanShowsOtherValues",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::NotConfirmed;
                  r.after = StaticDevice(kMac, kDeviceAt);
                  r.afterSender = kDeviceAt;
                },
                "the device answered that the change was applied, but the rescan shows otherwise: 00:1A:2B:00:00:0A "
                "reports static, IP 192.168.1.10, mask 255.255.255.0, gateway 192.168.1.1, server 192.168.1.250 "
                "port 20000 (from 192.168.1.10)."},
        EndCase{"OnlyOtherHosts",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::NotConfirmed;
                  r.otherHosts = {kOtherHost, "192.168.1.78"};
                },
                "in the rescan, hosts other than the device answer for 00:1A:2B:00:00:0A (192.168.1.77 and "
                "192.168.1.78); the new settings are not confirmed."},
        EndCase{"SilentRescan", [](ChangeResult& r) { r.outcome = ChangeOutcome::NotConfirmed; },
                "the device did not answer the rescan within 2.5 s; the new settings are not confirmed."},
        EndCase{"RescanNotSent",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::NotConfirmed;
                  r.bRescanNotSent = true;
                },
                "applied, but the rescan could not be sent"},
        EndCase{"AnswersContradict",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::Conflict;
                  r.conflict = ChangeConflict{kNewAt, kDeviceAt, REPLY_BAD_PASSWORD, std::nullopt};
                },
                "not confirmed: 192.168.1.50 answered that the change was applied, but 192.168.1.10 answered "
                "\"Invalid Password!\"; one of them is not the device"},
        EndCase{"RescanContradicts",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::Conflict;
                  r.conflict = ChangeConflict{kNewAt, kDeviceAt, std::nullopt, StaticDevice(kMac, kDeviceAt)};
                },
                "not confirmed: in the rescan 192.168.1.50 announces the values sent, but 192.168.1.10 announces "
                "static, IP 192.168.1.10, mask 255.255.255.0, gateway 192.168.1.1, server 192.168.1.250 port "
                "20000; one of them is not the device"},
        EndCase{"CardGone",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::NotSent;
                  r.notSentReason = CardGoneMessage("eth1");
                },
                "The network card the device answered on (eth1) is gone, or not among the cards requests go out by "
                "now. The request carries the password in clear text and leaves by that card only: nothing was "
                "sent. Scan again."},
        // A device's bytes as VisibleText shows them, never raw.
        EndCase{"MacWithControlBytes",
                [](ChangeResult& r) {
                  r.outcome = ChangeOutcome::NoAnswer;
                  r.mac = "AA\x1b[2J";
                },
                "no answer from AA\\x1B[2J within 30 s; the change may or may not have been applied."}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::testing

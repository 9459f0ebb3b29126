#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/Message.h"
#include "core/site/SiteRecord.h"

namespace tarnwick::testing {

// A site file for the use cases' tests: keeps every call in the order it
// came, and fails the call chosen (the Nth of one kind) with a reason, as
// a full disk would.
class FakeSiteRecorder : public ISiteRecorder {
 public:
  enum class Call { PanelsSeen, RunStarted, ChangeEnded, RunEnded, PlaceGiven };

  bool PanelsSeen(std::span<const SeenPanel> panels) override {
    if (Fails(Call::PanelsSeen)) return false;
    seen.emplace_back(panels.begin(), panels.end());
    return true;
  }
  std::optional<std::int64_t> RunStarted(const RunRecord& run) override {
    if (Fails(Call::RunStarted)) return std::nullopt;
    started.push_back(run);
    return nextRun++;
  }
  bool ChangeEnded(const ChangeRecord& change) override {
    if (Fails(Call::ChangeEnded)) return false;
    if (onChangeEnded) onChangeEnded(change);
    changes.push_back(change);
    return true;
  }
  bool RunEnded(std::int64_t run, const RunRecord& result) override {
    if (Fails(Call::RunEnded)) return false;
    ended.emplace_back(run, result);
    return true;
  }
  bool PlaceGiven(const std::string& mac, const std::optional<std::string>& door,
                  const std::optional<std::string>& location, std::optional<std::int64_t> run) override {
    if (Fails(Call::PlaceGiven)) return false;
    places.push_back({mac, door, location, run});
    return true;
  }
  std::optional<Message> LastError() const override { return lastError; }

  // The `nth` call (from 1) of `call` fails, and every later one of that
  // kind with it (a disk that is full stays full) unless `bOnce`.
  void FailOn(Call call, int nth, bool bOnce = false) {
    failCall = call;
    failFrom = nth;
    failOnce = bOnce;
  }

  // Every call that came, by kind, failed or not.
  int Calls(Call call) const { return counts[static_cast<int>(call)]; }

  std::vector<std::vector<SeenPanel>> seen;  // one entry per PanelsSeen
  std::vector<RunRecord> started;
  std::vector<ChangeRecord> changes;
  std::vector<std::pair<std::int64_t, RunRecord>> ended;
  // Called as each change is written, for a test to see what had happened
  // by then.
  std::function<void(const ChangeRecord&)> onChangeEnded;
  struct Place {
    std::string mac;
    std::optional<std::string> door;
    std::optional<std::string> location;
    std::optional<std::int64_t> run;
    friend bool operator==(const Place&, const Place&) = default;
  };
  std::vector<Place> places;
  std::int64_t nextRun = 7;
  // The reason a failed call gives (what a site file says of a full
  // disk); nothing: a recorder that gives none.
  std::optional<Message> failure = Message{MessageId::SiteNotWritten, {"database or disk is full"}};
  std::optional<Message> lastError;

 private:
  bool Fails(Call call) {
    const int nth = ++counts[static_cast<int>(call)];
    const bool fails = failFrom > 0 && call == failCall && (failOnce ? nth == failFrom : nth >= failFrom);
    if (fails) lastError = failure;
    return fails;
  }

  int counts[5] = {};
  Call failCall = Call::ChangeEnded;
  int failFrom = 0;
  bool failOnce = false;
};

}  // namespace tarnwick::testing

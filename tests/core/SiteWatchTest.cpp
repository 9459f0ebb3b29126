// A site watch: the events between scan cycles, from the devices each
// cycle saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanFakes.h"
#include "core/scan/SiteWatch.h"

namespace tarnwick::testing {
namespace {

using Cycle = std::vector<DevicePacket>;

// Differs from StaticDevice's packet in ipType alone, so a case can pair it with kA at the same
// address and change nothing but the mode. Describe reads the same 0 as DHCP.
DevicePacket Dhcp(const std::string& mac, const std::string& ip) {
  DevicePacket p = StaticDevice(mac, ip);
  p.ipType = 0;
  return p;
}

// Edits its own copy, so kA stays as it is and edits never carry over from one call to the next.
template <typename Change>
DevicePacket With(DevicePacket p, Change change) {
  change(p);
  return p;
}

// "N kind MAC IP", with " (was IP)" for Changed and Back and " (last seen
// in N)" for Offline, N being the cycle.
std::string Describe(int cycle, const WatchEvent& e, const std::vector<WatchEvent::Time>& ends) {
  static const char* const kinds[] = {"appeared", "changed", "offline", "back", "conflict", "full", "lost"};
  std::string text = std::to_string(cycle) + " " + kinds[static_cast<int>(e.kind)] + " " + e.device.macAddress.str() +
                     " " + e.device.ipAddress.str();
  if (e.kind == WatchEvent::Kind::Changed || e.kind == WatchEvent::Kind::Back) {
    text += " (was " + e.before.ipAddress.str() + (e.before.ipType == 0 ? " dhcp" : "") + ")";
  }
  for (std::size_t i = 0; i < ends.size(); ++i) {
    if (e.kind == WatchEvent::Kind::Offline && ends[i] == e.lastSeen)
      text += " (last seen in " + std::to_string(i + 1) + ")";
  }
  return text;
}

// The events of all cycles form one flat list in the order told; the number at the front of each
// text shows which cycle it came from.
struct WatchCase {
  const char* name;
  std::vector<Cycle> cycles;
  std::vector<std::string> events;
};

// Defined ahead of kCases, which copies both devices while it is being initialised.
const DevicePacket kA = StaticDevice("00:1A:2B:00:00:01", "192.168.1.11");
const DevicePacket kB = StaticDevice("00:1A:2B:00:00:02", "192.168.1.12");

const WatchCase kCases[] = {
    {"first cycle: every device appears, in the order seen",
     {{kB, kA}},
     {"1 appeared 00:1A:2B:00:00:02 192.168.1.12", "1 appeared 00:1A:2B:00:00:01 192.168.1.11"}},
    {"the same values again: nothing", {{kA}, {kA}, {kA}}, {"1 appeared 00:1A:2B:00:00:01 192.168.1.11"}},
    {"a new address",
     {{kA}, {StaticDevice("00:1A:2B:00:00:01", "192.168.1.50")}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11", "2 changed 00:1A:2B:00:00:01 192.168.1.50 (was 192.168.1.11)"}},
    {"DHCP to static at the same address",
     {{Dhcp("00:1A:2B:00:00:01", "192.168.1.11")}, {kA}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11", "2 changed 00:1A:2B:00:00:01 192.168.1.11 (was 192.168.1.11 dhcp)"}},
    {"mask, gateway, server address or port",
     {{kA},
      {With(kA, [](DevicePacket& p) { p.subnetMask.assign("255.255.0.0"); })},
      {With(kA,
            [](DevicePacket& p) {
              p.subnetMask.assign("255.255.0.0");
              p.gateway.assign("192.168.1.254");
            })},
      {With(kA,
            [](DevicePacket& p) {
              p.subnetMask.assign("255.255.0.0");
              p.gateway.assign("192.168.1.254");
              p.serverIp.assign("192.168.1.251");
            })},
      {With(kA,
            [](DevicePacket& p) {
              p.subnetMask.assign("255.255.0.0");
              p.gateway.assign("192.168.1.254");
              p.serverIp.assign("192.168.1.251");
              p.serverPort = 20001;
            })}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11", "2 changed 00:1A:2B:00:00:01 192.168.1.11 (was 192.168.1.11)",
      "3 changed 00:1A:2B:00:00:01 192.168.1.11 (was 192.168.1.11)",
      "4 changed 00:1A:2B:00:00:01 192.168.1.11 (was 192.168.1.11)",
      "5 changed 00:1A:2B:00:00:01 192.168.1.11 (was 192.168.1.11)"}},
    {"not addressing: static code 1 or 2, web port, model",
     {{kA},
      {With(kA,
            [](DevicePacket& p) {
              p.ipType = 2;
              p.httpPort = 8080;
              p.model = 5;
            })}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11"}},
    {"two cycles missed: still online", {{kA}, {}, {}, {kA}}, {"1 appeared 00:1A:2B:00:00:01 192.168.1.11"}},
    {"three cycles missed: offline once, with the cycle last seen in",
     {{kA, kB}, {kB}, {kB}, {kB}, {kB}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11", "1 appeared 00:1A:2B:00:00:02 192.168.1.12",
      "4 offline 00:1A:2B:00:00:01 192.168.1.11 (last seen in 1)"}},
    {"back after offline, at a new address: back, not changed",
     {{kA}, {}, {}, {}, {StaticDevice("00:1A:2B:00:00:01", "192.168.1.60")}, {}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11", "4 offline 00:1A:2B:00:00:01 192.168.1.11 (last seen in 1)",
      "5 back 00:1A:2B:00:00:01 192.168.1.60 (was 192.168.1.11)"}},
    {"offline again after coming back",
     {{kA}, {}, {}, {}, {kA}, {}, {}, {}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11", "4 offline 00:1A:2B:00:00:01 192.168.1.11 (last seen in 1)",
      "5 back 00:1A:2B:00:00:01 192.168.1.11 (was 192.168.1.11)",
      "8 offline 00:1A:2B:00:00:01 192.168.1.11 (last seen in 5)"}},
    {"one MAC twice in a cycle: one event, the later answer holds",
     {{kA, StaticDevice("00:1A:2B:00:00:01", "192.168.1.70")}, {StaticDevice("00:1A:2B:00:00:01", "192.168.1.70")}},
     {"1 appeared 00:1A:2B:00:00:01 192.168.1.11"}},
    {"MACs are told apart byte for byte",
     {{StaticDevice("00:1a:2b:00:00:01", "192.168.1.11"), kA}},
     {"1 appeared 00:1a:2b:00:00:01 192.168.1.11", "1 appeared 00:1A:2B:00:00:01 192.168.1.11"}},
};

TEST(SiteWatchTest, EventsFollowTheCycles) {
  for (const WatchCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SiteWatch watch;
    std::vector<WatchEvent::Time> ends;
    std::vector<std::string> events;
    for (const Cycle& cycle : c.cycles) {
      // The size is read before the push, so cycles end at 1000, 1015, 1030 seconds and so on, all
      // distinct as Describe needs. After the push the size is the current cycle's number.
      ends.push_back(WatchEvent::Time(std::chrono::seconds(1000 + 15 * static_cast<int>(ends.size()))));
      for (const WatchEvent& e : watch.EndCycle(cycle, ends.back())) {
        events.push_back(Describe(static_cast<int>(ends.size()), e, ends));
      }
    }
    EXPECT_EQ(events, c.events);
    // Cycles that were empty or brought no event count too.
    EXPECT_EQ(watch.Cycles(), static_cast<int>(c.cycles.size()));
  }
}

// The watch stopped within a cycle: what answered in it is told, but a
// device is not sent offline by a cycle shorter than the others.
TEST(SiteWatchTest, ACycleCutShortSendsNoDeviceOffline) {
  SiteWatch watch;
  const WatchEvent::Time t{};
  watch.EndCycle(std::vector<DevicePacket>{kA}, t);
  watch.EndCycle({}, t);
  watch.EndCycle({}, t);
  // This is kA's third miss in a row, which in a full cycle would add an Offline event beside
  // kB's; the false marks the cycle as cut short.
  const std::vector<WatchEvent> last = watch.EndCycle(std::vector<DevicePacket>{kB}, t, false);
  // Fatal, since the lines below read last[0].
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].kind, WatchEvent::Kind::Appeared);
  EXPECT_EQ(last[0].device, kB);
}

// Its memory has the list's bound: past it a new MAC is a count, and the
// watch says once that it is full; the devices it knows are still followed.
TEST(SiteWatchTest, PastItsLimitNewMacsAreOnlyCounted) {
  SiteWatch watch;
  watch.SetLimit(2);
  const WatchEvent::Time t{};
  const DevicePacket c = StaticDevice("00:1A:2B:00:00:03", "192.168.1.13");
  const DevicePacket d = StaticDevice("00:1A:2B:00:00:04", "192.168.1.14");
  std::vector<WatchEvent> first = watch.EndCycle(std::vector<DevicePacket>{kA, kB, c, d}, t);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].kind, WatchEvent::Kind::Appeared);
  EXPECT_EQ(first[1].kind, WatchEvent::Kind::Appeared);
  EXPECT_EQ(first[2].kind, WatchEvent::Kind::Full);
  EXPECT_EQ(first[2].count, 2u);
  EXPECT_EQ(watch.DeviceCount(), 2u);
  EXPECT_EQ(watch.Refused(), 2u);
  // Further new MACs: counted, no event, not even a second Full.
  const std::vector<WatchEvent> second =
      watch.EndCycle(std::vector<DevicePacket>{c, d, StaticDevice("00:1A:2B:00:00:01", "192.168.1.50")}, t);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].kind, WatchEvent::Kind::Changed);
  EXPECT_EQ(watch.Refused(), 4u);
  EXPECT_EQ(watch.DeviceCount(), 2u);
  // What it knows still goes offline.
  watch.EndCycle({}, t);
  const std::vector<WatchEvent> fourth = watch.EndCycle({}, t);
  ASSERT_EQ(fourth.size(), 1u);
  EXPECT_EQ(fourth[0].kind, WatchEvent::Kind::Offline);
  EXPECT_EQ(fourth[0].device.macAddress.str(), "00:1A:2B:00:00:02");
  EXPECT_EQ(SiteWatch::kMaxDevices, DeviceTable::kMaxRows);
}

// A second host announcing a MAC is a conflict, in the cycle it first does
// (in the same cycle as the first host, or later, as a host that keeps an
// unplugged panel "online"); each further host once, up to the senders
// kept. Every event of such a MAC names who sent it and the other hosts,
// also the first cycle's.
TEST(SiteWatchTest, ASecondHostAnnouncingAMacIsAConflict) {
  struct Step {
    std::vector<std::string> senders;  // each announces kA in this cycle, in this order
    std::vector<std::string> events;   // "kind source / others"
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"two hosts in one cycle",
       {{{"10.0.0.1", "10.0.0.66"}, {"appeared 10.0.0.66 / 10.0.0.1", "conflict 10.0.0.66 / 10.0.0.1"}},
        {{"10.0.0.1", "10.0.0.66"}, {}}}},
      {"the panel unplugged, another host answers for it",
       {{{"10.0.0.1"}, {"appeared 10.0.0.1 /"}},
        {{"10.0.0.66"}, {"conflict 10.0.0.66 / 10.0.0.1"}},
        {{"10.0.0.66"}, {}}}},
      {"each further host once, at most kMaxSenders",
       {{{"10.0.0.1", "10.0.0.2", "10.0.0.3"},
         {"appeared 10.0.0.3 / 10.0.0.1 10.0.0.2", "conflict 10.0.0.2 / 10.0.0.1 10.0.0.3",
          "conflict 10.0.0.3 / 10.0.0.1 10.0.0.2"}},
        {{"10.0.0.4", "10.0.0.5", "10.0.0.6"}, {"conflict 10.0.0.4 / 10.0.0.1 10.0.0.2 10.0.0.3"}}}},
      {"one host: never", {{{"10.0.0.1", "10.0.0.1"}, {"appeared 10.0.0.1 /"}}, {{"10.0.0.1"}, {}}}},
  };
  // kA announces 192.168.1.11; a host at that address in a later cycle,
  // alone, is the device come back there, not a second host.
  const Case moves[] = {
      {"back at its own address",
       {{{"10.0.0.1"}, {"appeared 10.0.0.1 /"}}, {{"192.168.1.11"}, {}}, {{"192.168.1.11"}, {}}}},
      {"moved, then a second host beside it",
       {{{"10.0.0.1"}, {"appeared 10.0.0.1 /"}},
        {{"192.168.1.11"}, {}},
        {{"192.168.1.11", "10.0.0.66"}, {"conflict 10.0.0.66 / 192.168.1.11"}}}},
      {"its own address, but beside the old host in one cycle",
       {{{"10.0.0.1"}, {"appeared 10.0.0.1 /"}}, {{"10.0.0.1", "192.168.1.11"}, {"conflict 192.168.1.11 / 10.0.0.1"}}}},
  };
  static const char* const kinds[] = {"appeared", "changed", "offline", "back", "conflict", "full", "lost"};
  std::vector<const Case*> all;
  for (const Case& c : cases) all.push_back(&c);
  for (const Case& c : moves) all.push_back(&c);
  for (const Case* pc : all) {
    const Case& c = *pc;
    SCOPED_TRACE(c.name);
    SiteWatch watch;
    for (const Step& step : c.steps) {
      const std::vector<DevicePacket> seen(step.senders.size(), kA);
      std::vector<std::string> events;
      for (const WatchEvent& e : watch.EndCycle(seen, step.senders, WatchEvent::Time{})) {
        std::string text = std::string(kinds[static_cast<int>(e.kind)]) + " " + e.source + " /";
        for (const std::string& other : e.others) text += " " + other;
        events.push_back(text);
      }
      EXPECT_EQ(events, step.events);
    }
  }
  // Later events of a MAC in conflict name who sent them and the others.
  SiteWatch watch;
  const std::vector<std::string> both = {"10.0.0.1", "10.0.0.66"};
  watch.EndCycle(std::vector<DevicePacket>{kA, kA}, both, WatchEvent::Time{});
  const std::vector<std::string> spoofer = {"10.0.0.66"};
  const std::vector<WatchEvent> changed = watch.EndCycle(
      std::vector<DevicePacket>{StaticDevice("00:1A:2B:00:00:01", "192.168.1.99")}, spoofer, WatchEvent::Time{});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].kind, WatchEvent::Kind::Changed);
  EXPECT_EQ(changed[0].source, "10.0.0.66");
  EXPECT_EQ(changed[0].others, std::vector<std::string>{"10.0.0.1"});
}

// Answers the system dropped may have been anyone's: a whole cycle with
// lost answers tells what answered and says so, and sends nobody offline;
// the next cycle without losses does.
TEST(SiteWatchTest, ACycleWithLostAnswersSendsNoDeviceOffline) {
  SiteWatch watch;
  const WatchEvent::Time t{};
  watch.EndCycle(std::vector<DevicePacket>{kA, kB}, t);
  watch.EndCycle(std::vector<DevicePacket>{kB}, t);
  watch.EndCycle(std::vector<DevicePacket>{kB}, t);
  const std::vector<WatchEvent> lossy = watch.EndCycle(std::vector<DevicePacket>{kB}, {}, t, true, 250);
  ASSERT_EQ(lossy.size(), 1u);
  EXPECT_EQ(lossy[0].kind, WatchEvent::Kind::Lost);
  EXPECT_EQ(lossy[0].count, 250u);
  const std::vector<WatchEvent> clean = watch.EndCycle(std::vector<DevicePacket>{kB}, t);
  ASSERT_EQ(clean.size(), 1u);
  EXPECT_EQ(clean[0].kind, WatchEvent::Kind::Offline);
  EXPECT_EQ(clean[0].device, kA);
}

// A lossy cycle counts for nobody's silence: a device last heard before it
// goes offline only after kOfflineCycles clean silent cycles in all.
TEST(SiteWatchTest, ALossyCycleCountsForNoSilence) {
  SiteWatch watch;
  const WatchEvent::Time t{};
  watch.EndCycle(std::vector<DevicePacket>{kA, kB}, t);
  EXPECT_EQ(watch.EndCycle(std::vector<DevicePacket>{kB}, {}, t, true, 10).size(), 1u);  // Lost only
  for (int clean = 1; clean < SiteWatch::kOfflineCycles; ++clean) {
    EXPECT_TRUE(watch.EndCycle(std::vector<DevicePacket>{kB}, t).empty()) << clean << " clean cycles";
  }
  const std::vector<WatchEvent> offline = watch.EndCycle(std::vector<DevicePacket>{kB}, t);
  ASSERT_EQ(offline.size(), 1u);
  EXPECT_EQ(offline[0].kind, WatchEvent::Kind::Offline);
  EXPECT_EQ(offline[0].device, kA);
}

}  // namespace
}  // namespace tarnwick::testing

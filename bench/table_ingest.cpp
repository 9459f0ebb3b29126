// Ingest of N distinct device announcements into the device table while a
// key column (IP address, ascending) is the stored sort, against the literal
// list that follows the reply handling's steps one datagram at a time
// (linear search by MAC, insert, full stable sort after every row).
//
// Variants of the table: batches of 64 (what the transport hands over when
// a burst is waiting), the same with an observer attached (the list model's
// notifications, including the reorder map), and one datagram at a time.
// After the runs a summary prints each time beside the literal one and the
// ratio. The literal list is only run up to 10,000 rows: at 100,000 it would
// take several minutes (its cost grows as N^2 log N).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "../tests/core/LiteralDeviceList.h"
#include "core/scan/DeviceTable.h"

namespace {

using tarnwick::DevicePacket;
using tarnwick::DeviceTable;

constexpr int kBatch = 64;
constexpr int kSortColumn = tarnwick::kColumnIp;
constexpr std::int64_t kLiteralLimit = 10000;

std::string Hex2(unsigned v) {
  static const char* const kDigits = "0123456789ABCDEF";
  return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

// N distinct MACs in random order, random addresses (some repeat, so the
// MAC tie-break is exercised too).
const std::vector<DevicePacket>& Announcements(std::int64_t n) {
  static std::map<std::int64_t, std::vector<DevicePacket>> cache;
  auto& packets = cache[n];
  if (!packets.empty()) return packets;
  std::mt19937 rng(static_cast<unsigned>(n));
  std::vector<unsigned> ids(static_cast<std::size_t>(n));
  std::iota(ids.begin(), ids.end(), 0u);
  std::shuffle(ids.begin(), ids.end(), rng);
  std::uniform_int_distribution<unsigned> octet(0, 255);
  for (const unsigned id : ids) {
    DevicePacket p;
    p.command = tarnwick::REPLY_DEVICE;
    p.macAddress.assign("00:1A:" + Hex2(id >> 24) + ":" + Hex2(id >> 16) + ":" + Hex2(id >> 8) + ":" + Hex2(id));
    p.ipAddress.assign("10." + std::to_string(octet(rng)) + "." + std::to_string(octet(rng)) + "." +
                       std::to_string(octet(rng)));
    p.subnetMask.assign("255.0.0.0");
    p.gateway.assign("10.0.0.1");
    p.httpPort = 80;
    p.model = static_cast<std::uint16_t>(id % 8);
    packets.push_back(p);
  }
  return packets;
}

// What a list model does with the notifications at the least: look at them.
class CountingObserver : public tarnwick::IDeviceTableObserver {
 public:
  void TableAboutToChange(const tarnwick::TableChange&) override { ++calls; }
  void TableChanged(const tarnwick::TableChange& change) override {
    ++calls;
    if (!change.newRowOfOld.empty()) checksum += change.newRowOfOld.back();
  }
  long calls = 0;
  long checksum = 0;
};

void BM_Literal(benchmark::State& state) {
  const auto& packets = Announcements(state.range(0));
  for (auto _ : state) {
    tarnwick::testing::LiteralDeviceList list;
    list.Sort(kSortColumn, true);
    for (const auto& p : packets) list.Enter(p);
    benchmark::DoNotOptimize(list.rows.data());
  }
}

void IngestTable(benchmark::State& state, int batch, bool observe) {
  const auto& packets = Announcements(state.range(0));
  long notifications = 0;
  for (auto _ : state) {
    DeviceTable table;
    CountingObserver observer;
    if (observe) table.SetObserver(&observer);
    table.Sort(kSortColumn, true);
    const std::span<const DevicePacket> all(packets);
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(batch)) {
      table.Enter(all.subspan(i, std::min<std::size_t>(static_cast<std::size_t>(batch), all.size() - i)));
    }
    benchmark::DoNotOptimize(table.RowCount());
    notifications = observer.calls;
  }
  state.counters["notifications"] = static_cast<double>(notifications);
}

void BM_TableBatch64(benchmark::State& state) { IngestTable(state, kBatch, false); }
void BM_TableBatch64Observed(benchmark::State& state) { IngestTable(state, kBatch, true); }
void BM_TableOneByOne(benchmark::State& state) { IngestTable(state, 1, false); }
void BM_TableOneByOneObserved(benchmark::State& state) { IngestTable(state, 1, true); }

// Keeps the console output and remembers each run's wall time per iteration.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const auto n = static_cast<double>(run.iterations);
      seconds[run.benchmark_name()] = {run.real_accumulated_time / n, run.cpu_accumulated_time / n};
    }
  }
  struct Times {
    double wall = 0;
    double cpu = 0;
  };
  std::map<std::string, Times> seconds;
};

}  // namespace

BENCHMARK(BM_Literal)->Arg(1000)->Arg(kLiteralLimit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBatch64)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBatch64Observed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableOneByOneObserved)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Printed for CPU time and for wall time: on a shared machine the CPU
  // time is the steadier figure.
  for (const bool cpu : {true, false}) {
    auto ms = [&](const std::string& name) {
      const auto it = reporter.seconds.find(name);
      if (it == reporter.seconds.end()) return -1.0;
      return (cpu ? it->second.cpu : it->second.wall) * 1000.0;
    };
    std::printf("\nIngest of N distinct announcements, IP column sorted ascending (%s ms per run)\n",
                cpu ? "CPU" : "wall");
    std::printf("%8s %12s %12s %9s %12s %9s %12s %9s %12s\n", "N", "literal", "batch64", "ratio", "batch64+obs",
                "ratio", "one-by-one", "ratio", "1x1+obs");
    for (const std::int64_t n : {1000, 10000, 100000}) {
      std::string arg(1, '/');  // built in steps: g++ 12 -O3 warns (-Wrestrict) on "/" + string
      arg += std::to_string(n);
      const double literal = ms("BM_Literal" + arg + "/iterations:1");
      const double batch = ms("BM_TableBatch64" + arg);
      const double observed = ms("BM_TableBatch64Observed" + arg);
      const double single = ms("BM_TableOneByOne" + arg);
      const double singleObserved = ms("BM_TableOneByOneObserved" + arg + "/iterations:1");
      auto ratio = [&](double t) { return literal > 0 && t > 0 ? literal / t : 0.0; };
      char literalText[32] = "skipped";
      if (literal > 0) std::snprintf(literalText, sizeof literalText, "%.3f", literal);
      std::printf("%8lld %12s %12.3f %8.0fx %12.3f %8.0fx %12.3f %8.0fx %12.3f\n", static_cast<long long>(n),
                  literalText, batch, ratio(batch), observed, ratio(observed), single, ratio(single), singleObserved);
    }
  }
  std::printf("(literal skipped above %lld rows; ratio = literal time / table time)\n",
              static_cast<long long>(kLiteralLimit));
  return 0;
}

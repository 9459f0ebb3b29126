// What recording the panels seen costs a survey: N panels answering the
// three requests of a cycle, entered in batches of 64 as the transport
// hands them over, against the same survey with no site file (the
// baseline, measured in the same run). With a site file the survey
// remembers each panel that answered and hands them over in one call at
// the cycle's end; the recorder here only keeps the count, so the figure
// is the survey's own share (what the database does with the one call is
// the site file's).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/scan/Survey.h"
#include "core/site/SiteRecord.h"

namespace {

using tarnwick::ReceivedPacket;

constexpr int kBatch = 64;
constexpr int kRequestsPerCycle = 3;

std::string Hex2(unsigned v) {
  static const char* const kDigits = "0123456789ABCDEF";
  return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

// Every panel's answer to one request; the cycle repeats them.
const std::vector<ReceivedPacket>& Answers(std::int64_t n) {
  static std::map<std::int64_t, std::vector<ReceivedPacket>> cache;
  auto& answers = cache[n];
  if (!answers.empty()) return answers;
  for (unsigned id = 0; id < static_cast<unsigned>(n); ++id) {
    tarnwick::DevicePacket p;
    p.command = tarnwick::REPLY_DEVICE;
    p.macAddress.assign("00:1A:2B:" + Hex2(id >> 16) + ":" + Hex2(id >> 8) + ":" + Hex2(id));
    const std::string ip = "10." + std::to_string((id >> 16) & 0xFF) + "." + std::to_string((id >> 8) & 0xFF) + "." +
                           std::to_string(id & 0xFF);
    p.ipAddress.assign(ip);
    p.subnetMask.assign("255.0.0.0");
    p.gateway.assign("10.0.0.1");
    p.model = 4;
    answers.push_back({p, ip, tarnwick::kDevicePort, 0});
  }
  return answers;
}

class CountingRecorder : public tarnwick::ISiteRecorder {
 public:
  bool PanelsSeen(std::span<const tarnwick::SeenPanel> panels) override {
    seen += static_cast<long>(panels.size());
    return true;
  }
  std::optional<std::int64_t> RunStarted(const tarnwick::RunRecord&) override { return 1; }
  bool ChangeEnded(const tarnwick::ChangeRecord&) override { return true; }
  bool RunEnded(std::int64_t, const tarnwick::RunRecord&) override { return true; }
  std::optional<tarnwick::Message> LastError() const override { return std::nullopt; }
  long seen = 0;
};

// One survey, `cycles` cycles of three requests each, recorded at each
// cycle's end when `recorder` is set.
void Cycles(benchmark::State& state, bool bRecord) {
  const std::vector<ReceivedPacket>& answers = Answers(state.range(0));
  constexpr int kCycles = 4;
  long seen = 0;
  for (auto _ : state) {
    tarnwick::Survey survey;
    CountingRecorder recorder;
    if (bRecord) survey.SetRecorder(&recorder);
    const std::span<const ReceivedPacket> all(answers);
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      for (int request = 0; request < kRequestsPerCycle; ++request) {
        for (std::size_t i = 0; i < all.size(); i += kBatch) {
          survey.Enter(all.subspan(i, std::min<std::size_t>(kBatch, all.size() - i)));
        }
      }
      survey.RecordSeen();
    }
    benchmark::DoNotOptimize(survey.Table().RowCount());
    seen = recorder.seen;
  }
  state.counters["panelsRecorded"] = static_cast<double>(seen);
}

void BM_SurveyAlone(benchmark::State& state) { Cycles(state, false); }
void BM_SurveyRecorded(benchmark::State& state) { Cycles(state, true); }

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      cpu[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
    }
  }
  std::map<std::string, double> cpu;
};

}  // namespace

BENCHMARK(BM_SurveyAlone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurveyRecorded)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nFour cycles of three requests, every panel answering each (CPU ms per run)\n");
  std::printf("%8s %14s %14s %8s\n", "panels", "no site file", "recorded", "ratio");
  for (const int n : {1000, 10000}) {
    const double alone = reporter.cpu["BM_SurveyAlone/" + std::to_string(n)] * 1000.0;
    const double recorded = reporter.cpu["BM_SurveyRecorded/" + std::to_string(n)] * 1000.0;
    std::printf("%8d %14.3f %14.3f %7.2fx\n", n, alone, recorded, alone > 0 ? recorded / alone : 0.0);
  }
  std::printf("(ratio = recorded / no site file: the survey's share of recording, one call a cycle)\n");
  return 0;
}

// Replays the datagram fuzzer's corpus (seeds and every crash found since)
// through the fuzzer's own body, without libFuzzer. A broken rule aborts the
// suite with the rule's name; the file being run is printed before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/DatagramFuzzBody.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(TARNWICK_SOURCE_DIR) / "fuzz" / "corpus";
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpusReplayTest, EverySeedAndRegressionCaseRunsClean) {
  const std::vector<fs::path> files = CorpusFiles();
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.filename().string());
  // The seeds the corpus must hold; a lost corpus must not pass silently.
  for (const char* seed :
       {"scan-request", "answer-11", "answer-22", "answer-33", "answer-44", "answer-55", "answer-66", "answer-12",
        "answer-0", "answer-33-unasked", "unterminated-field", "wrong-length", "sequence", "details-dialog"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), seed), names.end()) << "missing seed " << seed;
  }
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.filename().string().c_str(), bytes.size());
    tarnwick::fuzz::RunDatagramInput(bytes.data(), bytes.size());
  }
}

}  // namespace

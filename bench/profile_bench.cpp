// Save and load of a rich profile (60 levels, 10 cars, 30 parts per list), and the same graph
// through the managed runtime's binary formatter for comparison.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/profile/ProfileCodec.h"
#include "core/profile/SaveFile.h"
#include "core/profile/Utility.h"
#include "platform/app/Application.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "tests/core/profile/ProfileTestSupport.h"

namespace {

namespace files = platform::files;

const core::PlayerModel& Rich() {
  static const core::PlayerModel model = profile_test::RichProfile(60, 10, 30);
  return model;
}

// A private data folder for the saves, removed at exit.
const std::string& BenchFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/profile-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    std::string path = made != nullptr ? made : "/tmp";
    std::atexit([] { files::RemoveAll(BenchFolder()); });
    return path;
  }();
  return folder;
}

void UseBenchFolder() {
  platform::Log::SetStderrLevel(platform::LogLevel::Warning);
  platform::Application::SetPersistentDataPath(BenchFolder());
  platform::Application::SetIdentifier("bench.profile");
}

void BM_ProfileEncode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(core::EncodeProfile(Rich()));
}
BENCHMARK(BM_ProfileEncode);

void BM_ProfileDecode(benchmark::State& state) {
  const std::string bytes = core::EncodeProfile(Rich());
  for (auto _ : state) benchmark::DoNotOptimize(core::DecodeProfile(bytes));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ProfileDecode);

// One whole save as the game does it: encode, temporary file, sync, keep backup, rename, folder sync.
void BM_ProfileSave(benchmark::State& state) {
  UseBenchFolder();
  for (auto _ : state) core::Utility::SaveGameData(Rich());
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond)->Repetitions(5);  // reports the median

void BM_ProfileLoad(benchmark::State& state) {
  UseBenchFolder();
  core::Utility::SaveGameData(Rich());
  for (auto _ : state) benchmark::DoNotOptimize(core::FileDataHelper::Load("bench.profile"));
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

// Median microseconds of `runs` calls of `f` after as many warm-up calls.
template <class F>
double MedianMicros(int runs, F f) {
  for (int i = 0; i < runs; ++i) f();
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<size_t>(runs / 2)];
}

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (::pclose(pipe) != 0) out.clear();
  }
  return out;
}

// The managed driver of the interop tests, compiled from source with mcs and run with mono.
void BM_MonoComparison(benchmark::State& state) {
  const std::string source = std::string(GAME_DEFAULT_CONTENT_DIR) + "/../tests/interop/ProfileInterop.cs";
  const std::string exe = files::Join(BenchFolder(), "GameCore.exe");
  const std::string input = files::Join(BenchFolder(), "rich.gd");
  const std::string bytes = core::EncodeProfile(Rich());
  if (!files::WriteAtomic(input, bytes) ||
      (!files::Exists(exe) && Run("mcs -nologo -optimize+ -out:'" + exe + "' '" + source + "' 2>&1 && echo ok").empty())) {
    state.SkipWithError("mcs or mono not available");
    return;
  }
  for (auto _ : state) {
    const std::string line = Run("mono '" + exe + "' bench '" + input + "' 600");
    double monoEncode = 0, monoDecode = 0;
    if (std::sscanf(line.c_str(), "encode_us=%lf decode_us=%lf", &monoEncode, &monoDecode) != 2) {
      state.SkipWithError("the managed benchmark did not run");
      return;
    }
    const double ourEncode = MedianMicros(600, [&] { benchmark::DoNotOptimize(core::EncodeProfile(Rich())); });
    const double ourDecode = MedianMicros(600, [&] { benchmark::DoNotOptimize(core::DecodeProfile(bytes)); });
    state.counters["mono_encode_us"] = monoEncode;
    state.counters["mono_decode_us"] = monoDecode;
    state.counters["our_encode_us"] = ourEncode;
    state.counters["our_decode_us"] = ourDecode;
    state.counters["encode_ratio"] = monoEncode / ourEncode;
    state.counters["decode_ratio"] = monoDecode / ourDecode;
    std::printf("binary formatter on mono: encode %.1f us, decode %.1f us; ours: encode %.1f us, decode %.1f us; "
                "ratio encode %.1fx, decode %.1fx\n",
                monoEncode, monoDecode, ourEncode, ourDecode, monoEncode / ourEncode, monoDecode / ourDecode);
  }
}
BENCHMARK(BM_MonoComparison)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

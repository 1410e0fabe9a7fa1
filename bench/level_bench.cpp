// A whole academy level played headless along its route through the game flow: game seconds
// simulated per wall-clock second, for the whole run (start-up, profile, loading, preview and
// play) and for the drive alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdlib.h>
#include <time.h>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
// Seconds of processor time this process has used (the wall clock also counts waits on the disk).
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_AcademyLevelByRoute(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  const int levelId = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/level-bench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) return state.SkipWithError("no temporary folder");
  platform::Application::SetPersistentDataPath(folder);
  double simulated = 0, wall = 0, driven = 0, driveWall = 0, cpu = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    platform::Engine engine;
    platform::Time::setPhysicsDeltaTime(platform::content::ProjectSettings().physicsDeltaTime);
    tools::level_runner::Route route;
    std::string error;
    tools::level_runner::LevelSession session;
    if (!tools::level_runner::LoadRoute(tools::level_runner::LevelRoutePath(core::LEVEL_MODE::ACADEMY, levelId), route,
                                        error) ||
        !session.Open(core::LEVEL_MODE::ACADEMY, levelId, error)) {
      return state.SkipWithError(error.c_str());
    }
    const double openedAt = platform::Time::timeAsDouble();
    const auto driveStart = Clock::now();
    const tools::level_runner::RunResult result = session.Drive(route, 240);
    driveWall += Since(driveStart);
    driven += platform::Time::timeAsDouble() - openedAt;
    if (result.result != "complete") return state.SkipWithError(tools::level_runner::ToJson(result).c_str());
    simulated += platform::Time::timeAsDouble();
    engine.Quit();
    wall += Since(start);
    cpu += CpuSeconds() - cpuStart;
  }
  platform::files::RemoveAll(folder);
  state.counters["game_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["drive_game_s_per_wall_s"] = driveWall > 0 ? driven / driveWall : 0;
  state.counters["game_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["game_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AcademyLevelByRoute)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// One frame of city level 1 with its screens (the HUD over the level, the traffic and the
// pedestrians), the car standing at its start: what the game costs a frame without a driver.
void BM_CityLevelFrame(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  char pattern[] = "/tmp/level-bench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) return state.SkipWithError("no temporary folder");
  platform::Application::SetPersistentDataPath(folder);
  {
    platform::Engine engine;
    platform::Time::setPhysicsDeltaTime(platform::content::ProjectSettings().physicsDeltaTime);
    tools::level_runner::LevelSession session;
    std::string error;
    if (!session.Open(core::LEVEL_MODE::CITY, 1, error)) return state.SkipWithError(error.c_str());
    // The preview and the start are over, the traffic is moving.
    engine.RunFor(3);
    for (auto _ : state) engine.Frame();
    engine.Quit();
  }
  platform::files::RemoveAll(folder);
}
BENCHMARK(BM_CityLevelFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

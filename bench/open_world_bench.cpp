// The open world and a police chase, headless through the game flow with the city's traffic on:
// game seconds simulated per wall-clock second of free roam (the player's car driving a loop of the
// city's roads) and of a police chase (the criminals woken by the preview and driving their
// getaways among the traffic while the police car follows).
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdlib.h>

#include "level/controller/LevelController.h"
#include "level/missions/LevelPolice.h"
#include "level/traffic/RovaSmartAICar.h"
#include "level/traffic/TrafficLight.h"
#include "level/traffic/TrafficController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A loop round the middle-west blocks of the city on the right-hand lanes, waiting for green at
// each of its four lights, after the engine start.
tools::level_runner::Route CityLoop(float x, float z) {
  tools::level_runner::Route route{"", {{x, z + 0.1f, 0, "engine"}}};
  const std::string green = "bench_green";
  for (int lap = 0; lap < 3; ++lap) {
    route.points.insert(route.points.end(), {
        {1.75f, -38.6f, 8, green}, {1.75f, -20, 25}, {1.75f, 21.4f, 8, green},              // north
        {1.75f, 26, 11}, {-1, 30.2f, 11}, {-6, 31.75f, 11}, {-40, 31.75f, 25},             // left, west
        {-51.4f, 31.75f, 8, green}, {-56, 31.75f, 11}, {-60.2f, 29, 11}, {-61.75f, 24, 11},  // left, south
        {-61.75f, -10, 25}, {-61.75f, -21.4f, 8, green}, {-61.75f, -26, 11}, {-59, -30.2f, 11},
        {-54, -31.75f, 11}, {-20, -31.75f, 25}, {-8.6f, -31.75f, 8, green},                  // left, east
        {-4, -31.75f, 11}, {0.2f, -29, 11}, {1.75f, -24, 11}, {1.75f, -10, 25},              // left, north
    });
  }
  return route;
}

// Steps `seconds` of game time of the run `open` sets up, the car driven by `route`.
void StepRun(benchmark::State& state, const std::function<bool(tools::level_runner::LevelSession&, std::string&)>& open,
             const std::function<tools::level_runner::Route(const level::LevelController&)>& route, float seconds) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  char pattern[] = "/tmp/open-world-bench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) return state.SkipWithError("no temporary folder");
  platform::Application::SetPersistentDataPath(folder);
  double simulated = 0, wall = 0;
  int traffic = 0;
  int ended = 0;
  for (auto _ : state) {
    platform::Engine engine;
    platform::Time::setPhysicsDeltaTime(0.02f);
    tools::level_runner::LevelSession session;
    std::string error;
    if (!open(session, error)) return state.SkipWithError(error.c_str());
    level::LevelController* level = session.level();
    if (level->levelPolice) {
      // The criminals keep driving their getaways round for the whole measure.
      for (const auto& target : level->levelPolice->chaseTarget) {
        if (auto* bot = target ? target->owner().FindComponent<level::RovaSmartAICar>() : nullptr)
          bot->loopWaypoint = true;
      }
    }
    engine.RunUntil([&] { return level->isStart; }, 30);
    // Waits for green at the light nearest to the car (the lights found once, not every frame).
    std::vector<platform::Handle<level::TrafficLight>> lights;
    for (level::TrafficLight* light : platform::SceneObject::FindAll<level::TrafficLight>()) lights.emplace_back(light);
    tools::level_runner::Driver::AddWait("bench_green", [lights](level::LevelController& lc) {
      const platform::Vector3 at = lc.carController->transform().position();
      const level::TrafficLight* nearest = nullptr;
      float best = 1e9f;
      for (const auto& light : lights) {
        const float d = light ? platform::Vector3::Distance(light->transform().position(), at) : 1e9f;
        if (d < best) {
          best = d;
          nearest = light.get();
        }
      }
      return nearest == nullptr || nearest->isGreen;
    });
    tools::level_runner::Driver driver(route(*level));
    // The game's own cost: the runner's look-out for cars and people ahead searches the scene.
    tools::level_runner::Driver::SetHazard({});
    const double from = platform::Time::timeAsDouble();
    const auto start = Clock::now();
    while (platform::Time::timeAsDouble() - from < seconds && !level->isComplete && !level->isFail) {
      driver.Step(*level);
      engine.Frame();
    }
    wall += Since(start);
    simulated += platform::Time::timeAsDouble() - from;
    ended = level->isComplete ? 1 : level->isFail ? 2 + static_cast<int>(level->failType) : 0;
    traffic = level::TrafficController::Instance && level::TrafficController::Instance->Manager() != nullptr
                  ? static_cast<int>(level::TrafficController::Instance->Manager()->vehicles().size())
                  : 0;
    engine.Quit();
  }
  platform::files::RemoveAll(folder);
  state.counters["game_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["traffic_cars"] = traffic;
  state.counters["ended"] = ended;
  state.counters["game_s"] = simulated / static_cast<double>(state.iterations());
}

void BM_OpenWorldRoam(benchmark::State& state) {
  StepRun(state, [](tools::level_runner::LevelSession& s, std::string& e) { return s.OpenCity(e); },
          [](const level::LevelController& level) {
            const platform::Vector3 at = level.carController->transform().position();
            return CityLoop(at.x, at.z);
          },
          60);
}
BENCHMARK(BM_OpenWorldRoam)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenWorldPoliceChase(benchmark::State& state) {
  StepRun(
      state,
      [](tools::level_runner::LevelSession& s, std::string& e) { return s.Open(core::LEVEL_MODE::POLICE_CHASE, 1, e); },
      [](const level::LevelController& level) {
        const platform::Vector3 at = level.carController->transform().position();
        return CityLoop(at.x, at.z);
      },
      60);
}
BENCHMARK(BM_OpenWorldPoliceChase)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

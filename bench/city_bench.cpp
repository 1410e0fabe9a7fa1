// The city stepped headless with 30 traffic cars and 20 walking pedestrians: game seconds simulated
// per wall-clock second, with the traffic's far cars gliding (as the game runs) and with every car
// on wheel colliders; and one physics step of a lone AI car against one of the player's car.
#include <benchmark/benchmark.h>

#include <chrono>

#include "level/traffic/HumanCharacter.h"
#include "level/traffic/RovaSmartAICar.h"
#include "level/traffic/TrafficController.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/Traffic.h"
#include "vehicle/sim/VT_CarController.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Twenty figures walking back and forth along the pavement of the centre blocks.
void AddPedestrians(int count) {
  for (int i = 0; i < count; ++i) {
    platform::SceneObject* route = platform::SceneObject::Create("BenchWalk");
    const float x = -50.0f + static_cast<float>(i % 10) * 10.0f;
    const float z = i < 10 ? -25.0f : 25.0f;
    for (int k = 0; k < 8; ++k) {
      platform::SceneObject::Create("W", route)->transform().set_position({x + (k % 2 == 0 ? 0.0f : 8.0f), 0, z});
    }
    auto* container = route->Attach<level::RovaWaypointsContainer>();
    platform::SceneObject* figure = platform::SceneObject::Create("BenchFigure");
    figure->transform().set_position({x, 0, z});
    platform::SceneObject* model = platform::SceneObject::Create("Model", figure);
    model->Attach<platform::ui::Animator>();
    auto* human = figure->Attach<level::HumanCharacter>();
    human->Character = &model->transform();
    human->WaypointContainer = container;
    human->runWithoutTrigger = true;
    human->humanAction = level::HUMAN_ANIM::WALK;
  }
}

// Steps the city for `seconds` of game time with 30 cars and 20 pedestrians; `glide` keeps the far
// cars off the wheel colliders.
void BM_City(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  const bool glide = state.range(0) != 0;
  double simulated = 0, wall = 0;
  int physicsCars = 0;
  for (auto _ : state) {
    platform::Engine engine;
    platform::Time::setPhysicsDeltaTime(0.02f);
    if (!platform::SceneManager::LoadScene("3_CityScene")) return state.SkipWithError("no city scene");
    if (auto* traffic = platform::SceneObject::FindFirst<level::TrafficController>()) traffic->nrOfVehicles = 30;
    if (auto* manager = platform::SceneObject::FindFirst<platform::traffic::TrafficManager>()) {
      if (!glide) manager->physicsDistance = 1e6f;
    }
    AddPedestrians(20);
    engine.RunFor(2);  // the traffic comes up
    const double from = platform::Time::timeAsDouble();
    const auto start = Clock::now();
    engine.RunFor(60);
    wall += Since(start);
    simulated += platform::Time::timeAsDouble() - from;
    physicsCars = 0;
    for (level::RovaSmartAICar* car : platform::SceneObject::FindAll<level::RovaSmartAICar>())
      physicsCars += car->enabled() ? 1 : 0;
    engine.Quit();
  }
  state.counters["game_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["cars_on_wheels"] = physicsCars;
}
BENCHMARK(BM_City)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

platform::SceneObject* Ground() {
  auto* ground = platform::SceneObject::Create("Ground");
  ground->transform().set_position({0, -0.5f, 0});
  auto* box = ground->Attach<platform::BoxCollider>();
  box->size = {2000, 1, 2000};
  box->Refresh();
  return ground;
}

// One car alone on flat ground, driving: the cost of one physics step (and its frame).
void StepCar(benchmark::State& state, const char* templateName, bool ai) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Engine engine;
  platform::Time::setPhysicsDeltaTime(0.02f);
  platform::Time::setFrameLength(0.02f);
  Ground();
  const platform::Template* t = platform::ResourceStore::Load<platform::Template>(templateName);
  if (t == nullptr) return state.SkipWithError("no template");
  platform::SceneObject* car = platform::Instantiate(*t, {0, 0.3f, 0}, platform::Quaternion::identity());
  if (ai) {
    platform::SceneObject* route = platform::SceneObject::Create("Loop");
    for (int k = 0; k < 16; ++k) {
      const float a = static_cast<float>(k) / 16.0f * 6.2831853f;
      platform::SceneObject::Create("W", route)
          ->transform()
          .set_position({std::sin(a) * 60, 0.3f, std::cos(a) * 60 - 60});
    }
    auto* container = route->Attach<level::RovaWaypointsContainer>();
    auto* driver = car->FindComponent<level::RovaSmartAICar>();
    driver->waypointsContainer = container;
    driver->loopWaypoint = true;
    driver->nextWaypointPassRadius = 8;
  } else if (auto* player = car->FindComponent<vehicle::VT_CarController>()) {
    player->EngineStarted = true;
    player->ChangeEngine(true);
  }
  engine.RunFor(2);
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations());
  engine.Quit();
}
void BM_AICarStep(benchmark::State& state) { StepCar(state, "cars/traffic/Traffic_01", true); }
void BM_PlayerCarStep(benchmark::State& state) { StepCar(state, "cars/Car_01", false); }
BENCHMARK(BM_AICarStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerCarStep)->Unit(benchmark::kMicrosecond);

}  // namespace

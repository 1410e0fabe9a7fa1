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
    engine::SceneObject* route = engine::SceneObject::Create("BenchWalk");
    const float x = -50.0f + static_cast<float>(i % 10) * 10.0f;
    const float z = i < 10 ? -25.0f : 25.0f;
    for (int k = 0; k < 8; ++k) {
      engine::SceneObject::Create("W", route)->transform().set_position({x + (k % 2 == 0 ? 0.0f : 8.0f), 0, z});
    }
    auto* container = route->Attach<RovaWaypointsContainer>();
    engine::SceneObject* figure = engine::SceneObject::Create("BenchFigure");
    figure->transform().set_position({x, 0, z});
    engine::SceneObject* model = engine::SceneObject::Create("Model", figure);
    model->Attach<engine::ui::Animator>();
    auto* human = figure->Attach<HumanCharacter>();
    human->Character = &model->transform();
    human->WaypointContainer = container;
    human->runWithoutTrigger = true;
    human->humanAction = HUMAN_ANIM::WALK;
  }
}

// Steps the city for `seconds` of game time with 30 cars and 20 pedestrians; `glide` keeps the far
// cars off the wheel colliders.
void BM_City(benchmark::State& state) {
  engine::Log::SetStderrLevel(engine::LogLevel::Off);
  const bool glide = state.range(0) != 0;
  double simulated = 0, wall = 0;
  int physicsCars = 0;
  for (auto _ : state) {
    engine::Engine engine;
    engine::Time::setPhysicsDeltaTime(0.02f);
    if (!engine::SceneManager::LoadScene("3_CityScene")) return state.SkipWithError("no city scene");
    if (auto* traffic = engine::SceneObject::FindFirst<TrafficController>()) traffic->nrOfVehicles = 30;
    if (auto* manager = engine::SceneObject::FindFirst<engine::traffic::TrafficManager>()) {
      if (!glide) manager->physicsDistance = 1e6f;
    }
    AddPedestrians(20);
    engine.RunFor(2);  // the traffic comes up
    const double from = engine::Time::timeAsDouble();
    const auto start = Clock::now();
    engine.RunFor(60);
    wall += Since(start);
    simulated += engine::Time::timeAsDouble() - from;
    physicsCars = 0;
    for (RovaSmartAICar* car : engine::SceneObject::FindAll<RovaSmartAICar>()) physicsCars += car->enabled() ? 1 : 0;
    engine.Quit();
  }
  state.counters["game_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["cars_on_wheels"] = physicsCars;
}
BENCHMARK(BM_City)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

engine::SceneObject* Ground() {
  auto* ground = engine::SceneObject::Create("Ground");
  ground->transform().set_position({0, -0.5f, 0});
  auto* box = ground->Attach<engine::BoxCollider>();
  box->size = {2000, 1, 2000};
  box->Refresh();
  return ground;
}

// One car alone on flat ground, driving: the cost of one physics step (and its frame).
void StepCar(benchmark::State& state, const char* templateName, bool ai) {
  engine::Log::SetStderrLevel(engine::LogLevel::Off);
  engine::Engine engine;
  engine::Time::setPhysicsDeltaTime(0.02f);
  engine::Time::setFrameLength(0.02f);
  Ground();
  const engine::Template* t = engine::ResourceStore::Load<engine::Template>(templateName);
  if (t == nullptr) return state.SkipWithError("no template");
  engine::SceneObject* car = engine::Instantiate(*t, {0, 0.3f, 0}, engine::Quaternion::identity());
  if (ai) {
    engine::SceneObject* route = engine::SceneObject::Create("Loop");
    for (int k = 0; k < 16; ++k) {
      const float a = static_cast<float>(k) / 16.0f * 6.2831853f;
      engine::SceneObject::Create("W", route)->transform().set_position({std::sin(a) * 60, 0.3f, std::cos(a) * 60 - 60});
    }
    auto* container = route->Attach<RovaWaypointsContainer>();
    auto* driver = car->FindComponent<RovaSmartAICar>();
    driver->waypointsContainer = container;
    driver->loopWaypoint = true;
    driver->nextWaypointPassRadius = 8;
  } else if (auto* player = car->FindComponent<VT::Parking::VT_CarController>()) {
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

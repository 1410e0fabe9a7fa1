// Engine core costs: one frame of many components (all with per-frame hooks, or few of them),
// and loading a large scene file.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace {

class Spinner : public platform::Component {
 public:
  float angle = 0;
  float speed = 1;
  void OnUpdate() override { angle += speed * platform::Time::deltaTime(); }
  void OnPhysicsStep() override { speed = speed * 0.999f + 0.001f; }
};

void BM_FrameWithComponents(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Engine game;
  platform::SceneManager::RegisterScene("Bench", [&](platform::Scene&) {
    for (int i = 0; i < state.range(0); ++i) platform::SceneObject::Create("o")->Attach<Spinner>();
  });
  platform::SceneManager::LoadScene("Bench");
  platform::Time::setFrameLength(0.02f);
  platform::Time::setPhysicsDeltaTime(0.02f);  // one physics step per frame
  game.Frame();
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

// A frame of a scene where most components have no per-frame hook (colliders, renderers and
// the like): 10000 of them and one in a hundred a Spinner. The main loop calls only the Spinners.
class Still : public platform::Component {};

void BM_FrameWithQuietComponents(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Engine game;
  platform::SceneManager::RegisterScene("Bench", [&](platform::Scene&) {
    for (int i = 0; i < state.range(0); ++i) {
      platform::SceneObject* o = platform::SceneObject::Create("o");
      if (i % 100 == 0) {
        o->Attach<Spinner>();
      } else {
        o->Attach<Still>();
      }
    }
  });
  platform::SceneManager::LoadScene("Bench");
  platform::Time::setFrameLength(0.02f);
  platform::Time::setPhysicsDeltaTime(0.02f);
  game.Frame();
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithQuietComponents)->Arg(10000);

void BM_LoadSceneFile(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::content::Json objects = platform::content::Json::array();
  for (int i = 0; i < state.range(0); ++i) {
    objects.push_back({{"id", "o" + std::to_string(i)},
                       {"name", "Object" + std::to_string(i)},
                       {"position", {i, 0, i * 2}},
                       {"rotation", {0, i % 360, 0}},
                       {"children", {{{"name", "Child"}, {"position", {0, 1, 0}}}}}});
  }
  const platform::content::Json scene = {{"objects", objects}};
  for (auto _ : state) {
    platform::Engine game;
    platform::SceneManager::RegisterScene(
        "Bench", [&](platform::Scene& s) { platform::content::BuildSceneFromJson(scene, "bench", s); });
    platform::SceneManager::LoadScene("Bench");
    benchmark::DoNotOptimize(platform::SceneManager::GetActiveScene()->rootCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSceneFile)->Arg(1000);

}  // namespace

// Engine core costs: one frame of many components (all with per-frame hooks, or few of them),
// loading a large scene file, and the world pose of children read after their parent moved.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"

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

// A car-like body with children whose local pose never changes (wheels, markers, their
// models): each step the body turns and moves, then every child is read both ways, as the
// wheels do when they place their rays and take contacts back into their own space.
void BM_ChildPoseAfterParentMoved(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Engine game;
  std::vector<platform::Transform*> children;
  platform::Transform* body = nullptr;
  platform::SceneManager::RegisterScene("Bench", [&](platform::Scene&) {
    body = &platform::SceneObject::Create("body")->transform();
    for (int i = 0; i < state.range(0); ++i) {
      platform::SceneObject* holder = platform::SceneObject::Create("holder");
      holder->transform().SetParent(body, false);
      holder->transform().set_localPosition({i * 0.5f - 1, 0.3f, i % 2 == 0 ? 1.4f : -1.3f});
      holder->transform().set_localAngles({0, i * 7.0f, 0});
      platform::SceneObject* leaf = platform::SceneObject::Create("leaf");
      leaf->transform().SetParent(&holder->transform(), false);
      leaf->transform().set_localPosition({0.1f, -0.2f, 0});
      leaf->transform().set_localAngles({3, 0, 90});
      leaf->transform().set_localScale({0.9f, 1.1f, 0.9f});
      children.push_back(&holder->transform());
      children.push_back(&leaf->transform());
    }
  });
  platform::SceneManager::LoadScene("Bench");
  const platform::Vector3 probe{0.3f, -0.5f, 2};
  float heading = 0;
  for (auto _ : state) {
    heading += 0.37f;
    body->SetPositionAndRotation({heading * 0.1f, 0.5f, heading * 0.2f}, platform::Quaternion::Euler({1, heading, 2}));
    for (platform::Transform* child : children) {
      benchmark::DoNotOptimize(child->position());
      benchmark::DoNotOptimize(child->InverseTransformPoint(probe));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(children.size()));
}
BENCHMARK(BM_ChildPoseAfterParentMoved)->Arg(8);

}  // namespace

// Tearing objects down: the cost per object must not grow with the number of objects (a model
// of many mesh parts, a scene unload, a re-import that destroys every child of one root).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Renderers.h"

namespace {

// One root of `count` children with two components each, as an imported mesh file builds it.
platform::SceneObject* Model(int64_t count) {
  platform::SceneObject* root = platform::SceneObject::Create("model");
  for (int64_t i = 0; i < count; ++i) {
    platform::SceneObject* part = platform::SceneObject::Create("mesh", root);
    part->Attach<platform::MeshFilter>();
    part->Attach<platform::MeshRenderer>();
  }
  return root;
}

void Prepare() {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::SceneManager::RegisterScene("Bench", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("Bench");
}

// The whole model at once (the root destroyed).
void BM_DestroyModel(benchmark::State& state) {
  platform::Engine game;
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    platform::SceneObject* root = Model(state.range(0));
    game.Frame();
    state.ResumeTiming();
    platform::DestroyNow(root);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every child destroyed on its own within one frame, the root kept.
void BM_DestroyEveryChild(benchmark::State& state) {
  platform::Engine game;
  Prepare();
  platform::SceneObject* root = platform::SceneObject::Create("root");
  for (auto _ : state) {
    state.PauseTiming();
    platform::SceneObject* model = Model(state.range(0));
    model->SetParent(root);
    game.Frame();
    state.ResumeTiming();
    for (const auto& child : model->children()) platform::Destroy(child.get());
    game.Frame();
    state.PauseTiming();
    platform::DestroyNow(model);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyEveryChild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

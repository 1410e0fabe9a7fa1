// Tearing objects down: the cost per object must not grow with the number of objects (a model
// of many mesh parts, a scene unload, a re-import that destroys every child of one root).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Renderers.h"

namespace {

// One root of `count` children with two components each, as an imported mesh file builds it.
engine::SceneObject* Model(int64_t count) {
  engine::SceneObject* root = engine::SceneObject::Create("model");
  for (int64_t i = 0; i < count; ++i) {
    engine::SceneObject* part = engine::SceneObject::Create("mesh", root);
    part->Attach<engine::MeshFilter>();
    part->Attach<engine::MeshRenderer>();
  }
  return root;
}

void Prepare() {
  engine::Log::SetStderrLevel(engine::LogLevel::Off);
  engine::SceneManager::RegisterScene("Bench", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Bench");
}

// The whole model at once (the root destroyed).
void BM_DestroyModel(benchmark::State& state) {
  engine::Engine game;
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneObject* root = Model(state.range(0));
    game.Frame();
    state.ResumeTiming();
    engine::DestroyNow(root);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every child destroyed on its own within one frame, the root kept.
void BM_DestroyEveryChild(benchmark::State& state) {
  engine::Engine game;
  Prepare();
  engine::SceneObject* root = engine::SceneObject::Create("root");
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneObject* model = Model(state.range(0));
    model->SetParent(root);
    game.Frame();
    state.ResumeTiming();
    for (const auto& child : model->children()) engine::Destroy(child.get());
    game.Frame();
    state.PauseTiming();
    engine::DestroyNow(model);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyEveryChild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

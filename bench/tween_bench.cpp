// Tween costs: one frame advancing many concurrent tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// Mixed kinds on their own objects, looping so that every frame advances them all.
void BM_ConcurrentTweensPerFrame(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Engine game;
  platform::SceneManager::RegisterScene("Bench", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("Bench");
  platform::Time::setFrameLength(1.0f / 60.0f);
  game.Frame();
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  for (int i = 0; i < state.range(0); ++i) {
    platform::SceneObject* object = platform::SceneObject::Create("o", nullptr, true);
    switch (i % 4) {
      case 0:
        platform::Tweens::AnchorPos(*object->rectTransform(), {100, 50}, 1).SetLoops(-1, platform::LoopType::Yoyo);
        break;
      case 1:
        platform::Tweens::Scale(object->transform(), 1.5f, 0.5f)
            .SetEase(platform::Ease::OutBack)
            .SetLoops(-1, platform::LoopType::Yoyo);
        break;
      case 2:
        platform::Tweens::Move(object->transform(), {1, 2, 3}, 2).SetRealClock(true).SetLoops(-1);
        break;
      default: {
        float* value = &values[static_cast<size_t>(i)];
        platform::Tweens::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1, 0.75f)
            .SetLoops(-1, platform::LoopType::Incremental)
            .OnUpdate([] {});
        break;
      }
    }
  }
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConcurrentTweensPerFrame)->Arg(1000);

}  // namespace

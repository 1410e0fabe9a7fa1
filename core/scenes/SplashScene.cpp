#include "core/scenes/SplashScene.h"

#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/tween/UiTweens.h"

ENGINE_REGISTER(SplashScene)

namespace {
constexpr float kBarEnd = 0.9f;  // the bar never shows the load as complete
constexpr float kBarSeconds = 4.5f;
constexpr float kPollSeconds = 0.25f;
}  // namespace

void SplashScene::OnStart() {
  if (engine::ui::Image* bar = imgFill.get()) {
    bar->set_fillAmount(0);
    fill_ = engine::UiTweens::FillAmount(*bar, kBarEnd, kBarSeconds);
  } else {
    // The bar is decoration; the game still has to start.
    engine::Log::Warning("[SplashScene] No progress bar; loading " + startScene);
  }
  StartRoutine(LoadStartScene());
}

void SplashScene::OnDestroy() { fill_.Kill(); }

engine::Routine SplashScene::LoadStartScene() {
  co_await engine::EndOfFrame();
  co_await engine::WaitGameSeconds(kPollSeconds);
  engine::Log::Info("[SplashScene] Loading " + startScene);
  auto load = engine::SceneManager::BeginLoad(startScene, engine::LoadSceneMode::Single);
  if (!load) co_return;
  load->activateWhenReady = false;
  while (load->progress() < 0.9f) co_await engine::WaitGameSeconds(kPollSeconds);
  load->activateWhenReady = true;
  // A single-mode load ends this scene (and this routine) as it completes; the rest only runs
  // when the splash object is kept across loads.
  while (!load->isDone()) co_await engine::WaitGameSeconds(kPollSeconds);
  if (engine::Scene* scene = engine::SceneManager::GetSceneByName(startScene)) {
    engine::Engine::Guard([scene] { engine::SceneManager::SetActiveScene(scene); });
  }
}

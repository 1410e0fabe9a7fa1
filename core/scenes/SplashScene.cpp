#include "core/scenes/SplashScene.h"

#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/tween/UiTweens.h"

namespace core {

ENGINE_REGISTER(SplashScene)

namespace {
constexpr float kBarEnd = 0.9f;  // the bar never shows the load as complete
constexpr float kBarSeconds = 4.5f;
constexpr float kPollSeconds = 0.25f;
}  // namespace

void SplashScene::OnStart() {
  if (platform::ui::Image* bar = imgFill.get()) {
    bar->set_fillAmount(0);
    fill_ = platform::UiTweens::FillAmount(*bar, kBarEnd, kBarSeconds);
  } else {
    // The bar is decoration; the game still has to start.
    platform::Log::Warning("[SplashScene] No progress bar; loading " + startScene);
  }
  StartRoutine(LoadStartScene());
}

void SplashScene::OnDestroy() { fill_.Kill(); }

platform::Routine SplashScene::LoadStartScene() {
  co_await platform::EndOfFrame();
  co_await platform::WaitGameSeconds(kPollSeconds);
  platform::Log::Info("[SplashScene] Loading " + startScene);
  auto load = platform::SceneManager::BeginLoad(startScene, platform::LoadSceneMode::Single);
  if (!load) co_return;
  load->activateWhenReady = false;
  while (load->progress() < 0.9f) co_await platform::WaitGameSeconds(kPollSeconds);
  load->activateWhenReady = true;
  // A single-mode load ends this scene (and this routine) as it completes; the rest only runs
  // when the splash object is kept across loads.
  while (!load->isDone()) co_await platform::WaitGameSeconds(kPollSeconds);
  if (platform::Scene* scene = platform::SceneManager::GetSceneByName(startScene)) {
    platform::Engine::Guard([scene] { platform::SceneManager::SetActiveScene(scene); });
  }
}

}  // namespace core

#include "core/scenes/SceneHelper.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace core {

using platform::LoadSceneMode;
using platform::Scene;
using platform::SceneManager;

ENGINE_REGISTER(SceneHelper)

platform::Handle<SceneHelper> SceneHelper::instance;

namespace {

constexpr float kSettle = 0.25f;           // pause after each step
constexpr float kActivationWindow = 3.0f;  // seconds a loaded scene gets to report itself loaded

bool IsStillLoaded(const Scene* scene) {
  for (int i = 0; i < SceneManager::sceneCount(); ++i) {
    if (SceneManager::GetSceneAt(i) == scene) return true;
  }
  return false;
}

}  // namespace

void SceneHelper::OnCreate() {
  if (instance && instance.get() != this) {
    platform::Destroy(&owner());
    return;
  }
  instance = this;
  platform::KeepAcrossScenes(&owner());
  onLoaded_ = {SceneManager::sceneLoaded(),
               [](Scene& scene, LoadSceneMode) { platform::Log::Info("OnSceneLoaded: " + scene.name()); }};
  onUnloaded_ = {SceneManager::sceneUnloaded(),
                 [](Scene& scene) { platform::Log::Info("OnSceneUnloaded: " + scene.name()); }};
}

void SceneHelper::OnDestroy() {
  onLoaded_.Reset();
  onUnloaded_.Reset();
}

void SceneHelper::LoadScene(const std::string& sceneName, Callback callback) {
  SceneHelper* helper = instance.get();
  if (helper == nullptr) return;
  helper->Enqueue({sceneName, std::move(callback)});
}

void SceneHelper::Enqueue(Request request) {
  queue_.push_back(std::move(request));
  if (!IsRoutineRunning(routine_)) routine_ = StartRoutine(ServeQueue());
}

platform::Routine SceneHelper::ServeQueue() {
  while (!queue_.empty()) {
    Request request = std::move(queue_.front());
    queue_.pop_front();
    bool loaded = false;
    co_await Load(request.sceneName, loaded);
    if (request.callback) platform::Engine::Guard([&] { request.callback(loaded); });
  }
}

platform::Routine SceneHelper::Load(std::string sceneName, bool& loaded) {
  loaded = false;
  co_await platform::WaitGameSeconds(kSettle);

  if (SceneManager::sceneCount() >= 2) {
    auto unload = SceneManager::BeginUnload(SceneManager::GetSceneAt(1));
    if (!unload) co_return;
    while (unload->progress() < 0.9f) co_await platform::NextFrame();
    while (!unload->isDone()) co_await platform::NextFrame();
    co_await platform::WaitGameSeconds(kSettle);
  }

  auto load = SceneManager::BeginLoad(sceneName, LoadSceneMode::Additive);
  if (!load) co_return;
  load->activateWhenReady = true;
  while (load->progress() < 0.9f) co_await platform::NextFrame();
  while (!load->isDone()) co_await platform::NextFrame();
  co_await platform::WaitGameSeconds(kSettle);

  if (SceneManager::sceneCount() < 2) {
    // No base scene under it: the new scene is the only one.
    co_await platform::WaitGameSeconds(kSettle);
    const Scene* only = SceneManager::GetSceneByName(sceneName);
    loaded = only != nullptr && only->isLoaded();
    co_return;
  }

  Scene* scene = SceneManager::GetSceneAt(1);
  co_await platform::EndOfFrame();
  for (float left = kActivationWindow; left > 0; left -= platform::Time::deltaTime()) {
    if (!IsStillLoaded(scene)) co_return;
    if (scene->isLoaded()) {
      try {
        SceneManager::SetActiveScene(scene);
      } catch (const std::exception& e) {
        platform::Log::Exception(e);
        co_return;
      }
      co_await platform::WaitGameSeconds(kSettle);
      loaded = true;
      co_return;
    }
    co_await platform::NextFrame();
  }
}

}  // namespace core

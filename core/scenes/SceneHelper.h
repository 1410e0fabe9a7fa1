#pragma once
// The persistent content-scene loader. The base scene stays loaded for the whole run; at most
// one content scene (the garage, a level's scene, the city) sits above it. LoadScene replaces
// that content scene and reports through its callback whether the new one is loaded and active.
// Requests made while a load runs wait their turn, so two loads never interleave.
#include <deque>
#include <functional>
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace core {

class SceneHelper : public platform::Component {
 public:
  ENGINE_TYPE(SceneHelper)
  using Callback = std::function<void(bool loaded)>;

  // The one live loader.
  static platform::Handle<SceneHelper> instance;

  // Unloads the current content scene, loads `sceneName` additively and makes it active.
  // `callback` (may be empty) gets true once it is loaded and active, false on failure.
  // Without a live loader nothing happens and the callback is never called.
  static void LoadScene(const std::string& sceneName, Callback callback = {});

  void OnCreate() override;
  void OnDestroy() override;

  // Requests waiting behind the one being served.
  int queuedLoads() const { return static_cast<int>(queue_.size()); }

 private:
  struct Request {
    std::string sceneName;
    Callback callback;
  };
  void Enqueue(Request request);
  platform::Routine ServeQueue();
  platform::Routine Load(std::string sceneName, bool& loaded);

  std::deque<Request> queue_;
  platform::RoutineId routine_ = 0;
  platform::Subscription<platform::Scene&, platform::LoadSceneMode> onLoaded_;
  platform::Subscription<platform::Scene&> onUnloaded_;
};

}  // namespace core

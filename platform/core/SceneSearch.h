#pragma once
// A search of every loaded scene that keeps what it found until the scenes change (an object
// placed, destroyed, shown, hidden or moved, a component attached or destroyed), for callers
// that ask the same question every frame:
//
//   platform::SceneSearch<TrafficLight> lights;
//   for (TrafficLight* light : lights.All()) ...
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

template <typename T>
class SceneSearch {
 public:
  explicit SceneSearch(bool includeInactive = false) : includeInactive_(includeInactive) {}
  // The components of type T, as SceneObject::FindAll gives them now.
  const std::vector<T*>& All() {
    const uint64_t now = Engine::sceneRevision();
    if (!searched_ || now != revision_) {
      // The search changes nothing, so what it found holds for this revision.
      if (includeInactive_) {
        found_ = SceneObject::FindAll<T>(true);
      } else {
        found_.clear();
        for (int i = 0; i < SceneManager::sceneCount(); ++i) CollectActive(*SceneManager::GetSceneAt(i));
        CollectActive(SceneManager::persistentScene());
      }
      revision_ = now;
      searched_ = true;
    }
    return found_;
  }
  // The first of them, as SceneObject::FindFirst gives it, or nullptr.
  T* First() {
    const std::vector<T*>& all = All();
    return all.empty() ? nullptr : all.front();
  }

 private:
  // The active objects' components in the order FindAll gives them, each root's subtree searched
  // as FindAllInChildren does: the children of an inactive object are inactive too, so its subtree
  // is passed over (a scene's pooled cars, hidden screens).
  void CollectActive(const Scene& scene) {
    for (size_t i = 0; i < scene.roots().size(); ++i) {
      const std::vector<T*> found = scene.roots()[i]->template FindAllInChildren<T>(false);
      found_.insert(found_.end(), found.begin(), found.end());
    }
  }

  bool includeInactive_;
  std::vector<T*> found_;
  uint64_t revision_ = 0;
  bool searched_ = false;
};

}  // namespace platform

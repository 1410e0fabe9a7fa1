#pragma once
// A search of every loaded scene that keeps what it found until the scenes change (an object
// placed, destroyed, shown, hidden or moved, a component attached or destroyed), for callers
// that ask the same question every frame:
//
//   platform::SceneSearch<TrafficLight> lights;
//   for (TrafficLight* light : lights.All()) ...
//
// One search may look for several types at once (one walk of the scenes for all of them):
//
//   platform::SceneSearch<Car, Walker> street;
//   street.All<Walker>() ...
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

template <typename Lead, typename... Rest>
class SceneSearch {
 public:
  explicit SceneSearch(bool includeInactive = false) : includeInactive_(includeInactive) {}
  // The components of type T, as SceneObject::FindAll<T> gives them now.
  template <typename T = Lead>
  const std::vector<T*>& All() {
    const uint64_t now = Engine::sceneRevision();
    if (!searched_ || now != revision_) {
      // The search changes nothing, so what it found holds for this revision.
      std::apply([](auto&... lists) { (lists.clear(), ...); }, found_);
      for (int i = 0; i < SceneManager::sceneCount(); ++i) Collect(*SceneManager::GetSceneAt(i));
      Collect(SceneManager::persistentScene());
      revision_ = now;
      searched_ = true;
    }
    return std::get<std::vector<T*>>(found_);
  }
  // The first of them, as SceneObject::FindFirst<T> gives it, or nullptr.
  template <typename T = Lead>
  T* First() {
    const std::vector<T*>& all = All<T>();
    return all.empty() ? nullptr : all.front();
  }

 private:
  void Collect(const Scene& scene) {
    for (size_t i = 0; i < scene.roots().size(); ++i) Collect(*scene.roots()[i]);
  }
  // Depth-first in hierarchy order, as FindAll walks. Looking for active components only, the
  // subtree of an inactive object is passed over, as FindAllInChildren does: its children are
  // inactive too (a scene's pooled cars, hidden screens).
  void Collect(const SceneObject& object) {
    if (object.destroyPending()) return;
    if (!object.effectiveActive() && !includeInactive_) return;
    std::apply([&object](auto&... lists) { (object.AppendComponents(lists), ...); }, found_);
    for (int i = 0; i < object.childCount(); ++i) Collect(*object.GetChild(i));
  }

  bool includeInactive_;
  std::tuple<std::vector<Lead*>, std::vector<Rest*>...> found_;
  uint64_t revision_ = 0;
  bool searched_ = false;
};

}  // namespace platform

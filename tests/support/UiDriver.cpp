#include "tests/support/UiDriver.h"

#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace ui_driver {

namespace {

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

platform::SceneObject* Child(const platform::SceneObject& parent, const std::string& name) {
  for (int i = 0; i < parent.childCount(); ++i) {
    platform::SceneObject* child = parent.GetChild(i);
    if (child->name() == name) return child;
  }
  return nullptr;
}

platform::SceneObject* Root(const std::string& name) {
  std::vector<platform::Scene*> scenes;
  for (int i = 0; i < platform::SceneManager::sceneCount(); ++i)
    scenes.push_back(platform::SceneManager::GetSceneAt(i));
  scenes.push_back(&platform::SceneManager::persistentScene());
  for (platform::Scene* scene : scenes) {
    if (scene == nullptr) continue;
    for (platform::SceneObject* root : scene->GetRootObjects()) {
      if (root->name() == name) return root;
    }
  }
  return nullptr;
}

}  // namespace

platform::SceneObject* Find(const std::string& path) {
  const std::vector<std::string> parts = Split(path);
  if (parts.empty()) return nullptr;
  platform::SceneObject* at = Root(parts[0]);
  for (size_t i = 1; at != nullptr && i < parts.size(); ++i) at = Child(*at, parts[i]);
  return at;
}

std::string PathOf(const platform::SceneObject& object) {
  std::string path = object.name();
  for (const platform::SceneObject* p = object.parent(); p != nullptr; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string WhyNotPressable(const std::string& path) {
  platform::SceneObject* object = Find(path);
  if (object == nullptr) return "no object at " + path;
  if (!object->effectiveActive()) return path + " is not shown";
  platform::RectTransform* rect = object->rectTransform();
  if (rect == nullptr) return path + " is not a widget";
  if (auto* selectable = object->FindComponent<platform::ui::Selectable>();
      selectable != nullptr && !selectable->IsInteractable()) {
    return path + " is not interactable";
  }
  platform::ui::CanvasSystem::Get().EnsureUpdated();
  const platform::Vector2 centre = platform::ui::ScreenRect(*rect).center();
  platform::SceneObject* hit = platform::EventSystem::Get().Raycast(centre);
  for (platform::SceneObject* o = hit; o != nullptr; o = o->parent()) {
    if (o == object) return "";
  }
  return path + " is covered by " + (hit != nullptr ? PathOf(*hit) : std::string("nothing (not a pointer target)"));
}

bool Press(platform::Engine& engine, const std::string& path) {
  if (!WhyNotPressable(path).empty()) return false;
  const platform::Vector2 centre = platform::ui::ScreenRect(*Find(path)->rectTransform()).center();
  platform::Input::Tap(centre);
  for (int i = 0; i < 3; ++i) engine.Frame();
  return true;
}

bool PressWhenReady(platform::Engine& engine, const std::string& path, float maxSeconds) {
  // Ready means pressable and standing still: a widget of a screen still sliding in would move
  // away from under the finger between the press and the release.
  platform::Rect last{};
  bool seen = false;
  const bool ready = engine.RunUntil(
      [&] {
        if (!WhyNotPressable(path).empty()) {
          seen = false;
          return false;
        }
        const platform::Rect now = platform::ui::ScreenRect(*Find(path)->rectTransform());
        const bool still = seen && now.x == last.x && now.y == last.y && now.width == last.width &&
                           now.height == last.height;
        last = now;
        seen = true;
        return still;
      },
      maxSeconds);
  return ready && Press(engine, path);
}

std::string TextOf(const std::string& path) {
  platform::SceneObject* object = Find(path);
  if (object == nullptr) return "";
  auto* text = object->FindInChildren<platform::ui::Text>(true);
  return text != nullptr ? text->shownText() : "";  // as the player reads it, in the current language
}

bool IsShown(const std::string& path) {
  platform::SceneObject* object = Find(path);
  return object != nullptr && object->effectiveActive();
}

}  // namespace ui_driver

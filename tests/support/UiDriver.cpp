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

engine::SceneObject* Child(const engine::SceneObject& parent, const std::string& name) {
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::SceneObject* child = parent.GetChild(i);
    if (child->name() == name) return child;
  }
  return nullptr;
}

engine::SceneObject* Root(const std::string& name) {
  std::vector<engine::Scene*> scenes;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) scenes.push_back(engine::SceneManager::GetSceneAt(i));
  scenes.push_back(&engine::SceneManager::persistentScene());
  for (engine::Scene* scene : scenes) {
    if (scene == nullptr) continue;
    for (engine::SceneObject* root : scene->GetRootObjects()) {
      if (root->name() == name) return root;
    }
  }
  return nullptr;
}

}  // namespace

engine::SceneObject* Find(const std::string& path) {
  const std::vector<std::string> parts = Split(path);
  if (parts.empty()) return nullptr;
  engine::SceneObject* at = Root(parts[0]);
  for (size_t i = 1; at != nullptr && i < parts.size(); ++i) at = Child(*at, parts[i]);
  return at;
}

std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name();
  for (const engine::SceneObject* p = object.parent(); p != nullptr; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string WhyNotPressable(const std::string& path) {
  engine::SceneObject* object = Find(path);
  if (object == nullptr) return "no object at " + path;
  if (!object->effectiveActive()) return path + " is not shown";
  engine::RectTransform* rect = object->rectTransform();
  if (rect == nullptr) return path + " is not a widget";
  if (auto* selectable = object->FindComponent<engine::ui::Selectable>();
      selectable != nullptr && !selectable->IsInteractable()) {
    return path + " is not interactable";
  }
  engine::ui::CanvasSystem::Get().EnsureUpdated();
  const engine::Vector2 centre = engine::ui::ScreenRect(*rect).center();
  engine::SceneObject* hit = engine::EventSystem::Get().Raycast(centre);
  for (engine::SceneObject* o = hit; o != nullptr; o = o->parent()) {
    if (o == object) return "";
  }
  return path + " is covered by " + (hit != nullptr ? PathOf(*hit) : std::string("nothing (not a pointer target)"));
}

bool Press(engine::Engine& engine, const std::string& path) {
  if (!WhyNotPressable(path).empty()) return false;
  const engine::Vector2 centre = engine::ui::ScreenRect(*Find(path)->rectTransform()).center();
  engine::Input::Tap(centre);
  for (int i = 0; i < 3; ++i) engine.Frame();
  return true;
}

bool PressWhenReady(engine::Engine& engine, const std::string& path, float maxSeconds) {
  // Ready means pressable and standing still: a widget of a screen still sliding in would move
  // away from under the finger between the press and the release.
  engine::Rect last{};
  bool seen = false;
  const bool ready = engine.RunUntil(
      [&] {
        if (!WhyNotPressable(path).empty()) {
          seen = false;
          return false;
        }
        const engine::Rect now = engine::ui::ScreenRect(*Find(path)->rectTransform());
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
  engine::SceneObject* object = Find(path);
  if (object == nullptr) return "";
  auto* text = object->FindInChildren<engine::ui::Text>(true);
  return text != nullptr ? text->shownText() : "";  // as the player reads it, in the current language
}

bool IsShown(const std::string& path) {
  engine::SceneObject* object = Find(path);
  return object != nullptr && object->effectiveActive();
}

}  // namespace ui_driver

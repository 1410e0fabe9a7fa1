#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace platform::ui {

ENGINE_REGISTER(Canvas)
ENGINE_REGISTER(CanvasScaler)
ENGINE_REGISTER(CanvasGroup)
ENGINE_REGISTER(RectMask2D)

namespace {

Vector2 ScreenSize() {
  return {static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight())};
}

const Canvas* RootCanvasOf(const SceneObject& object) {
  const Canvas* found = nullptr;
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
    if (const auto* c = o->FindComponent<Canvas>()) found = c;
  }
  return found;
}

// Draw-order key of an object: its scene's place among the loaded scenes, then sibling indices.
std::vector<int> HierarchyKey(const SceneObject& object) {
  std::vector<int> key;
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) key.push_back(o->GetSiblingIndex());
  int sceneIndex = -1;  // objects kept across loads come first
  for (int i = 0; i < SceneManager::sceneCount(); ++i) {
    if (SceneManager::GetSceneAt(i) == object.scene()) sceneIndex = i;
  }
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

bool Canvas::isRootCanvas() const {
  for (const SceneObject* o = owner().parent(); o != nullptr; o = o->parent()) {
    if (o->FindComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

float Canvas::scaleFactor() const {
  const auto* scaler = FindComponent<CanvasScaler>();
  return scaler != nullptr && scaler->enabled() ? scaler->ComputeScale() : 1.0f;
}

void Canvas::FitToScreen() {
  RectTransform* rect = owner().rectTransform();
  if (rect == nullptr || !isRootCanvas()) return;
  const float scale = scaleFactor();
  const Vector2 screen = ScreenSize();
  rect->set_anchorMin({0, 0});
  rect->set_anchorMax({0, 0});
  rect->set_pivot({0.5f, 0.5f});
  rect->set_sizeOffset(screen / scale);
  rect->set_anchoredPosition(screen * 0.5f);
  rect->set_localScale({scale, scale, 1});
}

void Canvas::OnEnable() { CanvasSystem::Get().Add(this); }
void Canvas::OnDisable() {
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* system = e->FindSystem<CanvasSystem>()) system->Remove(this);
  }
}

float CanvasScaler::ComputeScale() const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  const Vector2 screen = ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blend the two axis ratios in log space so that halving one and doubling the other cancels out.
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

namespace {
// Carries world points into screen pixels for one canvas tree.
struct ScreenMapping {
  explicit ScreenMapping(const RectTransform& anyInTree) {
    canvas = RootCanvasOf(anyInTree.owner());
    root = canvas != nullptr ? canvas->owner().rectTransform() : nullptr;
    if (root != nullptr) {
      min = root->rectMin();
      scale = canvas->scaleFactor();
    }
  }
  Vector2 operator()(const Vector3& world) const {
    if (root == nullptr) return Vector2{world.x, world.y} + ScreenSize() * 0.5f;
    const Vector3 local = root->InverseTransformPoint(world);
    return (Vector2{local.x, local.y} - min) * scale;
  }
  const Canvas* canvas = nullptr;
  const RectTransform* root = nullptr;
  Vector2 min;
  float scale = 1;
};
}  // namespace

Vector2 WorldToScreen(const RectTransform& anyInTree, const Vector3& world) { return ScreenMapping(anyInTree)(world); }

Rect ScreenRect(const RectTransform& rect) {
  const ScreenMapping map(rect);
  Vector3 corners[4];
  rect.GetWorldCorners(corners);
  Vector2 lo = map(corners[0]);
  Vector2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vector2 p = map(corners[i]);
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 ScreenToLocal(const RectTransform& rect, const Vector2& screen) {
  const Canvas* canvas = RootCanvasOf(rect.owner());
  const RectTransform* root = canvas != nullptr ? canvas->owner().rectTransform() : nullptr;
  Vector3 world;
  if (root == nullptr) {
    const Vector2 w = screen - ScreenSize() * 0.5f;
    world = {w.x, w.y, 0};
  } else {
    const Vector2 local = screen / canvas->scaleFactor() + root->rectMin();
    world = root->TransformPoint({local.x, local.y, 0});
  }
  const Vector3 p = rect.InverseTransformPoint(world);
  return {p.x, p.y};
}

float EffectiveAlpha(const SceneObject& object) {
  float alpha = 1;
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
    const auto* group = o->FindComponent<CanvasGroup>();
    if (group == nullptr || !group->enabled()) continue;
    alpha *= group->alpha;
    if (group->ignoreParentGroups) break;
  }
  return alpha;
}

bool InteractionAllowed(const SceneObject& object) {
  bool groupsCount = true;
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->alive()) continue;
      if (const auto* gate = dynamic_cast<const InteractionGate*>(c.get()); gate && !gate->AllowsInteraction()) {
        return false;
      }
    }
    const auto* group = o->FindComponent<CanvasGroup>();
    if (groupsCount && group != nullptr && group->enabled()) {
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) groupsCount = false;
    }
  }
  return true;
}

CanvasSystem& CanvasSystem::Get() { return Engine::Current().System<CanvasSystem>(); }

void CanvasSystem::Add(Canvas* canvas) {
  Remove(canvas);
  canvases_.emplace_back(canvas);
  dirty_ = true;
}

void CanvasSystem::Remove(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Handle<Canvas>& h) { return h.get() == nullptr || h.get() == canvas; });
}

namespace {
bool IsDrawnRoot(const Canvas* c) { return c != nullptr && c->isActiveAndEnabled() && c->isRootCanvas(); }
}  // namespace

std::vector<Canvas*> CanvasSystem::DrawOrder() const {
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  for (const auto& h : canvases_) {
    Canvas* c = h.get();
    if (!IsDrawnRoot(c)) continue;
    std::vector<int> key = HierarchyKey(c->owner());
    key.insert(key.begin(), c->sortingOrder);
    keyed.emplace_back(std::move(key), c);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  out.reserve(keyed.size());
  for (auto& [key, canvas] : keyed) out.push_back(canvas);
  return out;
}

void CanvasSystem::UpdateCanvases() {
  // Each root canvas lays out its own tree alone, so they go in the order they came, unsorted.
  std::vector<Canvas*> order = std::move(updating_);
  order.clear();
  for (const auto& h : canvases_) {
    if (IsDrawnRoot(h.get())) order.push_back(h.get());
  }
  for (Canvas* canvas : order) {
    canvas->FitToScreen();
    // Only a canvas something changed in since its last layout (or every one, once a canvas came
    // in); the layout's own changes mark it again, so it runs until nothing moves any more.
    SceneObject& root = canvas->owner();
    if (!dirty_ && !root.layoutChanged()) continue;
    root.ClearLayoutChanged();
    if (RectTransform* rect = root.rectTransform()) LayoutPass::Rebuild(*rect);
  }
  updatedFrame_ = Time::frameCount();
  dirty_ = false;
  updating_ = std::move(order);
}

void CanvasSystem::EnsureUpdated() {
  if (dirty_ || updatedFrame_ < Time::frameCount() - 1) UpdateCanvases();
}

}  // namespace platform::ui

#pragma once
// Canvases: the roots of user-interface trees. A root canvas covers the screen (an overlay);
// its scaler sets how many screen pixels one canvas unit is. Canvas groups fade and gate whole
// subtrees; a rect mask clips what the pointer can reach below it.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/math/Rect.h"

namespace platform::ui {

class Canvas : public Component {
 public:
  ENGINE_TYPE(Canvas)
  // Root canvases draw in ascending order; equal orders in hierarchy order. Later is on top.
  int sortingOrder = 0;
  static void Describe(content::Fields<Canvas>& f) { f.Add("sortingOrder", &Canvas::sortingOrder); }

  // True when no ancestor carries a canvas.
  bool isRootCanvas() const;
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // Sizes the root canvas to the screen through its scaler.
  void FitToScreen();

  void OnEnable() override;
  void OnDisable() override;
};

class CanvasScaler : public Component {
 public:
  ENGINE_TYPE(CanvasScaler)
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;                  // constant pixel size
  Vector2 referenceResolution{800, 600};  // scale with screen size
  float matchWidthOrHeight = 0;           // 0: match the width, 1: the height, between: blended
  static void Describe(content::Fields<CanvasScaler>& f) {
    f.Add("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Add("scaleFactor", &CanvasScaler::scaleFactor)
        .Add("referenceResolution", &CanvasScaler::referenceResolution)
        .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  }
  // Screen pixels per canvas unit for the current screen size.
  float ComputeScale() const;
};

class CanvasGroup : public Component {
 public:
  ENGINE_TYPE(CanvasGroup)
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  static void Describe(content::Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }
};

class RectMask2D : public Component {
 public:
  ENGINE_TYPE(RectMask2D)
};

// The screen rectangle (pixels, origin bottom-left) covered by a rect transform: the bounds of its
// corners carried into its root canvas. Without a canvas, world units are pixels around the screen
// centre.
Rect ScreenRect(const RectTransform& rect);
Vector2 WorldToScreen(const RectTransform& anyInTree, const Vector3& world);
// The point of the plane of `rect` under a screen position, in its local space (pivot at 0).
Vector2 ScreenToLocal(const RectTransform& rect, const Vector2& screen);

// The alpha of an object after every canvas group above it.
float EffectiveAlpha(const SceneObject& object);
// Whether widgets of the object accept interaction: the canvas groups above allow it and no
// interaction gate above refuses.
bool InteractionAllowed(const SceneObject& object);

// Keeps the root canvases in draw order and lays them out once a frame (late in the frame, and
// on demand before the pointer is processed when something changed since): a canvas only when
// something under it changed since its last layout.
class CanvasSystem : public EngineSystem {
 public:
  static CanvasSystem& Get();
  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  // Root canvases, active and enabled, in draw order (bottom first).
  std::vector<Canvas*> DrawOrder() const;
  // Fits every root canvas to the screen and runs the layout.
  void UpdateCanvases();
  // UpdateCanvases unless it ran since the last frame and nothing was added.
  void EnsureUpdated();
  void LateFrame() override { UpdateCanvases(); }

 private:
  std::vector<Handle<Canvas>> canvases_;
  // The root canvases a layout runs over, kept between frames for its room.
  std::vector<Canvas*> updating_;
  int64_t updatedFrame_ = -1;
  bool dirty_ = true;
};

}  // namespace platform::ui

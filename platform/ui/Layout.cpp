#include "platform/ui/Layout.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/ui/ComponentKinds.h"

namespace platform::ui {

ENGINE_REGISTER(LayoutElement)
ENGINE_REGISTER(RowLayout)
ENGINE_REGISTER(ColumnLayout)
ENGINE_REGISTER(FitToContent)

namespace {

float AlignmentFraction(TextAnchor anchor, int axis) {
  const int index = static_cast<int>(anchor);
  if (axis == 0) return static_cast<float>(index % 3) * 0.5f;  // left, centre, right
  return static_cast<float>(index / 3) * 0.5f;                 // upper, middle, lower (from the top)
}

class Pass {
 public:
  // The object's first component of type T when it is enabled.
  template <typename T>
  T* Enabled(const SceneObject& object) {
    T* c = kinds_.First<T>(object);
    return c != nullptr && c->enabled() ? c : nullptr;
  }

  Vector2 Preferred(RectTransform& rect) {
    auto it = cache_.find(&rect);
    if (it != cache_.end()) return it->second;
    SceneObject& object = rect.owner();
    Vector2 size = rect.size();
    if (const LineLayout* group = Enabled<LineLayout>(object)) size = Content(*group);
    if (const auto* element = Enabled<LayoutElement>(object)) {
      if (element->preferredWidth >= 0) size.x = element->preferredWidth;
      if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    }
    cache_.emplace(&rect, size);
    return size;
  }

  // The size a rect ends up with when its parent does not set it.
  Vector2 Natural(RectTransform& rect) {
    Vector2 size = rect.size();
    if (const auto* fitter = Enabled<FitToContent>(rect.owner())) {
      const Vector2 preferred = Preferred(rect);
      if (fitter->horizontalFit == FitToContent::FitMode::PreferredSize) size.x = preferred.x;
      if (fitter->verticalFit == FitToContent::FitMode::PreferredSize) size.y = preferred.y;
    }
    return size;
  }

  void Arrange(RectTransform& rect) {
    SceneObject& object = rect.owner();
    if (const auto* fitter = Enabled<FitToContent>(object)) {
      const Vector2 preferred = Preferred(rect);
      if (fitter->horizontalFit == FitToContent::FitMode::PreferredSize) {
        rect.SetSizeWithCurrentAnchors(0, preferred.x);
      }
      if (fitter->verticalFit == FitToContent::FitMode::PreferredSize) {
        rect.SetSizeWithCurrentAnchors(1, preferred.y);
      }
    }
    if (const LineLayout* group = Enabled<LineLayout>(object)) Place(*group, rect);
    for (const auto& child : object.children()) {
      if (!child->ownActive()) continue;
      if (RectTransform* r = child->rectTransform()) Arrange(*r);
    }
  }

 private:
  std::vector<RectTransform*> LayoutChildren(const SceneObject& object) {
    std::vector<RectTransform*> out;
    for (const auto& child : object.children()) {
      if (!child->ownActive()) continue;
      RectTransform* rect = child->rectTransform();
      if (rect == nullptr) continue;
      if (const auto* element = Enabled<LayoutElement>(*child); element != nullptr && element->ignoreLayout) continue;
      out.push_back(rect);
    }
    return out;
  }

  bool Controls(const LineLayout& g, int axis) const { return axis == 0 ? g.childControlWidth : g.childControlHeight; }
  bool Expands(const LineLayout& g, int axis) const {
    return axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
  }
  float Padding(const LineLayout& g, int axis) const {
    return static_cast<float>(axis == 0 ? g.padding.left + g.padding.right : g.padding.top + g.padding.bottom);
  }
  float ChildSize(const LineLayout& g, RectTransform& child, int axis) {
    return Controls(g, axis) ? Preferred(child)[axis] : Natural(child)[axis];
  }

  Vector2 Content(const LineLayout& group) {
    const int main = group.axis();
    const int cross = 1 - main;
    const auto children = LayoutChildren(group.owner());
    Vector2 size;
    float along = 0;
    float across = 0;
    for (RectTransform* child : children) {
      along += ChildSize(group, *child, main);
      across = std::max(across, ChildSize(group, *child, cross));
    }
    if (children.size() > 1) along += group.spacing * static_cast<float>(children.size() - 1);
    size[main] = along + Padding(group, main);
    size[cross] = across + Padding(group, cross);
    return size;
  }

  void Place(const LineLayout& group, RectTransform& rect) {
    const int main = group.axis();
    const int cross = 1 - main;
    auto children = LayoutChildren(group.owner());
    if (group.reverseArrangement) std::reverse(children.begin(), children.end());
    const Vector2 area = rect.size();
    const float available[2] = {area.x - Padding(group, 0), area.y - Padding(group, 1)};
    const float start[2] = {static_cast<float>(group.padding.left), static_cast<float>(group.padding.top)};

    std::vector<Vector2> sizes(children.size());
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      sizes[i][main] = ChildSize(group, *children[i], main);
      total += sizes[i][main];
    }
    if (children.size() > 1) total += group.spacing * static_cast<float>(children.size() - 1);
    const float room = available[main] - total;
    float cursor = start[main];
    if (room > 0 && Controls(group, main) && Expands(group, main) && !children.empty()) {
      const float extra = room / static_cast<float>(children.size());
      for (auto& s : sizes) s[main] += extra;
    } else if (room > 0) {
      cursor += room * AlignmentFraction(group.childAlignment, main);
    }

    for (size_t i = 0; i < children.size(); ++i) {
      RectTransform& child = *children[i];
      Vector2& size = sizes[i];
      if (Controls(group, cross)) {
        size[cross] = Expands(group, cross) ? available[cross] : Preferred(child)[cross];
      } else {
        size[cross] = Natural(child)[cross];
      }
      float offset[2];
      offset[main] = cursor;
      offset[cross] = start[cross] + (available[cross] - size[cross]) * AlignmentFraction(group.childAlignment, cross);
      cursor += size[main] + group.spacing;

      // Children are placed from the group's top-left corner.
      child.set_anchorMin({0, 1});
      child.set_anchorMax({0, 1});
      child.set_sizeOffset(size);
      const Vector2 pivot = child.pivot();
      child.set_anchoredPosition({offset[0] + size.x * pivot.x, -(offset[1] + size.y * (1 - pivot.y))});
    }
  }

  std::unordered_map<const RectTransform*, Vector2> cache_;
  // Kept across passes: which types are which kinds never changes.
  static inline ComponentKinds<LineLayout, FitToContent, LayoutElement> kinds_;
};

}  // namespace

void LayoutPass::Rebuild(RectTransform& root) {
  if (!root.owner().effectiveActive()) return;
  Pass pass;
  pass.Arrange(root);
}

Vector2 LayoutPass::PreferredSize(RectTransform& rect) {
  Pass pass;
  return pass.Preferred(rect);
}

}  // namespace platform::ui

#pragma once
// Automatic layout: rows and columns of children, and rects that fit their content.
//
// A pass first measures every subtree bottom-up (a layout group's preferred size is its padding,
// its children's preferred sizes and the spacing between them; any other rect prefers its current
// size, or a layout element's preferred size), then sizes and places top-down: a content-size
// fitter sets its rect to the preferred size, and a layout group places its children from the top
// left, aligned by childAlignment when they leave room.
#include "platform/content/Fields.h"
#include "platform/ui/Graphics.h"

namespace platform::ui {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  static void Describe(content::Fields<RectOffset>& f) {
    f.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
  }
};

class LayoutElement : public Component {
 public:
  ENGINE_TYPE(LayoutElement)
  bool ignoreLayout = false;
  float preferredWidth = -1;  // below 0: not set
  float preferredHeight = -1;
  static void Describe(content::Fields<LayoutElement>& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout)
        .Add("preferredWidth", &LayoutElement::preferredWidth)
        .Add("preferredHeight", &LayoutElement::preferredHeight);
  }
};

class LineLayout : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Whether the group sets its children's sizes (to their preferred size, or to fill the group
  // when forced to expand); else children keep their own sizes.
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  template <typename T>
  static void DescribeGroup(content::Fields<T>& f) {
    f.Add("padding", &T::padding)
        .Add("spacing", &T::spacing)
        .Add("childAlignment", &T::childAlignment)
        .Add("childControlWidth", &T::childControlWidth)
        .Add("childControlHeight", &T::childControlHeight)
        .Add("childForceExpandWidth", &T::childForceExpandWidth)
        .Add("childForceExpandHeight", &T::childForceExpandHeight)
        .Add("reverseArrangement", &T::reverseArrangement);
  }
  // 0: children in a row, 1: in a column.
  virtual int axis() const = 0;
};

class RowLayout : public LineLayout {
 public:
  ENGINE_TYPE(RowLayout)
  static void Describe(content::Fields<RowLayout>& f) { DescribeGroup(f); }
  int axis() const override { return 0; }
};

class ColumnLayout : public LineLayout {
 public:
  ENGINE_TYPE(ColumnLayout)
  static void Describe(content::Fields<ColumnLayout>& f) { DescribeGroup(f); }
  int axis() const override { return 1; }
};

class FitToContent : public Component {
 public:
  ENGINE_TYPE(FitToContent)
  enum class FitMode { Unconstrained = 0, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  static void Describe(content::Fields<FitToContent>& f) {
    f.Add("horizontalFit", &FitToContent::horizontalFit).Add("verticalFit", &FitToContent::verticalFit);
  }
};

class LayoutPass {
 public:
  // Lays out the subtree of `root` (active objects only).
  static void Rebuild(RectTransform& root);
  // The size the rect would like, as the layout measures it.
  static Vector2 PreferredSize(RectTransform& rect);
};

}  // namespace platform::ui

#pragma once
// Drawable widgets, kept as data (a renderer reads them): images and text labels. Both can be
// pointer targets.
#include <string>

#include "platform/content/Fields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

namespace platform::ui {

// A sprite's pixel size and slice border, from content/ui/sprites/<name>.json; its pixels are
// content/ui/sprites/<name>.png (read by a window's renderer).
class Sprite : public Asset {
 public:
  std::string_view TypeName() const override { return "Sprite"; }
  float width = 0;
  float height = 0;
  // Pixels kept at their size on each side when the sprite is drawn sliced: left, bottom, right, top.
  Vector4 border;
  static void Describe(content::Fields<Sprite>& f) {
    f.Add("width", &Sprite::width).Add("height", &Sprite::height).Add("border", &Sprite::border);
  }
  // The sprite called `name`, or nullptr (with an error logged) when there is none.
  static const Sprite* Find(const std::string& name);
};

// Where content sits inside a rect: text in its label, children in a layout group.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  // Whether the pointer stops on this widget.
  bool raycastTarget = true;
  template <typename T>
  static void DescribeGraphic(content::Fields<T>& f) {
    f.Add("color", &T::color).Add("raycastTarget", &T::raycastTarget);
  }
};

class Image : public Graphic {
 public:
  ENGINE_TYPE(Image)
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  std::string sprite;  // sprite name; empty draws a plain rectangle
  Type type = Type::Simple;
  bool preserveAspect = false;
  // How a filled image shows its fill amount: a bar growing from its origin side (left or bottom
  // for 0, right or top for 1), or a sweep about the centre starting at the origin edge (bottom 0,
  // right 1, top 2, left 3).
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  static void Describe(content::Fields<Image>& f) {
    DescribeGraphic(f);
    f.Add("sprite", &Image::sprite)
        .Add("type", &Image::type)
        .Add("preserveAspect", &Image::preserveAspect)
        .Add("fillMethod", &Image::fillMethod)
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("fillClockwise", &Image::fillClockwise)
        .Custom("fillAmount", [](Image& self, const content::Json& json, content::LoadContext& ctx) {
          float v = 1;
          content::ReadValue(json, v, ctx);
          self.set_fillAmount(v);
        });
  }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void set_fillAmount(float amount);
  // Sizes the rect to the sprite's pixel size; does nothing without a known sprite.
  void SetNativeSize();

 private:
  float fillAmount_ = 1;
};

class Text : public Graphic {
 public:
  ENGINE_TYPE(Text)
  // Shown as it stands; rich-text tags such as <color=#FF0000>red</color> stay in the string.
  std::string text;
  int fontSize = 14;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  static void Describe(content::Fields<Text>& f) {
    DescribeGraphic(f);
    f.Add("text", &Text::text)
        .Add("fontSize", &Text::fontSize)
        .Add("richText", &Text::richText)
        .Add("alignment", &Text::alignment);
  }
  // The text without its rich-text tags (when rich text is on).
  std::string plainText() const;
  // The text as the player sees it: in the current language (a text without a translation shows
  // as it stands). Screens keep the English text in `text`, so a change of language shows at once.
  std::string shownText() const;
};

}  // namespace platform::ui

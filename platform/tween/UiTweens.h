#pragma once
// Tweens of user-interface widgets: canvas-group alpha, graphic (image, text) colour and
// alpha, image fill amount. Each takes its widget as target.
#include "platform/math/Color.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"

namespace platform {

class UiTweens {
 public:
  static PropertyTween<float>& Fade(ui::CanvasGroup& group, float to, float duration) {
    ui::CanvasGroup* g = &group;
    return Tweens::To<float>([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, duration, g);
  }
  // The alpha of the graphic's colour only.
  static PropertyTween<float>& Fade(ui::Graphic& graphic, float to, float duration) {
    ui::Graphic* g = &graphic;
    return Tweens::To<float>([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, duration, g);
  }
  static PropertyTween<Color>& ColorTo(ui::Graphic& graphic, const Color& to, float duration) {
    ui::Graphic* g = &graphic;
    return Tweens::To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration, g);
  }
  static PropertyTween<float>& FillAmount(ui::Image& image, float to, float duration) {
    ui::Image* i = &image;
    return Tweens::To<float>([i] { return i->fillAmount(); }, [i](float v) { i->set_fillAmount(v); }, to, duration, i);
  }
};

}  // namespace platform

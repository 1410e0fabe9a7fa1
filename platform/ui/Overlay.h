#pragma once
// The immediate-mode overlay: labels drawn anew each frame, on top of everything. Headless runs
// record them; a window draws them. Overlay rectangles are in pixels from the top-left corner.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace platform::ui {

struct OverlayLabel {
  Rect rect;
  std::string text;
  int fontSize = 14;
  Color color = Color::white();
};

class Overlay : public EngineSystem {
 public:
  static void Label(const Rect& rect, std::string text, int fontSize, const Color& color);
  // The labels drawn so far in the current frame (all of the last frame once it has ended).
  static const std::vector<OverlayLabel>& Labels();

  void BeginFrame() override { labels_.clear(); }

 private:
  std::vector<OverlayLabel> labels_;
};

}  // namespace platform::ui

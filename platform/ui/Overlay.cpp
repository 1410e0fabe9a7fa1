#include "platform/ui/Overlay.h"

namespace platform::ui {

void Overlay::Label(const Rect& rect, std::string text, int fontSize, const Color& color) {
  Engine::Current().System<Overlay>().labels_.push_back({rect, std::move(text), fontSize, color});
}

const std::vector<OverlayLabel>& Overlay::Labels() { return Engine::Current().System<Overlay>().labels_; }

}  // namespace platform::ui

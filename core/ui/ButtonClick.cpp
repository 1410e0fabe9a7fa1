#include "core/ui/ButtonClick.h"

#include "core/ui/Sounds.h"

namespace core {

ENGINE_REGISTER(ButtonClick)

void ButtonClick::OnCreate() {
  mButton = FindComponent<platform::ui::Button>();
  if (platform::ui::Button* button = mButton.get()) button->onClick.AddListener([] { ui_sounds::Click(); });
}

}  // namespace core

#include "core/ui/ButtonClick.h"

#include "core/ui/Sounds.h"

namespace Velto {

ENGINE_REGISTER(ButtonClick)

void ButtonClick::OnCreate() {
  mButton = FindComponent<engine::ui::Button>();
  if (engine::ui::Button* button = mButton.get()) button->onClick.AddListener([] { ui_sounds::Click(); });
}

}  // namespace Velto

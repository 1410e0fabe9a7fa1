#include "screens/OverlayPanel.h"

#include "platform/ui/SceneEvent.h"

namespace screens {

ENGINE_REGISTER(OverlayPanel)
ENGINE_METHOD(OverlayPanel, Close)

}  // namespace screens

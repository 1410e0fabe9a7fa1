#include "screens/OverlayPanel.h"

#include "platform/ui/SceneEvent.h"

ENGINE_REGISTER(OverlayPanel)
ENGINE_METHOD(OverlayPanel, Close)

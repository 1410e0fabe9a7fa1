#pragma once
// A notice or tutorial overlay of a screen that its own button closes.
#include "platform/content/Fields.h"

namespace screens {

class OverlayPanel : public platform::Component {
 public:
  ENGINE_TYPE(OverlayPanel)
  void Close() { owner().SetActive(false); }
};

}  // namespace screens

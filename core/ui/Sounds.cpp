#include "core/ui/Sounds.h"

// The audio controller is built alongside the screen framework; until its header is in the tree
// the sounds are silent.
#if __has_include("core/audio/AudioController.h")
#include "core/audio/AudioController.h"
#define GAME_HAS_AUDIO_CONTROLLER 1
#endif

namespace core {

namespace ui_sounds {

void Click() {
#ifdef GAME_HAS_AUDIO_CONTROLLER
  if (AudioController* audio = AudioController::Instance.get()) audio->Click();
#endif
}

void GameOver() {
#ifdef GAME_HAS_AUDIO_CONTROLLER
  if (AudioController* audio = AudioController::Instance.get()) audio->GameOver();
#endif
}

}  // namespace ui_sounds

}  // namespace core

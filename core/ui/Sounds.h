#pragma once
// The interface sounds the screen framework plays through the audio controller's instance; each
// does nothing while there is no audio controller.
namespace core {

namespace ui_sounds {
void Click();
void GameOver();
}  // namespace ui_sounds

}  // namespace core

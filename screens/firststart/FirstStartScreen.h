#pragma once
// What the two first-start screens (language, then age) share: the opening medium rectangle
// while they show, the timings of the remote configuration, and a close that runs once however it
// is asked for (a Done press, a second press during the hide, the countdown) and opens the
// garage when the hide has completed.
#include <string>

#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"

namespace screens {

class FirstStartScreen : public core::PopupBase {
 public:
  // Seconds before the screen closes by itself, and from the first choice to the Done button.
  float AutoCloseTime() const;
  float DoneDelay() const;
  // Whole seconds left of the countdown, never below 0.
  int SecondsLeft(float elapsed) const;
  bool closing() const { return closing_; }

  void OnEnable() override;
  void ShowCompleted() override;
  void HideStart() override;

 protected:
  void Close();
  void PlayClick() const;
  // Shows the Done button once the delay has passed on the game clock.
  void StartDoneDelay(platform::SceneObject* done);

 private:
  bool closing_ = false;
};

}  // namespace screens

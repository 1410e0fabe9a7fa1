#pragma once
// The first start's age screen: an age counter with minus and plus (one step beyond each end of
// the range shows "<13" or ">35"), a Done button that shows a little after the first touch, and a
// countdown that closes the screen without an answer. With `ForceAutoClose` each touch restarts
// the countdown instead of stopping it. The age itself is not stored, only that it was answered.
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/firststart/FirstStartScreen.h"

namespace screens {

class UIAge : public FirstStartScreen {
 public:
  ENGINE_TYPE(UIAge)
  platform::Handle<platform::ui::Text> txtAge;
  platform::Handle<platform::ui::Text> txtAutoClose;
  platform::Handle<platform::SceneObject> btnDone;
  platform::Handle<platform::ui::Button> btnNext, btnPre;
  bool ForceAutoClose = false;
  int defaultAge = 18;
  int minAge = 13;
  int maxAge = 35;

  static void Describe(platform::content::Fields<UIAge>& f);

  int currentAge() const { return currentAge_; }
  float currentTime() const { return currentTime_; }
  bool isSelected() const { return isSelected_; }

  void SetAge(int offset);
  void OnChooseAge();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void HideStart() override;

 private:
  void ShowAge();
  int currentAge_ = 18;
  float currentTime_ = 0;
  bool isSelected_ = false;
};

}  // namespace screens

/*
 * Steps an age counter by touch while a countdown runs. SetAge moves the counter and ShowAge
 * derives the label and both step buttons from it, while OnUpdate advances the clock and asks for
 * a close when it runs out. OnChooseAge marks the profile as answered, saves it and leaves by the
 * same latched Close.
 */
#include "screens/firststart/UIAge.h"

#include <algorithm>

#include "core/profile/Utility.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"

namespace screens {

ENGINE_REGISTER(UIAge)
ENGINE_METHOD(UIAge, SetAge)
ENGINE_METHOD(UIAge, OnChooseAge)

void UIAge::Describe(platform::content::Fields<UIAge>& f) {
  DescribePopup(f);
  f.Add("txtAge", &UIAge::txtAge)
      .Add("txtAutoClose", &UIAge::txtAutoClose)
      .Add("btnDone", &UIAge::btnDone)
      .Add("btnNext", &UIAge::btnNext)
      .Add("btnPre", &UIAge::btnPre)
      .Add("ForceAutoClose", &UIAge::ForceAutoClose)
      .Add("defaultAge", &UIAge::defaultAge)
      .Add("minAge", &UIAge::minAge)
      .Add("maxAge", &UIAge::maxAge);
}

void UIAge::OnCreate() {
  FirstStartScreen::OnCreate();
  // Taken here and not in OnEnable, so enabling the screen again restarts the countdown but keeps
  // the age reached.
  currentAge_ = defaultAge;
  ShowAge();
}

void UIAge::OnEnable() {
  FirstStartScreen::OnEnable();
  currentTime_ = 0;
  isSelected_ = false;
  if (platform::SceneObject* done = btnDone.get()) done->SetActive(false);
}

void UIAge::HideStart() {
  StopAllRoutines();  // the Done delay
  FirstStartScreen::HideStart();
}

void UIAge::OnUpdate() {
  if (currentTime_ > AutoCloseTime()) {
    Close();  // once: the close is latched
    return;
  }
  if (platform::ui::Text* label = txtAutoClose.get()) {
    label->text = platform::i18n::Format("Auto close and show later in {0}s", {SecondsLeft(currentTime_)});
  }
  // After the first touch the clock stands still unless ForceAutoClose is set.
  if (!isSelected_ || ForceAutoClose) currentTime_ += platform::Time::deltaTime();
}

void UIAge::SetAge(int offset) {
  PlayClick();
  // Tested before the flag is set, so the delay starts with the first touch and not again with
  // later ones.
  if (!isSelected_) StartDoneDelay(btnDone.get());
  isSelected_ = true;
  if (ForceAutoClose) {
    currentTime_ = 0;
  } else if (platform::ui::Text* label = txtAutoClose.get()) {
    if (platform::Transform* parent = label->transform().parent()) parent->owner().SetActive(false);
  }
  // One step beyond each end of the range, no further.
  currentAge_ = std::clamp(currentAge_ + offset, minAge - 1, maxAge + 1);
  ShowAge();
}

void UIAge::ShowAge() {
  // With a range of 13 to 35, 12 locks minus and 36 locks plus; 13 and 35 themselves can still
  // step outward.
  if (platform::ui::Button* pre = btnPre.get()) pre->interactable = currentAge_ >= minAge;
  if (platform::ui::Button* next = btnNext.get()) next->interactable = currentAge_ <= maxAge;
  platform::ui::Text* label = txtAge.get();
  if (label == nullptr) return;
  if (currentAge_ < minAge) {
    label->text = "<" + std::to_string(minAge);
  } else if (currentAge_ > maxAge) {
    label->text = ">" + std::to_string(maxAge);
  } else {
    label->text = std::to_string(currentAge_);
  }
}

void UIAge::OnChooseAge() {
  if (closing()) return;
  PlayClick();
  if (_player) {
    _player->chooseAge = true;
    core::Utility::SaveGameData(*_player);
  }
  Close();
}

}  // namespace screens

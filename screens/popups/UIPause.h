#pragma once
// The pause menu of a level: home, resume, restart (behind the "Pause_replay" interstitial) and
// settings. Each of home, resume and restart runs once per opening.
#include "core/ui/PopupBase.h"
#include "screens/PopupHelpers.h"

namespace screens {

class UIPause : public core::PopupBase {
 public:
  ENGINE_TYPE(UIPause)
  platform::Handle<platform::RectTransform> Content;

  static void Describe(platform::content::Fields<UIPause>& f) {
    DescribePopup(f);
    f.Add("Content", &UIPause::Content);
  }
  void OnEnable() override;
  void ShowCompleted() override;
  void HideStart() override;
  void OnHome();
  void OnResume();
  void OnRestart();
  void OnSettings();

  // Where a restart goes, by the flags of the run.
  enum class Restart { OpenWorld, TaxiReplay, Challenge, NormalLevel, Mission };
  static Restart RestartRoute();

 private:
  popups::Latch leave_;
};

}  // namespace screens
